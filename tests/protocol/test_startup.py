"""Start-up through a pipe: the banner, the command line options, the log and the exit."""
import os
import re
import tempfile

import signal
import subprocess
import time

import engine
from engine import EGT_FEATURE, Session, check, check_equal, finish, run

BANNER_RE = r"\nTavol 1\.0 \(\d\d-[A-Z][a-z][a-z]-\d{4}\)\n\n"
FEATURES = ('\nfeature myname="Tavol 1.0" setboard=1 analyze=1 colors=0 san=0 ping=1 name=1'
            ' variants="normal,fischerandom"'
            + EGT_FEATURE + ' option="OwnBook -check 0" option="Book File -file " option="Best Book Move -check 0"'
            ' done=1\n\n')


def banner(text):
    """The banner at the head of the output, or None."""
    m = re.match(BANNER_RE, text)
    return m.group(0) if m else None


# The xboard greeting, the answers of the simple words, and the exit code.
out, code = run(["xboard", "ping 7", "ping", "isready", "foo bar", "", "quit"])
head = banner(out)
check(head is not None, "banner at the head of the output: %r" % out[:60])
if head:
    check_equal(out[len(head):],
                "\n" + FEATURES + "pong 7\npong\nreadyok\nUnknown command: foo bar\n",
                "xboard transcript through a pipe")
check_equal(code, 0, "quit exits with 0")

# End of input without quit: exit 0, the missing line is no command.
for lines in ([], ["isready"], ["xboard", "ping 1"]):
    out, code = run(lines)
    check_equal(code, 0, "end of input after %r exits with 0" % lines)
    check("Unknown command" not in out, "end of input after %r is no command: %r" % (lines, out))
for name, command, stdin in [
        ("/dev/null", [engine.ENGINE], subprocess.DEVNULL),
        ("a closed standard input", ["sh", "-c", 'exec "$0" <&-', engine.ENGINE], None)]:
    p = subprocess.run(command, stdin=stdin, stdout=subprocess.PIPE, timeout=30)
    out = p.stdout.decode("latin-1")
    check(re.fullmatch(BANNER_RE + r"\n", out) is not None and p.returncode == 0,
          "input from %s: banner, exit 0: %r" % (name, out))
out, code = run([], raw=b"isready")  # a last line without its line end still counts
check(out.endswith("readyok\n") and code == 0, "unterminated last line is read: %r" % out)

# Options: "resize hash:" appears exactly when the last -hash value is a non-zero number.
with tempfile.TemporaryDirectory() as work:
    for args, resizes in [
            ((), 0),
            (("-hash", "64", "-hash", "32"), 1),
            (("-hash", "16"), 1),
            (("-hash", "0"), 0),
            (("-hash", "abc"), 0),
            (("-hash",), 0),
            (("-hash", "8", "-hash"), 1),
            (("-hash", "-log"), 0),
            (("-x", "log", "-Log", "-hash=8"), 0),
    ]:
        out, code = run(["isready", "quit"], args=args, cwd=work)
        check_equal(out.count("resize hash:\n"), resizes, "resize lines with %r" % (args,))
        check(out.endswith("\nreadyok\n") and code == 0, "runs normally with %r: %r" % (args, out))
        if not resizes:
            check(re.fullmatch(BANNER_RE + r"\nreadyok\n", out) is not None,
                  "nothing but banner, empty line and answer with %r: %r" % (args, out))
    check_equal(sorted(os.listdir(work)), ["tavol.log"], "only -hash -log wrote a log")

# The log: the banner first, then input as read and output, in order; appended run after run.
with tempfile.TemporaryDirectory() as work:
    log = os.path.join(work, "tavol.log")
    out, _ = run(["isready", "ping 3", "quit"], args=("-log", "-log"), cwd=work)
    first = open(log, "rb").read().decode("latin-1")
    check_equal(first, out[:out.index("readyok")] + "isready\nreadyok\nping 3\npong 3\nquit\n",
                "log of a run with two -log")
    check(banner(first) is not None, "the banner is the first thing in the log")
    out2, _ = run([], args=("-log",), cwd=work, raw=b"isready\r\nbad\n")
    second = open(log, "rb").read().decode("latin-1")
    check_equal(second, first + out2[:out2.index("readyok")] + "isready\r\nreadyok\nbad\n"
                "Unknown command: bad\n", "a second run appends, input logged with its line end")

