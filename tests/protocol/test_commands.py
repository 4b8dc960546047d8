"""The command loop through a pipe: abbreviations, the game-state commands and typed moves."""
import re

from engine import EGT_FEATURE, check, check_equal, finish, run

BANNER_RE = re.compile(r"\nTavol 1\.0 \(\d\d-[A-Z][a-z][a-z]-\d{4}\)\n\n\n")
START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"


def session(lines):
    """Runs the lines, each followed by a ping; returns the answer to each line and the exit code."""
    script = []
    for i, line in enumerate(lines):
        script += [line, "ping %d" % i]
    out, code = run(script)
    m = BANNER_RE.match(out)
    check(m is not None, "banner first: %r" % out[:60])
    body = out[m.end():] if m else out
    parts = re.split(r"^pong \d+\n", body, flags=re.M)
    return parts, code


def answers(lines):
    """The answers to the lines, without the ping markers; fails the test when a marker is lost."""
    parts, code = session(lines)
    check(len(parts) >= len(lines), "every line answered in %r: %r" % (lines, parts))
    return parts[:len(lines)], code


# Abbreviations: the first matching row wins; "silent" rows answer nothing, "unknown" words the
# message with the whole line, "known" rows something of their own (their content is tested
# where the command is written), and a regular expression the exact kind of answer.
UNKNOWN, SILENT, KNOWN = "unknown", "silent", "known"
ABBREVIATIONS = [
    ("?", SILENT), ("??", UNKNOWN), ("accepted", SILENT), ("accept", UNKNOWN), ("acc", UNKNOWN),
    ("accepted x", SILENT), ("a", r"(?m)^( [-0-9]){8} "), ("at", r"(?m)^( [-0-9]){8} "),
    ("b", KNOWN), ("board", KNOWN), ("boards", UNKNOWN),
    ("comp", SILENT), ("com", UNKNOWN), ("computer", SILENT), ("easy", SILENT), ("eas", UNKNOWN),
    ("e", r"^eval = -?\d+\n$"), ("ev", r"^eval = -?\d+\n$"), ("eval", r"^eval = -?\d+\n$"),
    ("ep", UNKNOWN), ("epd", r"^usage: epdtest <file.epd> <seconds>\n$"),
    ("epdtest", r"^usage: epdtest <file.epd> <seconds>\n$"),
    ("fe", UNKNOWN), ("fen", "^" + re.escape(START) + "\n$"), ("fen extra", "^" + re.escape(START)),
    ("f", UNKNOWN), ("forc", UNKNOWN), ("hard", SILENT), ("har", UNKNOWN),
    ("isread", UNKNOWN), ("isready", "^readyok\n$"), ("isreadyx", UNKNOWN), ("Isready", UNKNOWN),
    ("l", r" -- total 20 moves\n$"), ("li", r" -- total 20 moves\n$"), ("le", UNKNOWN),
    ("leve", UNKNOWN), ("level 40 5 0", SILENT), ("lo", KNOWN), ("m", UNKNOWN), ("mi", KNOWN),
    ("mt", KNOWN), ("n", UNKNOWN), ("na", UNKNOWN), ("name", SILENT), ("name Tavol", SILENT),
    ("ne", UNKNOWN), ("p", UNKNOWN), ("pi", UNKNOWN), ("pin", UNKNOWN), ("pingx", UNKNOWN),
    ("po", UNKNOWN), ("posi", UNKNOWN), ("post", SILENT), ("protover 2", SILENT),
    ("proto", UNKNOWN), ("r", UNKNOWN), ("re", UNKNOWN), ("res", UNKNOWN), ("rando", UNKNOWN),
    ("random", SILENT), ("rem", SILENT), ("rep", r"^total = \d+\n$"), ("repx", UNKNOWN),
    ("resul", UNKNOWN), ("s", UNKNOWN), ("se", UNKNOWN), ("setb", UNKNOWN), ("seto", UNKNOWN),
    ("sto", UNKNOWN), ("stop", SILENT), ("st", SILENT), ("t", SILENT), ("te", SILENT),
    ("test", SILENT), ("ti", SILENT), ("u", SILENT), ("un", SILENT), ("uc", UNKNOWN),
    ("uci", r"^id name Tavol 1\.0\n(.*\n)*uciok\n$"), ("ucin", UNKNOWN), ("ucinewgam", UNKNOWN),
    ("ucinewgame", SILENT), ("ucinewgamex", UNKNOWN), ("x", UNKNOWN), ("xboar", UNKNOWN),
    ("xboardx", UNKNOWN), ("sd", SILENT), ("sd 3", SILENT), ("quitx", UNKNOWN),
    ("QUIT", UNKNOWN), ("e2e3x", UNKNOWN), ("", SILENT), (" ", SILENT), ("\t", SILENT),
    (" isready", "^readyok\n$"), ("\tisready", "^readyok\n$"),
    # The xboard words after the older rows take full words only.
    ("nopost", SILENT), ("nopos", UNKNOWN), ("otim 100", SILENT), ("oti", UNKNOWN),
    ("bk", "^ no book\n\n$"), ("bkx", UNKNOWN), (".", SILENT), ("..", UNKNOWN), ("put e4", SILENT),
    ("pu", UNKNOWN), ("usermove", "^Illegal move: \n$"), ("usermov", UNKNOWN),
    ("playother", SILENT), ("playothe", UNKNOWN), ("white", SILENT), ("whit", UNKNOWN),
]
lines = [word for word, _ in ABBREVIATIONS]
got, code = answers(lines)
for (word, kind), answer in zip(ABBREVIATIONS, got):
    if kind == UNKNOWN:
        check_equal(answer, "Unknown command: %s\n" % word, "%r is no command" % word)
    elif kind == SILENT:
        check_equal(answer, "", "%r is accepted silently" % word)
    elif kind == KNOWN:
        check(not answer.startswith("Unknown command"), "%r is a command: %r" % (word, answer))
    else:
        check(re.search(kind, answer) is not None, "answer to %r: %r" % (word, answer))

