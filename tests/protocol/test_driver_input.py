"""Line reading through a pipe: long lines in pieces, line ends, NUL and binary bytes, the log."""
import os
import random
import re
import tempfile

from engine import check, check_equal, finish, run

BANNER_RE = re.compile(r"\nTavol 1\.0 \(\d\d-[A-Z][a-z][a-z]-\d{4}\)\n\n\n")


def answers(raw, args=(), cwd=None, timeout=60):
    """The output after the banner and the exit code, for raw input bytes."""
    out, code = run([], raw=raw, args=args, cwd=cwd, timeout=timeout)
    m = BANNER_RE.match(out)
    check(m is not None, "banner first for input %r" % raw[:40])
    return (out[m.end():] if m else out), code


def unknown(text):
    return "Unknown command: " + text + "\n"


# Line ends and pieces: each case is the raw input and the exact answer.
CASES = [
    (b"isready\r\n", "readyok\n"),
    (b"isready\n\r\n", "readyok\n"),  # an empty line asks for nothing
    (b"\r\n", ""),
    (b"isready\r\r\n", "readyok\n"),
    (b"isready\n\rping 1\n", "readyok\n" + unknown("\rping 1")),  # CR at the start stays
    (b"isready \n", "readyok\n"),  # text after the first blank plays no part
    (b"isready\tnow\n", unknown("isready\tnow")),  # a tab is part of the word
    (b" isready\n", unknown(" isready")),  # an empty first word matches nothing
    (b"x" * 4094 + b"\n", unknown("x" * 4094)),
    (b"x" * 4095 + b"\n", unknown("x" * 4095)),
    (b"x" * 5000 + b"\n", unknown("x" * 4095) + unknown("x" * 905)),
    (b"ping " + b"x" * 4995 + b"\n", "pong " + "x" * 4090 + "\n" + unknown("x" * 905)),
    (b"isr\x00eady\nisready\x00junk\n\x00\x00\n", unknown("isr") + "readyok\n"),
    (b"\xff\xfe\x80 isready\n", unknown("\xff\xfe\x80 isready")),
    (b"isready\nquit\nisready\n", "readyok\n"),  # nothing after quit is read
]
for raw, expected in CASES:
    out, code = answers(raw)
    check_equal(out, expected, "answer to %r" % raw[:50])
    check_equal(code, 0, "exit code after %r" % raw[:50])

# The log holds every piece as read (line ends and NUL bytes included) between the outputs.
with tempfile.TemporaryDirectory() as work:
    raw = b"x" * 5000 + b"\nisr\x00eady\r\nisready\n"
    out, _ = answers(raw, args=("-log",), cwd=work)
    log = open(os.path.join(work, "tavol.log"), "rb").read()
    tail = (b"x" * 4095 + unknown("x" * 4095).encode() + b"x" * 905 + b"\n" +
            unknown("x" * 905).encode() + b"isr\x00eady\r\n" + unknown("isr").encode() +
            b"isready\nreadyok\n")
    check(log.endswith(tail), "log of pieces, NUL bytes and CR LF as read: %r" % log[-80:])

# A megabyte without a line end: pieces of 4,095 characters, then the end of input.
out, code = answers(b"x" * 1000000)
lines = out.split("\n")
check_equal(len(lines), 1000000 // 4095 + 2, "a megabyte is read in pieces of 4,095")
check(all(l == "Unknown command: " + "x" * 4095 for l in lines[:-2]), "every full piece")
check_equal(lines[-2], "Unknown command: " + "x" * (1000000 % 4095), "the last piece")
check_equal(code, 0, "exit code after a megabyte")

# Random binary input, letters left out so that no command can start a long search: no crash.
generator = random.Random(20261222)
noise = bytes(b for b in generator.randbytes(300000) if not chr(b).isalpha() and b != ord("?"))
out, code = answers(noise)
check_equal(code, 0, "random bytes end with exit code 0")
# A line is blank once cut at its first NUL and stripped of its line end; those ask for nothing.
blank = sum(1 for line in noise.split(b"\n")[:-1]
            if not line.split(b"\x00")[0].rstrip(b"\r").strip(b" \t"))
answered = out.count("Unknown command: ") + out.count("Illegal move: ")
check(answered >= noise.count(b"\n") - blank, "every random line that is not blank is answered")

# Random lines made of command letters and digits: still no crash, whatever they start.
alphabet = b"abeflmnoprstuxy0123456789 -\r\x00"
noise = b"\n".join(bytes(generator.choice(alphabet) for _ in range(generator.randrange(12)))
                   for _ in range(3000))
noise = b"\n".join(l for l in noise.split(b"\n")
                   if not re.match(rb"(an|go|pe|ep|mt|lo|st|ti|le|q|s[de]|po|e[0-9]|[a-h][1-8])",
                                   l)) + b"\n"
out, code = answers(noise)
check_equal(code, 0, "random command-like lines end with exit code 0")

finish()
