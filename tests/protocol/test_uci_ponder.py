"""UCI pondering: the Ponder option, "bestmove X ponder Y" with it on, and "go ponder" searching
without a time limit until "ponderhit" (then the clock of that go, counted from the ponderhit)
or "stop" (the answer at once); exactly one bestmove per go."""
import re
import time

from engine import Session, check, check_equal, finish

BESTMOVE = re.compile(r"^bestmove (\S+)(?: ponder (\S+))?\n", re.M)
BARE_KINGS = "7k/8/8/8/8/8/8/K7 w - - 0 1"
# A pawn each: every iteration takes less than twice as long as all before it, so one ends within
# a second of any moment after the first second.
PAWNS = "8/8/4k3/8/2p5/8/3PK3/8 w - - 0 1"


def session(ponder):
    s = Session()
    s.send("uci")
    s.read_until(r"^uciok\n")
    if ponder is not None:
        s.send("setoption name Ponder value " + ponder)
    return s


def nothing_yet(s, what):
    """No answer so far: isready is answered, with nothing before it."""
    s.send("isready")
    check_equal(s.read_until(r"^readyok\n", timeout=5).split("\n")[-2:],
                ["readyok", ""], "%s: isready answered" % what)


def answer(s, what, since, within):
    """The output up to the bestmove, which must come within the seconds after since; then
    nothing more."""
    text = s.read_until(BESTMOVE.pattern, timeout=within + 10)
    took = time.monotonic() - since
    check(took < within, "%s: answered %.2f s after the last line (within %.1f)"
          % (what, took, within))
    check_equal(len(BESTMOVE.findall(text)), 1, "%s: one bestmove" % what)
    s.send("isready")
    check_equal(s.read_until(r"^readyok\n", timeout=5), "readyok\n", "%s: nothing after it" % what)
    return text, took


# The ending of a pondering search: (what, position, go line, seconds pondered, last line, the
# answer's window after it). A clock of 20 s gives a budget of 0.5 s (hard limit 1 s): after
# "ponderhit" the search runs for it, counted from the ponderhit, although the pondering has
# already lasted longer, and an iteration ends in that time; after "stop" the answer comes at
# once. A position searched out at once waits all the same.
CASES = [
    ("ponderhit", "position fen " + PAWNS, "go wtime 20000 btime 20000 ponder", 1.0,
     "ponderhit", (0.4, 2.0)),
    ("stop", "position startpos moves e2e4", "go ponder wtime 20000 btime 20000", 1.0,
     "stop", (0.0, 0.5)),
    ("bare kings, ponderhit", "position fen " + BARE_KINGS, "go wtime 20000 ponder", 0.5,
     "ponderhit", (0.0, 0.5)),
    ("bare kings, stop", "position fen " + BARE_KINGS, "go ponder", 0.5, "stop", (0.0, 0.5)),
]
s = session("true")
for what, position, go, pondered, last, (low, high) in CASES:
    s.send(position)
    s.send(go)
    time.sleep(pondered)
    nothing_yet(s, what)
    s.send(last)
    text, took = answer(s, what, time.monotonic(), high)
    check(took >= low, "%s: not before %.1f s (%.2f)" % (what, low, took))
    if what == "ponderhit":
        # The lines after it go on counting from the go: no time below the pondering, which
        # is at least as long as the search after the ponderhit. The engine's clock starts when
        # it reads the go, a little after it was sent, so a line printed just before it reads
        # the ponderhit may show a few milliseconds less (996 on a loaded machine): 100 ms are
        # allowed for that, far less than a clock started again at the ponderhit would show.
        times = [int(t) for t in re.findall(r"^info multipv 1 .* time (\d+) ", text, re.M)]
        check(times and all(t >= pondered * 1000 - 100 for t in times),
              "ponderhit: lines after it, times from the go %r" % times)
s.send("quit")
check_equal(s.wait(), 0, "exit code")

# The answer names the expected reply, the second move of the last line, only with Ponder on;
# without a second move it is the bare answer. A pondering go without the option is searched
# the same way.
for option, position, reply in [("true", "position startpos", True),
                                ("TRUE", "position startpos", True),
                                ("false", "position startpos", False),
                                (None, "position startpos", False),
                                ("true", "position fen 6k1/5ppp/8/8/8/8/8/K2R4 w - - 0 1", False)]:
    s = session(option)
    s.send(position)
    s.send("go depth 6")
    text = s.read_until(BESTMOVE.pattern, timeout=30)
    move, named = BESTMOVE.search(text).groups()
    pv = re.findall(r"^info multipv 1 .* pv (.*)$", text, re.M)[-1].split()
    if position.endswith("K2R4 w - - 0 1"):
        # A mate in one: the line ends with the mating move.
        check_equal(pv, [move], "mate in one: a line of one move")
    expected = pv[1] if reply else None
    check_equal((move, named), (pv[0], expected), "Ponder %s, %s: %r" % (option, position, text[-80:]))
    s.send("go ponder")
    time.sleep(0.3)
    s.send("stop")
    answer(s, "Ponder %s: go ponder, stop" % option, time.monotonic(), 0.5)
    s.send("quit")
    s.wait()

finish()
