"""A real xboard (on a virtual display) analysing with the engine while moves are played on its
board from the keyboard: each move and each step back or forward reaches the engine, the analysis
starts again on the new position, xboard finds no impossible move in the engine's lines, and the
engine, asked to move afterwards, plays a legal move in the position xboard shows.

Any xboard engine can be the first argument: fairymax (/usr/games/fairymax) shows the harness
works."""
import os
import re
import shutil
import subprocess
import tempfile
import time

from engine import ENGINE, check, check_equal, finish
from frontend import Program, VirtualDisplay, peer

XBOARD = peer("xboard")
XDOTOOL = peer("xdotool")

LINE = re.compile(r"^(\d+) ([<>])first : ?(.*)$")
THINKING = re.compile(r"^\s*(\d+)\s+-?\d+\s+\d+\s+\d+\s")
FEN = re.compile(r"^(\S+/\S+ [wb] \S+) \S+ \d+ \d+\s*$")
START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq"
# What is done on the board (a move typed, or keys), what xboard then sends (a move with or
# without "usermove"), and the position after it (FEN up to the castling field).
STEPS = [
    ("e2e4", "e2e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq"),
    ("e7e5", "e7e5", "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq"),
    ("g1f3", "g1f3", "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq"),
    ("alt+Left", "undo", "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq"),
    ("alt+Right", "g1f3", "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq"),
]


def entries():
    """xboard's debug file as (direction, text): ">" sent to the engine, "<" received from it,
    "" a remark of xboard's own (such as "Impossible move e2e4, type = 32")."""
    try:
        with open(debug, encoding="latin-1") as f:
            lines = f.read().splitlines()
    except FileNotFoundError:
        return []
    found = []
    for line in lines:
        m = LINE.match(line)
        found.append((m.group(2), m.group(3)) if m else ("", line))
    return found


def wait_for(condition, timeout):
    """The debug file's entries once condition(entries) holds, or after the timeout."""
    deadline = time.monotonic() + timeout
    while True:
        found = entries()
        if condition(found) or time.monotonic() > deadline:
            return found
        time.sleep(0.1)


def depth(text):
    m = THINKING.match(text)
    return int(m.group(1)) if m else None


def restarted(found, begin):
    """The analysis after entry begin started again: a thinking line of depth 1 or 2, and one
    deeper after it."""
    depths = [depth(t) for d, t in found[begin:] if d == "<" and depth(t) is not None]
    low = next((i for i, x in enumerate(depths) if x <= 2), None)
    return low is not None and any(x >= 3 for x in depths[low:])


def xdotool(*words):
    return subprocess.run([XDOTOOL, *words], env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, timeout=20).stdout.decode()


def press(*keys):
    # No window manager: the keyboard goes to the window under the pointer, here the board, below
    # the engine output window that opens over the top of it.
    xdotool("mousemove", "--window", board, "200", "420")
    xdotool("key", "--delay", "50", *keys)


def window(name):
    """The first visible window of that name, waiting for it a while; "" if none comes."""
    for _ in range(50):
        found = xdotool("search", "--onlyvisible", "--name", name).split()
        if found:
            return found[0]
        time.sleep(0.2)
    return ""


home = tempfile.mkdtemp()
debug = os.path.join(home, "xboard.debug")
pgn = os.path.join(home, "game.pgn")
display = VirtualDisplay()
env = display.env(home)
xboard = Program([XBOARD, "-fcp", ENGINE, "-fd", home, "-debug", "-nameOfDebugFile", debug,
                  "-saveSettingsOnExit", "false", "-popupExitMessage", "false", "-size", "49",
                  "-st", "0:01", "-sgf", pgn], cwd=home, env=env)
