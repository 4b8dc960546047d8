"""UCI commands: uci, position, go with its words, setoption, and the answers."""
import os
import pty
import re
import select
import subprocess
import tempfile
import time

import engine
from engine import KIWIPETE, Session, check, check_equal, finish, quiet, run

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"
AFTER_E4_E5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2"
FOOLS_MATE = "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3"
STALEMATE = "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"
BESTMOVE = r"^bestmove (\S+)\n"


def uci_session(*lines):
    s = Session()
    s.send("uci")
    s.read_until(r"^uciok\n")
    for line in lines:
        s.send(line)
    return s


def search(s, go, timeout=30):
    """Send a go line; return (output up to and with the bestmove, seconds taken)."""
    begin = time.monotonic()
    s.send(go)
    text = s.read_until(BESTMOVE, timeout=timeout)
    return text, time.monotonic() - begin


def info_depths(text):
    return [int(d) for d in re.findall(r"^info multipv 1 depth (\d+) ", text, re.M)]


def quiet_after(s, seconds=0.3):
    """What the engine prints within a short while (nothing is expected)."""
    s.send("isready")
    return s.read_until(r"^readyok\n", timeout=5 + seconds)[:-len("readyok\n")]


# "uci": five lines, the first in three pieces; nothing else changes. The
# name is the one the xboard feature line gives.
name = re.search(r'myname="([^"]*)"', quiet(["xboard"])).group(1)
IDENTIFICATION = ("id name %s\nid author Quennel\n" % name
                  + "option name Hash type spin default 32 min 1 max %d\n" % engine.HASH_MAX
                  + "option name MultiPV type spin default 1 min 1 max 128\n"
                  "option name Move Overhead type spin default 0 min 0 max 5000\n"
                  "option name Ponder type check default false\n"
                  "option name OwnBook type check default false\n"
                  "option name Book File type string default <empty>\n"
                  "option name Best Book Move type check default false\n"
                  "option name UCI_Chess960 type check default false\n"
                  + engine.UCI_TABLEBASE_OPTIONS + "uciok\n")
check_equal(quiet(["uci"]), IDENTIFICATION, "uci identification")
check_equal(quiet(["position startpos moves e2e4", "uci", "fen"]),
            IDENTIFICATION + AFTER_E4 + "\n", "uci keeps the position")
check_equal(quiet(["xboard", "uci", "isready"]).split("\n\n")[-1], IDENTIFICATION + "readyok\n",
            "uci after xboard")

# "position": each line, then "fen"; "position" itself prints nothing.
for line, fen in [
    ("position startpos moves e2e4 e7e5", AFTER_E4_E5),
    ("position startpos e2e4", START),  # the third word is the "moves" placeholder
    ("position fen 4k3/8/8/8/8/8/8/4K1NR w K - 0 1 moves g1f3", "4k3/8/8/8/8/5N2/8/4K2R b K - 1 1"),
    ("position fen " + FOOLS_MATE, FOOLS_MATE),
    ("position startpos moves e2e4 e7e5 e1g1", AFTER_E4_E5),  # no castling through pieces
    ("position startpos moves e2e4 zz e7e5", AFTER_E4),       # unparsable word ends the list
    ("position startpos moves e2e4 e7e4 e7e5", AFTER_E4),     # parses, but no such move
    ("position", AFTER_E4),                                   # the rest changes nothing
    ("position moves e7e5", AFTER_E4),
    # Tabs separate words; a promotion letter may come in upper case.
    ("position\tstartpos\tmoves\te2e4 \t e7e5\t", AFTER_E4_E5),
    ("position fen\t4k3/8/8/8/8/8/8/4K1NR\tw K\t- 0 1\tmoves\tg1f3", "4k3/8/8/8/8/5N2/8/4K2R b K - 1 1"),
    ("position fen 7k/P7/8/8/8/8/8/K7 w - - 0 1 moves a7a8Q h8h7", "Q7/7k/8/8/8/8/8/K7 w - - 1 2"),
    ("position fen 7k/P7/8/8/8/8/8/K7 w - - 0 1 moves a7a8N", "N6k/8/8/8/8/8/8/K7 b - - 0 1"),
]:
    check_equal(quiet(["position startpos moves e2e4", line, "fen"]), fen + "\n", line)
