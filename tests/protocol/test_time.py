"""Time limits through the binary: the 64 ms default, "st", "time", UCI clock words, and the trace
line of the budget that goes to the log alone."""
import os
import re
import select
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

from engine import Session, check, finish


def seconds_to_reply(setup, trigger):
    """Starts an engine, sends the setup lines, then the trigger; the seconds until the move."""
    s = Session()
    for line in setup:
        s.send(line)
    s.read_until(r"done=1|uciok", timeout=5)
    start = time.monotonic()
    s.send(trigger)
    s.read_until(r"^(move|bestmove) \S+\n", timeout=15)
    elapsed = time.monotonic() - start
    s.send("quit")
    s.wait()
    return elapsed


# Each case: setup lines, the line that starts the search, and the bounds in seconds.
CASES = [
    ("no time command: about 64 ms", ["xboard"], "e2e4", 0.060, 0.6),
    ("st 1: one second plus the granularity", ["xboard", "st 1"], "go", 0.9, 1.5),
    ("st 0.25", ["xboard", "st 0.25"], "go", 0.2, 0.7),
    ("time 6000: between 1.5 and 3 s", ["xboard", "time 6000"], "go", 1.45, 3.3),
    # 11,000 ms left: 275 + 0.9 x 2,000 = 2,075 ms, at most twice that.
    ("level increment counts", ["xboard", "level 40 5 2", "time 1100"], "go", 2.0, 4.4),
    # 10,000 ms left: the increment is ignored, 250 ms.
    ("no increment at ten seconds", ["xboard", "level 40 5 2", "time 1000"], "go", 0.2, 0.7),
    ("UCI wtime", ["uci", "position startpos"], "go wtime 60000 btime 1000", 1.45, 3.3),
    ("UCI btime", ["uci", "position startpos moves e2e4"], "go wtime 1000 btime 60000", 1.45,
     3.3),
]
# Side by side, one thread and one engine each.
with ThreadPoolExecutor(len(CASES)) as pool:
    times = list(pool.map(lambda case: seconds_to_reply(case[1], case[2]), CASES))
for (name, _, _, low, high), t in zip(CASES, times):
    check(low <= t <= high, "%s: reply after %.3f s, wanted %.2f to %.2f" % (name, t, low, high))


def timed_lines(s, pattern, timeout):
    """The engine's lines up to one that matches, each with the monotonic time it arrived."""
    regex = re.compile(pattern)
    lines, pending = [], s.buffer
    s.buffer = b""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        r, _, _ = select.select([s.p.stdout], [], [], deadline - time.monotonic())
        chunk = os.read(s.p.stdout.fileno(), 65536) if r else b""
        if r and not chunk:
            break
        now = time.monotonic()
        pending += chunk
        *complete, pending = pending.split(b"\n")
        for line in complete:
            lines.append((line.decode("latin-1"), now))
            if regex.match(lines[-1][0]):
                return lines
    raise AssertionError("no line matching %r; got %r" % (pattern, lines[-5:]))


# The soft limit of a clock budget (a fortieth of the rest) ends the search after the first
# iteration that completes past it; the hard limit, twice the budget, cuts one short. Both are
# read on the engine's own clock, so on a loaded machine too: no iteration ending past the soft
# limit is followed by another, and after it the move comes at once, not at the hard limit.
# An iteration that failed high or low ("!" or "?") is searched again whatever the time.
PRINT_SLACK = 60    # ms between the engine's look at its clock and the line it prints
MOVE_SLACK = 200    # ms between that line and the move
ITERATION = re.compile(r"^ *(\d+) +-?\d+ +(\d+) +\d+ +(.*)$")
SOFT_CASES = [(fen, centiseconds) for fen in (
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/5N1P/PPBN1PP1/R1BQR1K1 w - - 1 13",
    "8/2p5/8/2kPKp1p/2p4P/2P5/3P4/8 w - - 0 1") for centiseconds in (2400, 4000)]


