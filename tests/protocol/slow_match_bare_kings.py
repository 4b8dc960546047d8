"""K+Q v K and K+R v K from a few starting squares against stockfish at 10+0.1 through the
match tool, each position once with each colour: Tavol mates in every game it has the piece,
before the fifty-move rule (a mate score announced short would let it wander until the rule)."""
import os
import tempfile

import engine
from engine import check, check_equal, finish, peer, run_match

STOCKFISH = peer("stockfish")

FENS = [
    "8/8/8/4k3/8/8/8/KQ6 w - - 0 1",
    "8/8/3k4/8/8/8/8/6QK w - - 0 1",
    "8/8/8/3k4/8/8/8/R3K3 w - - 0 1",
    "4k3/8/8/8/8/8/8/K6R w - - 0 1",
]

with tempfile.TemporaryDirectory() as folder:
    fens = os.path.join(folder, "fens.txt")
    with open(fens, "w") as f:
        f.write("\n".join(FENS) + "\n")
    code, out, summary = run_match(["--a", "xboard:" + engine.ENGINE, "--b", "uci:" + STOCKFISH,
                                    "--fens", fens, "--games", str(2 * len(FENS)),
                                    "--tc", "10+0.1"])
check_equal(code, 0, "match tool exit code")
check(summary is not None, "a JSON summary line: %r" % out[-500:])
if summary:
    print(out.splitlines()[-1])
    check_equal(summary.get("aFaults"), {}, "no illegal move, crash, hang or forfeit by Tavol")
    check_equal(summary.get("aWins"), len(FENS), "Tavol mates with the piece every time")
    check_equal(summary.get("reasons"), {"checkmate": 2 * len(FENS)}, "every game a mate")

finish()
