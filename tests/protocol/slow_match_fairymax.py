"""Two whole games against fairymax over xboard at 10 s + 0.1 s: no illegal move, crash, hang or
time forfeit on the engine's side."""
import json
import os
import subprocess
import tempfile

from engine import ENGINE, check, finish, match_tool, peer

NODE, MATCH = match_tool()
FAIRYMAX = peer("fairymax")

with tempfile.TemporaryDirectory() as directory:
    pgn = os.path.join(directory, "games.pgn")
    p = subprocess.run([NODE, MATCH, "--a", "xboard:" + ENGINE, "--b", "xboard:" + FAIRYMAX,
                        "--games", "2", "--tc", "10+0.1", "--pgn", pgn],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=900,
                       cwd=directory)
    out = p.stdout.decode("latin-1")
    print(out)
    lines = [l for l in out.splitlines() if l.startswith("{")]
    check(lines, "a JSON summary line")
    if lines:
        summary = json.loads(lines[-1])
        check(summary.get("games") == 2, "two games played: %r" % summary)
        check(not summary.get("aFaults"), "no fault of the engine: %r" % summary.get("aFaults"))
        check(os.path.exists(pgn) and os.path.getsize(pgn) > 0, "games written")

finish()
