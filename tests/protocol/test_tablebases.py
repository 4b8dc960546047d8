"""The endgame tables (the 3- and 4-man Syzygy set of the shared folder): in positions of every
kind the result Tavol reports and the move it plays keep the tables' result as Debian's fathom
gives it; then the options: the count of tables found, a missing folder, a path set again or
emptied, xboard's egtpath, and the tbhits of the information lines."""
import os
import re
import shutil
import subprocess
import tempfile

import engine
from engine import Session, check, check_equal, finish, peer, run, skip

if not engine.TABLEBASES:
    skip("a build without libfathom reads no tables")
FATHOM = peer("fathom")
TABLES = os.path.abspath(os.path.join(engine.SHARED, "data", "syzygy"))
if not os.path.exists(os.path.join(TABLES, "KQvK.rtbw")):
    skip("no tables at %s (set TAVOL_SHARED to the shared folder)" % TABLES)

SCORE = re.compile(r"^info multipv 1 depth \d+ score (cp|mate) (-?\d+)", re.M)
BESTMOVE = re.compile(r"^bestmove (\S+)", re.M)
TB_WIN = 32652
OPPOSITE = {"win": "loss", "loss": "win", "draw": "draw"}


def fathom(fen, tables=TABLES):
    """The tables' result for the side to move: win, draw (cursed wins and blessed losses
    included) or loss; None when fathom cannot probe the position."""
    out = subprocess.run([FATHOM, "--path=" + tables, fen], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, timeout=60).stdout.decode()
    m = re.search(r'^\[WDL "(\w+)"\]', out, re.M)
    if not m or "unable to probe" in out:
        return None
    return {"Win": "win", "Loss": "loss"}.get(m.group(1), "draw")


def uci(lines, tables=TABLES):
    """The engine's output after "uciok" for the lines, each search awaited to its bestmove."""
    s = Session()
    s.send("uci")
    s.read_until(r"^uciok\n")
    out = ""
    for line in ["setoption name SyzygyPath value " + tables] + lines + ["isready"]:
        s.send(line)
        if line.startswith("go"):
            out += s.read_until(BESTMOVE.pattern + r"\n", timeout=60)
    out += s.read_until(r"^readyok\n")[:-len("readyok\n")]
    s.send("quit")
    check_equal(s.wait(), 0, "exit code after %r" % lines)
    return out


def reported(out):
    """The result the last line reports: a mate or the tables' win, a draw, or other."""
    scores = SCORE.findall(out)
    if not scores:
        return None
    kind, value = scores[-1][0], int(scores[-1][1])
    if kind == "mate":
        return "win" if value > 0 else "loss"
    return {TB_WIN: "win", -TB_WIN: "loss", 0: "draw"}.get(value, "cp %d" % value)


def after(fen, move):
    out = uci(["position fen %s moves %s" % (fen, move), "fen"])
    return out.strip().splitlines()[-1]


# Both sides to move, wins and draws of each ending; en passant deciding; the fifty-move counter
# leaving only the shortest wins (Qe4, Qd5) at 89, none at 90.
CASES = [
    ("KQ-K win", "8/8/8/8/8/2k5/8/K6Q w - - 0 1"),
    ("KQ-K loss", "8/8/8/8/8/2k5/8/K6Q b - - 0 1"),
    ("KQ-K draw, the queen taken", "7K/8/8/8/8/8/1kQ5/8 b - - 0 1"),
    ("KR-K win", "8/8/8/4k3/8/8/8/R3K3 w - - 0 1"),
    ("KR-K loss", "8/8/8/4k3/8/8/8/R3K3 b - - 0 1"),
    ("KP-K win", "8/8/8/7k/8/8/P7/4K3 w - - 0 1"),
    ("KP-K loss", "8/8/8/7k/8/8/P7/4K3 b - - 0 1"),
    ("KP-K draw, White to move", "8/6k1/4K3/8/8/7P/8/8 w - - 0 1"),
    ("KP-K draw, Black to move", "8/6k1/4K3/8/8/7P/8/8 b - - 0 1"),
    ("KQ-KR win", "2k5/8/8/8/7r/Q7/5K2/8 w - - 0 1"),
    ("KQ-KR loss", "2k5/8/8/8/7r/Q7/5K2/8 b - - 0 1"),
    ("KR-KB win", "5b2/8/5R2/8/8/8/4k3/1K6 w - - 0 1"),
    ("KR-KB draw", "5b2/8/5R2/8/8/8/4k3/1K6 b - - 0 1"),
    ("KP-KP win", "K7/6p1/4P3/k7/8/8/8/8 w - - 0 1"),
    ("KP-KP draw", "8/3K4/3P4/8/8/2k4p/8/8 w - - 0 1"),
    ("KP-KP en passant draws", "8/8/8/k7/3pP3/3K4/8/8 b - e3 0 1"),
    ("KP-KP without it lost", "8/8/8/k7/3pP3/3K4/8/8 b - - 0 1"),
    ("KP-KP en passant wins", "1k6/8/8/8/3pP3/8/K7/8 b - e3 0 1"),
    ("fifty-move counter 89", "8/8/8/8/8/2k5/8/K6Q w - - 89 1"),
    ("fifty-move counter 90", "8/8/8/8/8/2k5/8/K6Q w - - 90 1"),
]
expected = {}
for name, fen in CASES:
    result = fathom(fen)
    expected[name] = result
    out = uci(["position fen " + fen, "go depth 8"])
    move = BESTMOVE.findall(out)
    check_equal(reported(out), result, "%s: the reported result" % name)
    if not move:
        check(False, "%s: no move: %r" % (name, out[-300:]))
        continue
    check_equal(fathom(after(fen, move[0])), OPPOSITE.get(result),
                "%s: %s keeps the result" % (name, move[0]))
