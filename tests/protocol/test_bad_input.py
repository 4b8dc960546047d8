"""Bad input through a pipe: every command of the loop's table and of the three poll tables
during a search, with missing, extra, non-numeric, negative, huge and overlong arguments; overlong
lines, CR and LF variants, NUL and other binary bytes; empty, missing and unreadable files. Every
case gives its message or behaviour, changes nothing it should not (checked with "fen"), never
crashes or hangs, and the engine exits 0 at "quit"."""
import os
import re
import sys
import tempfile

from engine import ENGINE, Session, check, check_equal, finish, perft_rows, run

# A failed huge allocation must return null under the sanitizers too, as it does in the plain
# build, so that the engine's own "Not enough memory" path is what runs.
os.environ["ASAN_OPTIONS"] = (os.environ.get("ASAN_OPTIONS", "") +
                              ":allocator_may_return_null=1").lstrip(":")

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"
KQK = "4k3/8/8/8/8/8/4Q3/4K3 b - - 0 1"
TIMEOUT = 60

# The numbers that break careless conversions: none, junk, signs, the int edges, and beyond.
NUMBERS = ["abc", "-5", "0", "2147483647", "2147483648", "-2147483649",
           "99999999999999999999", "1e300", "-1e300", "nan", "inf", "0x10", "+7", "1" * 300]
LONG_WORD = "x" * 5000
PERFT_LINES = r"(?:[a-h][1-8][a-h][1-8][qrbn]? - \d+\n)*"
PERFT_SUMMARY = r"\nNodes: \d+\nTime:  [0-9.]+\nKnps:  \S+\n\n"
PERFT_REFUSED = "Perft depth must be 0 to 65\n"
BOARD = re.compile(r"^\n(?: [-pnbrqkPNBRQK]{1}){8}\n", re.M)
ATTACKS = re.compile(r"^\n(?:(?: [-\d]){8}   (?: [-\d]){8}\n){8}\n$")
UCI_ID = re.compile(r"^id name .*\nid author .*\n(?:option .*\n)+uciok\n$")
FEATURES = re.compile(r"^\nfeature myname=\"[^\"]*\" .*done=1\n\n$")
NOTHING = ""


class Step:
    """One input line, what it must print, and whether it may change the position.

    expect: None (anything), a string (exactly that), a compiled regex (must match the output),
    or a function of the output returning an error text or None. wait: a regex to read first,
    for commands that consume the following lines themselves (searches, perft). during: lines
    sent right after the command, for the poll of a search. fen: the position required after
    the step (None: the one before it)."""

    def __init__(self, line, expect=None, wait=None, during=(), fen=None, may_change=False):
        self.line, self.expect, self.wait, self.during = line, expect, wait, during
        if fen is None and line in ("new", "position startpos"):
            fen = START
        self.fen, self.may_change = fen, may_change


class Runner:
    """A session in which each step is followed by a ping, so that its output is known."""

    def __init__(self, name, args=(), cwd=None):
        self.name = name
        self.s = Session(args=args, cwd=cwd)
        self.pings = 0
        self.alive = True

    def sync(self):
        self.pings += 1
        self.s.send("ping %d" % self.pings)
        text = self.s.read_until(r"^pong %d\n" % self.pings, timeout=TIMEOUT)
        return text[:text.rindex("pong %d\n" % self.pings)]

    def fen(self):
        self.s.send("fen")
        text = self.s.read_until(r"^[^ \n]+ [wb] \S+ \S+ \d+ \d+\n", timeout=TIMEOUT)
        return text.rstrip("\n").split("\n")[-1]

    def step(self, step):
        if not self.alive:
            return
        label = "%s: %r" % (self.name, step.line[:80])
        try:
            before = self.fen()
            self.s.send(step.line)
            for line in step.during:
                self.s.send(line)
            out = self.s.read_until(step.wait, timeout=TIMEOUT) if step.wait else ""
            out += self.sync()
            expect = step.expect
            if isinstance(expect, str):
                check_equal(out, expect, label)
            elif isinstance(expect, re.Pattern):
                check(expect.search(out), "%s: output %r does not match %r"
                      % (label, out[:400], expect.pattern))
            elif callable(expect):
                error = expect(out)
                check(error is None, "%s: %s" % (label, error))
            after = self.fen()
            if step.fen is not None:
                check_equal(after, step.fen, label + ": position")
            elif not step.may_change:
                check_equal(after, before, label + ": position changed")
        except AssertionError as error:
            check(False, "%s: %s" % (label, error))
            self.alive = False

    def steps(self, steps):
        for step in steps:
            self.step(step)

    def quit(self, line="quit"):
        try:
            if self.alive:
                self.s.send(line)
                check_equal(self.s.wait(timeout=TIMEOUT), 0, self.name + ": exit code at quit")
        finally:
            if self.s.p.poll() is None:
                self.s.p.kill()
                self.s.p.wait()