check_equal(quiet(["position startpos moves e2e4", "position fen", "fen"]),
            "info string illegal position: no position\n" + AFTER_E4 + "\n",
            "position fen without a FEN: refused aloud, the game kept")

# "setoption" prints nothing in UCI mode, whatever the option and its words.
for line in ["setoption name Hash value 64", "setoption name Hash value 2",
             "setoption name MultiPV value 3", "setoption name MultiPV", "setoption name",
             "setoption", "setoption name Ponder value true"]:
    check_equal(quiet([line]), "", line)

def budget_traces(lines):
    """The budget traces of the log after the lines, each go stopped at once and answered."""
    cwd = tempfile.mkdtemp()
    s = Session(args=["-log"], cwd=cwd)
    for line in lines:
        s.send(line)
        if line.startswith("go"):
            s.send("stop")
            s.read_until(BESTMOVE)
    s.send("quit")
    s.wait()
    with open(os.path.join(cwd, "tavol.log")) as f:
        return re.findall(r"CalcTimePErMove: rest = (\d+), inc = (\d+) ==> time = (\d+)",
                          f.read())


# "go" reads the clock of the side to move only; the log shows the budget
# computed, and only one per go.
check_equal(budget_traces(["position startpos moves e2e4", "go wtime 100000 btime 300000",
                           "position startpos", "go wtime 100000 btime 300000"]),
            [("300000", "0", "7500"), ("100000", "0", "2500")],
            "budget from the clock of the side to move")

# Move Overhead comes off the clock before the budget, for every clock after it, increment
# or not, until it is set back to 0.
check_equal(budget_traces(["setoption name Move Overhead value 100", "go wtime 100000 btime 100000",
                           "setoption name Move Overhead value 2500",
                           "position startpos moves e2e4", "go wtime 100000 binc 1000 btime 100000",
                           "setoption name Move Overhead value 0", "position startpos",
                           "go wtime 100000 btime 100000"]),
            [("99900", "0", "2497"), ("97500", "1000", "3337"), ("100000", "1000", "3400")],
            "Move Overhead lowers the budget by its value")

# go infinite: runs until stop, isready answered at once meanwhile, then
# exactly one bestmove and nothing else.
s = uci_session("position startpos")
s.send("go infinite")
s.read_until(r"^info multipv 1 depth 2 ", timeout=10)
begin = time.monotonic()
s.send("isready")
s.read_until(r"^readyok\n", timeout=5)
check(time.monotonic() - begin < 1.0, "isready answered at once during a search")
time.sleep(1.0)
s.send("stop")
text = s.read_until(BESTMOVE, timeout=5)
check_equal(len(re.findall(r"^bestmove", text, re.M)), 1, "one bestmove after stop")
check(info_depths(text) != [], "still searching after a second")
check_equal(quiet_after(s), "", "nothing after the bestmove")

# go movetime 300 right after an infinite search: the 24-hour limits are
# replaced; about 0.3 s.
for line in ["go movetime 300", "go movetime 300"]:
    text, seconds = search(s, line)
    check(0.28 <= seconds < 1.0, "%s answered in %.3f s" % (line, seconds))

# go depth 5: the last line before the answer is depth 5.
text, _ = search(s, "go depth 5")
depths = info_depths(text)
check(depths and depths[-1] == 5 and max(depths) == 5, "depth 5 ends the search: %r" % depths)

# The figures a front end sees last: the whole search's when a limit or "stop" interrupts it
# (nodes past the last finished depth, its time, nps from both), the last depth's when the
# search finishes its depth.
def closing(text):
    """(nodes of the last depth's line, the last info line's time, nodes, nps or None)."""
    depth_nodes = [int(n) for n in re.findall(r"^info multipv 1 .* nodes (\d+) ", text, re.M)]
    m = re.search(r"^info time (\d+) nodes (\d+)(?: nps (\d+))?\n\n" + BESTMOVE, text, re.M)
    check(m is not None, "a speed line just before the bestmove: %r" % text[-300:])
    if not m:
        return None
    nps = int(m.group(3)) if m.group(3) else None
    return (depth_nodes[-1] if depth_nodes else 0), int(m.group(1)), int(m.group(2)), nps


