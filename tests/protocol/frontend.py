"""Helpers for the tests that run the engine under a real front end (xboard, polyglot)."""
import os
import select
import shutil
import subprocess
import sys

import engine


def peer(name):
    """The path of a program the test needs beside the engine, or exit 77 (skipped)."""
    if hasattr(engine, "peer"):
        return engine.peer(name)
    path = shutil.which(name) or shutil.which(name, path="/usr/games")
    if path is None:
        print("%s: skipped, %s is not installed" % (os.path.basename(sys.argv[0]), name))
        sys.exit(77)
    return path


class Program(engine.Session):
    """Any program on pipes (a front end, a peer engine), read with the engine session's timed
    reads."""

    def __init__(self, command, cwd=None, env=None):
        self.p = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, cwd=cwd, env=env)
        self.buffer = b""

    def drain(self):
        """Take in what the program has written so far, without waiting."""
        while select.select([self.p.stdout], [], [], 0)[0]:
            chunk = os.read(self.p.stdout.fileno(), 65536)
            if not chunk:
                break
            self.buffer += chunk

    def stop(self, timeout=10):
        """Wait for the exit, killing it after the timeout; return the exit code."""
        try:
            return self.p.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.p.kill()
            self.p.wait()
            return None


class VirtualDisplay:
    """An X server of its own (Xvfb) on a free display number, for a front end with windows."""

    def __init__(self):
        xvfb = peer("Xvfb")
        reader, writer = os.pipe()
        # Xvfb picks the display number and writes it to the descriptor once it takes clients.
        self.p = subprocess.Popen([xvfb, "-displayfd", str(writer), "-screen", "0", "1024x768x24",
                                   "-nolisten", "tcp"], pass_fds=(writer,),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(writer)
        number = b""
        with os.fdopen(reader, "rb") as f:
            while not number.endswith(b"\n"):
                chunk = f.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            self.close()
            raise AssertionError("Xvfb did not start")
        self.name = ":" + number.decode().strip()

    def env(self, home):
        """The environment of a program on this display, with its own home folder so that it
        neither reads nor writes the user's settings."""
        return dict(os.environ, DISPLAY=self.name, HOME=home)

    def close(self):
        self.p.terminate()
        try:
            self.p.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.p.kill()
            self.p.wait()