def group(name, steps, args=(), cwd=None, quit_line="quit"):
    runner = Runner(name, args=args, cwd=cwd)
    runner.steps(steps)
    runner.quit(quit_line)


def bestmove(out):
    return None if re.search(r"^bestmove \S+\n", out, re.M) else "no bestmove in %r" % out[-300:]


def no_bestmove(out):
    return "a move was announced: %r" % out[-300:] if "bestmove" in out else None


def symmetric(out):
    return "asymmetric evaluation: %r" % out[-300:] if "Incorrect evaluation" in out else None


def unknown(line):
    return "Unknown command: %s\n" % line


def illegal(move):
    return "Illegal move: %s\n" % move


def uci_refusal(reason):
    return "info string illegal position: %s\n" % reason


# Step 1. The commands that take no arguments, with arguments they must ignore.
def no_argument_commands():
    silent = ["?", "accepted", "computer", "easy", "hard", "name", "post", "protover", "random",
              "stop", "test", "ucinewgame", "force"]
    steps = []
    for word in silent:
        for rest in ["", " x y z", " " + LONG_WORD[:3000], " -1e300"]:
            steps.append(Step(word + rest, NOTHING))
    for rest in ["", " 1 2 3", " " + LONG_WORD[:3000]]:
        steps += [Step("isready" + rest, "readyok\n"),
                  Step("eval" + rest, re.compile(r"^eval = -?\d+\n$")),
                  Step("fen" + rest, START + "\n"),
                  Step("rep" + rest, "total = 1\n"),
                  Step("board" + rest, BOARD),
                  Step("attacks" + rest, ATTACKS),
                  Step("list" + rest, re.compile(r"^(?:[a-h][1-8][a-h][1-8] ){20} -- total 20 "
                                                 r"moves\n$")),
                  Step("undo" + rest, NOTHING),
                  Step("remove" + rest, NOTHING),
                  Step("new" + rest, NOTHING, fen=START),
                  Step("result" + rest, NOTHING, fen=START),
                  Step("mirror" + rest, NOTHING, may_change=True),
                  Step("mirror" + rest, NOTHING, fen=START)]
    # Abbreviations below the minimum, and words longer than the keyword, are unknown.
    for word in ["accepte", "ea", "fo", "forc", "ha", "is", "isread", "lev", "na", "po", "pos",
                 "positio", "prot", "ra", "rando", "re", "res", "resul", "setboar", "setopti",
                 "sto", "uc", "xboar", "ucinewgam", "quitx", "evalx", "fenx", "pingx", "pin", "m",
                 "le", "perftx", "p"]:
        steps.append(Step(word, unknown(word)))
    steps += [Step("comp", NOTHING), Step("e", re.compile(r"^eval = -?\d+\n$")),
              Step("epd", "usage: epdtest <file.epd> <seconds>\n")]
    group("commands without arguments", steps)


