"""A book that polyglot's make-book builds from a PGN written here: the moves and weights Tavol
lists for every position of its games are the ones the games give (2 a win, 1 a draw, for the
side that moved; weight 0 left out), and the shares are the ones polyglot's dump-book prints."""
import os
import re
import shutil
import subprocess
import tempfile

from engine import check, check_equal, finish, peer, run

POLYGLOT = peer("polyglot")

# The games in standard notation for the PGN and in coordinates for the engine; castling, a
# double step beside a pawn that can take en passant, and a capture en passant among them.
GAMES = [
    ("e4 e5 Nf3 Nc6 Bc4 Bc5 O-O Nf6", "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1 g8f6", "1-0"),
    ("e4 e5 Nf3 Nc6 Bb5 a6", "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6", "1/2-1/2"),
    ("e4 e5 Nf3 Nf6", "e2e4 e7e5 g1f3 g8f6", "0-1"),
    ("e4 d5 e5 f5 exf6 Nxf6", "e2e4 d7d5 e4e5 f7f5 e5f6 g8f6", "1-0"),
    ("d4 d5 c4 e6 Nc3 Nf6", "d2d4 d7d5 c2c4 e7e6 b1c3 g8f6", "0-1"),
    ("d4 Nf6 c4 g6", "d2d4 g8f6 c2c4 g7g6", "1/2-1/2"),
]
SCORE = {"1-0": (2, 0), "0-1": (0, 2), "1/2-1/2": (1, 1)}

folder = tempfile.mkdtemp(prefix="tavol-makebook-")
pgn = os.path.join(folder, "games.pgn")
bin_path = os.path.join(folder, "games.bin")
with open(pgn, "w") as f:
    for san, _, result in GAMES:
        moves = san.split()
        text = " ".join(("%d. " % (i // 2 + 1) if i % 2 == 0 else "") + m
                        for i, m in enumerate(moves))
        f.write('[Event "t"]\n[Result "%s"]\n\n%s %s\n\n' % (result, text, result))
subprocess.run([POLYGLOT, "make-book", "-pgn", pgn, "-bin", bin_path, "-min-game", "1"],
               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)

# What the games say: each position (the coordinate moves to it) and its moves' weights.
expected = {}
for _, coordinates, result in GAMES:
    moves = coordinates.split()
    for i, move in enumerate(moves):
        weights = expected.setdefault(tuple(moves[:i]), {})
        weights[move] = weights.get(move, 0) + SCORE[result][i % 2]
positions = sorted(expected)

LINE = re.compile(r"^ (\S+) +(\d+) +([\d.]+)%$")
lines = []
for moves in positions:
    lines += ["position startpos moves " + " ".join(moves), "book"]
out, _ = run(["uci", "setoption name Book File value " + bin_path] + lines + ["quit"])
listings = out.split("uciok\n", 1)[1].split("\n\n")[:len(positions)]
shares = {}
for moves, listing in zip(positions, listings):
    rows = [LINE.match(l) for l in listing.splitlines() if l != " no book moves"]
    check(all(rows), "%s: listing lines: %r" % (" ".join(moves), listing))
    got = {r.group(1): int(r.group(2)) for r in rows if r}
    check_equal(got, {m: w for m, w in expected[moves].items() if w > 0},
                "after %r: moves and weights" % " ".join(moves))
    shares[moves] = {r.group(1): float(r.group(3)) for r in rows if r}

# dump-book's lines: the moves of one colour carry their share in braces.
TO_COORDINATES = {}
for san, coordinates, _ in GAMES:
    for i in range(len(san.split())):
        TO_COORDINATES[tuple(san.split()[:i + 1])] = coordinates.split()[:i + 1]
compared = 0
for colour in ["white", "black"]:
    dump = os.path.join(folder, colour + ".txt")
    subprocess.run([POLYGLOT, "dump-book", "-bin", bin_path, "-color", colour, "-out", dump],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    with open(dump) as f:
        for line in f.read().splitlines()[1:]:
            played = []
            for token in line.split(":", 1)[1].split():
                if re.match(r"^\d+\.$", token):
                    continue
                m = re.match(r"^([^{]+)(?:\{(\d+)%\})?$", token)
                played.append(m.group(1))
                if m.group(2) is None:
                    continue
                moves = TO_COORDINATES[tuple(played)]
                share = shares.get(tuple(moves[:-1]), {}).get(moves[-1])
                check(share is not None and abs(share - int(m.group(2))) < 1,
                      "%s: %s%% by dump-book, %s by Tavol" % (" ".join(played), m.group(2), share))
                compared += 1
check(compared >= 10, "%d shares compared with dump-book" % compared)

shutil.rmtree(folder, ignore_errors=True)
finish()