try:
    # The engine is up once it has answered xboard's first ping.
    found = wait_for(lambda f: any(d == "<" and t.startswith("pong") for d, t in f), 20)
    check(any(d == "<" and t.startswith("pong") for d, t in found), "the engine answers ping")
    board = window("^xboard")
    check(board, "xboard's window")

    # Analysis mode on the start position.
    press("ctrl+a")
    found = wait_for(lambda f: any(d == ">" and t == "analyze" for d, t in f)
                     and restarted(f, 0), 15)
    begin = next((i for i, (d, t) in enumerate(found) if d == ">" and t == "analyze"), None)
    check(begin is not None, "xboard sends analyze")
    check(begin is not None and restarted(found, begin), "the engine analyses the start position")
    fens = [FEN.match(t).group(1) for d, t in found if d == "<" and FEN.match(t)]
    # An engine that shows the analysed position at the start must show each new one.
    shows_position = bool(fens)
    if shows_position:
        check_equal(fens[0], START, "the analysed position at the start")

    for action, sent, position in STEPS:
        mark = len(entries())
        if sent != "undo":
            sent = "(usermove )?" + sent
        if re.fullmatch(r"[a-h][1-8][a-h][1-8]", action):
            # A letter typed on the board opens xboard's move type-in box, which takes the rest.
            press(action[0])
            check(window("^Type a move"), "%s: the type-in box opens" % action)
            xdotool("type", "--delay", "50", action[1:])
            xdotool("key", "Return")
        else:
            press(action)
        is_sent = lambda f: next((i for i in range(mark, len(f)) if f[i][0] == ">"
                                  and re.fullmatch(sent, f[i][1])), None)
        found = wait_for(lambda f: is_sent(f) is not None, 10)
        at = is_sent(found)
        check(at is not None, "%s: xboard sends %s" % (action, sent))
        if at is None:
            continue
        found = wait_for(lambda f: restarted(f, at), 5)
        check(restarted(found, at), "%s: the analysis starts again (depths %s)" % (
            action, [depth(t) for d, t in found[at:] if d == "<" and depth(t) is not None]))
        if shows_position:
            shown = [FEN.match(t).group(1) for d, t in found[at:] if d == "<" and FEN.match(t)]
            check(position in shown, "%s: the engine analyses %s, shows %s" % (
                action, position, shown))

    # Out of analysis (Edit Game), then the engine plays Black (Machine Black): its move must be
    # legal in the position on xboard's board.
    mark = len(entries())
    press("ctrl+e")
    wait_for(lambda f: any(d == ">" and t == "exit" for d, t in f[mark:]), 5)
    press("ctrl+b")
    found = wait_for(lambda f: any(d == "<" and t.startswith("move ") for d, t in f[mark:]), 20)
    check(any(d == "<" and t.startswith("move ") for d, t in found[mark:]),
          "the engine moves for Black after the analysis")
    press("ctrl+q")
    check_equal(xboard.stop(15), 0, "xboard exits")

    # xboard saves the game at its exit; a move it refused is not in it.
    game = open(pgn, encoding="latin-1").read() if os.path.exists(pgn) else ""
    movetext = " ".join(l for l in game.splitlines() if not l.startswith("["))
    sans = [w for w in re.sub(r"\{[^}]*\}", " ", movetext).split()
            if not re.match(r"^(\d+\.+|\*|1-0|0-1|1/2-1/2)$", w)]
    check(sans[:3] == ["e4", "e5", "Nf3"] and len(sans) == 4,
          "the saved game holds the three moves and the engine's: %r" % movetext)

    found = entries()
    # xboard notes "Impossible move , type = N" with no move for a token of a thinking line it
    # cannot read; with a move, when the engine's line does not fit the position on its board
    # (the engine analyses some other position). An engine that shows the position it analyses
    # is excused a line that xboard read after sending a change but before the engine showed
    # the new position: the engine wrote it before it read the change (xboard reads what
    # arrives while it animates a move only after sending the move), and a line in SAN of the
    # position before does not fit the new board. Without that position line, no excuse.
    impossible, pending, in_transit, last_in_transit = [], [], False, False
    for d, t in found:
        if d == ">" and re.fullmatch(r"(usermove )?[a-h][1-8][a-h][1-8][qrbn]?|undo|remove|new"
                                     r"|setboard .*", t):
            impossible, pending = impossible + pending, []
            in_transit = shows_position
        elif d == "<" and FEN.match(t):
            pending, in_transit = [], False
        elif d == "<" and depth(t) is not None:
            last_in_transit = in_transit
        elif d == "" and re.match(r"Impossible move [^\s,]", t):
            (pending if last_in_transit else impossible).append(t)
    impossible += pending
    check_equal(impossible, [], "xboard finds no impossible move in the engine's lines")
    illegal = [t for d, t in found if re.search(r"illegal move", t, re.I)]
    check_equal(illegal, [], "no illegal move")
    unread = [t for d, t in found if d == "" and re.match(r"Impossible move ,", t)]
    print("xboard could not read %d token(s) of the engine's lines" % len(unread))
finally:
    if xboard.p.poll() is None:
        xboard.p.kill()
        xboard.p.wait()
    display.close()

# The session from analyze on, without the engine's thinking lines.
found = entries()
begin = next((i for i, (d, t) in enumerate(found) if d == ">" and t == "analyze"), 0)
print("--- xboard's debug file from analyze on, thinking lines left out")
print("\n".join("%sfirst : %s" % (d, t) if d else t for d, t in found[begin:]
                if not (d == "<" and depth(t) is not None)))
shutil.rmtree(home, ignore_errors=True)
finish()