# Step 2. Commands with numeric arguments: time settings, perft, sd, ping.
def numeric_commands():
    steps = []
    for number in NUMBERS + [LONG_WORD[:1300]]:
        steps += [Step("st " + number, NOTHING), Step("time " + number, NOTHING),
                  Step("level 40 5 " + number, NOTHING), Step("level " + number, NOTHING),
                  Step("level %s %s %s" % (number, number, number), NOTHING),
                  Step("sd " + number, NOTHING), Step("ping " + number, "pong %s\n" % number)]
    for line in ["st", "time", "level", "level 40", "level 40 5", "sd", "ping", "st 1 2 3"]:
        steps.append(Step(line, "pong\n" if line == "ping" else NOTHING))
    # After any of them a short search still answers in time.
    steps += [Step("sd 0"), Step("st 0.05"), Step("go", bestmove, wait=r"^bestmove \S+\n",
                                                  may_change=True)]
    group("time, depth and ping arguments", steps)

    steps = [Step("new")]
    steps.append(Step("perft", "Perft needs a depth, 0 to 65\n"))
    for depth in ["0", "1 2 3"]:
        steps.append(Step("perft " + depth, re.compile(
            r"^\n" + PERFT_LINES + PERFT_SUMMARY + "$"), wait=r"^Knps: .*\n\n"))
    for depth in ["-5", "abc", "-2147483649", "1e300", "nan", "+1", "66", "2147483647",
                  "2147483648", "99999999999999999999", "1" * 300]:
        steps.append(Step("perft " + depth, PERFT_REFUSED))
    steps.append(Step("perft 2", re.compile(r"Nodes: %d\n" % perft_rows()["start"][1][2]),
                      wait=r"^Knps: .*\n\n"))
    group("perft depths", steps)


# Step 3. A search with bad limits; a long one is stopped with "stop".
def search_limits():
    steps = []
    for number in NUMBERS:
        for line in ["go wtime %s btime %s" % (number, number), "go movetime " + number,
                     "go depth " + number, "go nodes " + number,
                     "go winc %s binc %s wtime 100 btime 100" % (number, number)]:
            steps += [Step("position startpos"),
                      Step(line, bestmove, wait=r"^bestmove \S+\n", during=["stop"],
                           may_change=True)]
        steps += [Step("st " + number), Step("new"),
                  Step("go", bestmove, wait=r"^bestmove \S+\n", during=["stop"], may_change=True),
                  Step("new"), Step("time " + number),
                  Step("go", bestmove, wait=r"^bestmove \S+\n", during=["stop"], may_change=True)]
    for line in ["go wtime", "go btime 100 wtime", "go infinite", "go infinite wtime 1",
                 "go depth", "go nodes", "go movetime", "go " + LONG_WORD[:3000],
                 "go ponder searchmoves e2e4", "go wtime 1 wtime 2 wtime 3"]:
        steps += [Step("new"), Step("st 0.05"),
                  Step(line, bestmove, wait=r"^bestmove \S+\n", during=["stop"], may_change=True)]
    steps += [Step("st 0.05"), Step("new")]
    group("search limits", steps)


