"""Input during a search through the binary: stops, abandons, "isready", "quit", lines consumed
and logged once, the end of input, and the moves of searches that end without a result."""
import os
import re
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor

from engine import Session, check, check_equal, finish

FEN = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"


def thinking(setup=(), protocol="xboard", args=(), cwd=None):
    """An engine searching FEN for 100 s, with the setup lines sent first."""
    s = Session(args=args, cwd=cwd)
    if protocol == "xboard":
        for line in ["xboard", "setboard " + FEN, "st 100", *setup, "go"]:
            s.send(line)
    else:
        for line in ["uci", "position fen " + FEN, *setup, "go infinite"]:
            s.send(line)
    s.read_until(r"^ +1 |^info multipv 1 depth 1 ", timeout=5)
    time.sleep(0.3)
    return s


def stop_plays_at_once(word):
    s = thinking()
    start = time.monotonic()
    s.send(word)
    text = s.read_until(r"^move \S+\n", timeout=5)
    elapsed = time.monotonic() - start
    s.send("fen")
    after = s.read_until(r"^\S+ [wb] \S+ \S+ \d+ \d+\n", timeout=5)
    s.send("quit")
    return word, elapsed, text, after, s.wait()


def abandon_keeps_the_position(word):
    s = thinking()
    s.send(word)
    s.send("fen")
    text = s.read_until(r"^\S+ [wb] \S+ \S+ \d+ \d+\n", timeout=5)
    s.send("quit")
    return word, text, s.wait()


with ThreadPoolExecutor(8) as pool:
    stops = [pool.submit(stop_plays_at_once, w) for w in ["?", "stop", "? now"]]
    abandons = [pool.submit(abandon_keeps_the_position, w) for w in ["new", "result 1-0 {x}"]]
    for future in stops:
        word, elapsed, text, after, code = future.result()
        check(elapsed < 0.5, "%r stops at once: %.3f s" % (word, elapsed))
        move = re.search(r"^move (\S+)\n", text, re.M).group(1)
        check(FEN.split()[0] not in after, "%r: the move %s is played on the game" % (word, move))
        check(code == 0, "%r: exit code" % word)
    for future in abandons:
        word, text, code = future.result()
        check("move" not in text.split(FEN)[-1], "%r: no move printed: %r" % (word, text[-200:]))
        # The game is neither reset nor changed: the line only abandons the search.
        check(text.endswith("\n" + FEN + "\n"), "%r: position unchanged: %r" % (word, text[-100:]))
        check(code == 0, "%r: exit code" % word)

# "isready" is answered at once and the search goes on.
for protocol in ["xboard", "uci"]:
    s = thinking(protocol=protocol)
    start = time.monotonic()
    s.send("isready")
    text = s.read_until(r"^readyok\n", timeout=5)
    check(time.monotonic() - start < 0.5, "%s: readyok at once" % protocol)
    time.sleep(0.5)
    s.send("isready")
    text = s.read_until(r"^readyok\n", timeout=5)
    check("move " not in text, "%s: the search went on" % protocol)
    s.send("stop" if protocol == "uci" else "?")
    s.read_until(r"^(bestmove|move) \S+\n", timeout=5)
    s.send("quit")
    check(s.wait() == 0, "%s: exit code" % protocol)

# A long line during a search is read whole: no piece of it is a command, and a line past the
# limit is refused with one line; the search goes on, and blanks before a word are no part of it.
for protocol in ["xboard", "uci"]:
    s = thinking(protocol=protocol)
    # Sent beside the reading: an engine that took the pieces for lines would answer each.
    sender = threading.Thread(target=s.send, args=("x" * 4095 + "stop\n" + "y" * 2000000
                                                   + "\n \tisready",))
    sender.start()
    text = s.read_until(r"^readyok\n", timeout=10)
    sender.join()
    check("move " not in text, "%s: a long line stops nothing: %r" % (protocol, text[-200:]))
    check_equal(re.findall(r"^Error.*\n", text, re.M), ["Error (line too long): 2000000 bytes\n"],
                "%s: the line past the limit refused once" % protocol)
    s.send("stop" if protocol == "uci" else "?")
    s.read_until(r"^(bestmove|move) \S+\n", timeout=5)
    s.send("quit")
    check(s.wait() == 0, "%s: exit code after long lines" % protocol)

