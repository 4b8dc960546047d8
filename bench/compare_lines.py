#!/usr/bin/env python3
"""Fixed-depth thinking lines of two engine binaries, position by position.

    bench/compare_lines.py OLD NEW [--depth N] [--fens FILE] [--limit K] [--first-moves] [--fresh]

Each binary searches every position from a new game in xboard mode ("sd N",
"st 100000") and the thinking lines are compared with the time column
masked: depth, score, nodes and the line. The positions are the bench's and
the WAC suite's unless --fens names a file (FEN or EPD lines). --first-moves
compares only the first move of each line, for a change that lengthens lines.
The positions run one after another in one process, so each search meets the
hash its predecessors left, unless --fresh gives each position a process.
Prints each position that differs and a summary; exits 1 when any differs.
"""
import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def default_positions(new_binary):
    # An engine without "bench list" prints its banner and ends at the end of input: no FEN.
    out = subprocess.run([new_binary, "bench", "list"], stdin=subprocess.DEVNULL,
                         capture_output=True, text=True).stdout
    fens = [line.strip() for line in out.splitlines() if "/" in line]
    shared = os.environ.get("TAVOL_SHARED", os.path.join(HERE, "..", "..", "shared"))
    wac = os.path.join(shared, "data", "wac.epd")
    if os.path.exists(wac):
        fens += read_fens(wac)
    return fens


def read_fens(path):
    fens = []
    with open(path) as f:
        for line in f:
            fields = line.split()
            if len(fields) < 4 or line.startswith("#"):
                continue
            if len(fields) >= 6 and fields[4].isdigit() and fields[5].rstrip(";").isdigit():
                fens.append(" ".join(fields[:6]))
            else:
                fens.append(" ".join(fields[:4]) + " 0 1")
    return fens


def lines_of(binary, fens, depth):
    """The thinking lines of each search, time column masked."""
    proc = subprocess.Popen([binary], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                            bufsize=1)
    proc.stdin.write("xboard\nprotover 2\n")
    results = []
    for fen in fens:
        # A ping sent during the search would be dropped: it follows the move.
        proc.stdin.write(f"new\nforce\nsetboard {fen}\nsd {depth}\nst 100000\ngo\n")
        proc.stdin.flush()
        got = []
        pinged = False
        while True:
            line = proc.stdout.readline()
            if not line:
                raise SystemExit(f"{binary} ended at {fen}")
            line = line.rstrip("\n")
            if line == "pong 1":
                break
            fields = line.split()
            if len(fields) >= 4 and fields[0].isdigit():
                got.append([fields[0], fields[1], fields[3]] + fields[4:])
            elif line.startswith("move ") or line.startswith(("1-0", "0-1", "1/2")):
                got.append(fields[:2])
                if not pinged:
                    proc.stdin.write("force\nping 1\n")
                    proc.stdin.flush()
                    pinged = True
        results.append(got)
    proc.stdin.write("quit\n")
    proc.stdin.close()
    proc.wait()
    return results


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--depth", type=int, default=7)
    parser.add_argument("--fens")
    parser.add_argument("--limit", type=int, default=0)
    parser.add_argument("--first-moves", action="store_true")
    parser.add_argument("--fresh", action="store_true")
    args = parser.parse_args()
    fens = read_fens(args.fens) if args.fens else default_positions(args.new)
    if args.limit:
        fens = fens[: args.limit]
    if args.fresh:
        old = [lines_of(args.old, [fen], args.depth)[0] for fen in fens]
        new = [lines_of(args.new, [fen], args.depth)[0] for fen in fens]
    else:
        old = lines_of(args.old, fens, args.depth)
        new = lines_of(args.new, fens, args.depth)
    differ = 0
    for fen, a, b in zip(fens, old, new):
        if args.first_moves:
            # Depth, score, nodes and the line's first move (after the move number).
            def cut(lines):
                return [l[:5] for l in lines]
            a, b = cut(a), cut(b)
        if a != b:
            differ += 1
            print(f"differs: {fen}")
            for x, y in zip(a, b):
                if x != y:
                    print(f"  old: {' '.join(x)}\n  new: {' '.join(y)}")
                    break
            else:
                print(f"  old {len(a)} lines, new {len(b)}")
    print(f"{len(fens)} positions at depth {args.depth}: {differ} differ")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
