"""Time limits through the binary: the 64 ms default, "st", "time", UCI clock words, and the trace
line of the budget that goes to the log alone."""
import os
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