# "quit" during a search ends the process at once, without a move.
for protocol in ["xboard", "uci"]:
    s = thinking(protocol=protocol)
    start = time.monotonic()
    s.send("quit")
    code = s.wait(timeout=5)
    rest = s.rest()
    check(time.monotonic() - start < 0.5, "%s: quit at once" % protocol)
    check(code == 0, "%s: quit exit code %r" % (protocol, code))
    check("move " not in rest, "%s: no move after quit: %r" % (protocol, rest[-200:]))

# "stop" and "quit" sent together: the move, then the end.
s = thinking(protocol="uci")
s.send("stop\nquit")
rest = s.rest(timeout=5)
check(re.search(r"^bestmove \S+\n", rest, re.M) is not None, "stop then quit: bestmove")
check(s.p.returncode == 0, "stop then quit: exit code")

# Lines read during a search are consumed there and logged once, as typed.
with tempfile.TemporaryDirectory() as directory:
    s = thinking(args=["-log"], cwd=directory)
    for line in ["ping 7", "e7e5", "board", "setoption name MultiPV value 2"]:
        s.send(line)
    time.sleep(0.3)
    s.send("?")
    s.read_until(r"^move \S+\n", timeout=5)
    s.send("ping 8")
    s.read_until(r"^pong 8\n", timeout=5)
    s.send("quit")
    screen = s.rest()
    check("pong 7" not in screen, "a ping during the search is dropped")
    check("Unknown command" not in screen and "Illegal move" not in screen,
          "no line reaches the command loop")
    with open(os.path.join(directory, "tavol.log"), encoding="latin-1") as f:
        log = f.read()
    for line in ["ping 7", "e7e5", "board", "?", "ping 8", "pong 8"]:
        check_equal(log.count("\n" + line + "\n"), 1, "logged once: %r" % line)
    check(log.index("ping 7\n") < log.index("?\n") < log.index("\nmove "), "log order")

# The end of input stops a thinking search: the move is announced, then the run ends with 0.
for protocol, answer in [("xboard", r"\nmove \S+\n"), ("uci", r"\nbestmove \S+\n")]:
    s = thinking(protocol=protocol)
    s.close_input()
    s.read_until(answer, timeout=5)
    check(s.wait(timeout=5) == 0, "%s: end of input exit code" % protocol)


def ends(lines, timeout=30):
    s = Session()
    for line in lines:
        s.send(line)
    time.sleep(0.5)
    s.send("quit")
    return s.rest(timeout=timeout)


# Without a legal move: nothing in xboard, "bestmove 0000" in UCI, once.
MATED = "R3k3/8/4K3/8/8/8/8/8 b - - 0 1"
STALEMATE = "k7/8/1Q6/8/8/8/8/7K b - - 0 1"
for fen in [MATED, STALEMATE]:
    out = ends(["xboard", "setboard " + fen, "go", "fen"])
    check("\nmove " not in out, "xboard %s: no move" % fen)
    check(out.endswith(fen + "\n"), "xboard %s: position unchanged" % fen)
    out = ends(["uci", "position fen " + fen, "go", "go infinite", "stop"])
    check_equal(out.count("bestmove"), 2, "UCI %s: one bestmove per go" % fen)
    check(out.endswith("\nbestmove 0000\n"), "UCI %s: bestmove 0000" % fen)

# Stopped before its first iteration ended: the first legal move is played.
QUEENS = "qqqqkqqq/qqqqqqqq/8/8/8/8/QQQQQQQQ/QQQQKQQQ w - - 0 1"
out = ends(["xboard", "setboard " + QUEENS, "st 0", "go"])
check(re.search(r"^ +\d+ +-?\d+ ", out, re.M) is None, "no iteration ended")
check(re.search(r"\nmove [a-h][1-8][a-h][1-8]\n", out) is not None, "a move all the same")

finish()
