"""Deep perft totals through the binary: the well-known positions and a table of small trees,
each aimed at one fault (counts from an independent engine)."""
import re

from engine import check, check_equal, finish, run

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
ENDGAME = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"
PROMOTIONS = "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1"
CHECKS = "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8"
MIDDLEGAME = "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10"

# (FEN, depth, total); the deepest rows carry most of the run time.
CASES = [
    (START, 5, 4865609), (START, 6, 119060324),
    (KIWIPETE, 4, 4085603), (KIWIPETE, 5, 193690690),
    (ENDGAME, 6, 11030083),
    (PROMOTIONS, 4, 422333), (PROMOTIONS, 5, 15833292),
    (CHECKS, 4, 2103487), (CHECKS, 5, 89941194),
    (MIDDLEGAME, 4, 3894594), (MIDDLEGAME, 5, 164075551),
    # en passant that would expose the king along a rank, along a diagonal; e.p. giving check
    ("3k4/3p4/8/K1P4r/8/8/8/8 b - - 0 1", 6, 1134888),
    ("8/8/4k3/8/2p5/8/B2P2K1/8 w - - 0 1", 6, 1015133),
    ("8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1", 6, 1440467),
    # castling that gives check; rights lost by captures; castling through attacked squares
    ("5k2/8/8/8/8/8/8/4K2R w K - 0 1", 6, 661072),
    ("3k4/8/8/8/8/8/8/R3K3 w Q - 0 1", 6, 803711),
    ("r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq - 0 1", 4, 1274206),
    ("r3k2r/8/3Q4/8/8/5q2/8/R3K2R b KQkq - 0 1", 4, 1720476),
    # promotion out of check, discovered check, (under-)promotion giving check
    ("2K2r2/4P3/8/8/8/8/8/3k4 w - - 0 1", 6, 3821001),
    ("8/8/1P2K3/8/2n5/1q6/8/5k2 b - - 0 1", 5, 1004658),
    ("4k3/1P6/8/8/8/8/K7/8 w - - 0 1", 6, 217342),
    ("8/P1k5/K7/8/8/8/8/8 w - - 0 1", 6, 92683),
    # stalemate and mate in the tree
    ("K1k5/8/P7/8/8/8/8/8 w - - 0 1", 6, 2217),
    ("8/k1P5/8/1K6/8/8/8/8 w - - 0 1", 7, 567584),
    ("8/8/2k5/5q2/5n2/8/5K2/8 b - - 0 1", 4, 23527),
]

for fen, depth, total in CASES:
    out, code = run(["setboard " + fen, "perft %d" % depth], timeout=600)
    name = "%s depth %d" % (fen, depth)
    m = re.search(r"^Nodes: (\d+)$", out, re.M)
    check(m is not None, "%s: no summary in %r" % (name, out[-300:]))
    if m:
        check_equal(int(m.group(1)), total, name)
    per_move = [int(n) for n in re.findall(r"^[a-h][1-8][a-h][1-8][qrbn]? - (\d+)$", out, re.M)]
    check_equal(sum(per_move), total, "%s: the root moves add up" % name)
    check("SOMETHING WRONG" not in out, "%s: counters" % name)
    check_equal(code, 0, "%s: exit code" % name)

finish()