# A log that cannot be opened: the run goes on silently.
with tempfile.TemporaryDirectory() as work:
    os.mkdir(os.path.join(work, "tavol.log"))
    out, code = run(["isready", "quit"], args=("-log",), cwd=work)
    check(re.fullmatch(BANNER_RE + r"\nreadyok\n", out) is not None and code == 0,
          "unopenable log is ignored: %r" % out)

# A log that is no regular file is refused without waiting: a named pipe (with or without a
# reader) gets nothing, and the run goes on; a link to a regular file is followed.
def timed_run(work):
    begin = time.monotonic()
    try:
        out, code = run(["isready", "quit"], args=("-log",), cwd=work, timeout=10)
    except subprocess.TimeoutExpired:
        out, code = "", None
    return out, code, time.monotonic() - begin


with tempfile.TemporaryDirectory() as work:
    fifo = os.path.join(work, "tavol.log")
    os.mkfifo(fifo)
    out, code, seconds = timed_run(work)
    check(out.endswith("readyok\n") and code == 0 and seconds < 1,
          "a named pipe as the log: answered in %.1f s: %r" % (seconds, out))
    reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
    out, code, seconds = timed_run(work)
    check(out.endswith("readyok\n") and code == 0 and seconds < 1,
          "a named pipe with a reader: answered in %.1f s: %r" % (seconds, out))
    try:
        logged = os.read(reader, 65536)
    except BlockingIOError:
        logged = b""
    check_equal(logged, b"", "nothing written into the named pipe")
    os.close(reader)
with tempfile.TemporaryDirectory() as work:
    target = os.path.join(work, "elsewhere.log")
    os.symlink(target, os.path.join(work, "tavol.log"))
    out, code, _ = timed_run(work)
    check(code == 0 and open(target).read().endswith("isready\nreadyok\nquit\n"),
          "a link to a regular file is the log")

# A front end's SIGINT (xboard sends it) leaves a pipe-fed engine running.
s = Session()
s.read_until(r"\n\n\n")
s.p.send_signal(signal.SIGINT)
time.sleep(0.2)
s.send("isready")
check(s.read_until(r"readyok\n") is not None, "answers after SIGINT")
s.send("quit")
check_equal(s.wait(), 0, "quit after SIGINT exits with 0")

# A front end that has closed the engine's output does not kill it with SIGPIPE.
p = subprocess.Popen([engine.ENGINE], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
p.stdout.close()
p.stdin.write(b"list\n" * 200 + b"quit\n")
p.stdin.close()
check_equal(p.wait(timeout=30), 0, "output to a closed pipe: exit code 0")

# The end of input during a search ends the search as its own stop word, then the run, with 0:
# a thinking search still announces its move, an analysis ends without one.
for lines, move in [(["xboard", "st 30", "go"], True), (["xboard", "analyze"], False),
                    (["st 30", "go"], True)]:
    began = time.monotonic()
    out, code = run(lines, timeout=60)
    took = time.monotonic() - began
    check_equal(code, 0, "end of input during %r: exit code" % lines)
    check(took < 10, "end of input during %r ends the search at once (%.1f s)" % (lines, took))
    announced = re.search(r"^(move|bestmove) \S+$", out, flags=re.M) is not None
    check_equal(announced, move, "end of input during %r: move announced" % lines)
    check("Unknown command" not in out, "end of input during %r is no command" % lines)

# Input read during a search is logged once, as read, between the output before and after it.
with tempfile.TemporaryDirectory() as work:
    s = Session(args=("-log",), cwd=work)
    s.send("xboard")
    s.send("analyze")
    s.read_until(r"^ +1 .*\n", timeout=30)
    s.send("isready")
    s.read_until(r"readyok\n")
    s.send("exit")
    s.send("quit")
    s.wait(timeout=30)
    log = open(os.path.join(work, "tavol.log"), "rb").read().decode("latin-1")
    check_equal(log.count("isready\n"), 1, "isready read during the analysis logged once")
    at = log.find("isready\nreadyok\n")
    check(at > log.find("analyze\n") and log.endswith("exit\nquit\n"),
          "the log during an analysis: %r" % log[-300:])

finish()
