"""A real xboard (on a virtual display) plays a Chess960 game to its end, Tavol as White against
stockfish behind polyglot: xboard gives both "variant fischerandom" and the start position, the
game ends by the rules (no illegal move, forfeit or lost engine), and both sides castle, Tavol's
castling sent as O-O or O-O-O and the opponent's reaching it. The start position (inner rooks,
pieces out, both kings in the centre) makes castling come early; both engines search to a fixed
depth, stockfish at full strength, so that the game is the same in every run, however loaded the
machine. xboard's debug file and the game are kept beside the engine under test
(slow_gui_xboard_chess960.debug and .pgn)."""
import os
import re
import tempfile
import time

from engine import ENGINE, check, check_equal, finish
from frontend import Program, VirtualDisplay, peer

XBOARD = peer("xboard")
POLYGLOT = peer("polyglot")
STOCKFISH = peer("stockfish")

START = "1r2k1r1/pppqbppp/2npbn2/4p3/4P3/2NPBN2/PPPQBPPP/1R2K1R1 w GBgb - 0 1"
LINE = re.compile(r"^\d+ ([<>])(first |second): ?(.*)$")
THINKING = re.compile(r"^\s*\d+\s+-?\d+\s+\d+\s+\d+\s")
# How xboard ends a game that did not end by the rules.
FAULT = re.compile(r"illegal|false|forfeit|on time|disconnect|exit|crash|abort|died|terminat", re.I)


def entries(path):
    """xboard's debug file as (direction, engine, text): ">" sent to the engine, "<" received."""
    found = []
    with open(path, encoding="latin-1") as f:
        for line in f.read().splitlines():
            m = LINE.match(line)
            if m:
                # A line written in pieces ("usermove " then the move) repeats the prefix.
                text = re.sub(r"\d+ [<>](first |second): ?", "", m.group(3))
                found.append((m.group(1), m.group(2).strip(), text))
    return found


home = tempfile.mkdtemp()
debug = os.path.join(os.path.dirname(ENGINE), "slow_gui_xboard_chess960.debug")
pgn = os.path.join(os.path.dirname(ENGINE), "slow_gui_xboard_chess960.pgn")
for old in (debug, pgn):
    if os.path.exists(old):
        os.remove(old)
positions = os.path.join(home, "start.fen")
ini = os.path.join(home, "stockfish.ini")
with open(positions, "w") as f:
    f.write(START + "\n")
with open(ini, "w") as f:
    f.write("[PolyGlot]\nEngineDir = %s\nEngineCommand = %s\n[Engine]\nHash = 16\nThreads = 1\n"
            % (home, STOCKFISH))

display = VirtualDisplay()
# One game of a match: xboard starts it at once and exits at its end.
xboard = Program([XBOARD, "-variant", "fischerandom", "-lpf", positions, "-fcp", ENGINE,
                  "-fd", home, "-scp", "%s %s" % (POLYGLOT, ini), "-sd", home, "-mg", "1",
                  "-depth", "6", "-tc", "5:00", "-inc", "1", "-sgf", pgn, "-debug", "-nameOfDebugFile", debug,
                  "-saveSettingsOnExit", "false", "-popupExitMessage", "false", "-size", "49"],
                 cwd=home, env=display.env(home))
def game_ended():
    """Whether xboard has told Tavol the result (its GameEnds lines start at start-up)."""
    if not os.path.exists(debug):
        return False
    with open(debug, encoding="latin-1") as f:
        return any(re.match(r"\d+ >first ?: result ", l) for l in f)


# At the end xboard pings both engines before it quits; polyglot sometimes never answers after
# stockfish is mated, and xboard then waits for ever. That is the peer's affair: once the game
# has ended, xboard gets a while to quit and is then stopped.
try:
    deadline = time.monotonic() + 400
    while xboard.p.poll() is None and not game_ended() and time.monotonic() < deadline:
        time.sleep(0.5)
    check(game_ended(), "xboard ends the game")
    code = xboard.stop(20)
    check(code in (0, None), "xboard exits or waits for a peer at the end: %r" % code)
finally:
    xboard.stop(0)
    display.close()

found = entries(debug) if os.path.exists(debug) else []
to_tavol = [t for d, e, t in found if d == ">" and e == "first"]
from_tavol = [t for d, e, t in found if d == "<" and e == "first"]
check("variant fischerandom" in to_tavol, "xboard sets Chess960")
check("setboard " + START in to_tavol, "xboard gives the start position")

game = open(pgn, encoding="latin-1").read() if os.path.exists(pgn) else ""
movetext = " ".join(l for l in game.splitlines() if not l.startswith("["))
result = re.search(r'\[Result "([^"]*)"\]', game)
check(result is not None and result.group(1) in ("1-0", "0-1", "1/2-1/2"),
      "the game has a result: %r" % (result and result.group(1)))
# The last comment before the result says how the game ended ("Black mates", "Draw by
# repetition", "Xboard adjudication: Checkmate").
comments = re.findall(r"\{([^}]*)\}", game)
ending = comments[-1].strip() if comments else ""
check(not FAULT.search(ending), "the game ends by the rules: %r" % ending)
sans = [w for w in re.sub(r"\{[^}]*\}", " ", movetext).split()
        if not re.match(r"^(\d+\.+|\*|1-0|0-1|1/2-1/2)$", w)]
castled = [i % 2 for i, w in enumerate(sans) if w.startswith("O-O")]
check(0 in castled and 1 in castled, "both sides castle: %r" % sans[:40])
check(any(re.fullmatch(r"move O-O(-O)?", t) for t in from_tavol), "Tavol castles as O-O")
check(any(re.fullmatch(r"(usermove )?O-O(-O)?", t) for t in to_tavol),
      "the opponent's castling reaches Tavol")
illegal = [t for d, e, t in found if re.search(r"illegal", t, re.I)]
check_equal(illegal, [], "no illegal move")
# xboard notes each end of the game it sees ("GameEnds(27, Xboard: Forfeit due to invalid move:
# e1c1 ...)"), also when it saves no game.
remarks = open(debug, encoding="latin-1").read().splitlines() if os.path.exists(debug) else []
check_equal([l for l in remarks if l.startswith("GameEnds(") and FAULT.search(l)], [],
            "xboard ends the game for no fault")

print("%d plies, %s (%s); castling at plies %s" % (len(sans), result and result.group(1), ending,
                                                   [i + 1 for i, w in enumerate(sans)
                                                    if w.startswith("O-O")]))
# The game from the start position on, without the thinking lines.
begin = next((i for i, (d, e, t) in enumerate(found) if t == "setboard " + START), 0)
print("--- xboard's debug file (%s) from the start position on, thinking lines left out" % debug)
print("\n".join("%s%s: %s" % (d, e, t) for d, e, t in found[begin:] if not THINKING.match(t)))
finish()
