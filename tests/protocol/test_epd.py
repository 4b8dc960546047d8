"""The EPD test-suite runner: verdicts, score lines, the end of a run, errors."""
import os
import re
import tempfile

from engine import Session, check, check_equal, finish, run

MATE_SAN = 'r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - bm Nf6+; id "m2.1";'
MATE_COORD = '1rb4r/pkPp3p/1b1P3n/1Q6/N3Pp2/8/P1P3PP/7K w - - bm b5d5; id "m2.2 coord";'
# Depth 1 plays c4, depth 2 Qxe6, and from depth 3 on the mate (Qb8+, after a fail high).
CHANGING = "4kb1r/p2n1ppp/4q3/4p1B1/4P3/1Q6/PPP2PPP/2KR4 w k -"
# The engine never plays the avoided text: every verdict is inverted to yes.
AVOID_OTHER = CHANGING + ' am Qxb7; id "m2.3";'
# Kxe2 is the only legal move, and the line avoids it: never solved.
AVOID_FORCED = '4k3/8/8/8/8/8/4q3/4K3 w - - am Kxe2; id "forced";'
NEVER = '4k3/8/8/8/8/8/8/4K2R w K - bm O-O; id "never";'
AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"

tmp = tempfile.mkdtemp()


def suite(name, lines):
    path = os.path.join(tmp, name)
    with open(path, "w") as f:
        f.write("".join(l + "\n" for l in lines))
    return path


def positions(text):
    """Split a run's output into (line, verdicts, score, squared time) per position."""
    result = []
    for block in re.finditer(r"^(\S[^\n]*)\n\n?((?: yes |  no ).*?)\nScore: (\d+) / (\d+)\n"
                             r"<Sq\. time> = (\d+\.\d{6})\n\n", text, re.S | re.M):
        verdicts = re.findall(r"^( yes |  no )info multipv 1 depth (\d+) ", block.group(2), re.M)
        result.append((block.group(1), [(v.strip(), int(d)) for v, d in verdicts],
                       (int(block.group(3)), int(block.group(4))), float(block.group(5))))
    return result


def between_readyoks(lines, timeout=60):
    """Output of lines that do not search, sent between two isready, banner cut off."""
    out, code = run(["isready", *lines, "isready"], timeout=timeout)
    check_equal(code, 0, "exit code after %r" % lines)
    return out.split("readyok\n", 1)[1].rsplit("readyok\n", 1)[0]


def search_run(line, until, timeout=60):
    """Output of a searching command up to the regular expression (input kept open,
    since its end would stop the run), and what follows it up to an isready sent
    then; ("", "") when it never comes."""
    s = Session()
    s.send("isready")
    s.read_until(r"^readyok\n")
    s.send(line)
    try:
        text = s.read_until(until, timeout=timeout)
        s.send("isready")
        after = s.read_until(r"readyok\n", timeout=timeout)[:-len("readyok\n")]
    except AssertionError as e:
        check(False, "%s: %s" % (line, e))
        text = after = ""
    s.send("quit")
    s.wait()
    return text, after


# A whole run, in the order of the file: SAN and coordinate solutions, both
# kinds of avoid-move line, a short line that ends the run before a position
# that is never searched; the game position comes back.
path = suite("mates.epd", [MATE_SAN, MATE_COORD, AVOID_OTHER, AVOID_FORCED, "end", NEVER])
s = Session()
s.send("position startpos moves e2e4")
s.send("epdtest %s 2" % path)
text = s.read_until(r"^end\n\n", timeout=60)
s.send("fen")
tail = s.read_until(r"^\S+ [wb] .*\n", timeout=10)
s.send("quit")
s.wait()
found = positions(text)
check_equal([p[0] for p in found], [MATE_SAN, MATE_COORD, AVOID_OTHER, AVOID_FORCED],
            "lines printed as read, in order")
if len(found) == 4:
    for (line, verdicts, _, _), want in zip(found, ["yes", "yes", "yes", "no"]):
        check(verdicts and all(v == want for v, _ in verdicts),
              "verdicts %s for %s: %r" % (want, line, verdicts))
    # Three confirmations at successive depths end a solved position.
    for line, verdicts, _, _ in found[:3]:
        depths = sorted({d for _, d in verdicts})
        check(len(depths) == 3 and depths == list(range(depths[0], depths[0] + 3)),
              "three confirming depths for %s: %r" % (line, verdicts))
    check_equal([d for _, d in found[3][1]], list(range(1, 64)),
                "an unsolved forced line runs to depth 63")
    check_equal([p[2] for p in found], [(1, 1), (2, 2), (3, 3), (3, 4)], "score lines")
    # Solved at once, so the unsolved position's 2 s dominate: (~0 + 4) / 4.
    check(1.0 <= found[3][3] < 1.01, "squared time %r" % found[3][3])
    check(all(p[3] < 0.01 for p in found[:3]), "quick solutions: %r" % [p[3] for p in found])