# Step 4. UCI position and setoption with missing and bad words.
def uci_commands():
    knights = " ".join(["g1f3 g8f6 f3g1 f6g8"] * 150)
    steps = [Step("uci", UCI_ID), Step("uci x y", UCI_ID),
             Step("position", NOTHING), Step("position foo bar", NOTHING),
             Step("position fen", uci_refusal("no position")),
             Step("position fen ", uci_refusal("no position")),
             Step("position startpos", NOTHING, fen=START),
             Step("position startpos moves", NOTHING, fen=START),
             Step("position startpos moves e2e4", NOTHING, fen=AFTER_E4),
             Step("position startpos e2e4", NOTHING, fen=START),
             Step("position startpos moves e2e4 zzzz e7e5", NOTHING, fen=AFTER_E4),
             Step("position startpos moves e2e4 e2e4", NOTHING, fen=AFTER_E4),
             Step("position startpos moves e2e5 e7e5", NOTHING, fen=START),
             Step("position startpos moves e7e5", NOTHING, fen=START),
             Step("position startpos moves e1g1", NOTHING, fen=START),
             Step("position startpos moves e2e4 " + LONG_WORD, None, may_change=True),
             Step("position startpos moves " + knights, NOTHING,
                  fen=START.replace(" 0 1", " 600 301")),
             Step("undo", NOTHING, may_change=True), Step("remove", NOTHING, may_change=True),
             Step("position fen %s moves" % KQK, NOTHING, fen=KQK),
             Step("position fen %s moves e1e2" % KQK, NOTHING, fen=KQK),
             Step("position fen %s moves e2e8" % KQK, NOTHING, may_change=True),
             Step("position fen abcd moves e2e4",
                  uci_refusal("a character that is no piece in the placement"), may_change=True),
             Step("position startpos"),
             Step("setoption", NOTHING), Step("setoption name", NOTHING),
             Step("setoption name MultiPV", NOTHING), Step("setoption name MultiPV value", NOTHING),
             Step("setoption name Foo value 3", NOTHING),
             Step("setoption name multipv value 3", NOTHING)]
    for number in NUMBERS:
        steps += [Step("setoption name MultiPV value " + number, NOTHING),
                  Step("go depth 3", bestmove, wait=r"^bestmove \S+\n", may_change=True),
                  Step("position startpos")]
        steps.append(Step("setoption name Hash value " + number,
                          re.compile(r"^(?:info string Not enough memory for \d+ MB of hash\n)?$")))
    steps += [Step("setoption name Hash value 1", NOTHING),
              Step("setoption name MultiPV value 1", NOTHING),
              Step("go depth 2", bestmove, wait=r"^bestmove \S+\n", may_change=True)]
    group("UCI commands", steps)


# Step 5. setboard, xboard, moves and the lines that are no command at all.
def xboard_and_lines():
    steps = [Step("setboard", uci_refusal("no position")),
             Step("setboard ", uci_refusal("no position")),
             Step("setboard abcd", uci_refusal("a character that is no piece in the placement")),
             Step("setboardx " + KQK, unknown("setboardx " + KQK)),
             Step("xboard", FEATURES), Step("xboard again", FEATURES),
             Step("new"), Step("force", NOTHING),
             Step("e2e5", illegal("e2e5")), Step("e3e4", illegal("e3e4")),
             Step("e2e4x", unknown("e2e4x")), Step("e2e4q", illegal("e2e4q")),
             Step("e7e5", illegal("e7e5")), Step("e1g1", illegal("e1g1")),
             Step("E2E4", illegal("E2E4")), Step("e2e4 e7e5", unknown("e2e4 e7e5")),
             Step("i2i4", unknown("i2i4")), Step("e0e4", unknown("e0e4")),
             Step("e2e4", NOTHING, fen=AFTER_E4), Step("remove", NOTHING, fen=START),
             Step("", NOTHING), Step(" ", NOTHING), Step("\t", NOTHING),
             Step(" fen", START + "\n"), Step("fen\tx", START + "\n"),
             Step("\x01\x02\x7f\xff", None), Step("ping \xe9\xff", None),
             Step("%s%n%x%p", unknown("%s%n%x%p")), Step("new")]
    group("xboard and odd lines", steps)


