"""Hash size report lines at a console and through a pipe, refused sizes and failed allocations."""
import re
import resource
import subprocess

import engine
from engine import ENGINE, PtySession, check, check_equal, finish, run

MAIN_32 = "main hash:  1328196 nodes = 30.40 MB\n"
PAWN_32 = "pawn hash:     9986 nodes = 1.60 MB\n"
SIZES = {
    1: "main hash:    41506 nodes = 0.95 MB\npawn hash:      312 nodes = 0.05 MB\n",
    32: MAIN_32 + PAWN_32,
    64: "main hash:  2656392 nodes = 60.80 MB\npawn hash:    19972 nodes = 3.20 MB\n",
    1024: "main hash: 42502280 nodes = 972.80 MB\npawn hash:   319566 nodes = 51.20 MB\n",
}
PROMPT = "White(1): "


def console(lines, args=()):
    """The cleaned transcript of a console session that types the lines and quits."""
    session = PtySession(args=args)
    session.read_until(re.escape(PROMPT))
    for line in lines:
        session.send(line)
        session.read_until(re.escape(PROMPT))
    session.send("quit")
    code = session.wait()
    return session.text(), code


# Start-up at a console: the default sizes, then with -hash the resized ones.
text, code = console([])
check(MAIN_32 + PAWN_32 + "\n" + PROMPT in text, "default size lines at start-up: %r" % text)
check_equal(code, 0, "console session exits with 0")
text, _ = console([], args=("-hash", "64"))
check(MAIN_32 + PAWN_32 + "resize hash:\n" + SIZES[64] + "\n" + PROMPT in text,
      "-hash 64 at a console: %r" % text)

# Typed at a console, the UCI option reports the new sizes; a size below the announced minimum
# takes 1 MB, a value that is no number keeps the tables.
lines = ["setoption name Hash value %d" % m for m in (64, 1024, 1, 32)]
lines += ["setoption name Hash value 0", "setoption name Hash value -7",
          "setoption name Hash value many", "setoption name Hash value 64"]
text, _ = console(lines)
after_start = text.split("\n" + PROMPT, 1)[1] if ("\n" + PROMPT) in text else text
expected = (SIZES[64] + PROMPT + SIZES[1024] + PROMPT + SIZES[1] + PROMPT + SIZES[32] + PROMPT
            + SIZES[1] + PROMPT + SIZES[1] + PROMPT + PROMPT + SIZES[64] + PROMPT)
check_equal(after_start, expected, "setoption Hash at a console")

# Through a pipe no size line appears, for the start-up, -hash or setoption, nor any complaint
# about a refused size; the engine keeps working.
out, code = run(["setoption name Hash value 64", "setoption name Hash value 0",
                 "setoption name Hash value -1", "isready", "quit"], args=("-hash", "16"))
check("hash:" not in out.replace("resize hash:", ""), "no size lines through a pipe: %r" % out)
check("Hash size" not in out, "no refusal line through a pipe: %r" % out)
check(out.endswith("resize hash:\n\nreadyok\n") and code == 0, "pipe transcript: %r" % out)
out, _ = run(["uci", "setoption name Hash value 128", "isready", "quit"])
check("hash:" not in out and out.endswith("readyok\n"), "no size lines in UCI mode: %r" % out)


def is_sanitized(path):
    with open(path, "rb") as binary:
        return b"__asan_init" in binary.read()


def limited(megabytes):
    """A pre-exec hook that caps the address space of the engine."""
    def hook():
        limit = megabytes * 1024 * 1024
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    return hook


# A failed allocation keeps the previous tables and says so in one line. The address-space cap
# cannot be combined with the sanitizers' shadow memory, so the sanitized build skips this, nor
# with Node's own reservations (the WebAssembly build's memory is its module's).
if not engine.IS_WASM and not is_sanitized(ENGINE):
    data = "".join(l + "\n" for l in ["setoption name Hash value 2048", "eval",
                                      "setoption name Hash value 8", "eval", "quit"]).encode()
    p = subprocess.run([ENGINE, "-hash", "1024"], input=data, stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, timeout=60, preexec_fn=limited(400))
    out = p.stdout.decode("latin-1")
    check_equal(out[out.find("resize hash:"):],
                "resize hash:\ninfo string Not enough memory for 1024 MB of hash\n\n"
                "info string Not enough memory for 2048 MB of hash\neval = 0\neval = 0\n",
                "failed allocations through a pipe keep the engine working")
    check_equal(p.returncode, 0, "exit code after failed allocations")

    session = PtySession()
    # The pty session has no pre-exec hook; cap the running engine instead.
    resource.prlimit(session.p.pid, resource.RLIMIT_AS, (400 << 20, 400 << 20))
    session.read_until(re.escape(PROMPT))
    for line in ["setoption name Hash value 1024", "setoption name Hash value 64", "quit"]:
        session.send(line)
    session.wait()
    text = session.text().split("\n" + PROMPT, 1)[-1]
    check_equal(text, "Not enough memory for 1024 MB of hash\n" + PROMPT + SIZES[64] + PROMPT,
                "failed allocation at a console, then a size that fits")

finish()
