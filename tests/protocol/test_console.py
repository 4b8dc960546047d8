"""At a console (a pseudo-terminal): the prompt, the bright banner, the end of input."""
import os
import re
import tempfile

from engine import PtySession, check, check_equal, finish

BANNER = r"\nTavol 1\.0 \(\d\d-[A-Z][a-z][a-z]-\d{4}\)\n\n"
SIZES = r"main hash: .*\npawn hash: .*\n"
BRIGHT, NORMAL = b"\x1b[1;37m", b"\x1b[0m"

# Start-up at a console: banner (bright), the two size lines, an empty line, the first prompt.
s = PtySession()
head = s.read_until(r"White\(1\): ")
check(re.fullmatch(BANNER + SIZES + r"\nWhite\(1\): ", head) is not None,
      "what a console shows before the first prompt: %r" % head)
check(s.raw.startswith(BRIGHT + b"\r\nTavol 1.0 (") and NORMAL in s.raw[:60],
      "the banner is bright: %r" % s.raw[:60])

# Prompts follow the side to move and ply / 2 + 1; refused input keeps the prompt as it was.
for line, prompt in [("force", "White(1): "), ("e2e4", "Black(1): "), ("e7e5", "White(2): "),
                     ("d2d5", "White(2): "), ("foo", "White(2): "), ("g1f3", "Black(2): "),
                     ("undo", "White(2): "), ("remove", "White(1): "), ("new", "White(1): ")]:
    s.send(line)
    got = s.read_until(r"(White|Black)\(\d+\): ")
    check(got.endswith(prompt), "prompt after %r: %r" % (line, got))
    if line in ("d2d5", "foo"):
        check(got.startswith("Illegal move: d2d5\n" if line == "d2d5" else
                             "Unknown command: foo\n"), "answer to %r: %r" % (line, got))

# A typed move outside force mode is answered by the engine, then White is to move again.
s.send("e2e4")
got = s.read_until(r"(White|Black)\(\d+\): ", timeout=30)
check(re.search(r"\nmove [a-h][1-8][a-h][1-8][qrbn]?\n\nWhite\(2\): $", got) is not None,
      "the engine's answer and the next prompt: %r" % got)

# The end of input (^D at the start of a line) ends the run with 0 and no message.
s.send_eof()
code = s.wait()
check_equal(code, 0, "end of input at a console exits with 0")
check_equal(s.quiet_for(0), "", "end of input is no command")

# After "xboard" or "uci" no prompt is printed any more.
for word, answer in [("xboard", r"done=1\n\n"), ("uci", r"uciok\n")]:
    s = PtySession()
    s.read_until(r"White\(1\): ")
    s.send(word)
    s.read_until(answer)
    s.send("force")
    s.send("e2e4")
    s.send("isready")
    got = s.read_until(r"readyok\n")
    check_equal(got, "readyok\n", "no prompt after %r" % word)
    check_equal(s.quiet_for(0.3), "", "nothing more after %r" % word)
    s.send("quit")
    check_equal(s.wait(), 0, "quit after %r exits with 0" % word)

# The log at a console: no colour codes, prompts included; -hash prints the resize and new sizes.
with tempfile.TemporaryDirectory() as work:
    s = PtySession(args=("-log", "-hash", "8"), cwd=work)
    head = s.read_until(r"White\(1\): ")
    check(re.fullmatch(BANNER + SIZES + r"resize hash:\n" + SIZES + r"\nWhite\(1\): ", head)
          is not None, "start-up with -hash 8 at a console: %r" % head)
    s.send("isready")
    s.read_until(r"White\(1\): ")
    s.send("quit")
    s.wait()
    log = open(os.path.join(work, "tavol.log"), "rb").read()
    check(b"\x1b" not in log, "no colour codes in the log")
    check(log.endswith(b"White(1): isready\nreadyok\nWhite(1): quit\n"),
          "the log holds prompts, input and answers in order: %r" % log[-60:])

finish()