# "an" starts an analysis (which "exit" ends), "a" was attacks above.
out, code = run(["an", "exit", "isready"], timeout=60)
check(out.endswith("readyok\n") and "Unknown command" not in out and code == 0,
      "an is analyze: %r" % out[-200:])

# Words that end the run: each must be the last line answered, with exit code 0.
for word in ["q", "qu", "quit", "quit now"]:
    parts, code = session([word, "isready"])
    check_equal(parts, [""], "%r ends the loop" % word)
    check_equal(code, 0, "%r exits with 0" % word)

# Rows that set modes: xboard and uci switch each other off; ping echoes the rest of the line.
got, _ = answers(["xboard", "ping", "ping  two  blanks", "protover 2", "uci", "xboard"])
features = ('\nfeature myname="Tavol 1.0" setboard=1 analyze=1 colors=0 san=0 ping=1 name=1'
            ' variants="normal,fischerandom"'
            + EGT_FEATURE + ' option="OwnBook -check 0" option="Book File -file " option="Best Book Move -check 0"'
            ' done=1\n\n')
check_equal(got[0], features, "the feature line")
check_equal(got[5], features, "the feature line again after uci")
out, _ = run(["ping", "ping 5 and more", "ping\tx"])
check(out.endswith("pong\npong 5 and more\npong\tx\n"), "ping forms: %r" % out)


def fens(lines):
    """The FEN printed after each line: every line is followed by "fen"."""
    script = []
    for line in lines:
        script += [line, "fen"]
    out, code = run(["force"] + script + ["quit"])
    body = BANNER_RE.sub("", out, count=1)
    return body, re.findall(r"^(\S+/\S+ [wb] \S+ \S+ \d+ \d+)$", body, flags=re.M)


# Typed moves in force mode, refused moves, undo and remove, and the new-game words.
body, seen = fens(["e2e4", "e7e5", "d2d5", "e3e4", "undo", "remove", "undo", "e2e4", "e7e5",
                   "g1f3", "remove", "new", "force", "d2d4", "result", "force", "e1g1"])
E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"
E4E5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2"
E4E5NF3 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2"
D4 = "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq d3 0 1"
check_equal(seen, [E4, E4E5, E4E5, E4E5, E4, START, START, E4, E4E5, E4E5NF3, E4, START, START,
                   D4, START, START, START],
            "positions after force-mode moves, undo, remove, new and result")
check_equal(re.findall(r"^Illegal move: (.*)$", body, re.M), ["d2d5", "e3e4", "e1g1"],
            "d2d5, the move from an empty square and the castling through pieces refused")

body, seen = fens(["e2e4", "remove", "undo"])
check_equal(seen, [E4, START, START], "remove after one move takes back that move only")

# Refusals that depend on legality: into check, out of check by castling, castling through an
# attacked square, a pinned piece.
CHECKED = "4k3/8/8/8/8/8/4r3/R3K2R w KQ - 0 1"
THROUGH = "3rk3/8/8/8/8/8/8/R3K2R w KQ - 0 1"
PINNED = "4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1"
body, seen = fens(["setboard " + CHECKED, "e1d2", "e1g1", "e1e2",
                   "setboard " + THROUGH, "e1c1", "e1g1", "undo",
                   "setboard " + PINNED, "e2d3", "e1f1"])
check_equal(seen, [CHECKED, CHECKED, CHECKED, "4k3/8/8/8/8/8/4K3/R6R b - - 0 1",
                   THROUGH, THROUGH, "3rk3/8/8/8/8/8/8/R4RK1 b - - 1 1", THROUGH,
                   PINNED, PINNED, "4k3/4r3/8/8/8/8/4B3/5K2 b - - 1 1"],
            "positions after refused and played moves")
