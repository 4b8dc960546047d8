"""Chess960 games through the match tool, chessops refereeing: Tavol by UCI against stockfish
(castling written king-takes-rook both ways), then by xboard against stockfish behind polyglot
(castling as O-O and O-O-O), six games each. Stockfish plays weakened and fast so the games
stay short. No illegal move, crash, hang or time forfeit by Tavol; Tavol castles in each match.
The weakened opponent castles less often and at random, so its castlings are only counted: the
xboard game of slow_gui_xboard_chess960 has both sides castle every time."""
import os
import re
import tempfile

import engine
from engine import check, check_equal, finish, peer, run_match

STOCKFISH = peer("stockfish")
POLYGLOT = peer("polyglot")
GAMES = 6
TC = "2+0.05"
SKILL = 3
# Three start positions each, each played with both colours: seed 24 gives 319 NQRKRNBB (rooks
# beside the king), 143 NRQNKRBB and 381 NRKBRNBQ; seed 960 gives 297 QNRBBKRN, 402 BRQNNBKR and
# 948 RBBKRNNQ.
SEEDS = {"uci": 24, "xboard": 960}


def castlings(pgn):
    """How often each player castles: {"A": n, "B": n}, from the games' headers and moves."""
    counts, players = {"A": 0, "B": 0}, {}
    for line in pgn.splitlines():
        tag = re.match(r'^\[(White|Black) "(\w+)"\]$', line)
        if tag:
            players[tag.group(1)] = tag.group(2)
        elif line and not line.startswith("["):
            for ply, move in enumerate(line.split()):
                if move.startswith("O-O"):
                    counts[players["White" if ply % 2 == 0 else "Black"]] += 1
    return counts


def match(label, tavol, opponent, extra):
    out_dir = tempfile.mkdtemp()
    pgn_file = os.path.join(out_dir, "games.pgn")
    code, out, summary = run_match(["--a", tavol, "--b", opponent, "--variant", "chess960",
                                    "--seed", str(SEEDS[label]), "--games", str(GAMES),
                                    "--tc", TC, "--pgn", pgn_file] + extra)
    check_equal(code, 0, "%s: match tool exit code" % label)
    check(summary is not None, "%s: a JSON summary line: %r" % (label, out[-500:]))
    if summary is None:
        return 0
    print("%s: %s" % (label, out.splitlines()[-1]))
    check_equal(summary.get("games"), GAMES, "%s: games played" % label)
    check_equal(summary.get("aborted"), None, "%s: the match ran to its end" % label)
    check_equal(summary.get("aFaults"), {}, "%s: no illegal move, crash, hang or forfeit by "
                                            "Tavol" % label)
    with open(pgn_file) as f:
        counts = castlings(f.read())
    print("%s: castlings by Tavol %d, by its opponent %d (%s)" % (label, counts["A"],
                                                                   counts["B"], pgn_file))
    check(counts["A"] > 0, "%s: Tavol castles: %r" % (label, counts))
    return counts["B"]


by_opponent = match("uci", "uci:" + engine.ENGINE, "uci:" + STOCKFISH,
                    ["--binit", "setoption name Skill Level value %d" % SKILL])

ini_dir = tempfile.mkdtemp()
ini = os.path.join(ini_dir, "stockfish.ini")
with open(ini, "w") as f:
    f.write("[PolyGlot]\nEngineDir = %s\nEngineCommand = %s\n[Engine]\nHash = 16\n"
            "Skill Level = %d\n" % (ini_dir, STOCKFISH, SKILL))
by_opponent += match("xboard", "xboard:" + engine.ENGINE, "xboard:%s %s" % (POLYGLOT, ini), [])
print("castlings by the opponent over both matches: %d" % by_opponent)

finish()
