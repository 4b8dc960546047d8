#!/usr/bin/env python3
"""Protocol tests of tavol.exe under wine, compared with the Linux build.

Usage: run_wine_tests.py PATH/TO/tavol.exe PATH/TO/linux/tavol [TEST...]

The helpers platform_probe.exe and pipe_relay.exe are expected beside
tavol.exe (scripts/build-windows.sh builds all three). The engine runs on
Windows pipes through pipe_relay.exe, as a front end on Windows would start
it; the redirected-file test runs it directly on a Linux file. Windows text
output ends its lines with CR LF; every comparison checks that and then
compares with the Linux output byte for byte after turning CR LF into LF.
Numbers that depend on speed (times, node rates, and nodes where the search
was stopped by the clock) are compared by shape only.

Environment: TAVOL_WINE names the wine loader (default: /usr/lib/wine/wine64,
then wine64 or wine on the PATH). The wine prefix is created beside tavol.exe.
"""
import os
import pty
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "protocol"))
from engine import KIWIPETE  # noqa: E402  (the protocol tests' positions)

# Wine needs a moment to start each process; every time bound below allows
# for it on top of what the engine itself is given.
WINE_SLACK = 3.0

failures = []
current = ""


def check(condition, message):
    if not condition:
        failures.append("%s: %s" % (current, message))
        print("FAIL:", message)
    return condition


def check_equal(actual, expected, message):
    if actual != expected:
        failures.append("%s: %s" % (current, message))
        print("FAIL:", message)
        print("--- expected\n%r\n--- actual\n%r" % (expected, actual))
        return False
    return True


# ---------------------------------------------------------------- processes


def find_wine():
    candidates = [os.environ.get("TAVOL_WINE"), "/usr/lib/wine/wine64",
                  shutil.which("wine64"), shutil.which("wine")]
    for path in candidates:
        if path and os.path.isfile(path) and os.access(path, os.X_OK):
            return path
    sys.exit("wine not found (scripts/install-windows-deps.sh installs it)")


class Target:
    """One way of starting the engine: the command in front of its arguments."""

    def __init__(self, name, command, windows, env=None):
        self.name = name
        self.command = command
        self.windows = windows
        self.env = env

    def argv(self, args):
        return [*self.command, *args]


def text_of(target, data):
    """Decodes output; Windows output must end every line with CR LF."""
    text = data.decode("latin-1")
    if target.windows:
        bare = len(re.findall(r"(?<!\r)\n", text))
        check(bare == 0, "%s wrote %d line feeds without a carriage return" % (target.name, bare))
        text = text.replace("\r\n", "\n")
    return text


def start(argv, env, cwd=None, stdin=subprocess.PIPE):
    """Starts a process in a group of its own: a program the relay started
    under wine shares the output pipe, and has to be ended with it."""
    return subprocess.Popen(argv, stdin=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            cwd=cwd, env=env, start_new_session=True)


def end_group(p):
    try:
        os.killpg(p.pid, signal.SIGKILL)
    except (ProcessLookupError, PermissionError):
        pass


def communicate(p, data=None, timeout=60):
    """communicate() that ends the whole group when the time is up."""
    try:
        out, _ = p.communicate(data, timeout=timeout)
    except subprocess.TimeoutExpired:
        end_group(p)
        p.communicate()
        raise
    return out


def run(target, lines=None, raw=None, args=(), timeout=120, cwd=None, stdin=None):
    """Feeds the lines (or raw bytes, or an open file); returns (text, exit code, seconds)."""
    data = None
    if stdin is None:
        data = raw if raw is not None else "".join(l + "\n" for l in lines).encode()
    began = time.monotonic()
    p = start(target.argv(args), target.env, cwd, stdin if stdin else subprocess.PIPE)
    out = communicate(p, data, timeout)
    return text_of(target, out), p.returncode, time.monotonic() - began


def run_probe(t, argv, data=b"", stdin=None):
    """Runs the platform probe; returns its raw output and exit code."""
    p = start(argv, t["env"], stdin=stdin if stdin else subprocess.PIPE)
    out = communicate(p, None if stdin else data, 60)
    return out, p.returncode


