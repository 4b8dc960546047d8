#!/usr/bin/env python3
"""Peak resident memory of Tavol at the default hash size and with "-hash 1024".

For each size the engine is started in xboard mode; the peak resident set (VmHWM
of /proc/<pid>/status, Linux only) is read once the engine has answered a ping,
and again after a two-second search of a middlegame position. Not a test: the
figures depend on the system's page size and huge-page policy.

usage: memory_bench.py [tavol binary, default build/tavol]
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "protocol"))
from engine import KIWIPETE as POSITION  # noqa: E402


def peak_mib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def wait_for(engine, prefix):
    while True:
        line = engine.stdout.readline()
        if not line:
            sys.exit("engine ended before %r" % prefix)
        if line.startswith(prefix):
            return


def measure(tavol, arguments):
    engine = subprocess.Popen([tavol] + arguments, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              text=True)

    def send(text):
        engine.stdin.write(text + "\n")
        engine.stdin.flush()

    send("xboard")
    send("ping 1")
    wait_for(engine, "pong 1")
    at_start = peak_mib(engine.pid)
    send("force")
    send("setboard " + POSITION)
    send("st 2")
    send("go")
    wait_for(engine, "move ")
    after_search = peak_mib(engine.pid)
    send("quit")
    engine.wait()
    return at_start, after_search


def main():
    tavol = sys.argv[1] if len(sys.argv) > 1 else "build/tavol"
    print("%-14s %16s %22s" % ("hash", "peak at start", "peak after 2 s search"))
    for name, arguments in (("default", []), ("-hash 1024", ["-hash", "1024"])):
        at_start, after_search = measure(tavol, arguments)
        print("%-14s %12.1f MiB %18.1f MiB" % (name, at_start, after_search))


if __name__ == "__main__":
    main()
