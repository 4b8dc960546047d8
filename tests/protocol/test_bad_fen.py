"""Odd, malformed and impossible FENs, each set with "setboard" and with "position fen". One the
engine can play from is then searched with "go", analysed and counted with "perft 3": the engine
must not crash or hang, must write a well-formed FEN back, answer with one of its own legal moves
(or 0000 when it has none), leave the position alone during an analysis, and exit 0 at "quit".
Any other is refused with its reason, the game (position and history) as it was."""
import re
import sys

from engine import Session, check, check_equal, finish

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"

# (name, FEN text, the FEN the engine is expected to write back, or None to check only its form)
CASES = [
    ("nine queens", "7k/8/8/8/8/8/QQQQQQQQ/Q3K3 b - - 0 1", None),
    ("en passant with no pawn behind it", START.replace(" - 0 1", " e6 0 1"), START),
    ("en passant on the wrong rank", "4k3/8/8/3pP3/8/8/8/4K3 w - d3 0 1",
     "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1"),
    ("castling rights with no rooks", "4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1",
     "4k3/8/8/8/8/8/8/4K3 w - - 0 1"),
    ("huge counters", "4k3/8/8/8/8/8/8/4K3 w - - 99999999999999 99999999999999", None),
    ("negative counters", "4k3/8/8/8/8/8/8/4K3 b - - -5 -7", "4k3/8/8/8/8/8/8/4K3 b - - 0 1"),
    ("no counters", "4k3/8/8/8/8/8/8/4K3 b -", "4k3/8/8/8/8/8/8/4K3 b - - 0 1"),
    ("no en-passant field", "r3k3/8/8/8/8/8/8/4K2R b Kq 5 20", "r3k3/8/8/8/8/8/8/4K2R b Kq - 5 20"),
    ("no castling field", "4k3/8/8/8/8/8/8/4K3 w", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"),
    ("fields after the sixth", START + " bm e4; id x", START),
    # Evaluations at or beyond the full window: no depth may be repeated for ever.
    ("a wall of queens", "7k/pppp4/QQQQpppp/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQK b - - 0 1",
     None),
    ("44 queens", "QQQQQQQk/QQQQQQQQ/Q7/QQQQQ3/QQQQQQQQ/Q7/QQQQQQQQ/QQQK4 b - - 0 1", None),
]

# (name, FEN text, the reason the engine gives)
NO_WHITE_KING, NO_BLACK_KING = "not one white king", "not one black king"
IN_CHECK = "the side not to move is in check"
NO_PIECE = "a character that is no piece in the placement"
SHORT_RANK = "a rank that is not eight squares"
REFUSED = [
    ("empty text", "", "no position"),
    ("blanks only", "     ", "no position"),
    ("four letters", "abcd", NO_PIECE),
    ("one king", "k", SHORT_RANK),
    ("a word", "garbage", NO_PIECE),
    ("empty board", "8/8/8/8/8/8/8/8 w - - 0 1", NO_WHITE_KING),
    ("no white king", "4k3/8/8/8/8/8/8/8 w - - 0 1", NO_WHITE_KING),
    ("no black king", "8/8/8/8/8/8/8/4K3 b - - 0 1", NO_BLACK_KING),
    ("two white kings", "4k3/8/8/8/8/8/8/2K1K3 w - - 0 1", NO_WHITE_KING),
    ("two kings each", "kk6/8/8/8/8/8/8/KK6 b - - 0 1", NO_WHITE_KING),
    ("two black kings, one with castling rights", "r3k2r/8/8/8/8/8/8/K5k1 w kq - 0 1",
     NO_BLACK_KING),
    ("queens on every square", "QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/"
     "QQQQQQQQ/QQQQQQQk w - - 0 1", NO_WHITE_KING),
    ("44 queens, no kings", "QQQQQQQQ/QQQQQQQQ/Q7/QQQQQ3/QQQQQQQQ/Q7/QQQQQQQQ/QQQ5 w - - 0 1",
     NO_WHITE_KING),
    ("pawns on the back ranks", "PPPPPPPP/8/8/4k3/8/8/8/pppppKpp w - - 0 1",
     "a pawn on the first or last rank"),
    ("a pawn on the first rank", "4k3/8/8/8/8/8/8/3PK3 w - - 0 1",
     "a pawn on the first or last rank"),
    ("side not to move in check", "4k3/4R3/8/8/8/8/8/4K3 w - - 0 1", IN_CHECK),
    ("king capturable by a queen", "4k3/8/8/8/8/8/4Q3/4K3 w - - 0 1", IN_CHECK),
    ("kings adjacent", "8/8/8/3kK3/8/8/8/8 w - - 0 1", IN_CHECK),
    ("placement only", "4k3/8/8/8/8/8/8/4K3", "no side to move"),
    ("side field x", "4k3/8/8/8/8/8/8/4K3 x KQ e3 7 9", "the side to move is not w or b"),
    ("side field white", "4k3/8/8/8/8/8/8/4K3 white - - 0 1", "the side to move is not w or b"),
    ("castling field of other letters", "4k3/8/8/8/8/8/8/4K3 w XY - 0 1",
     "a castling field that is not - or of KQkq and rook files"),
    ("en-passant field off the board", "4k3/8/8/8/8/8/8/4K3 w - e9 0 1",
     "an en-passant field that is not - or a square"),
    ("counter that is no number", "4k3/8/8/8/8/8/8/4K3 w - - x 1",
     "a move counter that is no number"),
    ("ranks too long", "rnbqkbnrr/ppppppppp/9/8/8/8/PPPPPPPPP/RNBQKBNRR w - - 0 1", SHORT_RANK),
    ("ranks too short", "4k/8/8/8/8/8/8/4K w - - 0 1", SHORT_RANK),
    ("too many ranks", "k7/8/8/8/8/8/8/8/8/8/7K w - - 0 1", "not eight ranks"),
    ("seven ranks", "k7/8/8/8/8/8/7K w - - 0 1", "not eight ranks"),
    ("digits 0 and 9", "k0009/8/8/8/8/8/8/7K w - - 0 1", NO_PIECE),
    # Within one input line, so that the reading of long lines plays no part.
    ("3000 characters", "k" + "7/8" * 1000 + " w - - 0 1", SHORT_RANK),
    ("3000 queens", "k7/" + "Q" * 3000 + " w - - 0 1", SHORT_RANK),
    ("binary bytes", "4k3/8/8/\x01\x7f\xff8/8/8/8/4K3 w - - 0 1", NO_PIECE),
]

FEN_FORM = re.compile(r"^([pnbrqkPNBRQK1-8]+(?:/[pnbrqkPNBRQK1-8]+){7}) [wb] (-|K?Q?k?q?) "
                      r"(-|[a-h][36]) (\d+) (\d+)$")


def well_formed(fen):
    """The FEN has the form WriteFen gives: eight ranks of eight squares, six fields."""
    m = FEN_FORM.match(fen)
    if not m:
        return False
    for rank in m.group(1).split("/"):
        if sum(int(c) if c.isdigit() else 1 for c in rank) != 8:
            return False
    return True


def setter(kind, fen):
    return ("setboard " if kind == "setboard" else "position fen ") + fen


def read_fen(s):
    s.send("fen")
    return s.read_until(r"^[^ ]+ [wb] \S+ \S+ \d+ \d+\n", timeout=20).strip().split("\n")[-1]


def legal_moves(s):
    s.send("list")
    text = s.read_until(r"-- total (\d+) moves\n", timeout=20)
    line = text.rstrip("\n").split("\n")[-1]
    moves = line[:line.rindex("-- total")].split()
    check_equal(len(moves), int(re.search(r"total (\d+)", line).group(1)), "list count")
    return moves


def run_case(name, fen, expected, kind):
    label = "%s (%s)" % (name, kind)
    s = Session()
    try:
        # Step 1. Set it and read it back.
        s.send(setter(kind, fen))
        written = read_fen(s)
        check(well_formed(written), "%s: malformed FEN written back: %r" % (label, written))
        if expected is not None:
            check_equal(written, expected, "%s: FEN written back" % label)
        moves = legal_moves(s)

        # Step 2. A short search answers with one of the legal moves, or 0000 without one.
        s.send("st 0.05")
        s.send("go")
        best = s.read_until(r"^bestmove (\S+)\n", timeout=20).strip().split()[-1]
        if moves:
            check(best in moves, "%s: bestmove %s not among %r" % (label, best, moves))
        else:
            check_equal(best, "0000", "%s: bestmove without legal moves" % label)

        # Step 3. A search to a fixed depth ends by itself, after a few lines of output.
        s.send(setter(kind, fen))
        s.send("go depth 3")
        text = s.read_until(r"^bestmove (\S+)\n", timeout=60)
        check(text.count("\n") < 200, "%s: go depth 3 printed %d lines" % (label, text.count("\n")))

        # Step 4. An analysis ends at "exit" and changes nothing.
        s.send(setter(kind, fen))
        s.send("analyze")
        s.send("isready")
        s.read_until(r"^readyok\n", timeout=20)
        s.send("exit")
        s.send("ping 1")
        s.read_until(r"^pong 1\n", timeout=20)
        check_equal(read_fen(s), written, "%s: position after analyze" % label)

        # Step 5. perft 3 comes to its summary; perft 1 agrees with the move list.
        s.send("perft 3")
        text = s.read_until(r"^Knps: .*\n", timeout=120)
        check("SOMETHING WRONG" not in text, "%s: perft counters" % label)
        s.send("perft 1")
        nodes = int(re.search(r"Nodes: (\d+)", s.read_until(r"^Knps: .*\n", timeout=20)).group(1))
        check_equal(nodes, len(moves), "%s: perft 1 against the move list" % label)
        check_equal(read_fen(s), written, "%s: position after perft" % label)

        s.send("quit")
        check_equal(s.wait(timeout=20), 0, "%s: exit code" % label)
    except AssertionError as error:
        check(False, "%s: %s" % (label, error))
    finally:
        if s.p.poll() is None:
            s.p.kill()
            s.p.wait()


def run_refused(kind):
    """Each refused text after a position with a history: the refusal with its reason, then the
    same position, and the history still there for "undo"."""
    s = Session()
    try:
        s.read_until(r"^Tavol .*\n\n\n")
        s.send("force")
        for name, fen, reason in REFUSED:
            s.send("position startpos moves e2e4")
            s.send(setter(kind, fen))
            s.send("fen")
            text = s.read_until(r"^[^ ]+ [wb] \S+ \S+ \d+ \d+\n", timeout=20)
            check_equal(text, "info string illegal position: %s\n%s\n"
                        % (reason, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"),
                        "%s (%s): refusal and the position kept" % (name, kind))
            s.send("undo")
            check_equal(read_fen(s), START, "%s (%s): the history kept" % (name, kind))
        s.send("quit")
        check_equal(s.wait(timeout=20), 0, "%s refused texts: exit code" % kind)
    finally:
        if s.p.poll() is None:
            s.p.kill()
            s.p.wait()


def main():
    for kind in ("setboard", "position"):
        for name, fen, expected in CASES:
            run_case(name, fen, expected, kind)
        run_refused(kind)
    finish()


if __name__ == "__main__":
    main()
