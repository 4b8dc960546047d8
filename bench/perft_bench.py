#!/usr/bin/env python3
"""Perft speed of Tavol against stockfish's "go perft" on the same trees.

Each run is a whole command: the engine is started with the perft command on standard input,
then "quit" (sent to Tavol once its count has printed the total: it reads its input while it
counts, and "quit" or the end of input would end the count), and the wall time of the process is
measured. The two engines alternate, several
runs each; the medians and their ratio are printed. Not a test: the figures depend on the
machine. Both count the last ply without making most of its moves.

usage: perft_bench.py [tavol binary, default build/tavol] [runs, default 5]
"""
import os
import re
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "protocol"))
from engine import perft_rows  # noqa: E402  (the reader of tests/data/perft.epd)

STOCKFISH = "/usr/games/stockfish"


def cases():
    """The start and Kiwipete at the deepest depth of the perft file."""
    rows = perft_rows()
    for name in ("start", "kiwipete"):
        fen, totals = rows[name]
        depth = max(totals)
        yield "%s, depth %d" % (name, depth), fen, depth, totals[depth]


def timed(command, text, pattern, nodes, last=None):
    """The wall time of the command given the text; with last, that line is sent only once the
    output has matched the pattern."""
    t0 = time.monotonic()
    p = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL)
    p.stdin.write(text.encode())
    p.stdin.flush()
    out = ""
    if last is not None:
        while not re.search(pattern, out, re.M):
            line = p.stdout.readline().decode("latin-1")
            if not line:
                break
            out += line
        p.stdin.write(last.encode())
    out += p.communicate()[0].decode("latin-1")
    elapsed = time.monotonic() - t0
    m = re.search(pattern, out, re.M)
    if not m or int(m.group(1)) != nodes:
        sys.exit("wrong or missing count from %s: %r" % (command[0], out[-300:]))
    return elapsed


def main():
    tavol = sys.argv[1] if len(sys.argv) > 1 else "build/tavol"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    for name, fen, depth, nodes in cases():
        tavol_times, stockfish_times = [], []
        for _ in range(runs):
            tavol_times.append(timed([tavol], "setboard %s\nperft %d\n" % (fen, depth),
                                     r"^Nodes: (\d+)$", nodes, last="quit\n"))
            stockfish_times.append(timed([STOCKFISH], "position fen %s\ngo perft %d\nquit\n"
                                         % (fen, depth), r"^Nodes searched: (\d+)$", nodes))
        t, s = statistics.median(tavol_times), statistics.median(stockfish_times)
        print("%-18s tavol %7.3f s (%5.1f Mnps)   stockfish %7.3f s (%6.1f Mnps)   ratio %.2f"
              % (name, t, nodes / t / 1e6, s, nodes / s / 1e6, t / s))
        print("%-18s tavol runs %s" % ("", " ".join("%.3f" % x for x in tavol_times)))
        print("%-18s stockfish runs %s" % ("", " ".join("%.3f" % x for x in stockfish_times)))


main()
