"""The bench from the command line and at the prompt: the same signature whatever the input holds,
the game's settings kept, the positions listed, and the usage errors."""
import re

from engine import check, check_equal, finish, run

DEPTH = "4"


def bench_lines(out):
    """The per-position lines and the totals of a bench's output."""
    rows = re.findall(r"^ ?\d+ +\d+ +\d+ ms  \S+$", out, re.M)
    signature = re.search(r"^signature: (\d+)$", out, re.M)
    return rows, signature.group(1) if signature else None


def counts(rows):
    """The rows without their times, which differ from run to run."""
    return [re.sub(r" +\d+ ms ", " ms ", row) for row in rows]


# The command line: the end of input, and lines waiting in it, stop no search.
out, code = run([], args=["bench", DEPTH])
check_equal(code, 0, "tavol bench exits with 0")
rows, signature = bench_lines(out)
check_equal(len(rows), 45, "a line for each position")
check(signature is not None, "a signature: %r" % out[-200:])
check(re.search(r"^positions: 45  depth: 4  time: \d+ ms\nsignature: \d+\n"
                r"nodes per second: \d+\n\Z", out, re.M) is not None, "the totals: %r" % out[-200:])
check(out.startswith(" 1 "), "no banner before the bench: %r" % out[:40])
for lines in (["?", "quit"], ["new", "stop", "isready"]):
    out, code = run(lines, args=["bench", DEPTH])
    check_equal(counts(bench_lines(out)[0]), counts(rows), "bench with %r waiting" % lines)
    check("readyok" not in out, "the input is not served: %r" % lines)

# At the prompt: the same counts after a depth limit, a MultiPV and a time setting, which hold
# again for the game's next search; the lines after "bench" are read once it is done.
out, code = run(["sd 2", "setoption name MultiPV value 3", "st 100", "bench " + DEPTH, "go",
                 "isready", "quit"])
prompt_rows, prompt_signature = bench_lines(out)
check_equal(counts(prompt_rows), counts(rows), "the prompt's bench counts as the command line's")
after = out[out.index("nodes per second"):]
depths = [int(d) for d in re.findall(r"^info multipv \d depth (\d+)", after, re.M)]
check(depths and max(depths) == 2, "sd 2 still limits the game's search: %r" % depths)
check(len(re.findall(r"^info multipv \d depth 2 ", after, re.M)) == 3,
      "MultiPV 3 still holds: %r" % after[:600])
check(re.search(r"^bestmove \S+\nreadyok\n", after, re.M) is not None, "go answers: %r" % after)

# The positions, one FEN a line.
out, code = run([], args=["bench", "list"])
check_equal(code, 0, "tavol bench list exits with 0")
fens = out.splitlines()
check_equal(len(fens), 45, "45 positions listed")
check(all(len(fen.split(" ")) == 6 for fen in fens), "every line a FEN of six fields")
check_equal(fens[0], "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
            "the start position first")

# Usage errors: exit 2 from the command line, back to the prompt at the console.
USAGE = "usage: bench [depth 1..63 | list]\n"
for words in (["0"], ["64"], ["x"], ["3", "4"], ["list", "3"]):
    out, code = run([], args=["bench", *words])
    check_equal((out, code), (USAGE, 2), "tavol bench %s" % " ".join(words))
out, code = run(["bench 0", "isready", "quit"])
check(out.endswith(USAGE + "readyok\n"), "bench 0 at the prompt: %r" % out[-80:])

finish()
