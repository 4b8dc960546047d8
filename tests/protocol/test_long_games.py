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

finish()
