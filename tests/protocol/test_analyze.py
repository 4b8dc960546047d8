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

# Every stop word ends the analysis; moves and other lines are read and
# discarded, so they neither stop it nor change the position.
for word in ["exit", "ex", "stop", "sto", "st", "new"]:
    s, _ = analysis(["position startpos moves e2e4"])
    for ignored in ["e7e5", "s", "go", "position startpos", "quitx"]:
        s.send(ignored)
    s.send("isready")
    s.read_until(r"^readyok\n", timeout=5)  # everything before it was consumed
    text = stop_and_fen(s, word)
    check(text.endswith(AFTER_E4 + "\n"), "%s ends the analysis, position kept: %r"
          % (word, text[-100:]))
    check("bestmove" not in text, "%s: no move" % word)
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
