"""Debian's gnuchess book (180,358 entries): Best Book Move plays the heaviest move along the
book's main line, castling stored as the king taking its rook is played as e1g1, weighted picks
are book moves and not always the same, and out of the book a search follows."""
import os
import re

from engine import check, check_equal, finish, run, skip

BOOK = "/usr/share/games/gnuchess/book.bin"
if not os.path.exists(BOOK) or "gnuchess-book" in os.environ.get("TAVOL_HIDE_PEERS", "").split():
    skip("%s is missing (Debian's gnuchess-book)" % BOOK)

LINE = re.compile(r"^ (\S+) +(\d+) +[\d.]+%$", re.M)
BESTMOVE = re.compile(r"^bestmove (\S+)", re.M)
RUY_LOPEZ = "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6"


def uci(lines, args=()):
    out, _ = run(["uci", "setoption name OwnBook value true", "setoption name Book File value "
                  + BOOK] + lines + ["quit"], args=args)
    return out.split("uciok\n", 1)[1]


def listing(moves):
    out = uci(["position startpos moves " + moves, "book"])
    return [(m, int(w)) for m, w in LINE.findall(out)]


# The start: 13 moves, e2e4 the heaviest.
start = listing("")
check_equal(len(start), 13, "13 moves at the start")
check_equal(start[0] if start else None, ("e2e4", 12135), "e2e4 weighs 12135")

# Best Book Move along the main line, until the book ends: each answer is the heaviest listed.
played = []
while len(played) < 40:
    rows = listing(" ".join(played))
    if not rows:
        break
    heaviest = max(rows, key=lambda r: r[1])[0]
    out = uci(["setoption name Best Book Move value true",
               "position startpos moves " + " ".join(played), "go wtime 1000 btime 1000"])
    answer = BESTMOVE.findall(out)
    check_equal(answer, [heaviest], "after %r: the heaviest book move" % " ".join(played))
    check("info string book move %s weight" % heaviest in out, "the book move is named")
    played.append(heaviest)
check(len(played) >= 10, "the main line runs %d plies in the book" % len(played))
print("main line in the book: %s" % " ".join(played))

# Castling, stored as e1h1: listed and played as e1g1.
check(("e1g1", 7424) in listing(RUY_LOPEZ), "the Ruy Lopez castles as e1g1")
check_equal(BESTMOVE.findall(uci(["setoption name Best Book Move value true",
                                  "position startpos moves " + RUY_LOPEZ, "go depth 5"])),
            ["e1g1"], "castling from the book is played as e1g1")

# Weighted picks from the start: only book moves, more than one of them.
picks = BESTMOVE.findall(uci(["position startpos", "go depth 5"] * 60, args=["-bookseed", "3"]))
check_equal(len(picks), 60, "every go answered")
check(set(picks) <= {m for m, _ in start} and len(set(picks)) > 1,
      "picks are book moves, and several: %s" % sorted(set(picks)))

# Out of the book and for "go infinite", a search.
out = uci(["position startpos moves a2a3 h7h6 h2h3", "go depth 3"])
check("book move" not in out and re.search(r"^info (multipv 1 )?depth 3 ", out, re.M),
      "out of the book: a search")
out = uci(["position startpos", "go infinite", "isready", "stop"])
check("book move" not in out and BESTMOVE.search(out), "go infinite: a search")

finish()
