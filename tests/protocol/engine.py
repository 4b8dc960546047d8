"""Helpers for protocol tests: run the built engine with scripted input."""
import os
import re
import select
import subprocess
import sys
import time

ENGINE = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else None


def run(lines, args=(), timeout=60, cwd=None, raw=None):
    """Feed the lines (or raw bytes) through a pipe; return (stdout text, exit code)."""
    data = raw if raw is not None else "".join(l + "\n" for l in lines).encode()
    p = subprocess.run([ENGINE, *args], input=data, stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, timeout=timeout, cwd=cwd)
    return p.stdout.decode("latin-1"), p.returncode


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
