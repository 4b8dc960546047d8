#!/usr/bin/env python3
"""Runs the bench and Debian's glaurung on the same positions and compares their speed.

    search_bench.py [path/to/tavol] [depth]

glaurung searches each position with one thread and "go movetime 2000"; its speed is the nps of
the last info line that reports one, averaged over the positions (every position gets the same
time, so the mean is also its total nodes over its total time)."""
import os
import re
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ENGINE = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "tavol")
DEPTH = sys.argv[2] if len(sys.argv) > 2 else "8"
GLAURUNG = "/usr/games/glaurung"
MOVETIME = 2000


def tavol():
    out = subprocess.run([ENGINE, "bench", DEPTH], stdout=subprocess.PIPE, check=True).stdout.decode()
    signature = int(re.search(r"^signature: (\d+)", out, re.M).group(1))
    nps = int(re.search(r"^nodes per second: (\d+)", out, re.M).group(1))
    return signature, nps


def glaurung(fens):
    """The nps glaurung reports at the end of each search."""
    p = subprocess.Popen([GLAURUNG], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         universal_newlines=True, bufsize=1)

    def send(line):
        p.stdin.write(line + "\n")
        p.stdin.flush()

    def until(prefix):
        lines = []
        while True:
            line = p.stdout.readline()
            if not line:
                raise RuntimeError("glaurung ended")
            lines.append(line)
            if line.startswith(prefix):
                return lines

    send("uci")
    until("uciok")
    # The engine compared with is single-threaded; glaurung would otherwise use several.
    send("setoption name Threads value 1")
    speeds = []
    for fen in fens:
        send("ucinewgame")
        send("position fen " + fen)
        send("isready")
        until("readyok")
        send("go movetime %d" % MOVETIME)
        lines = until("bestmove")
        reported = [int(m.group(1)) for l in lines for m in [re.search(r"\bnps (\d+)", l)] if m]
        if reported:
            speeds.append(reported[-1])
    send("quit")
    p.wait(timeout=10)
    return sum(speeds) // max(len(speeds), 1), len(speeds)


def main():
    fens = subprocess.run([ENGINE, "bench", "list"], stdout=subprocess.PIPE,
                          check=True).stdout.decode().split("\n")
    fens = [f for f in fens if f.strip()]
    started = time.monotonic()
    signature, tavol_nps = tavol()
    print("tavol bench %s: signature %d, %d nodes per second (%.1f s)"
          % (DEPTH, signature, tavol_nps, time.monotonic() - started))
    if not os.path.exists(GLAURUNG):
        print("glaurung not found at %s" % GLAURUNG)
        return
    glaurung_nps, counted = glaurung(fens)
    print("glaurung, one thread, %d positions at %d ms: %d nodes per second"
          % (counted, MOVETIME, glaurung_nps))
    print("ratio tavol / glaurung: %.2f" % (tavol_nps / glaurung_nps if glaurung_nps else 0))


if __name__ == "__main__":
    main()
