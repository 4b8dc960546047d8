"""What UCI front ends send, in their order: a game driven the way a python
library or a GUI drives an engine, with every form of go."""
import re
import time

from engine import Session, check, check_equal, finish

BESTMOVE = r"^bestmove (\S+)\n"


def lines_of(text):
    return [l for l in text.split("\n") if l]


s = Session()
s.send("uci")
text = s.read_until(r"^uciok\n", timeout=5)
# After the banner: the two id lines, then the options, then uciok.
answer = lines_of(text)[-1 - sum(l.startswith("option ") for l in lines_of(text)) - 2:]
check(answer[0].startswith("id name ") and answer[1].startswith("id author "), "identification first")
s.send("setoption name Hash value 16")
s.send("isready")
check_equal(lines_of(s.read_until(r"^readyok\n", timeout=5)), ["readyok"], "options are silent")

moves = []
forms = ["go movetime 150", "go depth 4", "go infinite",
         "go wtime %d btime %d winc 100 binc 100", "go nodes 5000"]
for ply in range(20):
    if ply % 10 == 0:
        s.send("ucinewgame")
        s.send("isready")
        s.read_until(r"^readyok\n", timeout=5)
    s.send("position startpos" + (" moves " + " ".join(moves) if moves else ""))
    form = forms[ply % len(forms)]
    go = form % (20000 - 500 * ply, 20000 - 500 * ply) if "%" in form else form
    begin = time.monotonic()
    s.send(go)
    if go == "go infinite":
        before = s.read_until(r"^info multipv 1 depth 3 .*\n", timeout=10)
        check("bestmove" not in before, "no bestmove before stop")
        time.sleep(0.2)
        s.send("stop")
        stopped = time.monotonic()
    text = s.read_until(BESTMOVE, timeout=30)
    check(all(l.startswith("info ") for l in lines_of(text)[:-1]),
          "%s: only info lines before the bestmove: %r" % (go, [l for l in lines_of(text) if not l.startswith("info ")]))
    if go == "go infinite":
        check(time.monotonic() - stopped < 1.0, "stop answered at once")
    if go == "go movetime 150":
        check(time.monotonic() - begin < 1.0, "movetime kept")
    moves.append(re.search(BESTMOVE, text, re.M).group(1))
    # Nothing after the answer: the next line is answered at once, alone.
    s.send("isready")
    check_equal(s.read_until(r"^readyok\n", timeout=5), "readyok\n", "%s: one answer only" % go)

# Every answer was a legal move: the whole list replays to its end (the
# position command stops at the first word that is not a legal move).
s.send("position startpos moves " + " ".join(moves))
s.send("fen")
fen = s.read_until(r"^\S+ [wb] .*\n", timeout=5).split()
check_equal((fen[1], fen[-1]), ("w", "11"), "20 plies replayed: %r" % moves)
begin = time.monotonic()
s.send("quit")
check_equal(s.wait(timeout=5), 0, "quit ends with 0")
check(time.monotonic() - begin < 2, "quit at once")

finish()