check_equal(re.findall(r"^Illegal move: (.*)$", body, re.M), ["e1d2", "e1g1", "e1c1", "e2d3"],
            "e1d2, e1g1 in check, e1c1 through d1, e2d3 refused")

# setboard: the text from the tenth character; a bare setboard changes nothing.
body, seen = fens(["setboard 8/8/8/8/8/8/8/K1k5 b - - 0 1", "setboard", "setboard ",
                   "setboard  8/8/8/8/8/8/8/k1K5 w - - 0 1", "setboardx 8/8/8/8/8/8/8/K7 w"])
check_equal(seen[:3], ["8/8/8/8/8/8/8/K1k5 b - - 0 1"] * 3, "setboard and a bare setboard")
check_equal(seen[4], seen[3], "setboardx is no command")
check("Unknown command: setboardx" in body, "setboardx is unknown")

# A set position starts a history of its own, whatever came before it: undo and remove right
# after it leave it, and after a move on it they go back no further than to it.
LONE_PAWN = "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"
PUSHED = "4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1"
SET_FEN = "position fen " + LONE_PAWN
GAME = ["e2e4", "e7e5", "g1f3"]
for mode, lines, want in [
    ("console", GAME + ["setboard " + LONE_PAWN, "undo", "remove", "e2e4", "remove", "undo"],
     [LONE_PAWN, LONE_PAWN, LONE_PAWN, PUSHED, LONE_PAWN, LONE_PAWN]),
    ("xboard", ["xboard"] + GAME + ["setboard " + LONE_PAWN, "remove", "undo", "e2e4", "undo"],
     [LONE_PAWN, LONE_PAWN, LONE_PAWN, PUSHED, LONE_PAWN]),
    ("uci", ["uci", "position startpos moves " + " ".join(GAME), SET_FEN, "undo", "remove",
             SET_FEN + " moves e2e4", "remove", "undo"],
     [LONE_PAWN, LONE_PAWN, LONE_PAWN, PUSHED, LONE_PAWN, LONE_PAWN]),
]:
    body, seen = fens(lines)
    check_equal(seen[-len(want):], want, "%s: the history after a set position" % mode)

# list: every legal move once, in generator order, then the total.
out, _ = run(["list", "setboard 4k3/8/8/8/8/8/8/4K2R w K - 0 1", "list",
              "setboard 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "list"])
totals = re.findall(r"^(.*) -- total (\d+) moves$", out, flags=re.M)
check_equal([int(n) for _, n in totals], [20, 15, 0], "list totals")
if totals:
    check_equal(len(totals[0][0].split()), 20, "twenty moves listed at the start")
    check_equal(sorted(totals[0][0].split()), sorted(
        "a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g2g3 g2g4 h2h3 h2h4 "
        "b1a3 b1c3 g1f3 g1h3".split()), "the twenty moves of the start position")
    check("e1g1" in totals[1][0].split(), "castling is listed")

# The history limit: after 534 records the history is dropped right after a user move.
KNIGHTS = ["g1f3", "g8f6", "f3g1", "f6g8"]
for plies, undone in [(533, True), (534, False), (535, True)]:
    moves = [KNIGHTS[i % 4] for i in range(plies)]
    out, _ = run(["force"] + moves + ["fen", "undo", "fen"])
    seen = re.findall(r"^\S+/\S+ [wb] .*$", out, flags=re.M)
    check_equal(len(seen), 2, "two FENs after %d plies" % plies)
    if len(seen) == 2:
        check_equal(seen[0] != seen[1], undone, "undo after %d plies %s" %
                    (plies, "works" if undone else "finds no history"))
    check("Illegal move" not in out, "all %d knight moves accepted" % plies)

# rep: the count of the current position since the last capture or pawn move.
out, _ = run(["force", "rep", "g1f3", "g8f6", "f3g1", "rep", "f6g8", "rep", "e2e4", "rep"])
check_equal(re.findall(r"^total = (\d+)$", out, flags=re.M), ["1", "1", "2", "1"], "rep counts")

# sd and go: a depth limit of 1, then go makes the engine move for the side to move.
out, code = run(["xboard", "force", "e2e4", "sd 1", "go", "fen"], timeout=60)
check(re.search(r"^move [a-h][1-8][a-h][1-8]", out, flags=re.M) is not None,
      "go makes a move: %r" % out[-300:])
check(re.search(r"^\S+/\S+ w \S+ \S+ \d+ 2$", out, flags=re.M) is not None,
      "after go it is White's turn at move 2: %r" % out[-200:])

# A typed move outside force mode is answered by the engine.
out, code = run(["xboard", "sd 1", "e2e4", "fen"], timeout=60)
check(re.search(r"^move [a-h][1-8][a-h][1-8][qrbn]?\n", out, flags=re.M) is not None,
      "the engine answers e2e4: %r" % out[-300:])
check(re.search(r"^\S+/\S+ w \S+ \S+ \d+ 2$", out, flags=re.M) is not None,
      "White to move at move 2 after the answer: %r" % out[-200:])

finish()
