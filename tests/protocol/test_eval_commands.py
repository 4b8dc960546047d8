"""The "eval", "mirror", "mt" and "load" commands, and the evaluation against a slow model."""
import os
import random
import re
import tempfile

import evalref
from engine import check, check_equal, finish, run

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"


def answers(lines, **options):
    """The output after the start-up lines (banner and empty lines) of a piped run."""
    out, code = run(lines + ["quit"], **options)
    check_equal(code, 0, "exit code after %r" % lines[:3])
    m = re.match(r"\n[^\n]*\n\n\n", out)
    return out[m.end():] if m else out


def evals(fens):
    """The evaluation of each position, None for one that setboard refuses (its eval line is
    that of the position before)."""
    out = answers(sum((["setboard " + fen, "eval"] for fen in fens), []))
    result, refused = [], False
    for line in out.splitlines():
        if line.startswith("info string illegal position"):
            refused = True
        elif line.startswith("eval = "):
            result.append(None if refused else int(line[7:]))
            refused = False
    return result


def mirror_fen(fen):
    """The colour-mirrored twin of a FEN, as the engine writes it."""
    board, side, rights, ep, fifty, move = fen.split()
    rows = [row.swapcase() for row in reversed(board.split("/"))]
    rights = "".join(sorted(rights.swapcase(), key="KQkq".index)) if rights != "-" else "-"
    if ep != "-":
        ep = ep[0] + str(9 - int(ep[1]))
    return " ".join(["/".join(rows), "b" if side == "w" else "w", rights, ep, fifty, move])


# The worked examples through the command loop.
examples = [
    (START, 0), (START.replace(" w ", " b "), 0),
    ("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", -18),
    ("7k/8/8/P7/8/8/8/7K w - - 0 1", 375), ("7k/8/8/P7/8/8/8/7K b - - 0 1", -325),
    ("3k4/8/8/P7/8/8/8/7K b - - 0 1", -145),
    ("4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0), ("4k3/8/8/8/8/8/8/4KN2 b - - 0 1", 0),
    ("4k3/8/8/8/8/8/8/4KB2 w - - 0 1", 0),
]
check_equal(evals([f for f, _ in examples]), [v for _, v in examples], "worked examples")
check_equal(answers(["new", "force", "e2e4", "eval"]), "eval = -18\n", "eval after 1.e4")

# The engine against the model, over random placements from openings to bare endings.
rng = random.Random(5150)
fens = [evalref.random_fen(rng) for _ in range(1500)]
got = evals(fens)
check_equal(len(got), len(fens), "one eval line per position")
# Placements with the side not to move in check are refused; the rest are compared.
check(sum(g is not None for g in got) > 800, "more than 800 random placements accepted")
wrong = [(f, g, evalref.evaluate(evalref.Pos(f))) for f, g in zip(fens, got)
         if g is not None and g != evalref.evaluate(evalref.Pos(f))]
check(not wrong, "%d of %d positions disagree with the model, e.g. %r" % (len(wrong), len(fens),
                                                                        wrong[:3]))

# "mirror": after 1.e4 the twin is Black's 1...e5 with White to move; twice gives back the
# board, side, rights, en-passant square and counters.
out = answers(["new", "force", "e2e4", "mirror", "fen", "mi", "fen"])
check_equal(out, "rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq e6 0 1\n"
            "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\n", "mirror after 1.e4")
for fen in ["r3k2r/pp3ppp/8/3pP3/8/8/PPP2PPP/R3K2R w Kq d6 0 15",
            "8/8/4k3/8/2p5/8/1P2K3/8 b - - 7 42", "r3k3/8/8/8/8/8/8/4K2R w Kq - 3 2"]:
    out = answers(["setboard " + fen, "mirror", "fen", "mirror", "fen"])
    check_equal(out, mirror_fen(fen) + "\n" + fen + "\n", "mirror twice from %s" % fen)

with tempfile.TemporaryDirectory() as work:
    def path(name):
        return os.path.join(work, name)

    # "mt" over several hundred varied positions: every line echoed, nothing else, and the game
    # position left as the twin of the last one.
    rng = random.Random(777)
    suite = [evalref.random_fen(rng) for _ in range(600)]
    suite += [START, "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 9",
              "r3k2r/pp3ppp/8/3pP3/8/8/PPP2PPP/R3K2R w KQkq d6 0 15"]
    with open(path("suite.fen"), "w") as f:
        f.write("".join(line + "\n" for line in suite))
    out = answers(["mt " + path("suite.fen"), "fen"])
    check_equal(out, "".join(line + "\n" for line in suite) + mirror_fen(suite[-1]) + "\n",
                "mt over %d positions" % len(suite))

    # A last line without its line end and an empty line are read too.
    with open(path("short.fen"), "w") as f:
        f.write(START + "\n\n8/8/4k3/8/2p5/8/1P2K3/8 b - - 7 42")
    out = answers(["mt " + path("short.fen")])
    check_equal(out, START + "\n\n8/8/4k3/8/2p5/8/1P2K3/8 b - - 7 42\n", "mt on a short file")

    # Missing files, and "mt" without a name, which does nothing.
    check_equal(answers(["mt " + path("none.fen"), "mt", "isready"]),
                "Can't open file: %s\nreadyok\n" % path("none.fen"), "mt failures")

    # "load": a chosen line of a file, the first by default.
    lines = ["4k3/8/8/8/8/8/8/4K2R w K - 0 1", "8/8/4k3/8/2p5/8/1P2K3/8 b - - 7 42",
             "r3k2r/pp3ppp/8/3pP3/8/8/PPP2PPP/R3K2R w KQkq d6 0 15"]
    with open(path("three.fen"), "w") as f:
        f.write("".join(line + "\n" for line in lines))
    name = path("three.fen")
    for command, expected in [
            ("load %s 3" % name, lines[2] + "\n" + lines[2] + "\n"),
            ("load %s 2" % name, lines[1] + "\n" + lines[1] + "\n"),
            ("load %s" % name, lines[0] + "\n" + lines[0] + "\n"),
            ("lo %s 1 extra" % name, lines[0] + "\n" + lines[0] + "\n"),
            ("load  %s   3" % name, lines[2] + "\n" + lines[2] + "\n"),
            # A line the file does not have leaves the position as it was.
            ("load %s 4" % name, "Incorrect line number\n" + START + "\n"),
            ("load %s 0" % name, "Incorrect line number\n" + START + "\n"),
            ("load %s -2" % name, "Incorrect line number\n" + START + "\n"),
            ("load %s two" % name, "Incorrect line number\n" + START + "\n"),
            ("load %s 99999999999999" % name, "Incorrect line number\n" + START + "\n"),
            ("load %s 2" % path("none.fen"), "Can't open file: %s\n%s\n" % (path("none.fen"), START)),
            ("load", "Can't open file: \n" + START + "\n"),
    ]:
        check_equal(answers([command, "fen"]), expected, command)

    # Line ends: one line feed is removed, or else one carriage return.
    with open(path("crlf.fen"), "wb") as f:
        f.write((lines[0] + "\r\n" + lines[1] + "\r").encode())
    out = answers(["load %s 2" % path("crlf.fen"), "fen"])
    check_equal(out, lines[1] + "\n" + lines[1] + "\n", "load of a line ending in a carriage return")

    # Loading changes the position only: force mode stays (the move is not answered).
    out = answers(["force", "load %s 1" % name, "h1h2", "fen"])
    check_equal(out, lines[0] + "\n4k3/8/8/8/8/8/7R/4K3 b - - 1 1\n", "force mode kept by load")

finish()
