"""Two whole games against fairymax over xboard at 10 s + 0.1 s: no illegal move, crash, hang or
time forfeit on the engine's side."""
import json
import os
import subprocess
import sys
import tempfile

from engine import ENGINE, check, finish

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The match tool lives in the shared folder beside the repository.
MATCH = next((c for c in (os.path.join(ROOT, "..", "shared", "tools", "match.mjs"),
                          "/work/shared/tools/match.mjs") if os.path.exists(c)), "")
FAIRYMAX = "/usr/games/fairymax"

if not (os.path.exists(MATCH) and os.path.exists(FAIRYMAX)):
    print("slow_match_fairymax.py: skipped, no match tool or fairymax")
    sys.exit(0)

with tempfile.TemporaryDirectory() as directory:
    pgn = os.path.join(directory, "games.pgn")
    p = subprocess.run(["node", MATCH, "--a", "xboard:" + ENGINE, "--b", "xboard:" + FAIRYMAX,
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
