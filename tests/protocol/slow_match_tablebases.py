"""From won K+Q v K+R, K+R v K and K+P v K positions, Tavol with the shared folder's tables wins
at 2+0.05 against phalanx (xboard) and against stockfish without tables (UCI): each position is
played twice with the colours reversed, and every game where Tavol has the won side is won."""
import os
import re
import tempfile

import engine
from engine import check, check_equal, finish, peer, run_match, skip

if not engine.TABLEBASES:
    skip("a build without libfathom reads no tables")
TABLES = os.path.abspath(os.path.join(engine.SHARED, "data", "syzygy"))
if not os.path.exists(os.path.join(TABLES, "KQvKR.rtbz")):
    skip("no tables at %s (set TAVOL_SHARED to the shared folder)" % TABLES)
# Each won by White, to move (phalanx mishandles a FEN with Black to move), among the longest
# distances to a capture, pawn move or mate of their ending; the engine without tables drew the
# first against stockfish by the fifty-move rule.
FENS = ["8/6K1/8/8/3r3Q/2k5/8/8 w - - 0 1", "8/8/8/4k3/1r6/8/8/6KQ w - - 0 1",
        "5K2/8/8/8/3k4/5R2/8/8 w - - 0 1", "8/8/8/8/K7/8/5k2/6R1 w - - 0 1",
        "8/8/8/1k6/8/8/1K2P3/8 w - - 0 1"]
GAME = re.compile(r'\[White "(\w)"\]\s*\[Black "(\w)"\]\s*\[Result "([^"]+)"\].*?\[FEN "([^"]+)"\]'
                  r'\s*\[Termination "([^"]+)"\]', re.S)

with tempfile.TemporaryDirectory() as folder:
    fens = os.path.join(folder, "won.fen")
    with open(fens, "w") as f:
        f.write("\n".join(FENS) + "\n")
    for protocol, opponent, init in [("xboard", peer("phalanx"), "egtpath syzygy " + TABLES),
                                     ("uci", peer("stockfish"), "setoption name SyzygyPath value "
                                      + TABLES)]:
        pgn = os.path.join(folder, protocol + ".pgn")
        code, out, summary = run_match(["--a", protocol + ":" + engine.ENGINE, "--ainit", init,
                                        "--b", protocol + ":" + opponent, "--fens", fens,
                                        "--games", str(2 * len(FENS)), "--tc", "2+0.05",
                                        "--pgn", pgn])
        name = os.path.basename(opponent)
        check_equal(code, 0, "%s: match tool exit code" % name)
        check(summary is not None and summary.get("aFaults") == {},
              "%s: no fault by Tavol: %r" % (name, out[-500:]))
        games = GAME.findall(open(pgn).read()) if os.path.exists(pgn) else []
        check_equal(len(games), 2 * len(FENS), "%s: games played" % name)
        for white, black, result, fen, end in games:
            if white == "A":
                check_equal((result, end), ("1-0", "checkmate"), "%s: %s won" % (name, fen))
        if summary:
            print(name, out.splitlines()[-1])
finish()
