"""Helpers for protocol tests: run the built engine with scripted input."""
import json
import os
import re
import select
import shutil
import subprocess
import sys
import time

ENGINE = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else None
# The WebAssembly build run by Node (build-wasm/tavol.mjs): its memory is the module's.
IS_WASM = ENGINE is not None and ENGINE.endswith(".mjs")
HASH_MAX = 2048 if IS_WASM else 32768
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SHARED = os.environ.get("TAVOL_SHARED") or os.path.join(ROOT, "..", "shared")


def _has_tablebases():
    """Whether the engine reads endgame tables: CTest says so for the build it made (TAVOL_TABLEBASES
    1 or 0); an engine run otherwise is asked."""
    told = os.environ.get("TAVOL_TABLEBASES")
    if told is not None or ENGINE is None:
        return told == "1"
    out = subprocess.run([ENGINE], input=b"uci\nquit\n", stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, timeout=60).stdout
    return b"option name SyzygyPath " in out


# A build without libfathom (Windows, WebAssembly) has no tablebase options: these lines and
# the feature word are then absent.
TABLEBASES = _has_tablebases()
UCI_TABLEBASE_OPTIONS = ("option name SyzygyPath type string default <empty>\n"
                         "option name SyzygyProbeDepth type spin default 1 min 1 max 100\n"
                         if TABLEBASES else "")
EGT_FEATURE = ' egt="syzygy"' if TABLEBASES else ""
# The exit code of a script that cannot run here; CTest reports it as skipped, not passed.
SKIP = 77


def skip(reason):
    print("%s: skipped, %s" % (os.path.basename(sys.argv[0]), reason))
    sys.exit(SKIP)


def peer(name):
    """The path of a program a test runs beside the engine (valgrind, node, an engine in
    /usr/games), or skips the test when it is not installed. The names in TAVOL_HIDE_PEERS
    count as not installed, to try the skips."""
    hidden = os.environ.get("TAVOL_HIDE_PEERS", "").split()
    path = None if name in hidden else shutil.which(name) or shutil.which(name, path="/usr/games")
    if path is None:
        skip("%s is not installed" % name)
    return path


def match_tool():
    """The shared match tool and the node that runs it, or a skip. It lives in the folder
    "shared" beside the repository, or in the folder TAVOL_SHARED names."""
    node = peer("node")
    tool = os.path.abspath(os.path.join(SHARED, "tools", "match.mjs"))
    if not os.path.exists(tool):
        skip("no match tool at %s (set TAVOL_SHARED to the shared folder)" % tool)
    return node, tool


def run_match(args, timeout=1200, cwd=None):
    """Runs the match tool with the arguments; returns its exit code, its output and the JSON
    summary of its last line (None without one)."""
    node, tool = match_tool()
    p = subprocess.run([node, tool] + args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                       timeout=timeout, cwd=cwd)
    out = p.stdout.decode("latin-1")
    lines = [l for l in out.splitlines() if l.strip()]
    summary = json.loads(lines[-1]) if lines and lines[-1].startswith("{") else None
    return p.returncode, out, summary


# Castling both ways for both sides, pins, en passant and promotions a few moves off.
KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"

PERFT_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "perft.epd")


def perft_rows():
    """The rows of the perft file by name, in its order: name -> (FEN, {depth: total})."""
    rows = {}
    with open(PERFT_FILE) as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.rstrip("\n").split(" ;")
            name, totals = None, {}
            for field in fields[1:]:
                if field.startswith("D"):
                    depth, total = field[1:].split()
                    totals[int(depth)] = int(total)
                elif field.startswith("id "):
                    name = field[3:].strip('"')
            rows[name] = (fields[0], totals)
    return rows


def run(lines, args=(), timeout=60, cwd=None, raw=None):
    """Feed the lines (or raw bytes) through a pipe; return (stdout text, exit code)."""
    data = raw if raw is not None else "".join(l + "\n" for l in lines).encode()
    p = subprocess.run([ENGINE, *args], input=data, stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, timeout=timeout, cwd=cwd)
    return p.stdout.decode("latin-1"), p.returncode


def quiet(lines):
    """Output of lines that do not search, between two isready, banner cut off."""
    out, code = run(["isready", *lines, "isready"])
    check_equal(code, 0, "exit code after %r" % lines)
    return out.split("readyok\n", 1)[1].rsplit("readyok\n", 1)[0]


