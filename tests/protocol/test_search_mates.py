"""Forced mates under a depth limit far beyond them: the search ends once the mate is settled,
with a mating first move and the exact distance, in both protocols."""
import re

from engine import Session, check, finish

# FEN, the first moves that mate soonest (None: too many to list), the moves to mate: the
# shortest distance, from Debian's stockfish and, for the bare kings, from the Syzygy tables
# (fathom's DTZ, which is the distance to mate where the winner has nothing to capture). A bound
# entry of the main hash whose mate score were compared uncorrected would announce a mate
# shorter than the true one, as "3k4" below did (mate 2, where 1...Kc8 escapes).
MATES = [
    ("r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 10", {"d5f6"}, 2),
    ("k7/8/2K5/8/8/8/8/7R w - - 0 1", {"c6b6", "c6c7"}, 2),
    ("7r/8/8/8/8/2k5/8/K7 b - - 0 1", {"c3b3", "c3c2"}, 2),
    ("3k4/8/8/8/8/8/R7/1R4K1 w - - 0 1", {"a2a7", "b1b7"}, 3),
    ("r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1", {"f6a6"}, 3),
    ("8/8/1k1K4/3R4/8/8/8/8 w - - 0 1", None, 5),
    ("8/8/8/8/8/1k6/8/K1Q5 w - - 0 1", None, 5),
    ("k7/8/8/8/8/8/8/K1R5 w - - 0 1", None, 9),
]

INFO_RE = re.compile(r"^ *(\d+) +(-?\d+) +\d+ +\d+ ", re.M)
UCI_SCORE_RE = re.compile(r"^info multipv 1 depth \d+ score (mate|cp) (-?\d+) ", re.M)


def xboard(fen):
    s = Session()
    s.send("xboard")
    s.send("setboard " + fen)
    s.send("sd 40")
    s.send("st 100")
    s.send("go")
    return s


def uci(fen):
    s = Session()
    s.send("uci")
    s.send("position fen " + fen)
    s.send("go depth 40")
    return s


# All searches run side by side; none takes a second alone.
sessions = [(fen, moves, n, xboard(fen), uci(fen)) for fen, moves, n in MATES]
for fen, moves, n, xs, us in sessions:
    text = xs.read_until(r"^move \S+\n", timeout=60)
    move = re.search(r"^move (\S+)\n", text, re.M).group(1)
    scores = [int(m.group(2)) for m in INFO_RE.finditer(text)]
    check(moves is None or move in moves,
          "%s: xboard move %s mates (one of %s)" % (fen, move, sorted(moves or [])))
    check(scores and scores[-1] == 32767 - (2 * n - 1), "%s: mate score %r" % (fen, scores[-1:]))
    check(re.search(r"# \{\+Mate in %d\} \n" % n, text) is not None, "%s: mate mark" % fen)
    xs.send("quit")
    check(xs.wait() == 0, "%s: exit code" % fen)

    text = us.read_until(r"^bestmove \S+\n", timeout=60)
    move = re.search(r"^bestmove (\S+)\n", text, re.M).group(1)
    last = UCI_SCORE_RE.findall(text)[-1:]
    check(moves is None or move in moves, "%s: UCI move %s mates" % (fen, move))
    check(last and last[0] == ("mate", str(n)),
          "%s: UCI mate score %r" % (fen, last))
    us.send("quit")
    check(us.wait() == 0, "%s: exit code" % fen)

finish()
