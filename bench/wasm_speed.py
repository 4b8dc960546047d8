#!/usr/bin/env python3
"""The WebAssembly build's speed against the native engine's, on the bench's positions and depth.

    wasm_speed.py [--native build/tavol] [--wasm build-wasm] [--rounds 3] [--no-browser]

Each round runs, one after another, the native "tavol bench", the Node program's bench, and the
page's About bench in headless chromium, cross-origin isolated (the ring build) and plain (the
Asyncify build), with a game's search in each page (which, unlike the bench, polls its input);
medians of the rounds give the ratios to native. Every build must give the
signature of bench/signature.txt. Then the stop latency (ms from "stop", sent after a second of
"go infinite", to bestmove) of the Node program and of both pages, and the wasm files' sizes,
raw and gzipped. The page is built from the wasm folder into a temporary one with web/build.sh;
the browser runs need chromium and web/node_modules (npm ci in web/)."""
import argparse
import gzip
import json
import os
import re
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def bench(command):
    out = subprocess.run(command + ["bench"], stdout=subprocess.PIPE, check=True).stdout.decode()
    nodes = int(re.search(r"^signature: (\d+)", out, re.M).group(1))
    nps = int(re.search(r"^nodes per second: (\d+)", out, re.M).group(1))
    return nodes, nps


def page(site, plain):
    command = ["node", os.path.join(HERE, "page_bench.mjs"), site] + (["--plain"] if plain else [])
    result = json.loads(subprocess.run(command, stdout=subprocess.PIPE, check=True).stdout.decode())
    return result["nodes"], result["nps"], result["search_nps"], result["stop_ms"]


def stop_latency(command):
    """Milliseconds from writing "stop" after a second of "go infinite" to reading bestmove."""
    p = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)
    p.stdin.write(b"uci\nisready\nposition startpos\ngo infinite\n")
    buffered = b""

    def until(word, limit):
        nonlocal buffered
        deadline = time.monotonic() + limit
        while word not in buffered:
            ready, _, _ = select.select([p.stdout], [], [], max(0, deadline - time.monotonic()))
            if not ready:
                raise RuntimeError(f"no {word!r} from {command}")
            buffered += os.read(p.stdout.fileno(), 65536)

    until(b"readyok", 30)
    time.sleep(1)
    buffered = b""
    sent = time.monotonic()
    p.stdin.write(b"stop\n")
    until(b"bestmove", 10)
    latency = (time.monotonic() - sent) * 1000
    p.stdin.write(b"quit\n")
    p.wait(timeout=10)
    return latency


def sizes(folder):
    rows = []
    for name in ("tavol.wasm", "tavol_web.wasm", "tavol_web_async.wasm"):
        data = open(os.path.join(folder, name), "rb").read()
        rows.append((name, len(data), len(gzip.compress(data, 9))))
    return rows


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--native", default=os.path.join(ROOT, "build", "tavol"))
    parser.add_argument("--wasm", default=os.path.join(ROOT, "build-wasm"))
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--no-browser", action="store_true")
    args = parser.parse_args()
    signature = int(open(os.path.join(HERE, "signature.txt")).read())
    node = ["node", os.path.join(args.wasm, "tavol.mjs")]
    browser = not args.no_browser and shutil.which("chromium") and \
        os.path.isdir(os.path.join(ROOT, "web", "node_modules", "puppeteer-core"))
    site = tempfile.mkdtemp(prefix="tavol-site-")
    try:
        if browser:
            subprocess.run(["bash", os.path.join(ROOT, "web", "build.sh"), site], check=True,
                           env=dict(os.environ, WASM_BUILD=os.path.abspath(args.wasm)), cwd=ROOT)
        runs = {"native": [], "node": [], "chromium (ring)": [], "chromium (Asyncify)": []}
        stops = {"chromium (ring)": [], "chromium (Asyncify)": []}
        searches = {"chromium (ring)": [], "chromium (Asyncify)": []}
        for round in range(args.rounds):
            results = [("native", bench([args.native])), ("node", bench(node))]
            if browser:
                for name, plain in (("chromium (ring)", False), ("chromium (Asyncify)", True)):
                    nodes, nps, search, stop = page(site, plain)
                    results.append((name, (nodes, nps)))
                    searches[name].append(search)
                    stops[name].append(stop)
            for name, (nodes, nps) in results:
                if nodes != signature:
                    sys.exit(f"{name}: the bench gives {nodes} nodes, not the signature {signature}")
                runs[name].append(nps)
            print(f"round {round + 1}: " + ", ".join(f"{name} {nps}" for name, (_, nps) in results), flush=True)
        native = statistics.median(runs["native"])
        print(f"\nsignature {signature} in every build; nodes per second, median of {args.rounds}:")
        for name, values in runs.items():
            if values:
                median = statistics.median(values)
                print(f"  {name:20} {median:>10.0f}  {median / native:.2f} of native")
        if browser:
            print("\na game's search in the page (go depth 13 from the start, polling its input), nodes per second:")
            for name, values in searches.items():
                print(f"  {name:20} {statistics.median(values):>10.0f}")
        print("\nstop after a second of go infinite, ms to bestmove (each run):")
        print("  native               " + " ".join(f"{stop_latency([args.native]):.1f}" for _ in range(3)))
        print("  node                 " + " ".join(f"{stop_latency(node):.1f}" for _ in range(3)))
        for name, values in stops.items():
            if values:
                print(f"  {name:20} " + " ".join(f"{value:.1f}" for value in values))
        print("\nwasm sizes, bytes (gzip -9):")
        for name, raw, packed in sizes(args.wasm):
            print(f"  {name:22} {raw:>8} ({packed})")
    finally:
        shutil.rmtree(site, ignore_errors=True)


main()
