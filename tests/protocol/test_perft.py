"""The "perft" command through a pipe: depths, output format, interruption, the game left alone."""
import re
import subprocess
import time

from engine import Session, check, check_equal, finish, perft_rows, run

START_ORDER = ("h2h4 g2g4 f2f4 e2e4 d2d4 c2c4 b2b4 a2a4 h2h3 g2g3 f2f3 e2e3 d2d3 c2c3 b2b3 a2a3 "
               "g1h3 g1f3 b1c3 b1a3").split()
BLACK_ORDER = ("h7h5 g7g5 f7f5 e7e5 d7d5 c7c5 b7b5 a7a5 h7h6 g7g6 f7f6 e7e6 d7d6 c7c6 b7b6 a7a6 "
               "g8h6 g8f6 b8c6 b8a6").split()
PERFT = perft_rows()
START = PERFT["start"][1]
AFTER_E4 = PERFT["after 1.e4"][1]
MATED_FEN, MATED = PERFT["mated"]
# The summary: two blanks after "Time:" and "Knps:", an empty line after the speed. A run
# under a millisecond is rated as if it took one, so the speed is always a number.
SUMMARY = r"\nNodes: %d\nTime:  \d+\.\d{6}\nKnps:  \d+\.\d{6}\n\n"
SUMMARY_END = r"Knps:  .*\n\n"
REFUSAL = "Perft depth must be 0 to 65\n"


def started():
    s = Session()
    s.read_until(r"\nTavol 1\.0 \(.*\)\n\n\n")
    return s


def ask(s, line, end):
    s.send(line)
    return s.read_until(end, timeout=60)


s = started()
# The generator's order as "list" shows it, for White at the start and for Black after 1.e4.
check_equal(ask(s, "list", r".*\n"), " ".join(START_ORDER) + "  -- total 20 moves\n",
            "list at the start")
check_equal(ask(s, "force\ne2e4\nlist", r".*\n"), " ".join(BLACK_ORDER) + "  -- total 20 moves\n",
            "list after 1.e4")
ask(s, "new\nping 0", r"pong 0\n")

# Depth 1 however the command is written; depth 0 counts the position itself.
for line in ["perft 1", "pe 1", "perft 1 9", "perft 01"]:
    got = ask(s, line, SUMMARY_END)
    check(re.fullmatch(re.escape("\n" + "".join("%s - 1\n" % m for m in START_ORDER))
                       + SUMMARY % START[1], got) is not None, "%r: %r" % (line, got))
got = ask(s, "perft 0", SUMMARY_END)
check(re.fullmatch(r"\n" + SUMMARY % 1, got) is not None, "perft 0: %r" % got)

# Depth 2: twenty replies under every root move, in the generator's order.
got = ask(s, "perft 2", SUMMARY_END)
check(re.fullmatch(re.escape("\n" + "".join("%s - 20\n" % m for m in START_ORDER))
                   + SUMMARY % START[2], got) is not None, "perft 2: %r" % got)

# No depth, or one that is not 0 to 65 in digits, is refused with one line and nothing else.
for line, answer in [("perft", "Perft needs a depth, 0 to 65\n"), ("perft -1", REFUSAL),
                     ("perft -3", REFUSAL), ("perft x", REFUSAL), ("perft 3x", REFUSAL),
                     ("perft +2", REFUSAL), ("perft 66", REFUSAL), ("perft 1000", REFUSAL),
                     ("perft 99999999999999999999", REFUSAL)]:
    got = ask(s, line + "\nping 5", r"pong 5\n")
    check_equal(got, answer + "pong 5\n", "refusal of %r" % line)

# The game position, its history and side to move are the same after the command.
got = ask(s, "force\ne2e4\nfen", r".*\n")
before = got
got = ask(s, "perft 1", SUMMARY_END)
check(got.startswith("\n" + "".join("%s - 1\n" % m for m in BLACK_ORDER)),
      "perft 1 after 1.e4 counts Black's moves: %r" % got)
got = ask(s, "perft 3", SUMMARY_END)
check(re.search(SUMMARY % AFTER_E4[3], got) is not None, "perft 3 after 1.e4: %r" % got)
check_equal(ask(s, "fen", r".*\n"), before, "fen unchanged by perft")
check(ask(s, "board", r"e2e4 \n \n").endswith(" P P P P - P P P\n R N B Q K B N R\n\n e2e4 \n \n"),
      "board and history kept")