class Session:
    """The engine on pipes, driven line by line with timed reads."""

    def __init__(self, target, args=(), cwd=None):
        self.target = target
        self.p = start(target.argv(args), target.env, cwd)
        self.raw = b""
        self.text = ""  # everything read so far, line ends normalised

    def send(self, line):
        self.p.stdin.write((line + "\n").encode())
        self.p.stdin.flush()

    def close_input(self):
        self.p.stdin.close()
        # communicate() would flush the closed stream.
        self.p.stdin = None

    def _normalised(self):
        text = self.raw.decode("latin-1")
        # A CR at the very end may still await its LF.
        if self.target.windows:
            if text.endswith("\r"):
                text = text[:-1]
            text = text.replace("\r\n", "\n")
        return text

    def read_until(self, pattern, timeout=10):
        """Reads until the pattern matches text not consumed yet; returns up to the match."""
        deadline = time.monotonic() + timeout
        regex = re.compile(pattern, re.M)
        while True:
            text = self._normalised()
            m = regex.search(text, len(self.text))
            if m:
                piece = text[len(self.text):m.end()]
                self.text = text[:m.end()]
                return piece
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError("%s timed out waiting for %r; got %r"
                                     % (self.target.name, pattern, text[len(self.text):]))
            r, _, _ = select.select([self.p.stdout], [], [], left)
            if r:
                chunk = os.read(self.p.stdout.fileno(), 65536)
                if not chunk:
                    raise AssertionError("%s closed its output waiting for %r; got %r"
                                         % (self.target.name, pattern, text[len(self.text):]))
                self.raw += chunk

    def finish(self, timeout=10):
        """Waits for the end; returns (all output, exit code)."""
        try:
            out, _ = self.p.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            end_group(self.p)
            out, _ = self.p.communicate()
            check(False, "%s did not end within %s s" % (self.target.name, timeout))
        self.raw += out
        return text_of(self.target, self.raw), self.p.returncode


# ---------------------------------------------------------- output shapes

NUMBER = re.compile(r"-?\d+(\.\d+)?")


def mask_clock(text):
    """Masks what depends on the speed of the machine, keeping the layout."""
    out = []
    for line in text.split("\n"):
        # UCI: time and nps values.
        line = re.sub(r"\b(time|nps) \d+", r"\1 T", line)
        # xboard thinking line: depth, score, centiseconds, nodes, line.
        m = re.match(r"^( [ \d]\d [ -]{0,8}-?\d+ ) +\d+ ( +\d+    .*)$", line)
        if m:
            line = m.group(1) + "T" + m.group(2)
        # perft summary.
        line = re.sub(r"^(Time:|Knps:)  .*$", r"\1  T", line)
        out.append(line)
    return "\n".join(out)


def search_lines(text, timed=True):
    """The per-iteration lines of a search, clock fields masked. The closing
    UCI time line is left out unless timed: it is missing when an iteration
    took less than a millisecond. "info currmove" lines come only once a
    search has run a second, which a slow machine reaches and a fast one not,
    so they are no iteration lines here."""
    lines = mask_clock(text).split("\n")
    return [l for l in lines if (l.startswith("info ") and not l.startswith("info currmove")
                                 and (timed or not l.startswith("info time")))
            or re.match(r"^ [ \d]\d ", l)]


def compare_searches(windows_text, linux_text, what):
    """Completed iterations are identical on both systems, nodes included; the
    two may stop at different depths, and only then may the moves differ."""
    w = search_lines(windows_text, False)
    l = search_lines(linux_text, False)
    check(len(w) > 0, "%s: no iteration lines from Windows" % what)
    common = min(len(w), len(l))
    # The line the clock cut short may be the last on either side.
    check_equal(w[:common - 1], l[:common - 1], "%s: iteration lines" % what)
    shape = re.compile(r"^(info multipv \d+ depth \d+ score (cp -?\d+|mate -?\d+) nodes \d+"
                       r" time T pv( [a-h][1-8][a-h][1-8][qrbn]?)+ |info time T nodes \d+ nps T"
                       r"| [ \d]\d [ -]{0,8}-?\d+ T +\d+    .*)$")
    bad = [x for x in search_lines(windows_text) if not shape.match(x)]
    check(not bad, "%s: iteration lines of an unknown shape: %r" % (what, bad[:3]))


def untimed(text):
    """The whole output with clock fields masked and UCI time lines left out."""
    return "\n".join(l for l in mask_clock(text).split("\n") if not l.startswith("info time "))


# --------------------------------------------------------------- the tests

ENDGAME = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"
PROMOTIONS = "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1"


