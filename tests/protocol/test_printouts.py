"""The "board" and "attacks" printouts: exact text through a pipe, White bright at a console."""
from engine import PtySession, Session, check, check_equal, finish

START_BOARD = ("\n"
               " r n b q k b n r\n"
               " p p p p p p p p\n"
               " - - - - - - - -\n"
               " - - - - - - - -\n"
               " - - - - - - - -\n"
               " - - - - - - - -\n"
               " P P P P P P P P\n"
               " R N B Q K B N R\n"
               "\n")
E4E5_BOARD = ("\n"
              " r n b q k b n r\n"
              " p p p p - p p p\n"
              " - - - - - - - -\n"
              " - - - - p - - -\n"
              " - - - - P - - -\n"
              " - - - - - - - -\n"
              " P P P P - P P P\n"
              " R N B Q K B N R\n"
              "\n e2e4 e7e5 \n \n")
# White's counts on the left, Black's on the right; a square's occupant does not attack it.
START_ATTACKS = ("\n"
                 " - - - - - - - -    - 1 1 1 1 1 1 -\n"
                 " - - - - - - - -    1 1 1 4 4 1 1 1\n"
                 " - - - - - - - -    2 2 3 2 2 3 2 2\n"
                 " - - - - - - - -    - - - - - - - -\n"
                 " - - - - - - - -    - - - - - - - -\n"
                 " 2 2 3 2 2 3 2 2    - - - - - - - -\n"
                 " 1 1 1 4 4 1 1 1    - - - - - - - -\n"
                 " - 1 1 1 1 1 1 -    - - - - - - - -\n"
                 "\n")
E4E5_ATTACKS = ("\n"
                " - - - - - - - -    - 1 1 1 1 1 1 -\n"
                " - - - - - - - -    1 1 1 4 4 1 1 1\n"
                " 1 - - - - - - -    2 2 3 2 2 3 2 2\n"
                " - 1 - 1 - 1 - 1    - - 1 - - - 1 -\n"
                " - - 1 - - - 1 -    - 1 - 1 - 1 - 1\n"
                " 2 2 3 2 2 3 2 2    1 - - - - - - -\n"
                " 1 1 1 4 4 1 1 1    - - - - - - - -\n"
                " - 1 1 1 1 1 1 -    - - - - - - - -\n"
                "\n")
# Kings in opposition and a rook: where their lines meet a square counts 2.
ENDGAME_ATTACKS = ("\n"
                   " - - - 1 - - - -    - - 1 - 1 - - -\n"
                   " - - - 2 1 1 - -    - - 1 1 1 - - -\n"
                   " - - - 2 - 1 - -    - - - - - - - -\n"
                   " - - - 2 1 1 - -    - - - - - - - -\n"
                   " - - - 1 - - - -    - - - - - - - -\n"
                   " - - - 1 - - - -    - - - - - - - -\n"
                   " - - - 1 - - - -    - - - - - - - -\n"
                   " 1 1 1 - 1 1 1 1    - - - - - - - -\n"
                   "\n")

def started():
    s = Session()
    s.read_until(r"\nTavol 1\.0 \(.*\)\n\n\n")
    return s


def answer(s, line):
    """Everything the engine prints for the line, up to a ping marker."""
    s.send(line)
    s.send("ping 9")
    return s.read_until(r"pong 9\n")[:-len("pong 9\n")]


s = started()
check_equal(answer(s, "board"), START_BOARD, "board at the start")
check_equal(answer(s, "b"), START_BOARD, "board abbreviated")
check_equal(answer(s, "attacks"), START_ATTACKS, "attacks at the start")
check_equal(answer(s, "a"), START_ATTACKS, "attacks abbreviated")
answer(s, "force")
answer(s, "e2e4")
answer(s, "e7e5")
check_equal(answer(s, "board"), E4E5_BOARD, "board after 1.e4 e5")
check_equal(answer(s, "attacks"), E4E5_ATTACKS, "attacks after 1.e4 e5")
# Both printouts only read the position.
check_equal(answer(s, "fen"),
            "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2\n",
            "fen after the printouts")
answer(s, "setboard 3k4/8/4K3/8/8/8/8/3R4 b - - 0 1")
check_equal(answer(s, "attacks"), ENDGAME_ATTACKS, "attacks of two kings and a rook")
check_equal(answer(s, "board"), "\n - - - k - - - -\n - - - - - - - -\n - - - - K - - -\n"
            + " - - - - - - - -\n" * 4 + " - - - R - - - -\n\n",
            "board after setboard: no history")
s.send("quit")
check_equal(s.wait(), 0, "quit")

# At a console every White piece, and only those, is bright.
BRIGHT, NORMAL = b"\x1b[1;37m", b"\x1b[0m"
t = PtySession()
t.read_until(r"White\(1\): ")
t.send("board")
text = t.read_until(r"White\(1\): ")
check(text.startswith(START_BOARD), "board at a console: %r" % text)
raw = t.raw[t.raw.rfind(b" r n b q"):]
check(raw.startswith(b" r n b q k b n r\r\n p p p p p p p p\r\n"),
      "Black's pieces are plain: %r" % raw[:60])
check((BRIGHT + b" P" + NORMAL) * 8 + b"\r\n" in raw, "White's pawns bright: %r" % raw)
check(b"".join(BRIGHT + b" " + c + NORMAL for c in [b"R", b"N", b"B", b"Q", b"K", b"B", b"N",
                                                     b"R"]) + b"\r\n" in raw,
      "White's pieces bright: %r" % raw)
check(raw.count(BRIGHT) == 16, "only the 16 White pieces are bright: %r" % raw)
t.send("quit")
check_equal(t.wait(), 0, "quit at a console")

finish()
