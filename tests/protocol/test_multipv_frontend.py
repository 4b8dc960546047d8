"""Multi-line analysis as the database front ends ask for it: the option in their spelling, the
start position, "go infinite", about a second of analysis, "stop". Three lines with different
first moves, their scores in falling order, lines of a few moves, one bestmove.

Any UCI engine can be the first argument: Debian's stockfish (/usr/games/stockfish) passes."""
import re
import time

from engine import Session, check, check_equal, finish

INFO = re.compile(r"^info .*\bmultipv (\d+)\b.*$", re.M)
# The option line each front end sends; one writes the name as announced, one does not.
FRONT_ENDS = [
    ("Scid", "setoption name MultiPv value 3"),
    ("ChessX", "setoption name MultiPV value 3"),
]


def field(line, word):
    m = re.search(r"\b%s (\S+)" % word, line)
    return m.group(1) if m else None


def score(line):
    """The score as one number, mates beyond any centipawn score; None for a bound."""
    m = re.search(r"\bscore (cp|mate) (-?\d+)( lowerbound| upperbound)?", line)
    if not m or m.group(3):
        return None
    value = int(m.group(2))
    if m.group(1) == "mate":
        return 100000 - value if value > 0 else -100000 - value
    return value


for name, option in FRONT_ENDS:
    s = Session()
    s.send("uci")
    announced = s.read_until(r"^uciok\n", timeout=10)
    check(re.search(r"^option name MultiPV type spin .*max (\d+)", announced, re.M | re.I),
          "%s: the engine announces MultiPV" % name)
    s.send(option)
    s.send("isready")
    check_equal(s.read_until(r"^readyok\n", timeout=10).strip(), "readyok",
                "%s: the option is taken silently" % name)
    s.send("position startpos")
    s.send("go infinite")
    time.sleep(1.0)
    s.send("stop")
    stopped = time.monotonic()
    text = s.read_until(r"^bestmove \S+.*\n", timeout=10)
    check(time.monotonic() - stopped < 2, "%s: stop answered at once" % name)
    # Nothing more after the answer: the next question is answered alone.
    s.send("isready")
    check_equal(s.read_until(r"^readyok\n", timeout=10), "readyok\n",
                "%s: one bestmove only" % name)
    s.send("quit")
    check_equal(s.wait(), 0, "%s: exit code" % name)

    # The last finished iteration shown whole: lines 1, 2 and 3 one after the other, of one
    # depth, with exact scores, and a deeper line after them. What is shown at the stop may be
    # lines of the cut iteration, short or mixed with older ones.
    shown = [m.group(0) for m in INFO.finditer(text) if " pv " in m.group(0)]
    depths = [int(field(l, "depth") or 0) for l in shown]
    sets = [shown[i:i + 3] for i in range(len(shown) - 2)
            if [field(l, "multipv") for l in shown[i:i + 3]] == ["1", "2", "3"]
            and len(set(depths[i:i + 3])) == 1 and max(depths[i:], default=0) > depths[i]
            and all(score(l) is not None for l in shown[i:i + 3])]
    check(sets, "%s: three whole lines of a finished depth: %r" % (name, text[-400:]))
    if not sets:
        continue
    shown = sets[-1]
    depth = int(field(shown[0], "depth"))
    pvs = [line.split(" pv ", 1)[1].split() for line in shown]
    scores = [score(line) for line in shown]
    check(depth >= 4, "%s: depth 4 or more within a second, got %d" % (name, depth))
    check_equal(len({pv[0] for pv in pvs}), 3, "%s: three different first moves %r"
                % (name, [pv[0] for pv in pvs]))
    check(scores == sorted(scores, reverse=True), "%s: scores in falling order %r"
          % (name, scores))
    check(all(len(pv) >= 3 for pv in pvs), "%s: lines of three moves or more at depth %d: %r"
          % (name, depth, [" ".join(pv) for pv in pvs]))
    last = [m.group(0) for m in INFO.finditer(text) if m.group(1) == "1" and " pv " in m.group(0)]
    best = re.search(r"^bestmove (\S+)", text, re.M).group(1)
    check(last and last[-1].split(" pv ", 1)[1].split()[0] == best,
          "%s: the bestmove %s is the first move of the last first line" % (name, best))

finish()
