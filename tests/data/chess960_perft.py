#!/usr/bin/env python3
"""Builds the Chess960 rows at the end of perft.epd from Debian's stockfish, or checks them.

    python3 tests/data/chess960_perft.py          rewrites the rows below the marker line
    python3 tests/data/chess960_perft.py --check  recounts every row below it, and has chessops
                                                  (the match tool's referee) recount them to
                                                  depth 4 when the shared folder is there

Every count is stockfish's ("setoption name UCI_Chess960 value true", "position fen", "go perft
N"). The rows taken from the public 960-position suite carry its published depth-5 total as well,
and stockfish must agree with it. The positions:
  - start positions by their number (0 to 959), chosen for the king's file and the rooks' places;
  - rows of the public suite (positions eight moves into a game);
  - positions a few random moves into a game, castling still allowed;
  - the castling cases in Shredder letters, and in X-FEN where that reads the same outside
    Chess960 mode too (the kings on the e-file).
The rows are read outside Chess960 mode by the unit tests, hence Shredder letters wherever a
king stands off the e-file; the oracle test reads each row in X-FEN as well, in Chess960 mode.
"""
import os
import random
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "protocol"))
from oracle import Stockfish, board_of, king_takes_rook, stockfish_path, x_fen  # noqa: E402
PERFT_FILE = os.path.join(HERE, "perft.epd")
MARKER = "# Chess960, built by chess960_perft.py from Debian's stockfish (UCI_Chess960 set):"

# Knights' places among the five squares the bishops and queen leave, in numbering order.
KNIGHTS = ["NN---", "N-N--", "N--N-", "N---N", "-NN--", "-N-N-", "-N--N", "--NN-", "--N-N", "---NN"]

# Start positions: for each king file, the first number with the rooks in the corners and the
# first with both rooks beside the king; then a few more (the standard one, 518, is the row
# "start" above).
START_PICKS = [0, 959, 314, 780]

# Rows of the public suite: FEN, its published depth-5 total, the row's name.
PUBLIC = [
    ("bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9", 8146062,
     "king g, queen-side rook beside it"),
    ("1rbbqnkr/ppn1ppp1/3p3p/2p5/3P4/1N4P1/PPPBPP1P/1R1BQNKR w HBhb - 0 9", 31059587,
     "king g, queen-side rook on b"),
    ("b1q1rrkb/pppppppp/3nn3/8/P7/1PPP4/4PPPP/BQNNRKRB w GE - 1 9", 6417013,
     "king f between its rooks, White only"),
    ("nrb1nkrb/pp3ppp/1qBpp3/2p5/8/P5P1/1PPPPP1P/NRBQNKR1 w GBgb - 2 9", 21981567,
     "king f, rooks b and g"),
    ("1nrbkr1q/1pppp1pp/1n6/p4p2/N1b4P/8/PPPPPPPB/N1RBKR1Q w FCfc - 2 9", 22027695,
     "king e, rooks c and f"),
    ("rq1bkn1r/ppppp2p/3n4/5pp1/2b3P1/1N1P1P2/PPP1P2P/RQ1BKNBR w HAha - 1 9", 18719949,
     "king e, rooks in the corners"),
    ("n1rkbqrb/pp1ppp2/2n3p1/2p4p/P5PP/1P6/2PPPP2/NNRKBQRB w GCgc - 0 9", 18761475,
     "king d, rooks c and g"),
    ("rqnknrbb/ppp1p3/5ppp/2Np4/2P5/4P3/PP1P1PPP/RQNK1RBB w FAfa - 0 9", 17664543,
     "king d, rooks a and f"),
    ("rnkqbbnr/p1ppp2p/1p4p1/8/1B3p1P/2NP4/PPP1PPP1/R1KQ1BNR w HAha - 0 9", 14020041,
     "king c, rooks in the corners"),
    ("rnkqrbbn/1pppp1p1/8/p2N1p1p/2P4P/8/PP1PPPP1/R1KQRBBN w EAea - 0 9", 12238776,
     "king c, rooks a and e"),
    ("brkqnnrb/1ppppppp/8/8/p3P3/5N2/PPPP1PPP/BRKQ1NRB w GBgb - 3 9", 5489836,
     "king c, rooks b and g"),
    ("rkbbq1nr/1pppp1p1/4np2/p6p/8/PP3P2/1KPPP1PP/R1BBQNNR w ha - 0 9", 10822049,
     "Black's king b, rooks in the corners"),
    ("qrkn1rbb/pp2pppp/2p5/3p4/P2Qn1P1/1P6/2PPPP1P/1RKNNRBB w FBfb - 0 9", 31909835,
     "king c, rooks b and f"),
    ("bnqnrbkr/1pp2pp1/p7/3pP2p/4P1P1/8/PPPP3P/BNQNRBKR w HEhe d6 0 9", 29032175,
     "king g, en passant"),
    ("qbbnnrkr/2pp2pp/p7/1p2pp2/8/P3PP2/1PPP1KPP/QBBNNR1R w hf - 0 9", 9183776,
     "Black only, White's king off its square"),
    ("1nbbknqr/rpp1ppp1/1Q1p3p/p7/2P2PP1/8/PP1PP2P/RNBBKN1R w HAh - 2 9", 33695089,
     "three rights"),
]

