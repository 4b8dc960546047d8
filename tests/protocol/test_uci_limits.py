"""UCI limits front ends rely on: a depth or node limit alone is not cut short
by an earlier clock, and "go infinite" answers only after "stop"."""
import time

from engine import Session, check, finish

# A depth limit alone searches to that depth although the clock left by an
# earlier "go movetime 1" would stop it at once; the clock is kept for later.
s = Session()
s.send("uci")
s.read_until("^uciok")
s.send("position startpos")
s.send("go movetime 1")
s.read_until("^bestmove")
s.send("go depth 7")
out = s.read_until("^bestmove .*$", timeout=60)
check(" depth 7 " in out, "go depth 7 after a 1 ms clock reaches depth 7")
started = time.monotonic()
s.send("go")
s.read_until("^bestmove", timeout=10)
check(time.monotonic() - started < 2.0, "the earlier 1 ms clock still holds for a bare go")
s.send("go nodes 30000")
out = s.read_until("^bestmove .*$", timeout=60)
last = [l for l in out.splitlines() if l.startswith("info multipv")][-1]
check(int(last.split(" nodes ")[1].split()[0]) <= 30000 + 1024,
      "go nodes alone runs to its node limit: " + last)
s.send("quit")
check(s.wait() == 0, "quit ends with 0")

# "go infinite" on a position the search exhausts at once (bare kings, mate)
# still waits for "stop"; "isready" is answered meanwhile; one bestmove.
for fen, answer in (("7k/8/8/8/8/8/8/K7 w - - 0 1", None),
                    ("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "0000")):
    s = Session()
    s.send("uci")
    s.read_until("^uciok")
    s.send("position fen " + fen)
    s.send("go infinite")
    time.sleep(0.5)
    s.send("isready")
    out = s.read_until("^readyok")
    check("bestmove" not in out, "no bestmove before stop: " + fen)
    s.send("stop")
    out = s.read_until("^bestmove .*$")
    check(out.count("bestmove") == 1, "one bestmove after stop: " + fen)
    if answer:
        check(out.rstrip().endswith("bestmove " + answer), "bestmove %s for %s" % (answer, fen))
    s.send("quit")
    check(s.wait() == 0, "quit ends with 0")

finish()
