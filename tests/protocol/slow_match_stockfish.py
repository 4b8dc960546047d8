"""Two games in UCI mode against stockfish at 10+0.1 through the match tool:
the stronger engine may win, but no illegal move, crash, hang or time forfeit."""
import json
import subprocess

import engine
from engine import check, check_equal, finish, match_tool, peer

STOCKFISH = peer("stockfish")
node, tool = match_tool()

p = subprocess.run([node, tool, "--a", "uci:" + engine.ENGINE, "--b", "uci:" + STOCKFISH,
                    "--games", "2", "--tc", "10+0.1"],
                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=1200)
out = p.stdout.decode("latin-1")
check_equal(p.returncode, 0, "match tool exit code")
lines = [l for l in out.splitlines() if l.strip()]
summary = json.loads(lines[-1]) if lines and lines[-1].startswith("{") else None
check(summary is not None, "a JSON summary line: %r" % out[-500:])
if summary:
    print(lines[-1])
    check_equal(summary.get("games"), 2, "two games played")
    check_equal(summary.get("aborted"), None, "the match ran to its end")
    check_equal(summary.get("aFaults"), {}, "no illegal move, crash, hang or forfeit by Tavol")

finish()
