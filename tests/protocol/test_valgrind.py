"""A short protocol session under valgrind: set-up commands, "perft 3" and short searches must
run without a single memory error (uninitialised reads, bad frees, out-of-bounds accesses).
It runs the portable build (tavol_portable): valgrind cannot decode every instruction of the
host's instruction set, AVX-512 for one."""
import engine
from engine import ENGINE, KIWIPETE, Session, check, check_equal, finish, perft_rows

VALGRIND = engine.peer("valgrind")

# Each line, and the output to wait for before the next one (searches and perft read input).
STEPS = [
    ("uci", r"^uciok\n"), ("setoption name Hash value 2", None),
    ("setoption name MultiPV value 2", None), ("isready", r"^readyok\n"),
    ("position startpos moves e2e4 e7e5 g1f3", None), ("board", None), ("eval", r"^eval = "),
    ("list", r"-- total \d+ moves\n"), ("fen", r"^\S+ b KQkq - 1 2\n"),
    ("position startpos", None), ("perft 3", r"^Nodes: %d\n" % perft_rows()["start"][1][3]),
    ("position fen " + KIWIPETE, None), ("go depth 4", r"^bestmove \S+\n"),
    ("setboard 8/8/8/3kK3/8/8/8/8 w - - 0 1", None), ("go depth 3", r"^bestmove \S+\n"),
    ("new", None), ("mirror", None), ("undo", None), ("remove", None), ("rep", r"^total = "),
    ("attacks", None), ("isready", r"^readyok\n"),
]

engine.ENGINE = VALGRIND
session = Session(args=["-q", "--error-exitcode=1", "--leak-check=no", ENGINE])
try:
    for line, wait in STEPS:
        session.send(line)
        if wait:
            session.read_until(wait, timeout=60)
    session.send("quit")
    code = session.wait(timeout=60)
    err = session.p.stderr.read().decode("latin-1")
    check_equal(code, 0, "valgrind exit code (1 means memory errors)")
    check("==" not in err, "valgrind reports: " + err[-3000:])
except AssertionError as error:
    check(False, str(error))
finally:
    if session.p.poll() is None:
        session.p.kill()
finish()