class Session:
    """An engine on pipes, driven line by line with timed reads."""

    def __init__(self, args=(), cwd=None):
        self.p = subprocess.Popen([ENGINE, *args], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=cwd)
        self.buffer = b""

    def send(self, line):
        self.p.stdin.write((line + "\n").encode())
        self.p.stdin.flush()

    def close_input(self):
        self.p.stdin.close()

    def read_until(self, pattern, timeout=10):
        """Read until the regular expression matches the text so far; return that text."""
        deadline = time.monotonic() + timeout
        regex = re.compile(pattern, re.M)
        while True:
            text = self.buffer.decode("latin-1")
            m = regex.search(text)
            if m:
                self.buffer = self.buffer[len(text[:m.end()].encode("latin-1")):]
                return text[:m.end()]
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError("timed out waiting for %r; got %r" % (pattern, text))
            r, _, _ = select.select([self.p.stdout], [], [], left)
            if r:
                chunk = os.read(self.p.stdout.fileno(), 65536)
                if not chunk:
                    raise AssertionError("engine closed output waiting for %r; got %r"
                                         % (pattern, text))
                self.buffer += chunk

    def wait(self, timeout=10):
        return self.p.wait(timeout=timeout)

    def rest(self, timeout=10):
        """Everything the engine writes until it exits."""
        out, _ = self.p.communicate(timeout=timeout)
        text = (self.buffer + out).decode("latin-1")
        self.buffer = b""
        return text


failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def check_equal(actual, expected, message):
    if actual != expected:
        failures.append(message)
        print("FAIL:", message)
        print("--- expected\n%r\n--- actual\n%r" % (expected, actual))


def finish():
    name = os.path.basename(sys.argv[0])
    if failures:
        print("%s: %d failed" % (name, len(failures)))
        sys.exit(1)
    print("%s: all passed" % name)
    sys.exit(0)


class PtySession:
    """An engine whose standard input and output are a pseudo-terminal, as at a console.

    Output arrives with the terminal's line discipline applied (LF becomes CR LF, typed input is
    echoed); read_until and text() hand it back with CR LF turned into LF and ANSI colour codes
    removed, the raw bytes stay in self.raw.
    """

    def __init__(self, args=(), cwd=None, ):
        import pty
        import termios
        self.master, slave = pty.openpty()
        attributes = termios.tcgetattr(slave)
        attributes[3] &= ~termios.ECHO  # no echo: the transcript holds the engine's output only
        termios.tcsetattr(slave, termios.TCSANOW, attributes)
        self.p = subprocess.Popen([ENGINE, *args], stdin=slave, stdout=slave,
                                  stderr=subprocess.PIPE, cwd=cwd, close_fds=True)
        os.close(slave)
        self.raw = b""
        self.consumed = 0

    @staticmethod
    def clean(data):
        text = data.decode("latin-1").replace("\r\n", "\n")
        return re.sub(r"\x1b\[[0-9;]*m", "", text)

    def send(self, line):
        os.write(self.master, (line + "\n").encode())

    def send_eof(self):
        """The end-of-file character at the start of a line: the engine reads the end of input."""
        os.write(self.master, b"\x04")

    def _pump(self, timeout):
        r, _, _ = select.select([self.master], [], [], timeout)
        if not r:
            return False
        try:
            chunk = os.read(self.master, 65536)
        except OSError:  # the engine has closed the terminal
            return None
        if not chunk:
            return None
        self.raw += chunk
        return True

    def read_until(self, pattern, timeout=10):
        """Read until the regular expression matches the cleaned text after the last match."""
        deadline = time.monotonic() + timeout
        regex = re.compile(pattern, re.M)
        while True:
            text = self.clean(self.raw)[self.consumed:]
            m = regex.search(text)
            if m:
                self.consumed += m.end()
                return text[:m.end()]
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError("timed out waiting for %r; got %r" % (pattern, text))
            if self._pump(left) is None:
                raise AssertionError("engine closed the terminal waiting for %r; got %r"
                                     % (pattern, text))

    def quiet_for(self, seconds):
        """Everything (cleaned) that arrives in the next seconds, after the last match."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self._pump(max(0.0, deadline - time.monotonic())) is None:
                break
        text = self.clean(self.raw)[self.consumed:]
        self.consumed += len(text)
        return text

    def wait(self, timeout=10):
        """Wait for the exit, draining the terminal meanwhile; return the exit code."""
        deadline = time.monotonic() + timeout
        while self.p.poll() is None and time.monotonic() < deadline:
            self._pump(0.05)
        code = self.p.wait(timeout=max(0.1, deadline - time.monotonic()))
        while self._pump(0.05):
            pass
        os.close(self.master)
        return code

    def text(self):
        return self.clean(self.raw)