# Each in a fresh engine: a search of a position searched before may end in under a millisecond.
for go in ["go movetime 200", "go nodes 300000", "stop", "go depth 7"]:
    s2 = uci_session("position startpos")
    before = ""
    if go == "stop":
        s2.send("go infinite")
        before = s2.read_until(r"^info multipv 1 depth 5 .*\n", timeout=10)
    text, _ = search(s2, go)
    text = before + text
    s2.send("quit")
    s2.wait()
    figures = closing(text)
    if not figures:
        continue
    depth_nodes, elapsed, nodes, nps = figures
    if go == "go depth 7":
        check_equal(nodes, depth_nodes, "go depth 7 ends on its last depth's nodes")
        continue
    check(nodes > depth_nodes, "%s: %d nodes in all, %d at the last depth" % (go, nodes,
                                                                             depth_nodes))
    check(elapsed >= 1 and nps == nodes // elapsed * 1000,
          "%s: nps from the totals: %r" % (go, figures))

# go nodes 20000, with no clock to end it sooner: every finished iteration
# stays within a poll of the limit, and the limit is gone by the next go.
s.send("st 100")
text, seconds = search(s, "go nodes 20000")
counts = [int(n) for n in re.findall(r"^info multipv 1 .* nodes (\d+) ", text, re.M)]
check(counts and max(counts) <= 20000 + 1024, "node limit: %r" % counts)
check(seconds < 10, "node limit ends the search (%.1f s)" % seconds)
text, _ = search(s, "go depth 7")
check(info_depths(text)[-1:] == [7], "the node limit lasts one search: %r" % info_depths(text))
s.send("quit")
s.wait()

# MultiPV 3: three ranked lines per iteration.
s = uci_session("setoption name MultiPV value 3", "position startpos")
text, _ = search(s, "go depth 4")
for depth in range(1, 5):
    lines = re.findall(r"^info multipv (\d) depth %d score cp (-?\d+) .* pv (\S+)" % depth,
                       text, re.M)
    check_equal([int(k) for k, _, _ in lines], [1, 2, 3], "multipv numbers at depth %d" % depth)
    scores = [int(v) for _, v, _ in lines]
    check(scores == sorted(scores, reverse=True), "ranked at depth %d: %r" % (depth, scores))
    check(len({m for _, _, m in lines}) == 3, "three different moves at depth %d" % depth)
s.send("quit")
s.wait()

# Option names, and the words "name" and "value", in any case: at the prompt and during a search
# (where MultiPV is taken at once). The line count of depth 3 tells the setting.
def multipv_numbers(text, depth):
    return [int(k) for k in re.findall(r"^info multipv (\d+) depth %d " % depth, text, re.M)]


for line in ["setoption name multipv value 2", "setoption name MultiPv value 2",
             "setoption NAME MULTIPV VALUE 2", "setoption Name multiPV Value 2"]:
    s = uci_session(line, "position startpos")
    text, _ = search(s, "go depth 3")
    check_equal(multipv_numbers(text, 3), [1, 2], line)
    s.send("setoption name MultiPV value 1")
    s.send("go infinite")
    s.read_until(r"^info multipv 1 depth 2 .*\n", timeout=10)
    s.send(line.replace("2", "3"))
    text = s.read_until(r"^info multipv 3 depth \d+ .*\n", timeout=20)
    s.send("stop")
    s.read_until(BESTMOVE, timeout=10)
    check(True, "%s during a search" % line.replace("2", "3"))
    s.send("quit")
    s.wait()

# A MultiPV out of the announced range 1 to 128 takes its nearest end, from the prompt and during
# a search: 0 searches as 1 does, 129 as 128.
def lines_of(multipv):
    s = uci_session("setoption name MultiPV value %d" % multipv, "position startpos")
    text, _ = search(s, "go depth 3")
    s.send("quit")
    s.wait()
    return [re.sub(r" time \d+", "", l) for l in text.splitlines()
            if l.startswith(("info multipv", "bestmove"))]


check_equal(lines_of(0), lines_of(1), "MultiPV 0 is MultiPV 1")
check_equal(lines_of(129), lines_of(128), "MultiPV 129 is MultiPV 128")
s = uci_session("position startpos", "go infinite")
s.read_until(r"^info multipv 1 depth 2 .*\n", timeout=10)
s.send("setoption name MultiPV value -7")
text = s.read_until(r"^info .*depth 4 .*\n", timeout=20)
s.send("stop")
s.read_until(BESTMOVE, timeout=10)
check(re.search(r"^info multipv 1 depth 4 score ", text, re.M) is not None
      and "multipv 2" not in text, "MultiPV -7 during a search is MultiPV 1: %r" % text[-300:])
