"""Per-move perft counts of Tavol against an independent engine (Debian's stockfish).

Positions come from seeded random play from the start and from hand-made seeds, with the
random mover biased toward captures, promotions, castling and en passant so that those are
well represented. For every position each root move's count at depth 3 (every fourth position
at depth 4) must equal the oracle's, and both must list the same root moves. Then the same in
Chess960 mode from its rows of the perft file.
"""
import random
import re

from engine import Session, check, check_equal, finish, peer, perft_rows
from oracle import Stockfish, board_of, king_takes_rook, x_fen

ORACLE = peer("stockfish")
GAMES_PER_SEED = 8
PLIES_PER_GAME = 70
POSITIONS_WANTED = 500
CHESS960_PLIES = 40

# The well-known positions of the perft file, then hand-made ones.
SEEDS = [perft_rows()[name][0] for name in ("start", "kiwipete", "rook endgame", "promotions",
                                            "discovered checks", "middlegame")] + [
    # hand-made: pawns racing to promote on both wings, castling rights under fire,
    # en passant next to the king, pinned pawns, many pieces near promotion squares
    "r3k2r/1P4P1/8/3pP3/8/8/1p4p1/R3K2R w KQkq d6 0 1",
    "r3k2r/8/8/1q6/6Q1/8/8/R3K2R b KQkq - 0 1",
    "8/8/8/k2pP2R/8/8/8/4K3 w - d6 0 1",
    "4k3/8/8/8/r1pP3K/8/8/8 b - d3 0 1",
    "n1n1k3/PPP5/8/8/8/8/5ppp/4K1N1 w - - 0 1",
    "r3k3/8/8/8/8/8/8/4K2R w Kq - 0 1",
    "4k3/3ppp2/8/4B3/1Q6/8/3PPP2/4K3 b - - 0 1",
    "2r1k2r/pP3ppp/8/2pPp3/8/8/P4PPP/R3K2R w KQk c6 0 1",
]


class Tavol:
    """One Tavol process: perft of a position set with setboard."""

    def __init__(self, chess960=False):
        self.s = Session()
        self.s.read_until(r"\nTavol 1\.0 \(.*\)\n\n\n")
        if chess960:
            self.s.send("setoption name UCI_Chess960 value true")

    def perft(self, fen, depth):
        self.s.send("setboard " + fen)
        self.s.send("perft %d" % depth)
        text = self.s.read_until(r"Knps:  .*\n\n", timeout=120)
        check("SOMETHING WRONG" not in text, "counters after perft of %s" % fen)
        return {m: int(n) for m, n in
                re.findall(r"^([a-h][1-8][a-h][1-8][qrbn]?) - (\d+)$", text, re.M)}

    def close(self):
        self.s.send("quit")
        check_equal(self.s.wait(), 0, "Tavol's exit code")


def kind(board, move):
    """What sort of move it is, from the board before it."""
    piece = board.get(move[:2], "")
    if len(move) == 5:
        return "promotion"
    if piece in "Pp" and move[0] != move[2] and move[2:4] not in board:
        return "ep"
    if piece in "Kk" and abs(ord(move[0]) - ord(move[2])) == 2:
        return "castling"
    if move[2:4] in board:
        return "capture"
    if piece in "Pp":
        if abs(int(move[1]) - int(move[3])) != 2:
            return "push"
        enemy = "p" if piece == "P" else "P"
        beside = [chr(ord(move[2]) + d) + move[3] for d in (-1, 1)]
        return "offer" if any(board.get(b) == enemy for b in beside) else "double"
    if piece in "KkRr":
        return "rights"  # a king or rook move that may cost castling rights
    return "quiet"


# Prefer the moves whose handling most often goes wrong, and the pawn pushes that lead to
# promotions and en passant (an "offer" is a double step beside an enemy pawn); keep the king and rooks home so castling rights survive.
WEIGHT = {"promotion": 12, "ep": 16, "castling": 10, "capture": 4, "offer": 40, "double": 6,
          "push": 3,
          "rights": 0.3, "quiet": 1}
SPECIAL = ("promotion", "ep", "castling")


