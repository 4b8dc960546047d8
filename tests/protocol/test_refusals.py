"""Refusals in each protocol's own form: positions that are none ("tellusererror" for xboard,
"info string" for UCI, a plain line at the console), moves that cannot be played ("Illegal move:
MOVE", also for a move sent while the engine thinks on its own turn), and a "ping" sent during that
search, answered right after the move. A refusal changes nothing."""
import re
import time

from engine import PtySession, Session, check, check_equal, finish

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"
TWO_BLACK_KINGS = "r3k2r/8/8/8/8/8/8/K5k1 w kq - 0 1"
NO_KINGS = "8/8/8/8/8/8/8/8 w - - 0 1"
FEN_LINE = r"^\S+ [wb] \S+ \S+ \d+ \d+\n"


def answer(s, line, number):
    """What the engine prints for the line, up to the pong of a ping sent after it."""
    s.send(line)
    s.send("ping %d" % number)
    text = s.read_until(r"^pong %d\n" % number)
    return text[:-len("pong %d\n" % number)]


def fen(s):
    s.send("fen")
    return s.read_until(FEN_LINE).strip().split("\n")[-1]


# Each protocol: its opening lines, then (line, exact answer, the FEN after it). Every table starts
# from 1.e4 played in force mode, so that a refused position that touched the game would show.
XBOARD = "tellusererror Illegal position\n"
TABLES = {
    "xboard": (["xboard", "new", "force", "e2e4"], [
        ("setboard garbage", XBOARD, AFTER_E4),
        ("setboard " + NO_KINGS, XBOARD, AFTER_E4),
        ("setboard " + TWO_BLACK_KINGS, XBOARD, AFTER_E4),
        ("setboard 4k3/4R3/8/8/8/8/8/4K3 w - - 0 1", XBOARD, AFTER_E4),
        ("setboard", XBOARD, AFTER_E4),
        ("e2e4", "Illegal move: e2e4\n", AFTER_E4),
        ("usermove e7e4", "Illegal move: e7e4\n", AFTER_E4),
        ("e3e4", "Illegal move: e3e4\n", AFTER_E4),  # from an empty square
        ("E7E5", "Illegal move: E7E5\n", AFTER_E4),
        ("Nf6", "Illegal move: Nf6\n", AFTER_E4),  # not in coordinates
        ("", "", AFTER_E4),
        ("undo", "", START),  # the history survived the refusals
    ]),
    "uci": (["uci", "position startpos moves e2e4"], [
        ("position fen " + TWO_BLACK_KINGS + " moves a1a2", "info string illegal position: "
         "not one black king\n", AFTER_E4),
        ("position fen " + NO_KINGS, "info string illegal position: not one white king\n",
         AFTER_E4),
        ("position fen garbage moves e2e4", "info string illegal position: a character that is "
         "no piece in the placement\n", AFTER_E4),
        ("position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1 x", "", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"),
        ("position fen 4k3/8/8/8/8/8/8/4K3 b KQkq 3 7", "", "4k3/8/8/8/8/8/8/4K3 b - - 3 7"),
    ]),
}

for protocol, (opening, rows) in TABLES.items():
    s = Session()
    for line in opening:
        s.send(line)
    answer(s, "isready", 999)  # the banner and the opening's answers
    for number, (line, expected, after) in enumerate(rows):
        check_equal(answer(s, line, number), expected, "%s: answer to %r" % (protocol, line))
        check_equal(fen(s), after, "%s: position after %r" % (protocol, line))
    s.send("quit")
    check_equal(s.wait(), 0, "%s: exit code" % protocol)

# At the console the refusal gives its reason; the prompt follows the position kept.
CONSOLE = [
    ("force", "", "White(1): "),
    ("e2e4", "", "Black(1): "),
    ("setboard " + TWO_BLACK_KINGS, "Illegal position: not one black king\n", "Black(1): "),
    ("setboard " + NO_KINGS, "Illegal position: not one white king\n", "Black(1): "),
    ("setboard garbage", "Illegal position: a character that is no piece in the placement\n",
     "Black(1): "),
    ("e4e5", "Illegal move: e4e5\n", "Black(1): "),
    ("E7E5", "Illegal move: E7E5\n", "Black(1): "),
    ("Nf6", "Illegal move: Nf6\n", "Black(1): "),
    ("e2e1=Q", "Illegal move: e2e1=Q\n", "Black(1): "),
    ("O-O", "Illegal move: O-O\n", "Black(1): "),
    ("", "", "Black(1): "),
    ("e7e5", "", "White(2): "),
    ("e4e5x", "Unknown command: e4e5x\n", "White(2): "),
]
s = PtySession()
s.read_until(r"White\(1\): ")
for line, expected, prompt in CONSOLE:
    s.send(line)
    got = s.read_until(r"(White|Black)\(\d+\): ")
    check_equal(got, expected + prompt, "console: answer to %r" % line)
s.send("quit")
check_equal(s.wait(), 0, "console: exit code")

# While the engine thinks on its own move, a move of the user is refused and the search goes on;
# a ping is answered right after the move, even with a move sent in between.
s = Session()
for line in ["xboard", "new", "st 1", "go"]:
    s.send(line)
s.read_until(r"^ +1 ", timeout=10)
begin = time.monotonic()
s.send("e7e5")
s.send("ping 41")
s.send("usermove e7e6")
text = s.read_until(r"^pong 41\n", timeout=20)
check(time.monotonic() - begin > 0.5, "the search went on to its time")
check_equal(re.findall(r"^Illegal move: (.*)$", text, re.M), ["e7e5", "e7e6"],
            "moves during the engine's thinking refused")
check(re.search(r"\nmove [a-h][1-8][a-h][1-8]\n\npong 41\n$", text) is not None,
      "the pong right after the move: %r" % text[-200:])
# An abandoned search still answers its pings.
s.send("go")
s.read_until(r"^ +1 ", timeout=10)
s.send("ping 42")
s.send("new")
text = s.read_until(r"^pong 42\n", timeout=10)
check("move" not in text, "no move from an abandoned search: %r" % text[-200:])
s.send("quit")
check_equal(s.wait(), 0, "thinking: exit code")

finish()
