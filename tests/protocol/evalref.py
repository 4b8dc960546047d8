"""A slow, square-by-square model of the engine's static evaluation, and random positions for it.

Written from the rules directly, with files and rows instead of bit sets, so that a slip in a
shift or a mask in the engine shows up as a disagreement on some position.
"""
import random

WP, BP, WN, BN, WB, BB, WR, BR, WQ, BQ, WK, BK = range(2, 14)
VALUE = [0, 0, 100, 100, 400, 400, 415, 415, 600, 600, 1200, 1200, 0, 0]
LETTERS = {"P": WP, "p": BP, "N": WN, "n": BN, "B": WB, "b": BB, "R": WR, "r": BR,
           "Q": WQ, "q": BQ, "K": WK, "k": BK}
CODE_LETTER = {v: k for k, v in LETTERS.items()}


def f_of(s):
    return s & 7


def r_of(s):
    return s >> 3


def sq(name):
    return (ord(name[0]) - ord("a")) + 8 * (ord("8") - ord(name[1]))


def edge(s):
    """Files plus rows between the square and the nearer edges."""
    f, r = f_of(s), r_of(s)
    return min(f, 7 - f) + min(r, 7 - r)


KING_MIDDLE = [-40] * 48 + [-20] * 8 + [10, 30, 30, -20, -20, -20, 30, 10]
PAWN = ([0] * 16 + [0, 0, 2, 2, 2, 2, 0, 0] + [0, 2, 4, 6, 6, 4, 2, 0] + [0, 2, 6, 8, 8, 6, 2, 0]
        + [0, 2, 6, 6, 6, 6, 2, 0] + [0, 2, 2, 2, 2, 2, 2, 0] + [0] * 8)


def king_end(s):
    return 10 * edge(s) - 30


def knight_pst(s):
    return 4 * edge(s) - 12


def bishop_pst(s):
    return 3 * edge(s) - 9


def passed_middle(s):
    rank = 8 - r_of(s)
    return 10 * (rank - 1) if 2 <= rank <= 7 else 0


def passed_end(s):
    return 2 * passed_middle(s)


def dist(a, b):
    return max(abs(f_of(a) - f_of(b)), abs(r_of(a) - r_of(b)))


def in_pawn_square(colour, pawn, king):
    pr, pf = r_of(pawn), f_of(pawn)
    kr, kf = r_of(king), f_of(king)
    if colour == 0:
        return kr <= pr and abs(kf - pf) <= pr
    return kr >= pr and abs(kf - pf) <= 7 - pr