s.send("quit")
s.wait()

# Blanks before the word and tabs between words are white space.
for go in ["\tgo depth 3", "go\tdepth 3", " go  \t depth\t3 "]:
    s = uci_session("position startpos")
    text, _ = search(s, go)
    check_equal(info_depths(text)[-1:], [3], "%r searches to depth 3" % go)
    s.send("quit")
    s.wait()

# The answer is not played: a second "go" searches the same position (from the hash, with the
# same move and score), and the game position stays as "position" set it.
s = uci_session("position startpos moves e2e4")
answers = []
for _ in range(2):
    text, _ = search(s, "go depth 4")
    answers.append((re.search(BESTMOVE, text, re.M).group(1),
                    re.search(r"^info multipv 1 depth 4 (score \S+ \S+)", text, re.M).group(1)))
check_equal(answers[1], answers[0], "a second go searches the same position")
s.send("fen")
check_equal(s.read_until(r"^\S+ [wb] .*\n").split("\n")[-2],
            "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
            "the game position after two go")
s.send("quit")
s.wait()

# No legal move: every form of go gets exactly one "bestmove 0000".
for fen in [FOOLS_MATE, STALEMATE]:
    s = uci_session("position fen " + fen)
    for go in ["go depth 3", "go movetime 100", "go wtime 1000 btime 1000", "go infinite"]:
        if go == "go infinite":
            # The search ends at once, but the answer waits for "stop".
            s.send(go)
            s.send("stop")
            text = s.read_until(BESTMOVE, timeout=10)
        else:
            text, _ = search(s, go, timeout=10)
        check(re.search(r"^bestmove 0000\n", text, re.M) is not None, "%s: %r" % (go, text))
        check_equal(quiet_after(s), "", "%s: one bestmove only" % go)
    s.send("quit")
    s.wait()

# A stop that comes before the first iteration ends still gets a legal move.
s = uci_session("position fen " + KIWIPETE)
s.send("list")
legal = set(s.read_until(r"-- total \d+ moves\n").split(" -- ")[0].split())
check_equal(len(legal), 48, "legal moves listed")
for go in ["go movetime 0", "go nodes 1", "go infinite"]:
    s.send(go)
    if go == "go infinite":
        s.send("stop")
    text = s.read_until(BESTMOVE, timeout=10)
    move = re.search(BESTMOVE, text, re.M).group(1)
    check(move in legal, "%s: a legal move %r" % (go, move))
    check_equal(quiet_after(s), "", "%s: one bestmove only" % go)
    s.send("position fen " + KIWIPETE)
s.send("quit")
s.wait()

# xboard "sd 4" limits every search to depth 4.
s = Session()
for line in ["xboard", "st 100", "sd 4", "force", "go"]:
    s.send(line)
text = s.read_until(r"^move \S+\n", timeout=30)
depths = [int(d) for d in re.findall(r"^ +(\d+) +-?\d+ ", text, re.M)]
check(depths and max(depths) == 4, "sd 4: %r" % depths)
s.send("quit")
s.wait()


def console(lines, wait=1.0):
    """Run the engine on a pseudo-terminal; return what it printed."""
    master, slave = pty.openpty()
    p = subprocess.Popen([engine.ENGINE], stdin=slave, stdout=slave, stderr=slave)
    os.close(slave)
    out = b""
    for line in lines:
        os.write(master, (line + "\n").encode())
        time.sleep(0.2)
    deadline = time.monotonic() + wait
    while time.monotonic() < deadline:
        r, _, _ = select.select([master], [], [], 0.1)
        if r:
            try:
                out += os.read(master, 65536)
            except OSError:
                break
    p.wait(timeout=10)
    os.close(master)
    return out.decode("latin-1").replace("\r\n", "\n")


# At a console: prompts until "uci", none after it.
text = console(["isready", "uci", "isready", "quit"])
check(text.count("White(1): ") == 2, "prompt before uci: %r" % text)
after = text.split("uciok\n", 1)[-1]
check_equal(after.replace("quit\n", "").replace("isready\n", ""), "readyok\n",
            "no prompt after uci")

finish()
