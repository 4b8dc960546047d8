"""Debian's stockfish as the oracle of move generation: its perft counts and the FEN after moves.
With Chess960 set it reads Shredder and X-FEN castling fields and writes castling as
king-takes-rook."""
import re
import shutil
import subprocess

MOVE = re.compile(r"^([a-h][1-8][a-h][1-8][qrbn]?): (\d+)$")


def stockfish_path():
    """Where stockfish is installed, or None."""
    return shutil.which("stockfish") or shutil.which("stockfish", path="/usr/games")


def board_of(fen):
    """The pieces of the FEN by square name."""
    squares = {}
    rank, file = 8, 0
    for c in fen.split()[0]:
        if c == "/":
            rank, file = rank - 1, 0
        elif c.isdigit():
            file += int(c)
        else:
            squares["abcdefgh"[file] + str(rank)] = c
            file += 1
    return squares


def king_takes_rook(board, move):
    """Chess960 castling as the oracle writes it: the king onto its own rook."""
    piece = board.get(move[:2], "")
    return piece in "Kk" and board.get(move[2:4]) == ("R" if piece == "K" else "r")


def x_fen(fen):
    """The FEN with its castling field in X-FEN: K or Q (k, q) for the outermost rook on its side
    of the king, the rook's file for an inner one. Both name the same rooks in Chess960."""
    fields = fen.split()
    board = board_of(fen)
    letters = []
    for letter in fields[2] if fields[2] != "-" else "":
        white = letter.isupper()
        row = "1" if white else "8"
        rook = "R" if white else "r"
        if letter.upper() in "KQ":
            letters.append(letter)
            continue
        king = next(f for f in "abcdefgh" if board.get(f + row) == ("K" if white else "k"))
        file = letter.lower()
        beyond = "abcdefgh"[("abcdefgh".index(file) + 1):] if file > king else "abcdefgh"[
            :"abcdefgh".index(file)]
        outer = not any(board.get(f + row) == rook for f in beyond)
        side = ("K" if file > king else "Q") if outer else letter.upper()
        letters.append(side if white else side.lower())
    fields[2] = "".join(letters) or "-"
    return " ".join(fields)


class Stockfish:
    def __init__(self, path, chess960=False):
        self.p = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  universal_newlines=True, bufsize=1)
        self.send("uci")
        self.until("uciok")
        if chess960:
            self.send("setoption name UCI_Chess960 value true")

    def send(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def until(self, prefix):
        lines = []
        while True:
            line = self.p.stdout.readline()
            if not line:
                raise AssertionError("the oracle ended")
            line = line.rstrip("\n")
            lines.append(line)
            if line.startswith(prefix):
                return lines

    def divide(self, fen, depth):
        """Each root move's count, and the total."""
        self.send("position fen " + fen)
        self.send("go perft %d" % depth)
        counts, total = {}, None
        for line in self.until("Nodes searched"):
            m = MOVE.match(line)
            if m:
                counts[m.group(1)] = int(m.group(2))
            elif line.startswith("Nodes searched: "):
                total = int(line.split()[-1])
        return counts, total

    def perft(self, fen, depth):
        """Each root move's count."""
        return self.divide(fen, depth)[0]

    def after(self, fen, moves):
        """The FEN after the moves (a list, or one move)."""
        moves = [moves] if isinstance(moves, str) else moves
        self.send("position fen %s moves %s" % (fen, " ".join(moves)) if moves else
                  "position fen " + fen)
        self.send("d")
        for line in self.until("Checkers:"):
            if line.startswith("Fen: "):
                return line[5:]
        raise AssertionError("no FEN from the oracle")

    def close(self):
        self.send("quit")
        self.p.wait(timeout=10)
