"""Two games in UCI mode against stockfish at 10+0.1 through the match tool:
the stronger engine may win, but no illegal move, crash, hang or time forfeit."""
import engine
from engine import check, check_equal, finish, peer, run_match

STOCKFISH = peer("stockfish")

code, out, summary = run_match(["--a", "uci:" + engine.ENGINE, "--b", "uci:" + STOCKFISH,
                                "--games", "2", "--tc", "10+0.1"])
check_equal(code, 0, "match tool exit code")
check(summary is not None, "a JSON summary line: %r" % out[-500:])
if summary:
    print(out.splitlines()[-1])
    check_equal(summary.get("games"), 2, "two games played")
    check_equal(summary.get("aborted"), None, "the match ran to its end")
    check_equal(summary.get("aFaults"), {}, "no illegal move, crash, hang or forfeit by Tavol")

finish()