s.send("quit")
check_equal(s.wait(), 0, "quit after perft exits with 0")

# "exit" (or "ex") typed during the run stops it after the current root move, without summary;
# the loop goes on.
for word in ["exit", "ex", "exi", " \texit"]:
    s = started()
    s.send("perft 5\n" + word)
    s.send("ping 1")
    got = s.read_until(r"pong 1\n", timeout=60)
    check(re.fullmatch(r"\nh2h4 - 218829\npong 1\n", got) is not None,
          "%r stops after the first root move: %r" % (word, got))
    s.send("quit")
    check_equal(s.wait(), 0, "quit after an interrupted perft")

# Other lines are read and discarded; the run goes on to its summary. A long line is one line,
# whatever its end holds.
for word in ["e", "exitx", "sto", "perft 1", "x" * 4095 + "exit"]:
    s = started()
    s.send("perft 3\n" + word)
    got = s.read_until(SUMMARY_END, timeout=60)
    check(re.fullmatch(re.escape("\n" + "".join("%s - %d\n" % m for m in [
        ("h2h4", 420), ("g2g4", 421), ("f2f4", 401), ("e2e4", 600), ("d2d4", 560),
        ("c2c4", 441), ("b2b4", 421), ("a2a4", 420), ("h2h3", 380), ("g2g3", 420),
        ("f2f3", 380), ("e2e3", 599), ("d2d3", 539), ("c2c3", 420), ("b2b3", 420),
        ("a2a3", 380), ("g1h3", 400), ("g1f3", 440), ("b1c3", 440), ("b1a3", 400)]))
                       + SUMMARY % START[3], got) is not None, "%r discarded: %r" % (word[:20], got))
    s.send("ping 2")
    check_equal(s.read_until(r"pong 2\n"), "pong 2\n", "alive after %r during perft" % word)
    s.send("quit")
    check_equal(s.wait(), 0, "exit code after %r" % word)


def long_perft(word):
    """A "perft 9" (half an hour of counting under its first root move) given the word once
    it counts, then "ping 1": what it printed up to the pong or its end, and its exit code
    (None while it runs). The count is killed whatever happens."""
    s = started()
    try:
        s.send("perft 9")
        time.sleep(0.2)
        if word is None:
            s.close_input()
            code = s.wait(timeout=20)
            return (s.buffer + s.p.stdout.read()).decode("latin-1"), code
        s.send(word)
        if word == "quit":
            return s.rest(timeout=20), s.wait()
        got = s.read_until(r"readyok\n", timeout=20) if word == "isready" else ""
        s.send("stop\nping 1" if word == "isready" else "ping 1")
        got += s.read_until(r"pong 1\n", timeout=20)
        s.send("quit")
        return got, s.wait()
    except (AssertionError, subprocess.TimeoutExpired) as e:
        return "no end: %s" % e, None
    finally:
        s.p.kill()
        s.p.wait()


# The commands of a count end it at the next look at the input, inside the first root move:
# "exit", "stop" and "?" with nothing printed but the first blank line, and the loop goes on;
# "quit" quits; "isready" is answered at once and the count goes on; the end of input ends it
# and then the program, with 0.
for word, expected in [("exit", "\npong 1\n"), ("ex", "\npong 1\n"), ("stop", "\npong 1\n"),
                       ("?", "\npong 1\n"), ("isready", "\nreadyok\npong 1\n"),
                       ("quit", "\n"), (None, "\n")]:
    got, code = long_perft(word)
    label = "end of input" if word is None else repr(word)
    check_equal(got, expected, "%s during perft 9" % label)
    check_equal(code, 0, "%s during perft 9: exit code" % label)

# A position without legal moves: no move lines, a total of 0.
s = started()
got = ask(s, "setboard %s\nperft 2" % MATED_FEN, SUMMARY_END)
check(re.fullmatch(r"\n" + SUMMARY % MATED[2], got) is not None, "mated side: %r" % got)
s.send("quit")
s.wait()

finish()