def test_platform_probe(t):
    """The platform layer alone: line ends, polling, classification, clock."""
    probe = t["probe"]
    relay = t["relay_command"]
    # CR LF becomes LF whatever the read size; a lone CR stays, also when it
    # is the last byte of a read or of the input.
    data = b"isready\r\n\r\nab\r\r\nx\ry\n\n\rz\r\nlast\r"
    expected = "isready\n\nab\r\nx\ry\n\n\rz\nlast\r"
    # On a message-mode pipe the whole input is one message, longer than
    # the small reads.
    for mode, size in (([], 2), ([], 3), ([], 7), ([], 4096), (["-m"], 3), (["-m"], 4096)):
        raw, rc = run_probe(t, relay + mode + [probe, "read", str(size)], data)
        out = raw.decode("latin-1").replace("\r\n", "\n")
        chunks = re.findall(r"^\[(.*)\]$", out, re.M)
        joined = "".join(chunks).replace("\\r", "\r").replace("\\n", "\n")
        what = "reads of %d%s" % (size, " from a message pipe" if mode else "")
        check_equal(joined, expected, "bytes read with %s" % what)
        check(out.endswith("end\n") and rc == 0, "%s end cleanly" % what)

    # CR and LF arriving in separate writes still make one LF: the CR is held
    # back until the LF comes.
    s = Session(Target("probe", relay + [probe], True, t["env"]), args=("read", "4096"))
    s.p.stdin.write(b"a\r")
    s.p.stdin.flush()
    s.read_until(r"^\[a\]$", timeout=WINE_SLACK + 5)
    time.sleep(0.3)
    s.p.stdin.write(b"\nb\n")
    s.close_input()
    out, rc = s.finish(timeout=WINE_SLACK + 5)
    check_equal(re.findall(r"^\[.*\]$", out, re.M), ["[a]", "[\\nb\\n]"],
                "CR and LF split across two writes")

    # Polling a Windows pipe: nothing waits, then a line waits and is not
    # consumed by the poll, then nothing waits again; a closed pipe waits.
    cases = [
        ("quiet pipe", lambda s: None, 800, ["no input"]),
        ("line arrives", lambda s: (time.sleep(0.5), s.send("hello")), 3000,
         ["waiting 1", "[hello\\n]", "after read 0"]),
        ("pipe closed", lambda s: s.close_input(), 3000, ["waiting 1", "[]", "after read 1"]),
    ]
    for name, feed, wait, expected in cases:
        s = Session(Target("probe", relay + [probe], True, t["env"]), args=("poll", str(wait)))
        # Let the probe start before anything is fed.
        time.sleep(WINE_SLACK / 2)
        feed(s)
        try:
            # The input stays open until the probe has said all.
            s.read_until("^" + re.escape(expected[-1]) + "$", timeout=WINE_SLACK + wait / 1000)
        except AssertionError as error:
            check(False, "poll: %s: %s" % (name, error))
        if s.p.stdin:
            s.close_input()
        out, rc = s.finish(timeout=5)
        check_equal([l for l in out.split("\n") if l], expected, "poll: %s" % name)

    # A redirected disk file: the failed pipe query counts as input at once.
    with tempfile.TemporaryFile() as f:
        f.write(b"line\n")
        f.seek(0)
        raw, _ = run_probe(t, [t["wine"], probe, "poll", "500"], stdin=f)
    check_equal(raw.decode("latin-1").replace("\r\n", "\n"),
                "waiting 1\n[line\\n]\nafter read 1\n", "poll of a redirected file")

    # Classification and highlighting on pipes: no console, no attribute bytes.
    raw, _ = run_probe(t, relay + [probe, "classify"])
    check_equal(raw, b"stdin 0 stdout 0\r\n", "pipes are no console")
    raw, _ = run_probe(t, relay + [probe, "bright"])
    check_equal(raw, b"x\r\n", "highlighting writes nothing to a pipe")

    # The clock counts milliseconds from start-up.
    raw, _ = run_probe(t, relay + [probe, "clock", "300"])
    m = re.match(rb"start (\d+) elapsed (\d+)\r\n$", raw)
    if check(m is not None, "clock output %r" % raw):
        check(0 <= int(m.group(1)) < 1000, "clock starts near 0: %s" % m.group(1))
        check(290 <= int(m.group(2)) <= 600, "300 ms sleep measured as %s ms" % m.group(2))