def soft_limit_faults(fen, centiseconds):
    soft = centiseconds * 10 // 40
    s = Session()
    for line in ["xboard", "setboard " + fen, "time %d" % centiseconds, "ping 1"]:
        s.send(line)
    s.read_until(r"^pong 1\n", timeout=5)
    s.send("go")
    lines = timed_lines(s, r"^move \S+$", timeout=15)
    s.send("quit")
    s.wait()
    # Each iteration: the engine's milliseconds, when its line arrived, and whether it failed.
    ends = [(int(m.group(2)) * 10, arrived, bool(re.search(r"[!?] ", m.group(3))))
            for m, arrived in ((ITERATION.match(text), arrived) for text, arrived in lines) if m]
    faults = ["another iteration after one that ended at %d ms" % t
              for t, _, failed in ends[:-1] if not failed and t >= soft + PRINT_SLACK]
    if ends and not ends[-1][2] and ends[-1][0] >= soft + PRINT_SLACK:
        waited = (lines[-1][1] - ends[-1][1]) * 1000
        if waited > MOVE_SLACK:
            faults.append("the move %d ms after the iteration that ended at %d ms"
                          % (waited, ends[-1][0]))
    check(ends, "iterations printed: %r" % lines)
    return ["%s, %d ms budget: %s" % (fen, soft, fault) for fault in faults]


with ThreadPoolExecutor(len(SOFT_CASES)) as pool:
    for faults in pool.map(lambda case: soft_limit_faults(*case), SOFT_CASES):
        for fault in faults:
            check(False, "soft limit: " + fault)

# The clock against the wall: a 480 ms search lasts 480 ms of the wall at least, the engine's
# clock starting after the line was sent. A clock that moves in coarse steps (500 ms) would stop
# it early, unless the search began just after a step: the pauses before the searches differ.
s = Session()
s.send("uci")
s.send("position startpos")
s.read_until(r"^uciok\n", timeout=5)
for pause in (0.05, 0.2, 0.35):
    time.sleep(pause)
    start = time.monotonic()
    s.send("go movetime 480")
    s.read_until(r"^bestmove \S+\n", timeout=10)
    elapsed = time.monotonic() - start
    check(0.479 <= elapsed < 1.5, "go movetime 480: reply after %.3f s" % elapsed)
s.send("quit")
check(s.wait() == 0, "movetime: exit code")

# "sd" holds until "new": after it the search goes past the old depth.
s = Session()
for line in ["xboard", "st 0.5", "sd 4", "force", "go"]:
    s.send(line)
first = s.read_until(r"^move \S+\n", timeout=30)
for line in ["new", "go"]:
    s.send(line)
second = s.read_until(r"^move \S+\n", timeout=30)
s.send("quit")
s.wait()
depths = [[int(m.group(1)) for m in map(ITERATION.match, text.splitlines()) if m]
          for text in (first, second)]
check(depths[0] and max(depths[0]) == 4, "sd 4: depths %r" % depths[0])
check(depths[1] and max(depths[1]) > 4, "after new: depths %r" % depths[1])

# "go infinite" runs until "stop", and the limits stay at a day for the next search.
s = Session()
s.send("uci")
s.send("position startpos")
s.send("go infinite")
time.sleep(1.2)
text = s.read_until(r"^info time \d+", timeout=5)
check("bestmove" not in text, "infinite: no move before stop")
start = time.monotonic()
s.send("stop")
s.read_until(r"^bestmove \S+\n", timeout=5)
check(time.monotonic() - start < 0.5, "stop answered at once")
s.send("position startpos")
s.send("go")
time.sleep(0.8)
s.send("isready")
text = s.read_until(r"^readyok\n", timeout=5)
check("bestmove" not in text, "a later plain go still has a day")
s.send("stop")
s.read_until(r"^bestmove \S+\n", timeout=5)
s.send("quit")
check(s.wait() == 0, "infinite: exit code")

# The budget trace: one line per clock command in the log, nothing on the screen.
with tempfile.TemporaryDirectory() as directory:
    s = Session(args=["-log"], cwd=directory)
    for line in ["xboard", "level 40 5 2", "time 6000", "st 3", "ping 1"]:
        s.send(line)
    s.read_until(r"^pong 1\n", timeout=5)
    s.send("quit")
    screen = s.rest()
    check(s.p.returncode == 0, "log run: exit code")
    with open(os.path.join(directory, "tavol.log"), encoding="latin-1") as f:
        log = f.read()
    trace = "CalcTimePErMove: rest = 60000, inc = 2000 ==> time = 3300\n"
    check(log.count("CalcTimePErMove") == 1 and trace in log, "trace in the log: %r" % log[-300:])
    check("CalcTimePErMove" not in screen, "no trace on the screen")
    check(log.index("time 6000\n") < log.index(trace) < log.index("st 3\n"),
          "the trace follows its command")

finish()