check("never" not in text and "\x1b" not in text, "nothing after the short line; no escapes")
check(tail.strip().endswith(AFTER_E4), "game position restored: %r" % tail)

# A miss ends the streak, and with it the solution's time: a move given up at a deeper depth
# does not solve the position; a move found again after a miss needs its confirmations anew.
for line, seconds, first, rest, score in [
    (CHANGING + ' bm Qxe6; id "given up";', 1,
     [("no", 1), ("yes", 2), ("no", 3), ("no", 3), ("no", 4)], "no", (0, 1)),
    (CHANGING + ' bm c4 Qb8; id "found again";', 5,
     [("yes", 1), ("no", 2), ("yes", 3), ("yes", 3), ("yes", 4)], None, (1, 1)),
]:
    path = suite("streak.epd", [line])
    text, _ = search_run("epdtest %s %d 3" % (path, seconds), r"Score: \d+ / 1\n.*\n\n")
    found = positions(text)
    check_equal([p[0] for p in found], [line], "one position")
    if found:
        verdicts = found[0][1]
        check_equal(verdicts[:len(first)], first, "%s: first verdicts" % line)
        check_equal({v for v, _ in verdicts[len(first):]}, {rest} if rest else set(),
                    "%s: the verdicts after them" % line)
        check_equal(found[0][2], score, "%s: score" % line)
        if not score[0]:
            check_equal(found[0][3], seconds * seconds, "%s: the whole time counted" % line)

# No confirmations wanted: a position ends after its first iteration inside
# the next window, whatever the verdict.
path = suite("zero.epd", [MATE_SAN, AVOID_FORCED])
text, after = search_run("epdtest %s 5 0" % path, r"Score: \d+ / 2\n.*\n\n")
found = positions(text)
check_equal([(len(p[1]), p[2]) for p in found], [(1, (1, 1)), (1, (1, 2))],
            "one iteration per position with 0 confirmations")
check_equal(after, "", "nothing after the last position")

# A line past 255 characters is read in pieces; here the rest is short and
# ends the run, so the position after it is never searched.
padded = MATE_SAN + ' c0 "' + "x" * (255 - len(MATE_SAN) - 4) + '";'
assert len(padded) == 258
path = suite("long.epd", [padded, MATE_COORD])
text, after = search_run("epdtest %s 2" % path, r'^x";\n\n')
found = positions(text)
check_equal([p[0] for p in found], [padded[:255]], "first piece of a long line")
check(text.endswith('\n\nx";\n\n'), "rest of the long line printed: %r" % text[-40:])
check_equal(after, "", "the rest of the long line ends the run")

# Errors and empty input change nothing and print exactly this.
empty = suite("empty.epd", [])
missing = os.path.join(tmp, "missing.epd")
for lines, expected in [
    (["epdtest"], "usage: epdtest <file.epd> <seconds>\n"),
    (["epdtest   "], "usage: epdtest <file.epd> <seconds>\n"),
    (["epdtest " + missing], "Unable to open file: %s\n" % missing),
    (["epdtest %s 1 3" % missing], "Unable to open file: %s\n" % missing),
    (["epdtest " + empty], ""),
    (["position startpos moves e2e4", "epdtest " + empty, "fen"], AFTER_E4 + "\n"),
]:
    check_equal(between_readyoks(lines), expected, "output of %r" % lines)

# "exit" or "new" during a position ends the whole run after its score lines.
path = suite("stop.epd", ["rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - bm h2h4;", NEVER])
for word in ["exit", "new"]:
    s = Session()
    s.send("epdtest %s 30" % path)
    s.read_until(r"^(  no | yes )info multipv 1 depth 3 ", timeout=20)
    s.send(word)
    text = s.read_until(r"<Sq\. time> = .*\n\n", timeout=5)
    s.send("isready")
    text += s.read_until(r"^readyok\n", timeout=5)
    s.send("quit")
    s.wait()
    check(re.search(r"\nScore: 0 / 1\n<Sq\. time> = 900\.000000\n\n", text) is not None,
          "%s: unsolved, full time counted: %r" % (word, text[-120:]))
    check("never" not in text, "%s ends the run" % word)

finish()
