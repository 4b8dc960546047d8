"""Pondering under a real front end: polyglot runs the engine over UCI and speaks xboard to this
script, which plays White with pondering on ("hard"). After each engine move polyglot lets the
engine ponder on its predicted reply; White then plays another move (a ponder miss: "stop" and a
new search) and later the predicted one (a ponder hit: "ponderhit", the pondering search goes on
and answers). Every "go" gets exactly one "bestmove". Polyglot's log shows the UCI side.

Any UCI engine can be the first argument: Debian's stockfish (/usr/games/stockfish) shows the
harness works."""
import os
import re
import shutil
import tempfile
import time

from engine import ENGINE, check, check_equal, finish
from frontend import Program, peer

POLYGLOT = peer("polyglot")
ENTRY = re.compile(r"^(\d+(?:\.\d+)?) (GUI->Adapter|Adapter->GUI|Adapter->Engine|Engine->Adapter)"
                   r": ?(.*)$")
TO_ENGINE, FROM_ENGINE = "Adapter->Engine", "Engine->Adapter"

tmp = tempfile.mkdtemp()
ini = os.path.join(tmp, "engine.ini")
log = os.path.join(tmp, "polyglot.log")
with open(ini, "w") as f:
    # Ponder is not set here: polyglot sets the engine's option itself from "hard" and "easy".
    f.write("[PolyGlot]\nEngineDir = %s\nEngineCommand = %s\nLog = true\nLogFile = %s\n"
            "[Engine]\nHash = 16\n" % (tmp, ENGINE, log))


def entries():
    """Polyglot's log as (seconds, channel, text)."""
    with open(log, encoding="latin-1") as f:
        found = []
        for line in f.read().splitlines():
            m = ENTRY.match(line)
            if m:
                found.append((float(m.group(1)), m.group(2), m.group(3)))
        return found


def wait_for(condition, timeout):
    deadline = time.monotonic() + timeout
    while True:
        pg.drain()  # polyglot must not block on a full pipe of thinking lines meanwhile
        found = entries()
        if condition(found) or time.monotonic() > deadline:
            return found
        time.sleep(0.05)


def is_go(text):
    return text == "go" or text.startswith("go ")


def pondering(text):
    return is_go(text) and "ponder" in text.split()


def ponder_go(found, begin):
    """The index of the first "go ... ponder" sent to the engine from entry begin on, or None."""
    return next((i for i in range(begin, len(found))
                 if found[i][1] == TO_ENGINE and pondering(found[i][2])), None)


def predicted(found, at):
    """The reply the engine ponders on: the last move of the position line before that go."""
    line = next(t for _, c, t in reversed(found[:at])
                if c == TO_ENGINE and t.startswith("position"))
    return line.split()[-1]


pg = Program([POLYGLOT, ini], cwd=tmp)
try:
    pg.send("xboard")
    pg.send("protover 2")
    pg.read_until(r"^feature done=1", timeout=30)
    for line in ("new", "hard", "post", "level 0 0:10 0"):
        pg.send(line)

    clock = 1000  # centiseconds, both sides
    white = ["e2e4", None, None]  # the second and third moves depend on the engine's predictions
    guess = None
    for ply, move in enumerate(white):
        if ply == 1:
            # A miss: a move other than the predicted one, legal after any first move of Black.
            move = "b1c3" if guess == "g1f3" else "g1f3"
        elif ply == 2:
            move = guess
            check(move is not None, "a predicted reply to play as the ponder hit")
            if move is None:
                break
        mark = len(entries())
        pg.send("time %d" % clock)
        pg.send("otim %d" % clock)
        pg.send("usermove " + move)
        clock -= 100
        try:
            reply = pg.read_until(r"^move \S+", timeout=30).split()[-1]
        except AssertionError:
            check(False, "after %s: a move from polyglot within 30 s" % move)
            break
        shown = lambda f: next((i for i in range(mark, len(f))
                                if f[i][1] == "Adapter->GUI" and f[i][2] == "move " + reply), None)
        found = wait_for(lambda f: shown(f) is not None, 5)
        # How polyglot got this answer from the engine.
        after = found[mark:shown(found)]
        sent = [t for _, c, t in after if c == TO_ENGINE]
        if ply == 1 and guess is not None:
            check("stop" in sent, "%s (a miss): polyglot stops the pondering" % move)
            check(any(is_go(t) and not pondering(t) for t in sent),
                  "%s (a miss): a new search on the move played" % move)
        if ply == 2:
            check("ponderhit" in sent and not any(is_go(t) for t in sent),
                  "%s (a hit): ponderhit, and the pondering search answers: %r" % (move, sent))
            hit = next((s for s, c, t in after if c == TO_ENGINE and t == "ponderhit"), None)
            best = next((s for s, c, t in after if c == FROM_ENGINE and t.startswith("bestmove")
                         and hit is not None and s >= hit), None)
            check(hit is not None and best is not None and best - hit < 5,
                  "%s (a hit): the answer within the clock after ponderhit (%s s)"
                  % (move, None if best is None or hit is None else round(best - hit, 2)))
        # Pondering starts on the engine's predicted reply once it has moved.
        found = wait_for(lambda f: ponder_go(f, shown(f) or mark) is not None, 5)
        at = ponder_go(found, shown(found) or mark)
        check(at is not None, "after %s %s: polyglot lets the engine ponder" % (move, reply))
        guess = predicted(found, at) if at is not None else None

    # Leaving the game stops any pondering; the engine answers it, then quits.
    pg.send("force")
    found = wait_for(lambda f: sum(c == TO_ENGINE and is_go(t) for _, c, t in f)
                     == sum(c == FROM_ENGINE and t.startswith("bestmove") for _, c, t in f), 10)
    pg.send("quit")
    check_equal(pg.stop(15), 0, "polyglot exits")
finally:
    if pg.p.poll() is None:
        pg.p.kill()
        pg.p.wait()

found = entries()
announced = [t for _, c, t in found if c == FROM_ENGINE and re.match(r"option name Ponder ", t)]
check_equal(announced, ["option name Ponder type check default false"],
            "the engine announces Ponder")
check(any(c == TO_ENGINE and t == "setoption name Ponder value true" for _, c, t in found),
      "polyglot switches pondering on")
# Exactly one bestmove per go: polyglot does not wait for the answer to "stop" before the next
# "go", so the answers are counted, never ahead of the searches.
searches = answers = 0
early = []
for _, c, t in found:
    if c == TO_ENGINE and is_go(t):
        searches += 1
    elif c == FROM_ENGINE and t.startswith("bestmove"):
        answers += 1
        if answers > searches:
            early.append(t)
check_equal(early, [], "no bestmove without a go")
check_equal(answers, searches, "as many bestmoves as searches")
errors = [t for _, c, t in found if re.search(r"\b(error|illegal)\b", t, re.I)]
check_equal(errors, [], "no error or illegal move in polyglot's log")

print("--- polyglot's log, UCI side, info lines left out")
print("\n".join("%s: %s" % (c, t) for _, c, t in found if c in (TO_ENGINE, FROM_ENGINE)
                and not t.startswith(("info", "option", "id "))))
shutil.rmtree(tmp, ignore_errors=True)
finish()
