"""Chess960: castling as the king taking its rook in UCI with UCI_Chess960 on, as O-O and O-O-O
in xboard's "variant fischerandom", and standard chess as before, with e1h1 read there too."""
import re

from engine import Session, check, check_equal, finish, quiet

CHESS960 = "setoption name UCI_Chess960 value true"
# The king's rook on f1 stays there when the king castles past it to g1.
START_FRKRNB = "rnbqkrnb/pppppppp/8/8/8/8/PPPPPPPP/RNBQKRNB w FAfa - 0 1"
OPENING_FRKRNB = "g2g3 g7g6 h1g2 h8g7 g1f3 g8f6"
CASTLED_FRKRNB = "rnbq1rk1/ppppppbp/5np1/8/8/5NP1/PPPPPPBP/RNBQ1RK1 w - - 6 5"
ITALIAN = "e2e4 e7e5 g1f3 b8c6 f1c4 g8f6"
CASTLED_ITALIAN = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1 b kq - 5 4"
# Only castling brings the rook to d1, and Rd1 mates: the king on b1 steps to c1 as it does.
MATE_BY_CASTLING = "2rkr3/2p1p3/8/8/8/8/8/RK6 w A - 0 1"
BESTMOVE = r"^bestmove (\S+)\n"


def perft_moves(lines, depth=1):
    """The per-move lines of a perft after the lines, as a list."""
    s = Session()
    for line in lines:
        s.send(line)
    s.send("perft %d" % depth)
    text = s.read_until(r"^Nodes: \d+\n", timeout=20)
    s.send("quit")
    s.wait()
    return re.findall(r"^(\S+) - (\d+)$", text, re.M), int(re.search(r"Nodes: (\d+)", text).group(1))


def best_move(lines, go="go depth 4"):
    s = Session()
    for line in ["uci", *lines, go]:
        s.send(line)
    move = re.search(BESTMOVE, s.read_until(BESTMOVE, timeout=30), re.M).group(1)
    s.send("quit")
    s.wait()
    return move


# UCI, Chess960 on: castling is the king onto its rook, read and printed so, from the standard
# start too; the FEN names an inner rook by its file and reads back as the same position.
for castling in ["e1f1", "O-O", "0-0"]:
    check_equal(quiet([CHESS960, "position fen %s moves %s %s e8f8" % (START_FRKRNB, OPENING_FRKRNB,
                                                                       castling), "fen"]),
                CASTLED_FRKRNB + "\n", "Chess960 castling as %s" % castling)
check_equal(quiet([CHESS960, "position startpos moves %s e1h1" % ITALIAN, "fen"]),
            CASTLED_ITALIAN + "\n", "Chess960 castling from the standard start")
check_equal(quiet([CHESS960, "position fen rr2k3/8/8/8/8/8/8/RR2K3 w Bb - 0 1", "fen"]),
            "rr2k3/8/8/8/8/8/8/RR2K3 w Bb - 0 1\n", "an inner rook keeps its letter")
check_equal(quiet([CHESS960, "position fen 2r1kr2/8/8/8/8/8/8/1R2K1R1 w KQkq - 0 1", "fen"]),
            "2r1kr2/8/8/8/8/8/8/1R2K1R1 w KQkq - 0 1\n", "KQkq of the outermost rooks")

moves, total = perft_moves([CHESS960, "position fen 4k3/8/8/8/8/8/8/6KR w H - 0 1"])
check_equal(total, 12, "perft 1 with the king castling where it stands")
check(("g1h1", "1") in moves, "perft lists the castling as g1h1: %r" % moves)

check_equal(best_move([CHESS960, "position fen " + MATE_BY_CASTLING]), "b1a1",
            "the mate by castling, as the king onto its rook")
played = best_move([CHESS960, "position fen %s moves %s" % (START_FRKRNB, OPENING_FRKRNB)])
moves, _ = perft_moves([CHESS960, "position fen %s moves %s" % (START_FRKRNB, OPENING_FRKRNB)])
check(played in [m for m, _ in moves], "a legal best move of a Chess960 game: %s" % played)

# Standard chess: e1g1 as before, and e1h1 and O-O read as the same castling; the lists print
# the king's two-file step.
for castling in ["e1g1", "e1h1", "O-O"]:
    check_equal(quiet(["position startpos moves %s %s" % (ITALIAN, castling), "fen"]),
                CASTLED_ITALIAN + "\n", "standard castling as %s" % castling)
moves, _ = perft_moves(["position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6"])
check(("e1g1", "1") in moves and not any(m == "e1h1" for m, _ in moves),
      "standard perft lists e1g1: %r" % moves)
# A king that castles by one square (or none) is written onto its rook in standard chess too:
# its target would read back as the king's step.
played = best_move(["position fen " + MATE_BY_CASTLING])
check_equal(quiet(["position fen %s moves %s" % (MATE_BY_CASTLING, played), "fen"]),
            "2rkr3/2p1p3/8/8/8/8/8/2KR4 b - - 1 1\n", "the mate by castling read back as %s" % played)
moves, _ = perft_moves(["position fen 4k3/8/8/8/8/8/8/RK6 w A - 0 1"])
check_equal(sorted(m for m, _ in moves if m.startswith("b1")),
            ["b1a1", "b1a2", "b1b2", "b1c1", "b1c2"], "standard perft of a king on b1")
check_equal(quiet([CHESS960, "setoption name UCI_Chess960 value false",
                   "position startpos moves %s e1h1" % ITALIAN, "fen"]),
            CASTLED_ITALIAN + "\n", "the option turned off again")

# xboard: the variant for the game, O-O from the front end and from the engine; "new" is
# standard chess again, and a variant not played is refused.
s = Session()
for line in ["xboard", "protover 2", "new", "variant fischerandom", "force",
             "setboard %s" % START_FRKRNB]:
    s.send(line)
for move in OPENING_FRKRNB.split() + ["usermove O-O", "e8f8"]:
    s.send(move)
s.send("fen")
s.send("ping 1")
text = s.read_until(r"^pong 1\n")
check(text.endswith("\n" + CASTLED_FRKRNB + "\npong 1\n") and "Illegal" not in text,
      "xboard: usermove O-O and king-takes-rook castling: %r" % text)
s.send("setboard " + MATE_BY_CASTLING)
s.send("sd 3")
s.send("go")
text = s.read_until(r"^move \S+\n", timeout=20)
check_equal(re.search(r"^move (\S+)$", text, re.M).group(1), "O-O-O",
            "xboard: the engine castles as O-O-O")
check(re.search(r"^ *1 .* 1\. O-O-O# ", text, re.M), "xboard: the thinking line: %r" % text)
s.send("variant atomic")
s.send("new")
s.send("force")
for move in ITALIAN.split() + ["e1h1"]:
    s.send(move)
s.send("fen")
s.send("ping 2")
text = s.read_until(r"^pong 2\n")
check("Error (unsupported variant): variant atomic\n" in text, "another variant refused: %r" % text)
check(CASTLED_ITALIAN + "\n" in text, "new: standard chess, e1h1 read: %r" % text)
s.send("quit")
s.wait()

finish()