# Random games from these start numbers, the castling rights kept: (number, plies, seed).
GAMES = [(0, 10, 1), (105, 12, 2), (340, 14, 3), (518, 12, 4), (627, 10, 5), (959, 16, 6)]

# The castling cases, in Shredder letters; when the castling kings stand on the e-file, the X-FEN
# form (KQkq) follows, with the same counts. KQkq with a king elsewhere names rooks only in
# Chess960 mode, where the oracle test reads every row in X-FEN as well.
CASES = [
    ("castling with the king on g1", "4k3/8/8/8/8/8/8/6KR w H - 0 1"),
    ("long castling lands the king where b1c1 would", "4k3/8/8/8/8/8/8/RK6 w A - 0 1"),
    ("the rook shields c1: no castling", "4k3/8/8/8/8/8/8/qR1K4 w B - 0 1"),
    ("king and rook swap", "4k3/8/8/8/8/8/8/5KR1 w G - 0 1"),
    ("the rook alone crosses an attacked b1", "1r5k/8/8/8/8/8/8/R3K3 w A - 0 1"),
    ("the king crosses five squares, the rook stays", "4k3/8/8/8/8/8/8/1K3R2 w F - 0 1"),
    ("the king's target taken by an enemy rook", "4k3/8/8/8/8/8/8/1K3Rr1 w F - 0 1"),
    ("the outer queen-side rook", "4k3/8/8/8/8/8/8/RR2K3 w A - 0 1"),
    ("Black castles with the king on g8", "6kr/8/8/8/8/8/8/4K3 b h - 0 1"),
    ("Black's king and rook swap", "5kr1/8/8/8/8/8/8/4K3 b g - 0 1"),
    ("both sides, inner and outer rooks", "rr2k2r/8/8/8/8/8/8/RR2K2R w BHah - 0 1"),
]
CASE_LEAVES = 200000  # the cases are counted to the deepest depth with at most this many
START_DEPTH, PUBLIC_DEPTH, GAME_DEPTH = 6, 5, 5
CHESSOPS_DEPTH = 4


def start_position(number):
    """The back rank of the start position of the number, White's pieces from a to h."""
    rank = [None] * 8
    number, light = divmod(number, 4)
    rank[2 * light + 1] = "B"
    number, dark = divmod(number, 4)
    rank[2 * dark] = "B"
    number, queen = divmod(number, 6)
    free = [i for i in range(8) if rank[i] is None]
    rank[free[queen]] = "Q"
    free = [i for i in range(8) if rank[i] is None]
    for i, c in zip(free, KNIGHTS[number]):
        if c == "N":
            rank[i] = "N"
    for i, piece in zip([i for i in range(8) if rank[i] is None], "RKR"):
        rank[i] = piece
    return "".join(rank)


def start_fen(number):
    """In Shredder letters."""
    rank = start_position(number)
    rooks = "".join("abcdefgh"[i] for i, c in enumerate(rank) if c == "R")[::-1]
    rights = rooks.upper() + rooks
    return "%s/pppppppp/8/8/8/8/PPPPPPPP/%s w %s - 0 1" % (rank.lower(), rank, rights)


def start_numbers():
    """For each king file, the first number with the rooks in the corners and the first with
    both rooks beside the king, then the picks."""
    numbers = []
    for king in range(1, 7):
        for test in (lambda r: r[0] == "R" and r[7] == "R",
                     lambda r: r[king - 1] == "R" and r[king + 1] == "R"):
            for n in range(960):
                rank = start_position(n)
                if rank.index("K") == king and test(rank):
                    if n not in numbers:
                        numbers.append(n)
                    break
    return numbers + [n for n in START_PICKS if n not in numbers]


def game_fen(sf, number, plies, seed):
    """A random game from the start position that keeps castling possible for the side to move:
    no king or rook move unless it castles, and castling at the root at the end."""
    rng = random.Random(seed)
    fen = start_fen(number)
    for attempt in range(200):
        played = []
        for ply in range(plies):
            current = sf.after(fen, played)
            board = board_of(current)
            moves = [m for m in sf.perft(current, 1)
                     if board[m[:2]] not in "KkRr" or king_takes_rook(board, m)]
            if not moves:
                break
            played.append(rng.choice(moves))
        final = sf.after(fen, played)
        board = board_of(final)
        if len(played) == plies and any(king_takes_rook(board, m) for m in sf.perft(final, 1)):
            return final
    sys.exit("chess960_perft: no game from %d with castling at its end" % number)


