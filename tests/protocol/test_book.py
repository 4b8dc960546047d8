"""The opening book on a small book written here, keyed by the format's published keys: what is
listed and played (the weights; weight 0, move 0 and a move that is not legal left out),
when the book is asked (never for go infinite, go ponder or analysis), the xboard words, the
weighted picks, and the bad files that leave the engine searching."""
import os
import random
import re
import shutil
import struct
import tempfile
import time

from engine import Session, check, check_equal, finish, run

START = 0x463B96181691FC9C
AFTER_E4 = 0x823C9B50FD114196
BESTMOVE = r"^bestmove (\S+).*\n"
DEPTH = r"^info (?:multipv \d+ )?depth %d "
THINKING = r"^ *1 +-?\d+ "


def encode(move):
    """A coordinate move as the format stores it: from and to squares, rows from rank 1."""
    if move is None:
        return 0
    square = lambda s: (ord(s[1]) - ord("1")) * 8 + ord(s[0]) - ord("a")
    promotion = "nbrq".index(move[4]) + 1 if move[4:] else 0
    return square(move[0:2]) << 6 | square(move[2:4]) | promotion << 12


def book(entries):
    return b"".join(struct.pack(">QHHI", key, encode(move), weight, 0)
                    for key, move, weight in sorted(entries, key=lambda e: e[0]))


# e2e5 is no legal move (a key collision), g1f3 has weight 0 and one entry has move 0: all left out.
ENTRIES = [(START, "e2e4", 3), (START, "d2d4", 1), (START, "e2e5", 5), (START, "g1f3", 0),
           (START, None, 7), (AFTER_E4, "c7c5", 2), (AFTER_E4, "e7e5", 1)]
folder = tempfile.mkdtemp(prefix="tavol-book-")
# A blank in the name: the value runs to the line's end.
GOOD = os.path.join(folder, "a small book.bin")
with open(GOOD, "wb") as f:
    f.write(book(ENTRIES))


def listing(rows):
    total = sum(w for _, w in rows)
    return "".join(" %-6s %6d %5.1f%%\n" % (m, w, 100.0 * w / total) for m, w in rows) + "\n"


def uci(lines, args=()):
    out, _ = run(["uci", "setoption name OwnBook value true",
                  "setoption name Book File value " + GOOD] + lines + ["quit"], args=args)
    return out.split("uciok\n", 1)[1]


def xboard_answer(lines):
    """The output of an xboard session up to the engine's first move."""
    s = Session()
    for line in ["xboard"] + lines + ["sd 2", "new", "e2e4"]:
        s.send(line)
    text = s.read_until(r"^move \S+\n", timeout=20)
    s.send("quit")
    s.wait()
    return text


# The listing, in the file's order, with the left-out entries gone; out of the book no moves.
check_equal(uci(["book", "position startpos moves e2e4", "book", "position startpos moves d2d4",
                 "book"]),
            listing([("e2e4", 3), ("d2d4", 1)]) + listing([("c7c5", 2), ("e7e5", 1)])
            + " no book moves\n\n", "book listings")

# Best Book Move: the heaviest, at once, with its line; with Ponder the book's heaviest reply.
BEST = ["setoption name Best Book Move value true"]
check_equal(uci(BEST + ["position startpos", "go wtime 10000 btime 10000"]),
            "info string book move e2e4 weight 3\n\nbestmove e2e4\n", "best book move")
for go in ["go movetime 5000", "go depth 30", "go nodes 100000000"]:
    check_equal(uci(BEST + ["position startpos", go]).splitlines()[-1], "bestmove e2e4",
                "%s answers from the book" % go)
check_equal(uci(BEST + ["setoption name Ponder value true", "position startpos",
                        "go movetime 100"]),
            "info string book move e2e4 weight 3\n\nbestmove e2e4 ponder c7c5\n", "ponder reply")

# Out of the book, and for go infinite, go ponder and analysis, a search.
for lines, what in [(["position startpos moves d2d4", "go depth 3"], "out of the book"),
                    (["position startpos", "go infinite", "isready", "stop"], "go infinite"),
                    (["position startpos", "go ponder", "isready", "stop"], "go ponder")]:
    out = uci(BEST + lines)
    check("book move" not in out and re.search(DEPTH % 1, out, re.M)
          and re.search(BESTMOVE, out, re.M),
          "%s searches: %r" % (what, out[-300:]))
