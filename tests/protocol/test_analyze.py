"""The analysis command: one line per iteration until stopped, never a move."""
import re
import time

from engine import Session, check, check_equal, finish

AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"
FOOLS_MATE = "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3"
FEN_LINE = r"^\S+/\S+ [wb] \S+ \S+ \d+ \d+\n"


def uci_depths(text):
    return [int(d) for d in re.findall(r"^info multipv 1 depth (\d+) ", text, re.M)]


def analysis(first_lines, mode="uci"):
    """A session analysing the game position after the lines; returns it once
    the analysis has printed depth 3."""
    s = Session()
    for line in first_lines:
        s.send(line)
    s.send("analyze")
    pattern = r"^info multipv 1 depth 3 .*\n" if mode == "uci" else r"^  3 .*\n"
    return s, s.read_until(pattern, timeout=20)


def stop_and_fen(s, word):
    """Send the stop word, then "fen": the command loop answers it only once the
    analysis has ended (the poll discards it)."""
    s.send(word)
    s.send("fen")
    return s.read_until(FEN_LINE, timeout=10)


# UCI mode (input is a pipe): no position line, UCI info lines with depths
# 1, 2, 3 ...; isready is answered while the analysis goes on; no move.
s, text = analysis(["position startpos moves e2e4"])
check(not re.search(FEN_LINE, text), "no position line in UCI mode: %r" % text[:200])
check_equal(uci_depths(text), [1, 2, 3], "one line per iteration")
s.send("isready")
text = s.read_until(r"^readyok\n", timeout=5)
text += s.read_until(r"^info multipv 1 depth \d+ .*\n", timeout=20)
check(True, "analysis goes on after isready")
text += stop_and_fen(s, "exit")
check("bestmove" not in text and "\nmove " not in text, "no move announced: %r" % text[-300:])
check(text.endswith(AFTER_E4 + "\n"), "position unchanged: %r" % text[-100:])
s.send("quit")
check_equal(s.wait(), 0, "exit code")

# xboard mode: the position line, then thinking lines, then nothing after exit.
s, text = analysis(["xboard", "position startpos moves e2e4"], mode="xboard")
check(re.search(r"\n\n" + re.escape(AFTER_E4) + r"\n\n  1 ", text) is not None,
      "position line before the first thinking line: %r" % text[:300])
check_equal([int(d) for d in re.findall(r"^ +(\d+) +-?\d+ ", text, re.M)], [1, 2, 3],
            "thinking lines by depth")
text = stop_and_fen(s, "exit")
check(not re.search(r"^move ", text, re.M), "no move in xboard mode")
check(text.endswith(AFTER_E4 + "\n"), "position unchanged after xboard analysis")
s.send("quit")
s.wait()

# Every stop word ends the analysis; lines that are neither moves nor commands
# served during an analysis are read and discarded, so they neither stop it
# nor change the position.
for word in ["exit", "ex", "stop", "sto", "st"]:
    s, _ = analysis(["position startpos moves e2e4"])
    for ignored in ["e3e4", "s", "go", "position startpos", "quitx"]:
        s.send(ignored)
    s.send("isready")
    s.read_until(r"^readyok\n", timeout=5)  # everything before it was consumed
    text = stop_and_fen(s, word)
    check(text.endswith(AFTER_E4 + "\n"), "%s ends the analysis, position kept: %r"
          % (word, text[-100:]))
    check("bestmove" not in text, "%s: no move" % word)
    s.send("quit")
    s.wait()

# The analysis follows the game: each move (bare or after "usermove"), take-back,
# "setboard" and "new" changes the game position as the command loop does and
# the analysis starts again on it, with its position line (a take-back right
# after "setboard" leaves the set position); a move that is not legal gets the
# loop's answer and changes nothing; after "exit" the game position is the last
# one.
START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
E4E5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2"
KINGS = "7k/8/8/8/8/8/8/K7 w - - 0 1"
KNIGHTS = "4k3/8/8/8/8/8/8/1N2K1N1 w - - 0 1"
CHANGES = [("e2e4", AFTER_E4), ("usermove e7e5", E4E5), ("undo", AFTER_E4), ("remove", START),
           ("e2e4", AFTER_E4), ("setboard " + KINGS, KINGS), ("undo", KINGS), ("new", START),
           ("setboard " + KNIGHTS, KNIGHTS)]
s, text = analysis(["xboard"], mode="xboard")
for line, fen in CHANGES:
    s.send(line)
    # The position line, then the thinking lines of the new analysis from depth 1.
    text = s.read_until(r"^  3 .*\n", timeout=20)
    at = text.rfind("\n%s\n\n" % fen)
    check(at >= 0 and re.match(r"\n%s\n\n  1 " % re.escape(fen), text[at:]) is not None,
          "%s: the analysis starts again on %s: %r" % (line, fen, text[-300:]))
s.send("g1g3")  # no such move: refused, the analysis goes on
text = s.read_until(r"^Illegal move: g1g3\n", timeout=10)
check(not re.search(FEN_LINE, text), "a refused move starts nothing again: %r" % text[-300:])
s.send("ping 9")
s.read_until(r"^pong 9\n", timeout=5)
s.send(".")
text = stop_and_fen(s, "exit")
check(text.endswith(KNIGHTS + "\n"), "the game position after exit: %r" % text[-200:])
check("Unknown command" not in text, "'.' is accepted silently: %r" % text[-300:])
s.send("quit")
check_equal(s.wait(), 0, "exit code")

# "ping" is answered at once while the analysis runs.
s, _ = analysis(["xboard"], mode="xboard")
for n in range(5):
    sent = time.monotonic()
    s.send("ping %d" % n)
    s.read_until(r"^pong %d\n" % n, timeout=5)
    took = time.monotonic() - sent
    check(took < 0.1, "pong %d within 100 ms: %.0f ms" % (n, took * 1000))
stop_and_fen(s, "exit")
s.send("quit")
s.wait()

# An xboard analysis that has run out of depths still follows the game until "exit": two bare
# kings end every iteration at once.
s, text = analysis(["xboard", "setboard " + KINGS], mode="xboard")
s.send("isready")
s.read_until(r"^readyok\n", timeout=5)
s.send("a1b1")
text = s.read_until(r"^  3 .*\n", timeout=20)
check("\n7k/8/8/8/8/8/8/1K6 b - - 1 1\n" in text, "the move after the last depth: %r" % text[-300:])
text = stop_and_fen(s, "exit")
check(text.endswith("7k/8/8/8/8/8/8/1K6 b - - 1 1\n"), "exit after the last depth: %r" % text[-100:])
s.send("quit")
s.wait()

# No time limit applies: with 50 ms per move set, the analysis is still
# printing lines long after that.
s, _ = analysis(["st 0.05"])
deadline = time.monotonic() + 20
longest = 0
while longest < 500 and time.monotonic() < deadline:
    line = s.read_until(r"^info multipv 1 .*\n", timeout=20)
    longest = max(longest, int(re.search(r" time (\d+)", line).group(1)))
check(longest >= 500, "analysis runs past the time limits: %d ms" % longest)
stop_and_fen(s, "stop")
s.send("quit")
s.wait()

# A mated position has no line to print and ends by itself after its last
# iteration: the next line reaches the command loop.
s = Session()
s.send("position fen " + FOOLS_MATE)
s.send("analyze")
s.send("fen")
text = s.read_until(FEN_LINE, timeout=10)
check(text.endswith(FOOLS_MATE + "\n"), "mated analysis ends by itself: %r" % text[-200:])
check("multipv" not in text, "no principal variation without a legal move")
s.send("quit")
s.wait()

finish()
