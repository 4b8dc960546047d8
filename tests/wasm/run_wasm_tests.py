#!/usr/bin/env python3
"""The WebAssembly build run by Node (build-wasm/tavol.mjs) against the native engine: the bench
signature, transcripts byte for byte, and what its host must do with the input: end of input only
after every byte, quit while the input is held open, stop during a search, SIGINT on a pipe.

    tests/wasm/run_wasm_tests.py BUILD-WASM/tavol.mjs NATIVE-ENGINE
"""
import os
import re
import signal
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL: " + what)


def run(argv, data=b"", timeout=120):
    p = subprocess.run(argv, input=data, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       timeout=timeout)
    return p.stdout.decode("latin-1"), p.returncode


def test_signature(wasm, native):
    out, code = run(wasm + ["bench"])
    with open(os.path.join(ROOT, "bench", "signature.txt")) as f:
        expected = f.read().strip()
    check(code == 0 and ("signature: %s\n" % expected) in out,
          "bench signature %s: %r" % (expected, out[-200:]))
    # Every position's count and move agree with the native build's.
    def counts(text):
        return [re.sub(r" +\d+ ms ", " ", l) for l in text.splitlines()
                if l.strip()[:1].isdigit() and " ms " in l]
    wout, _ = run(wasm + ["bench", "5"])
    nout, _ = run(native + ["bench", "5"])
    check(counts(wout) == counts(nout) and len(counts(nout)) == 45, "bench 5 per position")


def test_transcripts(wasm, native):
    # Searches at fixed depth give the same lines, times aside.
    lines = ("uci\nisready\nsetoption name MultiPV value 2\nposition startpos moves e2e4\n"
             "go depth 6\nposition fen 8/8/1k1K4/3R4/8/8/8/8 w - - 0 1\ngo depth 30\n"
             "setoption name MultiPV value 1\nxboard\nnew\nsd 5\ngo\nundo\nfen\nperft 3\n"
             "quit\n").encode()
    def masked(text):
        # The speed lines come with the clock; the Hash maximum is the module's memory.
        text = re.sub(r"^info time .*\n", "", text, flags=re.M)
        text = re.sub(r" time \d+| nps \d+", "", text)
        text = re.sub(r"(option name Hash .* max) \d+", r"\1", text)
        # The native build may read endgame tables, the module never does.
        text = re.sub(r"^option name Syzygy.*\n", "", text, flags=re.M)
        text = text.replace(' egt="syzygy"', "")
        text = re.sub(r"^( +\d+ +-?\d+) +\d+ ", r"\1 ", text, flags=re.M)
        return re.sub(r"^(Time|Knps): .*", r"\1", text, flags=re.M)
    wout, wcode = run(wasm, lines)
    nout, ncode = run(native, lines)
    check(masked(wout) == masked(nout) and wcode == ncode == 0,
          "search transcript: %r" % [l for l in zip(masked(wout).splitlines(),
                                                     masked(nout).splitlines()) if l[0] != l[1]][:3])
    # A line of 1 MiB and more, refused whole, then the next command; a last line without its
    # line feed at the end of input.
    data = b"x" * (1 << 20) + b"y\nisready\n" + b"z" * 3000
    wout, _ = run(wasm, data)
    nout, _ = run(native, data)
    check(wout == nout and "readyok" in wout, "long lines: %r / %r" % (wout[-120:], nout[-120:]))


