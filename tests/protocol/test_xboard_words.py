"""Every word an xboard front end sends, in a game as xboard plays it: none is an unknown command,
the game goes on, and "post"/"nopost" turn the thinking lines on and off."""
import re

from engine import Session, check, check_equal, finish

THINKING = re.compile(r"^ *\d+ +-?\d+ +\d+ +\d+ ", re.M)
MOVE = r"^move (\S+)\n"

# What xboard sends before and between the moves of a game, the rare words included.
SETUP = ["xboard", "protover 2", "accepted setboard", "accepted ping", "rejected usermove",
         "rejected sigint", "new", "random", "hard", "easy", "computer", "name Someone",
         "rating 2100 1900", "ics -", "variant normal", "memory 64", "cores 1",
         "egtpath syzygy /tmp", "option Style=Solid", "level 40 5 0", "st 0.05", "white", "black",
         "pause", "resume", "nps 0", "exclude e2e4", "include all", "setscore 10 5", "lift e2",
         "put e4", "hover d5", "partner", "ptell hello", "holding [P] []", "bk", "hint", "draw",
         ".", "post"]
BETWEEN = ["time 2900", "otim 2900", "hint", "bk", "draw", ".", "lift g1", "put f3"]


s = Session()
for line in SETUP:
    s.send(line)
s.send("ping 1")
text = s.read_until(r"^pong 1\n", timeout=5)
check("Unknown command" not in text, "setup words accepted: %r" % text)

# post (the default): thinking lines; nopost: none; post again: thinking lines. Each game opens
# with e2e4 (with or without "usermove") and the engine's answer, so none ends early.
for post in ["post", "nopost", "post", "nopost"]:
    s.send("new")
    s.send(post)
    for line in BETWEEN:
        s.send(line)
    s.send("usermove e2e4" if post == "nopost" else "e2e4")
    text = s.read_until(MOVE, timeout=20)
    check("Unknown command" not in text, "%s: every word accepted: %r" % (post, text[-300:]))
    check("Illegal move" not in text, "%s: the move is played: %r" % (post, text[-300:]))
    thinking = THINKING.findall(text)
    check(bool(thinking) == (post == "post"), "%s: %d thinking lines" % (post, len(thinking)))
    for line in BETWEEN:
        s.send(line)

# playother leaves force mode: the engine plays the side not on move and answers its next move.
for line in ["new", "force", "e2e4", "playother", "e7e5"]:
    s.send(line)
text = s.read_until(MOVE, timeout=20)
check("Unknown command" not in text, "force, playother: %r" % text[-300:])
s.send("fen")
text = s.read_until(r"^\S+/\S+ [wb] .*\n", timeout=5)
check(text.rstrip().split("\n")[-1].split()[1] == "b", "the engine moved for White: %r" % text)
s.send("result 1/2-1/2 {draw}")

# A promotion with the piece letter in upper case, with "usermove", bare, or after a tab.
PROMOTING = "7k/P7/8/8/8/8/8/K7 w - - 0 1"
for move, fen in [("usermove a7a8Q", "Q6k/8/8/8/8/8/8/K7 b - - 0 1"),
                  ("a7a8R", "R6k/8/8/8/8/8/8/K7 b - - 0 1"),
                  ("usermove\ta7a8B", "B6k/8/8/8/8/8/8/K7 b - - 0 1")]:
    for line in ["force", "setboard " + PROMOTING, move, "fen"]:
        s.send(line)
    text = s.read_until(r"^\S+/\S+ [wb] .*\n", timeout=5)
    check_equal(text.splitlines()[-1], fen, move)
s.send("quit")
check_equal(s.wait(), 0, "exit code")
finish()