out, _ = run(["xboard", "option OwnBook=1", "option Book File=" + GOOD, "analyze", "ping 1",
              "exit", "quit"])
check("move e2e4" not in out and re.search(THINKING, out, re.M),
      "analysis searches: %r" % out[-300:])

# Weighted picks: only book moves, both of them, about as often as their weights say; a seed
# repeats the picks.
picks = uci(["position startpos", "go depth 5"] * 200, args=["-bookseed", "7"])
moves = re.findall(BESTMOVE, picks, re.M)
check_equal(len(moves), 200, "every go answered")
check_equal(set(moves), {"e2e4", "d2d4"}, "picks are the book's moves")
check(100 <= moves.count("e2e4") <= 190,
      "e2e4 picked %d of 200 (weight 3 of 4)" % moves.count("e2e4"))
check_equal(uci(["position startpos", "go depth 5"] * 200, args=["-bookseed", "7"]), picks,
            "the same seed, the same picks")

# xboard: the options in the feature line, set by "option NAME=VALUE"; bk; the book answers a move.
out, _ = run(["xboard", "option OwnBook=1", "option Best Book Move=1", "option Book File=" + GOOD,
              "bk", "new", "e2e4", "quit"])
check(' option="OwnBook -check 0" option="Book File -file " option="Best Book Move -check 0"'
      in out, "the feature line names the options")
check(listing([("e2e4", 3), ("d2d4", 1)]) in out, "bk lists the book: %r" % out)
check_equal(re.findall(r"^move (\S+)", out, re.M), ["c7c5"], "xboard answers from the book")


# Set during an analysis and during a search of the engine's own move, for the move after.
out, _ = run(["xboard", "analyze", "option Book File=" + GOOD, "exit", "bk", "quit"])
check(listing([("e2e4", 3), ("d2d4", 1)]) in out, "an option set during the analysis: %r"
      % out[-300:])
s = Session()
for line in ["xboard", "new", "st 10", "go", "option OwnBook=1", "option Best Book Move=1",
             "option Book File=" + GOOD, "new", "go"]:
    s.send(line)
started = time.monotonic()
out = s.read_until(r"^move \S+\n", timeout=20)
took = time.monotonic() - started
s.send("quit")
s.wait()
check(re.findall(r"^move \S+", out, re.M) == ["move e2e4"] and took < 5,
      "options set during a search: the next go answers from the book (%.1f s)" % took)

out = xboard_answer(["option OwnBook=1", "option Book File=" + GOOD, "option OwnBook=0"])
check(re.search(THINKING, out, re.M), "OwnBook=0 searches again: %r" % out[-300:])

# Bad files: one line each (once for each setting), a search all the same; a new file is read at
# the next go.
TRUNCATED = os.path.join(folder, "truncated.bin")
with open(TRUNCATED, "wb") as f:
    f.write(book(ENTRIES)[:-1])
UNSORTED = os.path.join(folder, "unsorted.bin")
with open(UNSORTED, "wb") as f:
    f.write(b"".join(reversed([book([entry]) for entry in ENTRIES])))
GARBAGE = os.path.join(folder, "garbage.bin")
with open(GARBAGE, "wb") as f:
    draw = random.Random(1)
    f.write(bytes(draw.randrange(256) for _ in range(16 * 1000)))
for path, reason in [(os.path.join(folder, "missing.bin"), "cannot be opened"),
                     (folder, "not a readable file"),
                     (TRUNCATED, "not a Polyglot book (its size is no multiple of 16 bytes)"),
                     (UNSORTED, "not a Polyglot book (its entries are out of order)"),
                     (GARBAGE, "not a Polyglot book (an entry holds no move)")]:
    out = uci(BEST + ["setoption name Book File value " + path, "position startpos", "go depth 2",
                      "go depth 2", "setoption name Book File value " + GOOD, "go depth 2"])
    check_equal(re.findall(r"^info string .*", out, re.M),
                ["info string book %s: %s" % (path, reason), "info string book move e2e4 weight 3"],
                "%s: one line, then the good book" % reason)
    check_equal(len(re.findall(DEPTH % 2, out, re.M)), 2, "%s: both go searched" % reason)
    out = xboard_answer(["option OwnBook=1", "option Book File=" + path])
    check("telluser book %s: %s\n" % (path, reason) in out and re.search(THINKING, out, re.M),
          "xboard: %s said, and a move searched: %r" % (reason, out))

shutil.rmtree(folder, ignore_errors=True)
finish()
