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


def first_legal(s):
    """The first move of the engine's "list" in the game position; what came before the list
    must hold no unknown command."""
    s.send("list")
    text = s.read_until(r"-- total \d+ moves\n", timeout=5)
    before, _, listed = text[:-1].rpartition("\n")
    check("Unknown command" not in before, "before list: %r" % text[-300:])
    return listed.split()[0]


s = Session()
for line in SETUP:
    s.send(line)
s.send("ping 1")
text = s.read_until(r"^pong 1\n", timeout=5)
check("Unknown command" not in text, "setup words accepted: %r" % text)

# post (the default): thinking lines; nopost: none; post again: thinking lines.
for post in ["post", "nopost", "post", "nopost"]:
    s.send(post)
    for line in BETWEEN:
        s.send(line)
    s.send("usermove " + first_legal(s) if post == "nopost" else first_legal(s))
    text = s.read_until(MOVE, timeout=20)
    check("Unknown command" not in text, "%s: every word accepted: %r" % (post, text[-300:]))
    check("Incorrect move" not in text, "%s: the move is played: %r" % (post, text[-300:]))
    thinking = THINKING.findall(text)
    check(bool(thinking) == (post == "post"), "%s: %d thinking lines" % (post, len(thinking)))

# playother leaves force mode: the next move is answered.
s.send("force")
s.send(first_legal(s))
s.send("playother")
s.send(first_legal(s))
text = s.read_until(MOVE, timeout=20)
check("Unknown command" not in text, "force, playother: %r" % text[-300:])
s.send("result 1/2-1/2 {draw}")
s.send("quit")
check_equal(s.wait(), 0, "exit code")
finish()
