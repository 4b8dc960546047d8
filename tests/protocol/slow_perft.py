"""Every total of the perft file through the binary, the depths of a row in one session: the
well-known positions and the small trees aimed at one fault each (counts from an independent
engine)."""
import re

from engine import Session, check, check_equal, finish, perft_rows

for name, (fen, totals) in perft_rows().items():
    s = Session()
    s.send("setboard " + fen)
    for depth in sorted(totals):
        # perft reads the input while it counts, so each command waits for the one before.
        s.send("perft %d" % depth)
        out = s.read_until(r"^Knps:  .*\n\n", timeout=600)
        label = "%s depth %d" % (name, depth)
        m = re.search(r"^Nodes: (\d+)$", out, re.M)
        check(m is not None, "%s: no summary in %r" % (label, out[-300:]))
        if m:
            check_equal(int(m.group(1)), totals[depth], label)
        per_move = [int(n) for n in re.findall(r"^[a-h][1-8][a-h][1-8][qrbn]? - (\d+)$", out,
                                               re.M)]
        check_equal(sum(per_move), totals[depth], "%s: the root moves add up" % label)
        check("SOMETHING WRONG" not in out, "%s: counters" % label)
    s.send("quit")
    check_equal(s.wait(), 0, "%s: exit code" % name)

finish()