def without_tablebases(text):
    """The Linux build's output as a build without libfathom gives it: no tablebase options."""
    text = re.sub(r"^option name Syzygy.*\n", "", text, flags=re.M)
    return text.replace(' egt="syzygy"', "")


def compare_runs(t, lines, what, args=(), mask=False):
    wout, wrc, _ = run(t["windows"], lines, args=args)
    lout, lrc, _ = run(t["linux"], lines, args=args)
    lout = without_tablebases(lout)
    if mask:
        wout, lout = mask_clock(wout), mask_clock(lout)
    check_equal(wout, lout, "%s: output" % what)
    check_equal(wrc, lrc, "%s: exit code" % what)
    return wout


def test_startup(t):
    """Start-up through a pipe, command-line options, end of input in the loop."""
    cases = [
        ("end of input at once", [], ()),
        ("quit", ["quit"], ()),
        ("hash option", ["quit"], ("-hash", "32")),
        ("unknown options", ["isready"], ("-x", "log", "-hash")),
    ]
    for what, lines, args in cases:
        out = compare_runs(t, lines, what, args)
    check("Tavol" in out, "banner printed")


def test_xboard(t):
    """An xboard transcript without searches."""
    lines = ["xboard", "protover 2", "accepted setboard", "ping 7", "new", "force", "e2e5",
             "e3e4", "e2e4", "e7e5", "list", "fen", "board", "eval", "rep", "undo", "fen",
             "remove", "fen", "setboard " + KIWIPETE, "fen", "eval", "attacks", "list", "",
             "ping", "pingx 3", "q"]
    out = compare_runs(t, lines, "xboard transcript")
    check("pong 7" in out and "Illegal move: e2e5" in out, "xboard answers present")


def test_uci(t):
    """A UCI transcript without searches, with options and positions."""
    lines = ["uci", "isready", "setoption name Hash value 16", "setoption name MultiPV value 2",
             "ucinewgame", "position startpos moves e2e4 e7e5 g1f3", "fen",
             "position fen " + KIWIPETE + " moves e1g1 e8c8", "fen", "board",
             "position startpos e2e4", "fen", "position", "isready", "quit"]
    out = compare_runs(t, lines, "uci transcript")
    check(out.count("readyok") == 2 and "uciok" in out, "uci answers present")
    wout, _, _ = run(t["windows_messages"], lines)
    check_equal(wout, out, "uci transcript on a message-mode pipe")


def test_line_ends(t):
    """CR LF, bare CR and overlong lines are split and stripped alike."""
    raw = (b"isready\r\n\r\nping 3\r\nisready\r\r\n" + b"x" * 5000 + b"\r\n"
           + b"\risready\nping 4\n\r\nquit\r\n")
    wout, wrc, _ = run(t["windows"], raw=raw)
    lout, lrc, _ = run(t["linux"], raw=raw)
    check_equal(wout, lout, "line ends: output")
    check_equal(wrc, lrc, "line ends: exit code")


def test_log(t):
    """The log holds the same transcript; on Windows it is written with CR LF."""
    # Input lines with CR LF are logged as read; the text-mode log of Windows
    # turns the LF of a CR LF line back into CR LF, so the bytes agree.
    # "perft 0" looks at no input while it counts: the lines after it reach the loop.
    raw = b"isready\r\nping 5\nperft 0\r\n\r\nquit\r\n"
    logs = {}
    for name in ("windows", "linux"):
        with tempfile.TemporaryDirectory(dir=t["scratch"]) as d:
            run(t[name], raw=raw, args=("-log",), cwd=d)
            run(t[name], ["isready"], args=("-log", "-log"), cwd=d)
            with open(os.path.join(d, "tavol.log"), "rb") as f:
                logs[name] = f.read()
    win = logs["windows"].decode("latin-1")
    check(not re.search(r"(?<!\r)\n", win), "Windows log ends its lines with CR LF")
    check("isready\r\n" in win and "isready\r\r" not in win, "CR LF input logged once")
    check_equal(mask_clock(win.replace("\r\n", "\n")),
                mask_clock(logs["linux"].decode("latin-1").replace("\r\n", "\n")), "log contents")


def run_awaiting_perft(target, lines):
    """The transcript of the lines sent one by one, the summary of each "perft" awaited before
    the next line (perft reads its input while it counts); (output, exit code)."""
    s = Session(target)
    for line in lines:
        s.send(line)
        if line.startswith("perft"):
            s.read_until(r"^Knps:  .*\n\n", timeout=120)
    return s.finish()


