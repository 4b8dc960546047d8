"""Mates in two and three at "st 2": a mating first move and a mate score, in both protocols."""
import re

from engine import Session, check, finish

# FEN, the first moves that mate soonest (checked with another engine), the moves to mate. The
# distance reported may be shorter than the true one: bound entries of the main hash compare
# their mate scores without the distance correction.
MATES = [
    ("r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 10", {"d5f6"}, 2),
    ("k7/8/2K5/8/8/8/8/7R w - - 0 1", {"c6b6", "c6c7"}, 2),
    ("7r/8/8/8/8/2k5/8/K7 b - - 0 1", {"c3b3", "c3c2"}, 2),
    ("3k4/8/8/8/8/8/R7/1R4K1 w - - 0 1", {"a2a7", "b1b7"}, 3),
    ("r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1", {"f6a6"}, 3),
]

INFO_RE = re.compile(r"^ *(\d+) +(-?\d+) +\d+ +\d+ ", re.M)
UCI_SCORE_RE = re.compile(r"^info multipv 1 depth \d+ score (mate|cp) (-?\d+) ", re.M)


def xboard(fen):
    s = Session()
    s.send("xboard")
    s.send("setboard " + fen)
    s.send("st 2")
    s.send("go")
    return s


def uci(fen):
    s = Session()
    s.send("uci")
    s.send("position fen " + fen)
    s.send("st 2")
    s.send("go")
    return s


# All searches run side by side: each takes its two seconds.
sessions = [(fen, moves, n, xboard(fen), uci(fen)) for fen, moves, n in MATES]
for fen, moves, n, xs, us in sessions:
    text = xs.read_until(r"^move \S+\n", timeout=10)
    move = re.search(r"^move (\S+)\n", text, re.M).group(1)
    scores = [int(m.group(2)) for m in INFO_RE.finditer(text)]
    check(move in moves, "%s: xboard move %s mates (one of %s)" % (fen, move, sorted(moves)))
    check(scores and scores[-1] > 32717, "%s: mate score %r" % (fen, scores[-1:]))
    check(re.search(r"# \{\+Mate in \d\} \n", text) is not None, "%s: mate mark" % fen)
    xs.send("quit")
    check(xs.wait() == 0, "%s: exit code" % fen)

    text = us.read_until(r"^bestmove \S+\n", timeout=10)
    move = re.search(r"^bestmove (\S+)\n", text, re.M).group(1)
    last = UCI_SCORE_RE.findall(text)[-1:]
    check(move in moves, "%s: UCI move %s mates" % (fen, move))
    check(last and last[0][0] == "mate" and 1 <= int(last[0][1]) <= n,
          "%s: UCI mate score %r" % (fen, last))
    us.send("quit")
    check(us.wait() == 0, "%s: exit code" % fen)

finish()