def test_slow_reader(wasm):
    # A megabyte echoed back by "Unknown command", read slowly: nothing is lost, readyok last.
    p = subprocess.Popen(wasm, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    p.stdin.write(b"x" * 1000000 + b"\nisready\nquit\n")
    p.stdin.flush()
    time.sleep(1.0)
    out = b""
    while True:
        chunk = p.stdout.read(4096)
        if not chunk:
            break
        out += chunk
        time.sleep(0.0005)
    code = p.wait(timeout=10)
    check(b"Unknown command: " + b"x" * 1000000 + b"\nreadyok\n" in out and code == 0,
          "slow reader: %d bytes" % len(out))


def test_host(wasm):
    # "quit" ends the program while the front end still holds the pipe.
    p = subprocess.Popen(wasm, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    began = time.monotonic()
    p.stdin.write(b"uci\nquit\n")
    p.stdin.flush()
    try:
        code = p.wait(timeout=5)
    except subprocess.TimeoutExpired:
        p.kill()
        code = None
    check(code == 0 and time.monotonic() - began < 1.5, "quit with the input held open")
    p.stdin.close()
    p.stdout.close()

    # "stop" during "go infinite": one bestmove at once; SIGINT on a pipe changes nothing.
    p = subprocess.Popen(wasm, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    p.stdin.write(b"uci\nposition startpos\ngo infinite\n")
    p.stdin.flush()
    time.sleep(1.0)
    p.send_signal(signal.SIGINT)
    time.sleep(0.2)
    stopped = time.monotonic()
    p.stdin.write(b"stop\n")
    p.stdin.flush()
    answer = b""
    while b"bestmove" not in answer:
        chunk = p.stdout.readline()
        if not chunk:
            break
        answer += chunk
    latency = time.monotonic() - stopped
    p.stdin.write(b"isready\nquit\n")
    p.stdin.flush()
    rest = p.stdout.read()
    code = p.wait(timeout=10)
    check(b"bestmove" in answer and latency < 0.25, "stop answered in %.3f s" % latency)
    check(rest.count(b"bestmove") == 0 and b"readyok" in rest and code == 0,
          "one bestmove, and the engine lives on after SIGINT: %r" % rest[-200:])


def test_package(wasm_program):
    # npm pack of the build folder, installed globally into a prefix of its own: the installed
    # tavol command is the engine.
    npm = shutil.which("npm")
    if not npm:
        print("test_package: skipped, npm is not installed")
        return
    with tempfile.TemporaryDirectory() as folder:
        build = os.path.dirname(os.path.abspath(wasm_program))
        packed = subprocess.run([npm, "pack", build], cwd=folder, capture_output=True, text=True)
        tarball = packed.stdout.strip().splitlines()[-1] if packed.stdout.strip() else ""
        prefix = os.path.join(folder, "prefix")
        subprocess.run([npm, "install", "-g", "--prefix", prefix, os.path.join(folder, tarball)],
                       cwd=folder, capture_output=True)
        command = os.path.join(prefix, "bin", "tavol")
        out, code = run([command], b"uci\nisready\nquit\n") if os.path.exists(command) else ("", 1)
        check(packed.returncode == 0 and "uciok\n" in out and "readyok\n" in out and code == 0,
              "npm package: %r %r" % (tarball, out[-100:]))
        test_uci_client(npm, command)


def test_uci_client(npm, command):
    # A UCI front end's library (npm node-uci, from the lock file) drives the installed command;
    # without the registry the session is skipped.
    client = os.path.join(os.path.dirname(os.path.abspath(__file__)), "uci_client")
    installed = subprocess.run([npm, "ci", "--no-audit", "--no-fund"], cwd=client,
                               capture_output=True, timeout=300)
    if installed.returncode != 0:
        print("test_uci_client: skipped, npm could not install node-uci")
        return
    session = subprocess.run(["node", os.path.join(client, "session.mjs"), command],
                             capture_output=True, text=True, timeout=120)
    lines = session.stdout.splitlines()
    check(session.returncode == 0 and len(lines) == 4 and lines[0].startswith("id Tavol ")
          and lines[1].startswith("depth 5 bestmove ") and lines[2].startswith("stopped bestmove ")
          and lines[3] == "quit", "node-uci session: %r %r" % (lines, session.stderr[-300:]))


def main():
    wasm = ["node", sys.argv[1]]
    native = [sys.argv[2]]
    for test in (test_signature, test_transcripts):
        test(wasm, native)
    test_slow_reader(wasm)
    test_package(sys.argv[1])
    test_host(wasm)
    print("run_wasm_tests: %s" % ("all passed" if not failures else "%d failed" % len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
