"""Malformed and impossible FENs: each is set with "setboard" and with "position fen", then
searched with "go", analysed and counted with "perft 3". The engine must not crash or hang, must
write a well-formed FEN back, answer with one of its own legal moves (or 0000 when it has none),
leave the position alone during an analysis, and exit 0 at "quit"."""
import re
import sys

from engine import Session, check, check_equal, finish

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"

# (name, FEN text, the FEN the engine is expected to write back, or None to check only its form)
CASES = [
    ("empty board", "8/8/8/8/8/8/8/8 w - - 0 1", "8/8/8/8/8/8/8/8 w - - 0 1"),
    ("no white king", "4k3/8/8/8/8/8/8/8 w - - 0 1", None),
    ("no black king", "8/8/8/8/8/8/8/4K3 b - - 0 1", None),
    ("two white kings", "4k3/8/8/8/8/8/8/2K1K3 w - - 0 1", None),
    ("two kings each", "kk6/8/8/8/8/8/8/KK6 b - - 0 1", None),
    ("nine queens", "7k/8/8/8/8/8/QQQQQQQQ/Q3K3 b - - 0 1", None),
    ("queens on every square", "QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/"
     "QQQQQQQQ/QQQQQQQk w - - 0 1", None),
    ("pawns on the back ranks", "PPPPPPPP/8/8/4k3/8/8/8/pppppKpp w - - 0 1",
     "8/8/8/4k3/8/8/8/5K2 w - - 0 1"),
    ("en passant with no pawn behind it", START.replace(" - 0 1", " e6 0 1"), START),
    ("en passant on the wrong rank", "4k3/8/8/3pP3/8/8/8/4K3 w - d3 0 1",
     "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1"),
    ("side not to move in check", "4k3/4R3/8/8/8/8/8/4K3 w - - 0 1", None),
    ("king capturable by a queen", "4k3/8/8/8/8/8/4Q3/4K3 w - - 0 1", None),
    ("kings adjacent", "8/8/8/3kK3/8/8/8/8 w - - 0 1", None),
    ("castling rights with no rooks", "4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1",
     "4k3/8/8/8/8/8/8/4K3 w - - 0 1"),
    ("huge counters", "4k3/8/8/8/8/8/8/4K3 w - - 99999999999999 99999999999999", None),
    ("negative counters", "4k3/8/8/8/8/8/8/4K3 b - - -5 -7", "4k3/8/8/8/8/8/8/4K3 b - - 0 1"),
    ("side field x", "4k3/8/8/8/8/8/8/4K3 x KQ e3 7 9", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"),
    ("ranks too long", "rnbqkbnrr/ppppppppp/9/8/8/8/PPPPPPPPP/RNBQKBNRR w - - 0 1", None),
    ("too many ranks", "k7/8/8/8/8/8/8/8/8/8/7K w - - 0 1", None),
    ("digits 0 and 9", "k0009/8/8/8/8/8/8/7K w - - 0 1", None),
    ("5000 characters", "k" + "7/8" * 1250 + " w - - 0 1", None),
    ("5000 queens", "k7/" + "Q" * 5000 + " w - - 0 1", None),
    ("binary bytes", "4k3/8/8/\x01\x7f\xff8/8/8/8/4K3 w - - 0 1", None),
    # Evaluations at or beyond the full window: no depth may be repeated for ever.
    ("a wall of queens", "7k/pppp4/QQQQpppp/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ b - - 0 1",
     None),
    ("44 queens, no kings", "QQQQQQQQ/QQQQQQQQ/Q7/QQQQQ3/QQQQQQQQ/Q7/QQQQQQQQ/QQQ5 w - - 0 1", None),
]

# Refused texts (shorter than five characters, or no field at all): the position stays.
REFUSED = ["", "abcd", "     ", "k"]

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
    s = Session()
    try:
        s.send(setter(kind, "4k3/8/8/8/8/8/8/4K3 w - - 0 1"))
        before = read_fen(s)
        for text in REFUSED:
            s.send(setter(kind, text))
            check_equal(read_fen(s), before, "%s %r: refused text changed the position"
                        % (kind, text))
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