def tdiv(a, b):
    """Division truncating toward zero."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def zone(names):
    return {sq(n) for n in names}


def squares(files, ranks):
    return {sq(f + str(r)) for f in files for r in ranks}


CENTRE = [squares("cdef", (4, 5, 6)), squares("cdef", (3, 4, 5))]
OUTPOST = [squares("cdef", (4, 6)) | squares("bcdefg", (5,)) | zone(["d7", "e7"]),
           squares("cdef", (3, 5)) | squares("bcdefg", (4,)) | zone(["d2", "e2"])]


class Pos:
    def __init__(self, fen):
        fields = fen.split()
        self.board = [0] * 64
        s = 0
        for ch in fields[0]:
            if ch == "/":
                continue
            if ch.isdigit():
                s += int(ch)
            else:
                self.board[s] = LETTERS[ch]
                s += 1
        self.side = 0 if fields[1] == "w" else 1
        rights = fields[2]
        self.castling = ((1 if "K" in rights else 0) | (2 if "Q" in rights else 0)
                         | (4 if "k" in rights else 0) | (8 if "q" in rights else 0))
        move = int(fields[5]) if len(fields) > 5 else 1
        self.ply = max(0, 2 * move - 2 + self.side)
        self.king = [0, 0]
        for s, p in enumerate(self.board):
            if p == WK:
                self.king[0] = s
            elif p == BK:
                self.king[1] = s

    def at(self, piece, f, r):
        return 0 <= f < 8 and 0 <= r < 8 and self.board[8 * r + f] == piece

    def of(self, piece):
        return [s for s in range(64) if self.board[s] == piece]


def pawn_entry(p):
    e = {"score": 0, "passed": set(), "weak": [set(), set()], "attacks": [set(), set()],
         "reach": [set(), set()], "rear": [[0] * 10, [7] * 10]}
    for s in range(64):
        piece = p.board[s]
        if piece not in (WP, BP):
            continue
        c = 0 if piece == WP else 1
        fw = -1 if c == 0 else 1
        sign = 1 if c == 0 else -1
        f, r = f_of(s), r_of(s)
        e["score"] += sign * PAWN[s if c == 0 else s ^ 56]
        if c == 0:
            e["rear"][0][f + 1] = max(e["rear"][0][f + 1], r)
        else:
            e["rear"][1][f + 1] = min(e["rear"][1][f + 1], r)
        for df in (-1, 1):
            if 0 <= f + df < 8 and 0 <= r + fw < 8:
                e["attacks"][c].add(8 * (r + fw) + f + df)
        passed, doubled = True, False
        rr = r + fw
        while 0 <= rr < 8:
            for ff in (f - 1, f, f + 1):
                if p.at(piece ^ 1, ff, rr):
                    passed = False
            if p.at(piece, f, rr):
                doubled = True
            for ff in (f - 1, f + 1):
                if 0 <= ff < 8:
                    e["reach"][c].add(8 * rr + ff)
            rr += fw
        if passed:
            e["passed"].add(s)
        if doubled:
            e["score"] -= sign * 12
        if not any(p.at(piece, f + df, r + dr) for df in (-1, 1) for dr in (0, -fw)):
            e["score"] -= sign * 5
            e["weak"][c].add(s)
    return e


def ray(p, s, df, dr, over=None):
    n = 0
    f, r = f_of(s) + df, r_of(s) + dr
    while 0 <= f < 8 and 0 <= r < 8:
        n += 1
        piece = p.board[8 * r + f]
        if piece and piece != over:
            break
        f, r = f + df, r + dr
    return n


def evaluate(p, alpha=-50000, beta=50000):
    count = [0] * 14
    material = [0, 0]
    for piece in p.board:
        if piece:
            count[piece] += 1
            material[piece & 1] += VALUE[piece]
    if material[0] == 0 and material[1] == 0:
        return 0
    if count[WP] == 0 and count[BP] == 0 and (
            (material[0] == 0 and material[1] < 600) or (material[1] == 0 and material[0] < 600)):
        return 0
    m = material[0] - material[1]
    s = m if p.side == 0 else -m
    if s > beta + 415:
        return beta
    if s < alpha - 415:
        return alpha

    phase = [min(32, 3 * count[WN + c] + 3 * count[WB + c] + 5 * count[WR + c]
                 + 10 * count[WQ + c]) for c in (0, 1)]
    e = pawn_entry(p)
    pos = e["score"]
    wrear, brear = e["rear"]
    wk, bk = p.king
    safety = [0, 0]

    # White king.
    if phase[1] < 10:
        pos += king_end(wk)
    else:
        k = KING_MIDDLE[wk]
        kf = f_of(wk)
        if kf <= 2 or kf >= 5:
            for f in ((0, 1, 2) if kf <= 2 else (5, 6, 7)):
                r = wrear[f + 1]
                k += {6: 0, 5: -10, 0: -25}.get(r, -20)
                b = brear[f + 1]
                k += {7: -15, 5: -10, 4: -5}.get(b, 0)
        else:
            for f in (kf - 1, kf, kf + 1):
                if wrear[f + 1] == 0:
                    k += -15 if brear[f + 1] == 7 else -10
        if not p.castling & 0x30:
            if not p.castling & 1:
                k -= 20
            if not p.castling & 2:
                k -= 10
        safety[0] = k
    # Black king.
    if phase[0] < 10:
        pos -= king_end(bk ^ 56)
    else:
        k = KING_MIDDLE[bk ^ 56]
        kf = f_of(bk)
        if kf <= 2 or kf >= 5:
            for f in ((0, 1, 2) if kf <= 2 else (5, 6, 7)):
                b = brear[f + 1]
                k += {1: 0, 2: -10, 7: -25}.get(b, -20)
                r = wrear[f + 1]
                k += {0: -15, 2: -10, 3: -5}.get(r, 0)
        else:
            for f in (kf - 1, kf, kf + 1):
                if brear[f + 1] == 7:
                    k += -15 if wrear[f + 1] == 0 else -10
        if not p.castling & 0xC0:
            if not p.castling & 4:
                k -= 20
            if not p.castling & 8:
                k -= 10
        safety[1] = k

    # Pawns and pieces.
    for s in p.of(WP):
        if s >= 8 and p.board[s - 8] in (WN, WB, WR, WQ):
            pos -= 10
        if s in CENTRE[0] and p.board[s - 8] == 0:
            pos += 5
        if s in CENTRE[0] and f_of(s) < 7 and p.board[s + 1] == WP and s + 1 in CENTRE[0]:
            pos += 5
    for s in p.of(BP):
        if s < 56 and p.board[s + 8] in (BN, BB, BR, BQ):
            pos += 10
        if s in CENTRE[1] and p.board[s + 8] == 0:
            pos -= 5
        if s in CENTRE[1] and f_of(s) < 7 and p.board[s + 1] == BP and s + 1 in CENTRE[1]:
            pos -= 5

    # Passed pawns.
    far = [set(), set()]
    for s in sorted(e["passed"]):
        f, r = f_of(s), r_of(s)
        if p.board[s] == WP:
            pos += (passed_middle(s) * phase[1] + passed_end(s) * (32 - phase[1])) // 32
            if phase[1] == 0:
                z = s + 8 if p.side == 1 and s + 8 < 64 else s
                if not in_pawn_square(0, z, bk):
                    pos += 350 - 50 * r_of(z)
            elif phase[1] < 10:
                if f_of(bk) == f and bk < s:
                    pos -= 20
                else:
                    pos += 10 * dist(s, bk)
                if abs(f_of(wk) - f) == 1 and r_of(wk) in (r, r - 1):
                    pos += 12
            if 8 - r in (6, 7):
                far[0].add(f)
        else:
            fs = s ^ 56
            pos -= (passed_middle(fs) * phase[0] + passed_end(fs) * (32 - phase[0])) // 32
            if phase[0] == 0:
                z = s - 8 if p.side == 0 and s - 8 >= 0 else s
                if not in_pawn_square(1, z, wk):
                    pos -= 50 * r_of(z)
            elif phase[0] < 10:
                if f_of(wk) == f and wk > s:
                    pos += 20
                else:
                    pos -= 10 * dist(s, wk)
                if abs(f_of(bk) - f) == 1 and r_of(bk) in (r, r + 1):
                    pos -= 12
            if 8 - r in (3, 2):
                far[1].add(f)
    for f in range(7):
        if f in far[0] and f + 1 in far[0]:
            pos += 150
        if f in far[1] and f + 1 in far[1]:
            pos -= 150

    all_squares = set(range(64))
    out_w = OUTPOST[0] & e["attacks"][0] & (all_squares - e["reach"][1])
    out_b = OUTPOST[1] & e["attacks"][1] & (all_squares - e["reach"][0])
    hole_w = {s + 8 for s in e["weak"][1]} & OUTPOST[0]
    hole_b = {s - 8 for s in e["weak"][0]} & OUTPOST[1]

    for s in p.of(WN):
        pos += knight_pst(s) + (5 if s in out_w else 0) + (10 if s in hole_w else 0)
        safety[1] += 3 * dist(s, bk) - 21
    for s in p.of(BN):
        pos -= knight_pst(s ^ 56) + (5 if s in out_b else 0) + (10 if s in hole_b else 0)
        safety[0] += 3 * dist(s, wk) - 21

    diagonals = ((1, -1), (-1, -1), (-1, 1), (1, 1))
    for s in p.of(WB):
        pos += bishop_pst(s) + 3 * sum(ray(p, s, df, dr) for df, dr in diagonals)
        safety[1] += 3 * dist(s, bk) - 21
        if (s == sq("a7") and p.board[sq("b6")] == BP) or (s == sq("h7") and p.board[sq("g6")] == BP):
            pos -= 75
        pos += (4 if s in out_w else 0) + (8 if s in hole_w else 0)
    for s in p.of(BB):
        pos -= bishop_pst(s ^ 56) + 3 * sum(ray(p, s, df, dr) for df, dr in diagonals)
        safety[0] += 3 * dist(s, wk) - 21
        if (s == sq("a2") and p.board[sq("b3")] == WP) or (s == sq("h2") and p.board[sq("g3")] == WP):
            pos += 75
        pos -= (4 if s in out_b else 0) + (8 if s in hole_b else 0)

    def file_has(piece, f):
        return any(p.board[8 * r + f] == piece for r in range(8))

    for s in p.of(WR):
        f = f_of(s)
        if r_of(s) == 1 and r_of(bk) <= 1:
            pos += 20
        if not file_has(WP, f):
            pos += 10 if file_has(BP, f) else 15
            safety[1] += 5 * abs(f - f_of(bk)) - 35
        pos += ray(p, s, 1, 0, WR) + ray(p, s, -1, 0, WR)
        pos += 2 * (ray(p, s, 0, 1, WR) + ray(p, s, 0, -1, WR))
    for s in p.of(BR):
        f = f_of(s)
        if r_of(s) == 6 and r_of(wk) >= 6:
            pos -= 20
        if not file_has(BP, f):
            pos -= 10 if file_has(WP, f) else 15
            safety[0] += 5 * abs(f - f_of(wk)) - 35
        pos -= ray(p, s, 1, 0, BR) + ray(p, s, -1, 0, BR)
        pos -= 2 * (ray(p, s, 0, 1, BR) + ray(p, s, 0, -1, BR))

    if p.ply >= 16 or p.castling & 0x30:
        for s in p.of(WQ):
            if r_of(s) == 1 and r_of(bk) <= 1:
                pos += 5
            safety[1] += 5 * dist(s, bk) - 35
    elif count[WQ] and p.board[sq("d1")] != WQ:
        pos -= 10
    if p.ply >= 16 or p.castling & 0xC0:
        for s in p.of(BQ):
            if r_of(s) == 6 and r_of(wk) >= 6:
                pos -= 5
            safety[0] += 5 * dist(s, wk) - 35
    elif count[BQ] and p.board[sq("d8")] != BQ:
        pos += 10

    total = m + pos + tdiv(phase[1] * safety[0] - phase[0] * safety[1], 32)
    if count[WP] == 0 and material[0] in (400, 415):
        total = min(total, 0)
    if count[BP] == 0 and material[1] in (400, 415):
        total = max(total, 0)
    return total if p.side == 0 else -total


def random_fen(rng):
    """A random placement: two kings, pawns on ranks 2 to 7, a random number of pieces.

    About half the positions are endings, with few or no pieces, so that the passed-pawn, king
    and lone-minor rules are reached often; castling rights appear only where king and rook
    stand at home.
    """
    board = [0] * 64
    free = list(range(64))
    rng.shuffle(free)

    def put(piece, allowed=None):
        for i, s in enumerate(free):
            if allowed is None or s in allowed:
                board[s] = piece
                free.pop(i)
                return s
        return None

    kind = rng.random()
    if rng.random() < 0.3:  # kings at home or castled, to reach the shelter terms
        put(WK, {sq(n) for n in ("e1", "g1", "c1", "b1", "h1", "d1", "f1")})
        put(BK, {sq(n) for n in ("e8", "g8", "c8", "b8", "h8", "d8", "f8")})
    else:
        put(WK)
        put(BK)
    if kind < 0.5:
        maxima = {WN: 1, WB: 1, WR: 1, WQ: 1}
        share = 0.25
    else:
        maxima = {WN: 2, WB: 2, WR: 2, WQ: 1}
        share = 0.7
    for piece, most in maxima.items():
        for colour in (0, 1):
            for _ in range(most):
                if rng.random() < share:
                    put(piece + colour)
    pawn_rows = set(range(8, 56))
    for colour in (0, 1):
        for _ in range(rng.randrange(0, 9)):
            put(WP + colour, pawn_rows)
    rows = []
    for r in range(8):
        text, run = "", 0
        for f in range(8):
            piece = board[8 * r + f]
            if piece:
                if run:
                    text += str(run)
                    run = 0
                text += CODE_LETTER[piece]
            else:
                run += 1
        rows.append(text + (str(run) if run else ""))
    rights = ""
    if board[sq("e1")] == WK:
        rights += "K" if board[sq("h1")] == WR and rng.random() < 0.7 else ""
        rights += "Q" if board[sq("a1")] == WR and rng.random() < 0.7 else ""
    if board[sq("e8")] == BK:
        rights += "k" if board[sq("h8")] == BR and rng.random() < 0.7 else ""
        rights += "q" if board[sq("a8")] == BR and rng.random() < 0.7 else ""
    side = rng.choice("wb")
    move = rng.choice([1, 2, 5, 8, 9, 20, 40])
    return "%s %s %s - 0 %d" % ("/".join(rows), side, rights or "-", move)