# Step 6. Files: missing, empty, a directory, an unreadable one, bad contents, line numbers.
def file_commands(tmp):
    def write(name, data):
        path = os.path.join(tmp, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    three = write("three.fen", ("%s\n%s\n%s\n" % (START, AFTER_E4, KQK)).encode())
    crlf = write("crlf.fen", ("%s\r\n%s\r\n" % (KQK, START)).encode())
    empty = write("empty.fen", b"")
    short = write("short.fen", b"abc\n")
    junk = write("junk.fen", b"\x00\x01\xff garbage\n" + b"Q" * 6000 + b"\nk7/8 w\n")
    no_end = write("noend.fen", KQK.encode())
    epd = write("one.epd", b"4k3/8/8/8/8/8/3Q4/4K3 w - - bm Qd7+; id \"one\";\n")
    epd_short = write("short.epd", b"abc\n" + epd_line_bytes())
    os.mkdir(os.path.join(tmp, "adir"))
    missing = os.path.join(tmp, "missing.fen")
    unreadables = [os.path.join(tmp, "adir"), "/proc/self/mem"]

    steps = [Step("load", re.compile(r"^(?:Can't open file: \n)?$")),
             Step("load " + missing, "Can't open file: %s\n" % missing),
             Step("load " + empty, "Incorrect line number\n"),
             Step("load %s 3" % three, KQK + "\n", fen=KQK),
             Step("load %s 1" % three, START + "\n", fen=START),
             Step("load %s 2 extra words" % three, AFTER_E4 + "\n", fen=AFTER_E4),
             Step("load " + three, START + "\n", fen=START),
             Step("load %s 1" % crlf, re.compile("^" + re.escape(KQK) + "\r?\n$"), fen=KQK),
             Step("load %s 1" % no_end, KQK + "\n", fen=KQK),
             Step("load %s 1" % short, "abc\n", fen=KQK),
             Step("load %s 2" % junk, None, may_change=True),
             Step("load %s 3" % junk, None, may_change=True),
             Step("load %s 1" % junk, None, may_change=True),
             Step("new")]
    for number in ["4", "0", "-1", "abc", "2147483648", "-2147483649", "99999999999999999999"]:
        steps.append(Step("load %s %s" % (three, number), "Incorrect line number\n"))
    steps += [Step("load %s 1e300" % three, START + "\n", fen=START)]
    for path in unreadables:
        steps.append(Step("load " + path, re.compile(
            r"^(?:Can't open file: .*|Incorrect line number)\n$")))

    steps += [Step("mt", NOTHING), Step("mt " + missing, "Can't open file: %s\n" % missing),
              Step("mt " + empty, NOTHING),
              Step("mt " + three, "%s\n%s\n%s\n" % (START, AFTER_E4, KQK), may_change=True),
              Step("mt " + crlf, re.compile("^%s\r?\n%s\r?\n$" % (re.escape(KQK), re.escape(START))),
                   may_change=True),
              Step("mt " + junk, symmetric, may_change=True), Step("new"),
              Step("load " + LONG_WORD, "Can't open file: %s\n" % LONG_WORD),
              Step("mt " + LONG_WORD, "Can't open file: %s\n" % LONG_WORD),
              Step("epdtest " + LONG_WORD, "Unable to open file: %s\n" % LONG_WORD)]
    for path in unreadables:
        steps.append(Step("mt " + path, re.compile(r"^(?:Can't open file: .*\n)?$"),
                          may_change=True))
    steps.append(Step("new"))

    usage = "usage: epdtest <file.epd> <seconds>\n"
    epd_done = r"<Sq\. time> = \S+\n\n"
    steps += [Step("epdtest", usage), Step("epd", usage),
              Step("epdtest " + missing, "Unable to open file: %s\n" % missing),
              Step("epdtest " + empty, NOTHING),
              Step("epdtest %s 0.05" % short, "abc\n\n")]
    for path in unreadables:
        steps.append(Step("epdtest " + path, re.compile(r"^(?:Unable to open file: .*\n)?$")))
    for seconds, confirmations in [("abc", ""), ("-5", ""), ("0", "0"), ("0.05", "-5"),
                                   ("0.05", "abc"), ("0.05", "2147483648"), ("nan", "1"),
                                   ("-1e300", "1"), ("0.05", "99999999999999999999")]:
        steps.append(Step(("epdtest %s %s %s" % (epd, seconds, confirmations)).strip(),
                          re.compile(r"Score: \d+ / 1\n"), wait=epd_done))
    # A board whose evaluation reaches the full window may not repeat one depth all the time.
    wall = write("wall.epd", b"7k/pppp4/QQQQpppp/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQK b - - "
                 b"bm Kg8;\n")
    steps.append(Step("epdtest %s 0.5 3" % wall, lambda out: None if out.count("\n") < 300 else
                      "%d lines of output" % out.count("\n"), wait=epd_done))
    for seconds in ["1e300", "inf", "2147483648"]:
        steps.append(Step("epdtest %s %s 99" % (epd, seconds), re.compile(r"Score: \d+ / 1\n"),
                          wait=epd_done, during=["exit"]))
    # Positions the search cannot take: a test line is skipped aloud, a loaded one refused.
    kings = write("kings.epd", b"r3k2r/8/8/8/8/8/8/K5k1 w kq - bm a1b1;\n" + epd_line_bytes())
    steps.append(Step("epdtest %s 0.05" % kings, re.compile(
        r"^r3k2r/8/8/8/8/8/8/K5k1 w kq - bm a1b1;\n\ninfo string illegal position: not one black "
        r"king\n4k3/.*\n\n(.*\n)*Score: \d+ / 1\n"), wait=epd_done))
    steps += [Step("load %s 1" % kings, "r3k2r/8/8/8/8/8/8/K5k1 w kq - bm a1b1;\n"
                   "info string illegal position: not one black king\n", fen=START)]
    group("file commands", steps, cwd=tmp)


def epd_line_bytes():
    return b"4k3/8/8/8/8/8/3Q4/4K3 w - - bm Qd7+;\n"


# Step 7. The poll tables during a search, with their bad arguments.
def poll_tables():
    think_start = [Step("new"), Step("st 1000")]
    long_go = dict(wait=r"^bestmove \S+\n", may_change=True)
    steps = list(think_start)
    # Lines the thinking poll serves or discards; the last one stops the search.
    for lines in [["isready x y", "stop"], ["isready", "isready", "?"], ["? now", "isready"],
                  ["stop now please"], ["sto", "st", "s", "stop"], ["exit", "stop"],
                  ["setoption", "setoption name", "setoption name MultiPV",
                   "setoption name MultiPV value", "stop"],
                  ["setoption name MultiPV value 2147483648", "stop"],
                  ["setoption name MultiPV value -2147483649", "stop"],
                  ["setoption name MultiPV value abc", "setoption name Hash value 1", "stop"],
                  ["position startpos moves e2e4", "go", "e2e4", "board", "ping 77777", "stop"],
                  ["", " ", "\x00", "\x01\xff", LONG_WORD, "stop"],
                  ["isready\r", "stop\r\r"]]:
        steps += [Step("new"), Step("go", bestmove, during=lines, **long_go),
                  Step("setoption name MultiPV value 1")]
    for lines in [["new"], ["new x y"], ["result 1-0 {x}"], ["resultx", "new"]]:
        steps += [Step("new"), Step("go", no_bestmove, during=lines, fen=START)]
    steps.append(Step("st 0.05"))
    group("poll while thinking", steps)

    # "new" and moves change the game and start the analysis again; they do not end it.
    steps = [Step("new")]
    for lines in [["board x", "exit"], ["isready", "exit now"], ["ex"], ["stop"], ["st"],
                  ["sto x"], ["new", "exit"], ["new x", "exit"], ["e", "?", "result", "exit"],
                  ["setoption name MultiPV value 2147483648", "isready", "exit"],
                  ["setoption name MultiPV value -5", "setoption name MultiPV", "exit"],
                  ["go", "e2e5", "usermove", "usermove " + LONG_WORD, "\x00", LONG_WORD,
                   "position startpos moves e2e4", "exit"],
                  ["exit\r\n"]]:
        expect = BOARD if lines[0].startswith("board") else None
        steps.append(Step("analyze", expect, during=lines, fen=START))
    steps.append(Step("analyze", during=["e2e4", "undo", "e7e5", "remove", "exit"],
                      fen=START))
    steps.append(Step("analyze x 1e300 " + LONG_WORD[:3000], no_bestmove, during=["exit"],
                      fen=START))
    steps.append(Step("setoption name MultiPV value 1"))
    group("poll during analysis", steps)

    with tempfile.TemporaryDirectory() as tmp:
        epd = os.path.join(tmp, "two.epd")
        with open(epd, "wb") as f:
            f.write(epd_line_bytes() * 2)
        steps = [Step("new")]
        for lines in [["board", "exit"], ["isready", "stop", "exit x"], ["new"], ["ex"],
                      ["setoption name MultiPV value 9", "go", "\x00", LONG_WORD, "exit"]]:
            expect = BOARD if lines[0] == "board" else None
            steps.append(Step("epdtest %s 1000 99" % epd, expect, during=lines,
                              wait=r"<Sq\. time> = \S+\n\n", fen=START))
            if lines[0] == "isready":
                steps[-1].expect = lambda out: "readyok answered" if "readyok" in out else None
        group("poll during a test suite", steps)


# Step 8. "quit" in every mode, with arguments, ends the process with 0.
def quit_everywhere():
    for name, lines in [("quit with words", ["quit now please"]), ("q", ["q"]),
                        ("quit while thinking", ["st 1000", "go", "quit"]),
                        ("q while thinking", ["st 1000", "go", "q x"]),
                        ("quit in analysis", ["analyze", "quit"]),
                        ("quit in perft", ["perft 5", "quit", "exit", "quit"])]:
        out, code = run(lines, timeout=TIMEOUT)
        check_equal(code, 0, name + ": exit code")
        if "thinking" in name or "analysis" in name:
            check("bestmove" not in out, name + ": no move after quit")
    # No "quit" at all: the end of input ends the run with 0.
    for name, data in [("end of input", b"isready\n"), ("no final line end", b"isready"),
                       ("only CR", b"\r"), ("NUL bytes", b"\x00\x00\n\x00"), ("nothing", b"")]:
        out, code = run([], raw=data, timeout=TIMEOUT)
        check_equal(code, 0, name + ": exit code")


# Step 9. Line ends, overlong lines and bytes, fed raw.
def raw_lines():
    cases = [
        (b"isready\r\n", "readyok\n"),
        (b"isready\r\r\n", "readyok\n"),
        (b"isready\n\r\n", "readyok\n"),
        (b"isready\n\rfen\n", "readyok\n" + unknown("\rfen")),
        (b"isready\rfen\n", unknown("isready\rfen")),
        (b"\r\n\r\n", NOTHING),
        (b"fen\x00junk\n", START + "\n"),
        (b"\x00fen\n", NOTHING),
        (b"isready", "readyok\n"),
        (b"ping " + b"y" * 5000 + b"\n", "pong " + "y" * 5000 + "\n"),
        (b"z" * 100000 + b"\nisready\n", None),
        (b"\xff\xfe\x80\n", unknown("\xff\xfe\x80")),
    ]
    for data, expect in cases:
        out, code = run([], raw=data + (b"" if data.endswith(b"\n") else b"\n") + b"quit\n",
                        timeout=TIMEOUT)
        out = out[out.index("\n\n\n") + 3:] if "\n\n\n" in out else out
        label = "raw %r" % data[:40]
        if expect is not None:
            check_equal(out, expect, label)
        else:
            check(out.endswith("readyok\n"), label + ": isready after the long line")
        check_equal(code, 0, label + ": exit code")


def main():
    no_argument_commands()
    numeric_commands()
    search_limits()
    uci_commands()
    xboard_and_lines()
    with tempfile.TemporaryDirectory() as tmp:
        file_commands(tmp)
    poll_tables()
    quit_everywhere()
    raw_lines()
    finish()


if __name__ == "__main__":
    main()
