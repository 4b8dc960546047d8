"""A real UCI front end: polyglot runs the engine and speaks xboard for it; a
scripted xboard session lets the engine play both sides until the game ends."""
import os
import re
import select
import subprocess
import tempfile
import time

import engine
from engine import check, check_equal, finish

POLYGLOT = engine.peer("polyglot")
MAX_PLIES = 600
ERROR = re.compile(r"^(Error|tellusererror|telluser|Illegal move)", re.I)

tmp = tempfile.mkdtemp()
ini = os.path.join(tmp, "tavol.ini")
log = os.path.join(tmp, "polyglot.log")
with open(ini, "w") as f:
    f.write("[PolyGlot]\nEngineDir = %s\nEngineCommand = %s\nLog = true\nLogFile = %s\n"
            "[Engine]\nHash = 16\nMultiPV = 1\n" % (tmp, engine.ENGINE, log))

p = subprocess.Popen([POLYGLOT, ini], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                     stderr=subprocess.STDOUT, cwd=tmp)
pending = b""
seen = []


def send(line):
    p.stdin.write((line + "\n").encode())
    p.stdin.flush()


def read_line(timeout):
    """The next line polyglot writes, or None after the timeout or at its end."""
    global pending
    deadline = time.monotonic() + timeout
    while b"\n" not in pending:
        left = deadline - time.monotonic()
        if left <= 0:
            return None
        ready, _, _ = select.select([p.stdout], [], [], left)
        if not ready:
            return None
        chunk = os.read(p.stdout.fileno(), 65536)
        if not chunk:
            return None
        pending += chunk
    line, pending = pending.split(b"\n", 1)
    line = line.decode("latin-1").rstrip("\r")
    seen.append(line)
    return line


# Step 1. The xboard handshake; polyglot answers for the engine once the
# engine has sent its uciok.
send("xboard")
send("protover 2")
features = []
while True:
    line = read_line(10)
    if line is None:
        break
    features.append(line)
    if "done=1" in line:
        break
check(any('myname="' in l for l in features), "polyglot names the engine: %r" % features[:3])
check(any("done=1" in l for l in features), "handshake done")

# Step 2. The engine plays both sides, to depth 4 and at most 1 s a move, until polyglot
# announces the end of the game.
send("new")
send("post")
send("st 1")
send("sd 4")
send("go")
plies = 0
result = None
while plies < MAX_PLIES:
    line = read_line(20)
    if line is None:
        check(False, "no move within 20 s after ply %d" % plies)
        break
    if line.startswith("move "):
        plies += 1
        send("go")  # now for the other side
    elif re.match(r"^(1-0|0-1|1/2-1/2) \{", line):
        result = line
        break
check(result is not None, "the game ended with a result, after %d plies" % plies)
print("result after %d plies: %s" % (plies, result))

# Step 3. Quit: polyglot and the engine end.
send("quit")
check_equal(p.wait(timeout=10), 0, "polyglot exit code")
errors = [l for l in seen if ERROR.match(l)]
check_equal(errors, [], "no error lines from polyglot")
with open(log, encoding="latin-1") as f:
    logged = [l for l in f if re.search(r"\b(error|illegal)\b", l, re.I)]
check_equal(logged, [], "no error or illegal move in polyglot's log")

finish()
