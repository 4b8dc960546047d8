"""Multi-line analysis over UCI: with MultiPV N every finished depth shows N lines (fewer when
there are fewer legal moves), each the best move not among the lines above it, with its own
score and its whole line, best first; a line 1 that fails its window shows as a bound and the
depth follows again whole. The bestmove is line 1's first move."""
import re
import time

from engine import Session, check, check_equal, finish

INFO = re.compile(r"^info multipv (\d+) depth (\d+) score (cp|mate) (-?\d+)( lowerbound| upperbound)?"
                  r" nodes \d+ time \d+ pv (.*?) ?$", re.M)


def analyse(fen, lines, go):
    """The info lines as (number, depth, kind, score, bound, moves), and the bestmove."""
    s = Session()
    s.send("uci")
    s.read_until(r"^uciok\n")
    s.send("setoption name MultiPV value %d" % lines)
    s.send("position " + ("startpos" if fen is None else "fen " + fen))
    s.send(go)
    text = s.read_until(r"^bestmove \S+\n", timeout=60)
    s.send("quit")
    s.wait()
    found = [(int(n), int(d), kind, int(v), bound.strip() if bound else "", pv.split())
             for n, d, kind, v, bound, pv in INFO.findall(text)]
    return found, re.search(r"^bestmove (\S+)", text, re.M).group(1)


def depths(found):
    """The lines of each depth whose line 1 was exact: {depth: [line, ...]}, the last showing."""
    by_depth = {}
    for line in found:
        if line[4]:
            continue  # line 1 of a failed depth, shown alone
        if line[0] == 1:
            by_depth[line[1]] = []
        by_depth[line[1]].append(line)
    return by_depth


# The start position: three different first moves per depth, scores falling, exact, and each
# line as long as its depth.
found, best = analyse(None, 3, "go depth 7")
shown = depths(found)
check_equal(sorted(shown), list(range(1, 8)), "start position: every depth shown")
for depth, lines in sorted(shown.items()):
    check_equal([l[0] for l in lines], [1, 2, 3], "start position, depth %d: three lines" % depth)
    check_equal(len({l[5][0] for l in lines}), 3, "depth %d: three first moves" % depth)
    scores = [l[3] for l in lines]
    check(scores == sorted(scores, reverse=True), "depth %d: falling scores %r" % (depth, scores))
    check(all(l[2] == "cp" and not l[4] for l in lines), "depth %d: exact scores" % depth)
    check(all(len(l[5]) >= depth for l in lines), "depth %d: whole lines %r"
          % (depth, [" ".join(l[5]) for l in lines]))
check_equal(best, shown[7][0][5][0], "start position: bestmove is line 1's first move")

# A mate in one with one mating move: line 1 mates, lines 2 and 3 neither mate nor share its
# score; the mating line ends with the mate. Depth 2 settles the mate and ends the search.
found, best = analyse("6k1/5ppp/8/8/8/8/8/K2R4 w - - 0 1", 3, "go depth 6")
check_equal(sorted(depths(found)), [1, 2], "mate in one: depths until the mate is settled")
last = depths(found)[2]
check_equal([(l[0], l[2], l[3], l[5]) for l in last[:1]], [(1, "mate", 1, ["d1d8"])],
            "mate in one: line 1")
check(len(last) == 3 and all(l[2] == "cp" for l in last[1:]),
      "mate in one: lines 2 and 3 without mate %r" % last)
check(len({l[5][0] for l in last}) == 3, "mate in one: three first moves")
check_equal(best, "d1d8", "mate in one: bestmove")

# Fewer legal moves than lines: that many lines at every depth.
for fen, legal, answer in [("7k/8/8/8/8/8/6q1/7K w - - 0 1", 1, "h1g2"),
                           ("7k/8/8/8/8/3q4/8/K7 w - - 0 1", 2, None)]:
    found, best = analyse(fen, 3, "go depth 5")
    shown = depths(found)
    check(shown and all([l[0] for l in lines] == list(range(1, legal + 1))
                        for lines in shown.values()),
          "%d legal moves: %d lines per depth %r" % (legal, legal, found[-3:]))
    if answer:
        check_equal(best, answer, "one legal move: bestmove")

# A line 1 that fails high is a lower bound, alone; the same depth follows whole and exact.
found, best = analyse("r1bk3r/pppq1ppp/5n2/4N1N1/2Bp4/Bn6/P4PPP/4R1K1 w - - 0 1", 2, "go depth 7")
fails = [i for i, l in enumerate(found) if l[4]]
check(fails, "fail high: a bound shown %r" % found)
for i in fails:
    check_equal((found[i][0], found[i][4]), (1, "lowerbound"), "fail high: line 1, lower bound")
    after = found[i + 1:i + 3]
    check_equal([(l[0], l[1], l[4]) for l in after], [(1, found[i][1], ""), (2, found[i][1], "")],
                "fail high at depth %d: the depth again, whole" % found[i][1])

# MultiPV set during a search counts from the next depth on.
s = Session()
s.send("uci")
s.read_until(r"^uciok\n")
s.send("position startpos")
s.send("go infinite")
s.read_until(r"^info multipv 1 depth 3 ", timeout=10)
s.send("setoption name MultiPV value 2")
text = s.read_until(r"^info multipv 2 depth \d+ .*\n", timeout=20)
time.sleep(0.2)
s.send("stop")
text += s.read_until(r"^bestmove \S+\n", timeout=10)
check(not re.search(r"^info multipv 3 ", text, re.M), "two lines, not three")
s.send("quit")
check_equal(s.wait(), 0, "exit code")

finish()