# The table's data as fathom read it: the cases differ where they should.
check_equal([expected[n] for n in ["KP-KP en passant draws", "KP-KP without it lost",
                                   "fifty-move counter 89", "fifty-move counter 90"]],
            ["draw", "loss", "win", "draw"], "the cases that turn on en passant or the counter")

# Castling rights: the tables do not answer (fathom neither); the search plays on, and the move
# it plays keeps the win the tables give once the right is gone.
CASTLING = "r3k3/8/8/8/8/8/8/4K3 b q - 0 1"
check_equal(fathom(CASTLING), None, "fathom refuses castling rights")
out = uci(["position fen " + CASTLING, "go depth 8"])
move = BESTMOVE.findall(out)
check(move and fathom(after(CASTLING, move[0])) == "loss", "castling rights: %r" % move)
check(SCORE.findall(out) and int(SCORE.findall(out)[-1][1]) > 0, "castling rights: a win's sign")

# Mate and stalemate on the board: no move, and the score of mate (-32767) or of a draw, where
# the tables' root probe of a mated side reads as a win.
for fen, score in [("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", -32767), ("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 0)]:
    out, _ = run(["xboard", "egtpath syzygy " + TABLES, "setboard " + fen, "go", "ping 1"])
    check("pong 1" in out, "%s: answered" % fen)
    lines = re.findall(r"^ +\d+ +(-?\d+) ", out, re.M)
    check(lines and all(int(s) == score for s in lines), "%s: scores %r" % (fen, lines))
    check("\nmove " not in out, "%s: no move: %r" % (fen, out[-200:]))
    out = uci(["position fen " + fen, "go depth 5"])
    check_equal(BESTMOVE.findall(out), ["0000"], "%s: bestmove" % fen)

# Without the DTZ tables the WDL tables rank the root: the results are kept all the same.
with tempfile.TemporaryDirectory() as wdl_only:
    for name in os.listdir(TABLES):
        if name.endswith(".rtbw"):
            shutil.copy(os.path.join(TABLES, name), wdl_only)
    for name, fen in CASES[:14:3]:
        out = uci(["position fen " + fen, "go depth 8"], tables=wdl_only)
        move = BESTMOVE.findall(out)
        check_equal(reported(out), expected[name], "WDL only, %s: the reported result" % name)
        check(move and fathom(after(fen, move[0])) == OPPOSITE[expected[name]],
              "WDL only, %s: %r keeps the result" % (name, move))

# The options. The count; a missing folder finds none; a path set again, emptied or set after a
# missing one never crashes, and the tables answer whenever a path holds them.
KRK = "position fen 8/8/8/4k3/8/8/8/R3K3 w - - 0 1"
out = uci([])
check_equal(out, "info string Found 35 tablebases\n", "the count")
out = uci([KRK, "go depth 6"], tables="/nonexistent/folder")
check(out.startswith("info string Found 0 tablebases\n") and " tbhits " not in out,
      "a missing folder: %r" % out[-300:])
for changes, loaded in [
    (["setoption name SyzygyPath value " + TABLES], True),
    (["setoption name SyzygyPath value /nonexistent/folder"], False),
    (["setoption name SyzygyPath value"], True),  # no value: nothing changes
    (["setoption name SyzygyPath value <empty>"], False),
    (["setoption name SyzygyPath value <empty>", "setoption name SyzygyPath value " + TABLES], True),
    (["setoption name SyzygyPath value /tmp:" + TABLES + "  "], True),
    (["setoption name SyzygyPath value /nonexistent", "setoption name SyzygyPath value " + TABLES],
     True),
]:
    out = uci(changes + [KRK, "go depth 6"])
    check_equal(bool(re.search(r"tbhits \d+", out)), loaded, "%r: tbhits shown" % changes)
    check_equal(reported(out) == "win", loaded, "%r: the tables' win reported" % changes)
    check("bestmove" in out, "%r: a move" % changes)

# xboard: the feature, egtpath with the tables' count, and their win in the thinking lines.
s = Session()
for line in ["xboard", "egtpath syzygy " + TABLES, "setboard 8/8/8/4k3/8/8/8/R3K3 w - - 0 1", "sd 6",
             "go"]:
    s.send(line)
out = s.read_until(r"^move \S+\n", timeout=60)
for line in ["egtpath gaviota /tmp", "egtpath syzygy", "ping 1"]:
    s.send(line)
out += s.read_until(r"^pong 1\n")
s.send("quit")
check(' egt="syzygy"' in out, "the feature word")
check_equal(out.count("Found 35 tablebases\n"), 1, "egtpath: the count, other kinds ignored")
check(re.search(r"^  5 +%d " % TB_WIN, out, re.M) and s.wait() == 0,
      "xboard: the tables' score: %r" % out[-400:])

# The probes of the search: tbhits counts them where captures reach the tables, at a remaining
# depth of SyzygyProbeDepth plies or more.
for depth, probes in [(1, True), (8, True), (9, False), (100, False)]:
    out = uci(["setoption name SyzygyProbeDepth value %d" % depth,
               "position fen 8/8/8/2k5/8/2q5/3Q4/3K4 w - - 0 1", "go depth 8"])
    hits = [int(h) for h in re.findall(r"tbhits (\d+)", out)]
    check(hits and (hits[-1] > 0) == probes, "SyzygyProbeDepth %d: tbhits %r" % (depth, hits))
finish()
