#!/usr/bin/env python3
"""The opening book's cost: the time from "go" to "bestmove" for a book move, and the peak
resident memory (VmHWM, Linux only), with Debian's gnuchess book and with a book of 1 GB made
from it (1 GB of entries of key 0, which sort first and are left out, then the real ones), in
/tmp and deleted after. Not a test: the figures depend on the machine and its file cache.

usage: book_bench.py [tavol binary, default build/tavol]
"""
import os
import shutil
import subprocess
import sys
import time

from memory_bench import peak_mib, wait_for

BOOK = "/usr/share/games/gnuchess/book.bin"
BIG = "/tmp/tavol-book-bench-1g.bin"
ANSWERS = 50


def measure(tavol, book):
    engine = subprocess.Popen([tavol], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def send(line):
        engine.stdin.write(line + "\n")
        engine.stdin.flush()

    for line in ["uci", "setoption name OwnBook value %s" % ("true" if book else "false"),
                 "setoption name Book File value " + (book or ""), "isready"]:
        send(line)
    wait_for(engine, "readyok")
    times = []
    for _ in range(ANSWERS if book else 0):
        send("position startpos")
        send("go wtime 60000 btime 60000")
        start = time.perf_counter()
        wait_for(engine, "bestmove")
        times.append((time.perf_counter() - start) * 1000)
    peak = peak_mib(engine.pid)
    send("quit")
    engine.wait()
    times.sort()
    return peak, times


def main():
    tavol = sys.argv[1] if len(sys.argv) > 1 else "build/tavol"
    if not os.path.exists(BOOK):
        sys.exit("%s is missing (Debian's gnuchess-book)" % BOOK)
    with open(BIG, "wb") as big:
        zeros = bytes(1 << 20)
        for _ in range(1024):
            big.write(zeros)
        with open(BOOK, "rb") as book:
            shutil.copyfileobj(book, big)
    try:
        for name, book in [("no book", None), ("gnuchess book", BOOK), ("1 GB book", BIG)]:
            peak, times = measure(tavol, book)
            answer = ("  book move: median %.2f ms, slowest %.2f ms of %d"
                      % (times[len(times) // 2], times[-1], len(times)) if times else "")
            print("%-14s peak %.1f MiB%s" % (name, peak, answer))
    finally:
        os.remove(BIG)


if __name__ == "__main__":
    main()