def test_perft(t):
    """Move counts: every root move and the total, in several positions."""
    for fen, depth in ((None, 4), (KIWIPETE, 3), (ENDGAME, 4), (PROMOTIONS, 3)):
        lines = ([] if fen is None else ["setboard " + fen]) + ["perft %d" % depth, "quit"]
        what = "perft %d %s" % (depth, fen or "startpos")
        wout, wrc = run_awaiting_perft(t["windows"], lines)
        lout, lrc = run_awaiting_perft(t["linux"], lines)
        check_equal(mask_clock(wout), mask_clock(lout), "%s: output" % what)
        check_equal(wrc, lrc, "%s: exit code" % what)


def test_bench(t):
    """The bench from the command line: the same positions, counts and moves, so the same
    signature."""
    compare_runs(t, [], "bench list", args=("bench", "list"))
    wout, wrc, _ = run(t["windows"], [], args=("bench", "5"))
    lout, lrc, _ = run(t["linux"], [], args=("bench", "5"))

    def counts(text):
        text = re.sub(r" +\d+ ms  ", " ms  ", text)
        return re.sub(r"(time|second): \d+", r"\1: T", text)
    check_equal(counts(wout), counts(lout), "bench 5: output")
    check_equal(wrc, lrc, "bench 5: exit code")
    check(re.search(r"^signature: \d+$", wout, re.M) is not None, "bench 5: a signature")


def test_eval(t):
    """The static evaluation of a few positions, both protocols' position setting."""
    fens = [KIWIPETE, ENDGAME, PROMOTIONS,
            "rnbqkb1r/pp1p1ppp/4pn2/2pP4/2P5/2N5/PP2PPPP/R1BQKBNR w KQkq - 0 4",
            "6k1/5ppp/8/8/8/8/1q3PPP/4R1K1 w - - 0 1"]
    lines = []
    for fen in fens:
        lines += ["setboard " + fen, "eval", "mirror", "eval"]
    compare_runs(t, lines + ["quit"], "evaluations")


def test_position_files(t):
    """The commands "load" and "mt" read text files: the same on both systems,
    and on Windows a file with CR LF line ends reads like one with LF."""
    fens = [KIWIPETE, ENDGAME, PROMOTIONS]
    lines = ["load positions.fen 3", "fen", "load positions.fen 4", "fen", "load missing.fen",
             "mt positions.fen", "fen", "quit"]
    outputs = {}
    for name, end in (("windows", "\n"), ("linux", "\n"), ("windows", "\r\n")):
        with tempfile.TemporaryDirectory(dir=t["scratch"]) as d:
            with open(os.path.join(d, "positions.fen"), "w", newline="") as f:
                f.write("".join(fen + end for fen in fens))
            outputs[name, end], rc, _ = run(t[name], lines, cwd=d)
            check_equal(rc, 0, "%s, line ends %r: exit code" % (name, end))
    check_equal(outputs["windows", "\n"], outputs["linux", "\n"], "files with LF line ends")
    check_equal(outputs["windows", "\r\n"], outputs["windows", "\n"],
                "Windows: a file with CR LF line ends")
    check("Incorrect line number" in outputs["linux", "\n"], "line 4 of 3 refused")


def test_search_uci(t):
    """A timed UCI search: answered within its time, iterations as on Linux."""
    lines = ["uci", "position startpos moves e2e4", "go wtime 24000 btime 24000"]
    # 24000 / 40 = 600 ms soft limit, 1200 ms hard limit.
    outputs = {}
    for name in ("windows", "linux"):
        s = Session(t[name])
        for line in lines[:2]:
            s.send(line)
        s.read_until(r"^uciok$", timeout=WINE_SLACK + 10)
        began = time.monotonic()
        s.send(lines[2])
        s.read_until(r"^bestmove \S+$", timeout=WINE_SLACK + 10)
        took = time.monotonic() - began
        check(took <= 1.2 + 1.5, "%s: bestmove after %.2f s (limit 1.2 s + slack)" % (name, took))
        s.send("quit")
        outputs[name], rc = s.finish(timeout=WINE_SLACK + 5)
        check_equal(rc, 0, "%s: exit code" % name)
    compare_searches(outputs["windows"], outputs["linux"], "uci search")