def collect(oracle, rng):
    positions = []
    seen = set()
    for seed in SEEDS:
        for game in range(GAMES_PER_SEED):
            fen = seed
            for ply in range(PLIES_PER_GAME):
                moves = list(oracle.perft(fen, 1))
                if not moves:
                    break
                board = board_of(fen)
                kinds = [kind(board, m) for m in moves]
                chance = 1.0 if "ep" in kinds else 0.5 if any(k in SPECIAL for k in kinds) else 0.1
                key = " ".join(fen.split()[:4])
                if key not in seen and (ply == 0 or rng.random() < chance):
                    seen.add(key)
                    positions.append((chance, fen))
                fen = oracle.after(fen, rng.choices(moves, [WEIGHT[k] for k in kinds])[0])
    # Keep every position with en passant (the rarest case), then a random share of the rest.
    rng.shuffle(positions)
    positions.sort(key=lambda p: -p[0] if p[0] == 1.0 else 0)
    chosen = [fen for _, fen in positions[:POSITIONS_WANTED]]
    rng.shuffle(chosen)
    return chosen


def compare(oracle, tavol, fen, depth, tavol_fen=None):
    """The oracle's counts of the root moves, checked against Tavol's (of the same position
    written as tavol_fen, when given)."""
    expected = oracle.perft(fen, depth)
    actual = tavol.perft(tavol_fen or fen, depth)
    if actual != expected:
        wrong = sorted(m for m in set(expected) | set(actual) if expected.get(m) != actual.get(m))
        check(False, "%s depth %d: %s" % (fen, depth, ", ".join(
            "%s oracle %s tavol %s" % (m, expected.get(m), actual.get(m)) for m in wrong)))
    return expected


def chess960():
    """Both in Chess960 mode, castling written king-takes-rook: the Chess960 rows of the perft
    file at depth 3, as written and in X-FEN (KQkq for the outermost rooks), and random games
    from each, castling preferred and the king and rooks kept home, at depth 2 after every ply
    while some right is left."""
    names = list(perft_rows())
    rows = [perft_rows()[n][0] for n in names[names.index("shredder letters"):]]
    rng = random.Random(960)
    oracle = Stockfish(ORACLE, chess960=True)
    tavol = Tavol(chess960=True)
    positions = castlings = 0
    for row in rows:
        compare(oracle, tavol, row, 3)
        compare(oracle, tavol, row, 3, x_fen(row))
        fen = row
        for ply in range(CHESS960_PLIES):
            if fen.split()[2] == "-":
                break
            moves = list(compare(oracle, tavol, fen, 2))
            positions += 1
            if not moves:
                break
            board = board_of(fen)
            weights = [20 if king_takes_rook(board, m) else
                       0.2 if board[m[:2]] in "KkRr" else 1 for m in moves]
            move = rng.choices(moves, weights)[0]
            castlings += king_takes_rook(board, move)
            fen = oracle.after(fen, move)
    print("Chess960: %d rows, %d positions of their games, %d castlings played" %
          (len(rows), positions, castlings))
    check(castlings >= 40, "castling well represented: %d" % castlings)
    tavol.close()
    oracle.close()


def main():
    rng = random.Random(20261222)
    oracle = Stockfish(ORACLE)
    tavol = Tavol()
    positions = collect(oracle, rng)
    check(len(positions) >= 250, "enough positions: %d" % len(positions))
    features = {"ep": 0, "promotion": 0, "castling": 0, "capture": 0}
    compared = 0
    for i, fen in enumerate(positions):
        expected = compare(oracle, tavol, fen, 4 if i % 4 == 0 else 3)
        compared += len(expected)
        board = board_of(fen)
        kinds = set(kind(board, m) for m in expected)
        for name in features:
            features[name] += name in kinds
    print("%d positions, %d root moves compared; positions with e.p. %d, promotion %d, "
          "castling %d, capture %d" % (len(positions), compared, features["ep"],
                                       features["promotion"], features["castling"],
                                       features["capture"]))
    for name in ("ep", "promotion", "castling"):
        check(features[name] >= 40, "%s well represented: %d" % (name, features[name]))
    tavol.close()
    oracle.close()
    chess960()
    finish()


main()
