"""Whole games with the book on (Debian's gnuchess book) through the match tool: two against
fairymax in xboard mode and two against stockfish in UCI mode. No illegal move, crash, hang or
forfeit, and each game opens with book moves: in UCI every book answer is named in an info line,
in xboard it is a move with no thinking before it."""
import os
import re
import shutil
import tempfile

import engine
from engine import check, check_equal, finish, peer, run_match, skip

BOOK = "/usr/share/games/gnuchess/book.bin"
if not os.path.exists(BOOK) or "gnuchess-book" in os.environ.get("TAVOL_HIDE_PEERS", "").split():
    skip("%s is missing (Debian's gnuchess-book)" % BOOK)
FAIRYMAX = peer("fairymax")
STOCKFISH = peer("stockfish")
folder = tempfile.mkdtemp(prefix="tavol-bookmatch-")


def tavol_lines(transcript):
    """Tavol's part of the transcript (engine A comes first): the lines it read and wrote."""
    with open(transcript) as f:
        return f.read().split("\n\n", 1)[0].splitlines()


def book_answers_xboard(lines):
    """The moves Tavol wrote with no thinking line since the last line it read."""
    count, thought = 0, False
    for line in lines:
        if line.startswith("> "):
            thought = False
        elif re.match(r"^< +\d+ +-?\d+ ", line):
            thought = True
        elif line.startswith("< move ") and not thought:
            count += 1
    return count


for protocol, opponent, init, count_book in [
        ("xboard", FAIRYMAX, "option OwnBook=1 ;; option Book File=" + BOOK,
         book_answers_xboard),
        ("uci", STOCKFISH, "setoption name OwnBook value true ;; setoption name Book File value "
         + BOOK, lambda lines: sum("info string book move " in l for l in lines))]:
    # One opening move, so that each game reaches the book with Tavol on either side.
    openings = os.path.join(folder, "openings.txt")
    with open(openings, "w") as f:
        f.write("e2e4\n")
    transcript = os.path.join(folder, protocol + ".txt")
    code, out, summary = run_match(["--a", "%s:%s" % (protocol, engine.ENGINE),
                                    "--b", "%s:%s" % (protocol, opponent), "--games", "2",
                                    "--tc", "5+0.05", "--openings", openings,
                                    "--ainit", init, "--transcript", transcript])
    check_equal(code, 0, "%s: match tool exit code" % protocol)
    check(summary is not None, "%s: a JSON summary line: %r" % (protocol, out[-500:]))
    if summary:
        print(out.splitlines()[-1])
        check_equal(summary.get("games"), 2, "%s: two games played" % protocol)
        check_equal(summary.get("aFaults"), {}, "%s: no fault by Tavol" % protocol)
    book_moves = count_book(tavol_lines(transcript))
    print("%s: %d book answers" % (protocol, book_moves))
    check(book_moves >= 4, "%s: each game opens with book moves (%d)" % (protocol, book_moves))

shutil.rmtree(folder, ignore_errors=True)
finish()