def test_search_xboard(t):
    """A timed xboard search after a user move: thinking lines, then the move."""
    outputs = {}
    for name in ("windows", "linux"):
        s = Session(t[name])
        for line in ("xboard", "new", "st 0.5"):
            s.send(line)
        s.read_until(r"done=1$", timeout=WINE_SLACK + 10)
        began = time.monotonic()
        s.send("e2e4")
        s.read_until(r"^move \S+$", timeout=WINE_SLACK + 10)
        took = time.monotonic() - began
        check(took <= 0.5 + 1.0, "%s: move after %.2f s (limit 0.5 s + slack)" % (name, took))
        s.send("quit")
        outputs[name], rc = s.finish(timeout=WINE_SLACK + 5)
        check_equal(rc, 0, "%s: exit code" % name)
    compare_searches(outputs["windows"], outputs["linux"], "xboard search")
    w = outputs["windows"]
    check("\nmove " in w and "\n\n" in w.split("\nmove ")[1], "move announced as \\nmove %s\\n\\n")


def start_infinite(t, name):
    """A UCI engine analysing the start position, some iterations done."""
    s = Session(t[name])
    s.send("uci")
    s.send("position startpos")
    s.send("go infinite")
    s.read_until(r"^info multipv 1 depth [4-9]", timeout=WINE_SLACK + 20)
    return s


def test_during_search(t):
    """isready and stop are served during a search; the search then answers."""
    for name in ("windows", "linux"):
        s = start_infinite(t, name)
        began = time.monotonic()
        s.send("isready")
        s.read_until(r"^readyok$", timeout=1.0 + 1.0)
        check(time.monotonic() - began <= 1.0, "%s: readyok during a search within 1 s" % name)
        # The search goes on after readyok.
        s.read_until(r"^info multipv 1 depth", timeout=30)
        s.send("setoption name MultiPV value 2")
        s.read_until(r"^info multipv 2 depth", timeout=30)
        began = time.monotonic()
        s.send("stop")
        s.read_until(r"^bestmove [a-h][1-8][a-h][1-8]$", timeout=2.0)
        check(time.monotonic() - began <= 1.0, "%s: bestmove within 1 s of stop" % name)
        s.send("isready")
        s.read_until(r"^readyok$", timeout=2.0)
        s.send("quit")
        out, rc = s.finish(timeout=5)
        check_equal(rc, 0, "%s: exit code after stop and quit" % name)


def test_quit_during_search(t):
    """quit during a search ends the process at once, without a move."""
    for name in ("windows", "linux"):
        s = start_infinite(t, name)
        began = time.monotonic()
        s.send("quit")
        out, rc = s.finish(timeout=5)
        took = time.monotonic() - began
        check(took <= 1.0 + (WINE_SLACK if name == "windows" else 0),
              "%s: ended %.2f s after quit" % (name, took))
        check_equal(rc, 0, "%s: exit code" % name)
        check("bestmove" not in out, "%s: no move after quit" % name)


def test_end_of_input(t):
    """The end of input stops a thinking search with its move, ends an analysis
    without one, and then ends the run with exit code 0."""
    cases = [
        ("go infinite", ["uci", "position startpos", "go infinite"],
         r"^info multipv 1 depth [4-9]", True),
        ("analyze", ["xboard", "analyze"], r"^  [4-9] ", False),
    ]
    for what, lines, started, announces in cases:
        for name in ("windows", "linux"):
            s = Session(t[name])
            for line in lines:
                s.send(line)
            s.read_until(started, timeout=WINE_SLACK + 20)
            s.close_input()
            out, rc = s.finish(timeout=5)
            check_equal(rc, 0, "%s, %s: exit code" % (name, what))
            rest = out.split("\n")
            moves = [l for l in rest if l.startswith("bestmove ") or l.startswith("move ")]
            check(len(moves) == (1 if announces else 0),
                  "%s, %s: move lines %r" % (name, what, moves))


def test_redirected_file(t):
    """Input from a disk file: each poll reads the next line, so the run is
    the same on both systems, nodes included."""
    # Long lines, which a search reads and discards, run past the engine's
    # input buffer, so the polls of the search refill it from the file.
    filler = (b"x" * 4000 + b"\n") * 20
    script = (b"uci\nposition startpos\ngo infinite\n" + filler
              + b"isready\nsetoption name MultiPV value 3\nstop\nfen\nxboard\nst 5\ngo\n"
              + filler + b"quit\n")
    outputs = {}
    for name, target in (("windows", t["windows_direct"]), ("linux", t["linux"])):
        with tempfile.TemporaryFile() as f:
            f.write(script)
            f.seek(0)
            outputs[name], rc, _ = run(target, stdin=f, timeout=60)
        check_equal(rc, 0, "%s: exit code" % name)
    check_equal(untimed(outputs["windows"]), untimed(without_tablebases(outputs["linux"])),
                "redirected file transcript")