def kings_on_e(fen):
    """Whether the king of each side with a castling right stands on e1 (e8)."""
    board = board_of(fen)
    field = fen.split()[2].replace("-", "")
    return all(board.get("e" + row) == king for king, row in (("K", "1"), ("k", "8"))
               if any(c.isupper() == (king == "K") for c in field))


def totals(sf, fen, depth=None, leaves=None):
    """The totals from depth 1: to the depth, or while they stay within the leaves (at least
    to depth 4)."""
    counts = []
    while True:
        d = len(counts) + 1
        if depth is not None and d > depth:
            return counts
        total = sf.divide(fen, d)[1]
        if leaves is not None and d > 4 and total > leaves:
            return counts
        counts.append(total)


def row(fen, counts, name):
    return "%s %s ;id \"%s\"" % (fen, " ".join(";D%d %d" % (d + 1, n)
                                                for d, n in enumerate(counts)), name)


def build(sf, known):
    """The rows below the marker; a form among the known FENs (the rows above) is left out."""
    lines = [MARKER,
             "# start positions by number, rows of the public 960-position suite (its depth-5 "
             "totals agree),",
             "# random games with castling at the root, then the castling cases (in X-FEN too when "
             "the kings",
             "# stand on the e-file)."]
    for n in start_numbers():
        fen = start_fen(n)
        lines.append(row(fen, totals(sf, fen, START_DEPTH), "chess960 start %d %s"
                         % (n, start_position(n))))
    for fen, published, name in PUBLIC:
        counts = totals(sf, fen, PUBLIC_DEPTH)
        if counts[4] != published:
            sys.exit("chess960_perft: stockfish counts %d for %s, the suite %d"
                     % (counts[4], fen, published))
        lines.append(row(fen, counts, "chess960 suite: " + name))
    for number, plies, seed in GAMES:
        fen = game_fen(sf, number, plies, seed)
        lines.append(row(fen, totals(sf, fen, GAME_DEPTH), "chess960 game from %d, %d plies"
                         % (number, plies)))
    for name, fen in CASES:
        counts = totals(sf, fen, leaves=CASE_LEAVES)
        forms = [fen] + ([x_fen(fen)] if x_fen(fen) != fen and kings_on_e(fen) else [])
        forms = [form for form in forms if form not in known]
        for form in forms:
            if totals(sf, form, leaves=CASE_LEAVES) != counts:
                sys.exit("chess960_perft: %s and %s differ" % (fen, form))
            lines.append(row(form, counts, "chess960 %s (%s)" % (name, form.split()[2])))
    return lines


def checked_rows():
    with open(PERFT_FILE) as f:
        text = f.read()
    head, marker, tail = text.partition(MARKER + "\n")
    return head, marker, tail


def check(sf):
    """Every row below the marker recounted."""
    _, marker, tail = checked_rows()
    if not marker:
        sys.exit("chess960_perft: no marker line in %s" % PERFT_FILE)
    wrong = 0
    rows = [l for l in tail.splitlines() if l.strip() and not l.startswith("#")]
    for line in rows:
        fields = line.split(" ;")
        fen = fields[0]
        for field in fields[1:]:
            if field.startswith("D"):
                depth, total = map(int, field[1:].split())
                if sf.divide(fen, depth)[1] != total:
                    print("wrong: %s depth %d" % (fen, depth))
                    wrong += 1
    print("%d rows checked, %d wrong" % (len(rows), wrong))
    shared = os.environ.get("TAVOL_SHARED") or os.path.join(HERE, "..", "..", "..", "shared")
    if shutil.which("node") and os.path.isdir(os.path.join(shared, "tools", "node_modules")):
        wrong += subprocess.call(["node", os.path.join(HERE, "chessops_perft.mjs"), PERFT_FILE,
                                  shared, str(CHESSOPS_DEPTH)])
    else:
        print("chessops not found (set TAVOL_SHARED to the shared folder)")
    return 1 if wrong else 0


def main():
    if stockfish_path() is None:
        sys.exit("chess960_perft: stockfish is not installed")
    sf = Stockfish(stockfish_path(), chess960=True)
    if sys.argv[1:] == ["--check"]:
        sys.exit(check(sf))
    head, marker, _ = checked_rows()
    lines = build(sf, [line.split(" ;")[0] for line in head.splitlines()])
    with open(PERFT_FILE, "w") as f:
        f.write((head if marker else head.rstrip("\n") + "\n\n") + "\n".join(lines) + "\n")
    print("%d rows written" % (len(lines) - 4))


main()
