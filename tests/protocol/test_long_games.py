"""A game the engine carries on by itself, one "go" after another with no move
of the user in between, must not fill the undo history: every go is answered
with a real move, long past the 602 records the history holds."""
from engine import run, check, finish

BARE = "8/8/8/3k4/8/8/3K4/8 w - - 0 1"

out, code = run(["xboard", "setboard " + BARE, "sd 1"] + ["go"] * 700 + ["quit"])
moves = [l for l in out.splitlines() if l.startswith("move ")]
check(code == 0, "xboard: exit code 0")
check(len(moves) == 700, "xboard: 700 moves for 700 go, got %d" % len(moves))

out, code = run(["uci", "position fen " + BARE] + ["go depth 1"] * 700 + ["quit"])
answers = [l for l in out.splitlines() if l.startswith("bestmove ")]
check(code == 0, "uci: exit code 0")
check(len(answers) == 700, "uci: one bestmove per go")
check("bestmove 0000" not in answers, "uci: never bestmove 0000 with legal moves")

# A game of 5,001 plies sent as one "position" line (about 25 KB) is read to its end: the engine
# answers for Black, past the history the game keeps (it forgets the oldest plies, never the
# side to move or the counters).
SHUFFLE = ["g1f3", "g8f6", "f3g1", "f6g8"]
PLIES = " ".join(SHUFFLE[i % 4] for i in range(5001))
AFTER = "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 5001 2501"
START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
for start in ["startpos", "fen " + START_FEN]:
    out, code = run(["uci", "position %s moves %s" % (start, PLIES), "fen", "go depth 2", "quit"])
    check(AFTER + "\n" in out, "5,001 plies from %s: the position after them: %r"
          % (start[:8], out[-300:]))
    answer = [l for l in out.splitlines() if l.startswith("bestmove ")]
    check(len(answer) == 1 and answer[0][10] in "78", "5,001 plies: a move of Black: %r" % answer)
    check(code == 0 and "Unknown command" not in out, "5,001 plies: nothing else read: %r"
          % out[-300:])

finish()