def test_unix_pipe(t):
    """Started by wine straight on a Linux pipe, the command loop still works. Wine cannot peek
    into a Linux pipe, so what polls its input while it runs (a search, perft) waits there for a
    line: that needs the relay, and this transcript has none of it."""
    lines = ["uci", "isready", "position startpos moves d2d4", "fen", "list", "quit"]
    wout, wrc, _ = run(t["windows_direct"], lines)
    lout, lrc, _ = run(t["linux"], lines)
    check_equal(mask_clock(wout), mask_clock(without_tablebases(lout)), "unix pipe transcript")
    check_equal(wrc, lrc, "unix pipe exit code")


class ConsoleSession:
    """A program under wine on a Linux terminal, where wine gives it a Windows
    console. Wine draws the console with terminal escapes and cursor moves, so
    only the visible text is compared, blanks aside."""

    def __init__(self, t, argv):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execve(t["wine"], [t["wine"], *argv], t["env"])
        self.raw = b""
        self.seen = 0
        self.status = None

    def text(self):
        text = self.raw.decode("latin-1")
        # Blanks are drawn as cursor moves to the right.
        text = re.sub(r"\x1b\[(\d*)C", lambda m: " " * int(m.group(1) or 1), text)
        text = re.sub(r"\x1b\[[0-9;?]*[A-Za-z]", "", text)
        return text.replace("\r", "")

    def type(self, keys):
        os.write(self.fd, keys.encode())

    def read_until(self, pattern, timeout=10):
        deadline = time.monotonic() + timeout
        regex = re.compile(pattern, re.M)
        while True:
            m = regex.search(self.text(), self.seen)
            if m:
                self.seen = m.end()
                return m
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError("console timed out waiting for %r; got %r"
                                     % (pattern, self.text()[self.seen:][-600:]))
            r, _, _ = select.select([self.fd], [], [], min(left, 0.1))
            if r:
                try:
                    chunk = os.read(self.fd, 65536)
                except OSError:
                    chunk = b""
                if not chunk:
                    raise AssertionError("console closed waiting for %r; got %r"
                                         % (pattern, self.text()[self.seen:][-600:]))
                self.raw += chunk

    def wait(self, timeout=10):
        """The exit code, once the program has ended."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                os.read(self.fd, 65536)
            except OSError:
                pass
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.status = status
                return os.waitstatus_to_exitcode(status)
            time.sleep(0.05)
        self.kill()
        return None

    def kill(self):
        if self.status is None:
            try:
                os.killpg(self.pid, signal.SIGKILL)
                os.waitpid(self.pid, 0)
            except (ProcessLookupError, ChildProcessError):
                pass
            self.status = -1
        os.close(self.fd)


def test_console(t):
    """At a console: classification, highlighting, the prompt, the keyboard
    poll stopping an analysis, the 64 ms default search and quit."""
    probe = t["probe"]
    c = ConsoleSession(t, [probe, "classify"])
    try:
        c.read_until(r"stdin 1 +stdout 1", timeout=WINE_SLACK + 10)
    except AssertionError as error:
        check(False, str(error))
    c.wait()
    c = ConsoleSession(t, [probe, "bright"])
    c.read_until(r"x", timeout=WINE_SLACK + 10)
    c.wait()
    # Wine draws attribute 0x0F as bright white and 0x07 as the default.
    check(re.search(rb"\x1b\[97m\s*x", c.raw) is not None, "bright text at a console: %r" % c.raw)

    c = ConsoleSession(t, [t["exe"]])
    try:
        c.read_until(r"Tavol", timeout=WINE_SLACK + 10)
        c.read_until(r"^ *main hash: .*\n *pawn hash: ", timeout=5)
        c.read_until(r"White\(1\):", timeout=5)
        check(re.search(rb"\x1b\[97mTavol", c.raw) is not None, "banner name in bright white")
        # Wine puts the terminal into raw mode at the first console read;
        # keys typed before that are cooked by the terminal.
        time.sleep(1.0)
        c.type("isready\r")
        c.read_until(r"^ *readyok", timeout=5)
        # No time command: the reply comes after about 64 ms of search.
        began = time.monotonic()
        c.type("e2e4\r")
        c.read_until(r"^ *move +[a-h][1-8][a-h][1-8]", timeout=5)
        took = time.monotonic() - began
        check(took <= 1.0, "reply to a typed move after %.2f s" % took)
        c.read_until(r"White\(2\):", timeout=5)
        c.type("analyze\r")
        c.read_until(r"^ +[4-9] +-?\d+ +\d+ +\d+ ", timeout=20)
        began = time.monotonic()
        c.type("exit\r")
        c.read_until(r"White\(2\):", timeout=5)
        took = time.monotonic() - began
        check(took <= 1.0, "typed exit ended the analysis after %.2f s" % took)
        c.type("quit\r")
        check_equal(c.wait(), 0, "exit code after quit at the console")
    finally:
        c.kill()


TESTS = [test_platform_probe, test_startup, test_xboard, test_uci, test_line_ends, test_log,
         test_perft, test_bench, test_eval, test_position_files, test_search_uci,
         test_search_xboard, test_during_search, test_quit_during_search, test_end_of_input,
         test_redirected_file, test_unix_pipe, test_console]


def prepare(exe, linux):
    folder = os.path.dirname(exe)
    wine = find_wine()
    env = dict(os.environ)
    env["WINEDEBUG"] = "-all"
    env["WINEPREFIX"] = os.path.join(folder, "wineprefix")
    env.setdefault("WINEDLLOVERRIDES", "mscoree,mshtml=")
    if not os.path.exists(os.path.join(env["WINEPREFIX"], "system.reg")):
        print("creating the wine prefix %s (takes a while the first time)" % env["WINEPREFIX"])
        subprocess.run([wine, "wineboot", "--init"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=900)
    server = os.path.join(os.path.dirname(wine), "wineserver")
    if not os.access(server, os.X_OK):
        server = shutil.which("wineserver")
    if server:
        # A server that outlives each process spares every engine start the
        # server start-up; it ends itself a minute after the last process.
        subprocess.run([server, "-p60"], env=env, timeout=60)
    # The first process of a server starts wine's own background services,
    # which would inherit and hold open the output pipe of a test; start them
    # here on no pipes at all.
    subprocess.run([wine, "cmd", "/c", "exit"], env=env, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
    relay = os.path.join(folder, "pipe_relay.exe")
    probe = os.path.join(folder, "platform_probe.exe")
    for path in (relay, probe):
        if not os.path.isfile(path):
            sys.exit("missing %s (scripts/build-windows.sh builds it)" % path)
    scratch = tempfile.mkdtemp(prefix="wine-tests-", dir=folder)
    return {
        "wine": wine, "env": env, "exe": exe, "server": server, "probe": probe, "scratch": scratch,
        "relay_command": [wine, relay],
        "windows": Target("windows", [wine, relay, exe], True, env),
        "windows_messages": Target("windows (message pipe)", [wine, relay, "-m", exe], True, env),
        "windows_direct": Target("windows (direct)", [wine, exe], True, env),
        "linux": Target("linux", [linux], False, None),
    }


def main():
    global current
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    exe = os.path.abspath(sys.argv[1])
    linux = os.path.abspath(sys.argv[2])
    wanted = sys.argv[3:]
    t = prepare(exe, linux)
    try:
        for test in TESTS:
            if wanted and test.__name__ not in wanted and test.__name__[5:] not in wanted:
                continue
            current = test.__name__
            began = time.monotonic()
            try:
                test(t)
            except (AssertionError, subprocess.TimeoutExpired) as error:
                failures.append("%s: %s" % (current, error))
                print("FAIL:", error)
            print("%-28s %s (%.1f s)" % (current, "failed" if any(
                f.startswith(current + ":") for f in failures) else "passed",
                time.monotonic() - began))
    finally:
        shutil.rmtree(t["scratch"], ignore_errors=True)
        if t["server"]:
            subprocess.run([t["server"], "-k"], env=t["env"], timeout=60)
    if failures:
        print("run_wine_tests: %d failed" % len(failures))
        sys.exit(1)
    print("run_wine_tests: all passed")


if __name__ == "__main__":
    main()
