// Static evaluation: every term is White's gain minus Black's, and the total is
// turned to the side to move at the end, so a position and its colour-mirrored
// twin always score alike.
#include "eval/evaluate.h"

#include "board/tables.h"
#include "eval/evalcache.h"
#include "eval/pawns.h"
#include "eval/pst.h"

// A material balance this far outside the window cannot be brought back by the
// positional terms often enough to be worth computing them: a bishop's worth.
static const int LAZY_MARGIN = 415;

static const Bitboard FILE_H = 0x0101010101010101ULL;
// The seventh rank from each side: rank 7 for White, rank 2 for Black.
static const Bitboard SEVENTH_RANK[2] = {0x00FF000000000000ULL, 0x000000000000FF00ULL};

// Squares used by name below (a8 = 0 ... h1 = 63).
// clang-format off
enum { SQ_D8 = 3, SQ_A7 = 8, SQ_H7 = 15, SQ_B6 = 17, SQ_G6 = 22,
       SQ_B3 = 41, SQ_G3 = 46, SQ_A2 = 48, SQ_H2 = 55, SQ_D1 = 59 };
// clang-format on

// Pops the lowest member and gives its bit number, 63 - square: the pieces whose
// tables need no square are read by it, sparing the conversion.
static inline int PopLowestBitNumber(Bitboard &set)
{
    const int bit = __builtin_ctzll(set);
    set &= set - 1;
    return bit;
}

// Every square of the file of the square with the given bit number.
static inline Bitboard FileOfBit(int bit)
{
    return FILE_H << (bit & 7);
}

// Squares a bishop sees along its four diagonals, up to and including the first
// occupied square of each.
static inline int BishopMobility(const Position *position, int square)
{
    return PopCount(BishopAttacks(square, ~position->bb[0]));
}

// Horizontal squares once, vertical squares twice, each line seen through rooks of
// the piece's own code up to and including the first other piece. The squares
// seen lie on the rank or the file, so the file's count once more adds up to that.
static inline int RookMobility(const Position *position, int square, int rook, Bitboard file)
{
    const Bitboard seen = RookAttacks(square, ~position->bb[0] & ~position->bb[rook]);
    return PopCount(seen) + PopCount(seen & file);
}

// The passed pawns' terms, White's gain minus Black's: their advance weighted by
// the opponent's pieces, and against a king alone or nearly so the race and the
// kings' distances. Apart from the rest, as most positions have no passed pawn;
// out of line, so its registers do not crowd the common path.
__attribute__((noinline)) static int PassedPawns(const Position *position, Bitboard passed,
                                                 const int *phase)
{
    const int wk = position->king[WHITE];
    const int bk = position->king[BLACK];
    int score = 0;
    for (Bitboard set = passed & position->bb[WP]; set;) {
        const int p = PopLowestBit(set);
        score +=
            (PASSED_MIDDLE_PST[p] * phase[BLACK] + PASSED_END_PST[p] * (32 - phase[BLACK])) / 32;
        if (phase[BLACK] == 0) {
            // The rule of the square, one rank further back when Black moves first.
            int z = p;
            if (position->side == BLACK && p + 8 < 64)
                z = p + 8;
            if (!(PAWN_SQUARE[WHITE][z] & SQUARE_BIT[bk]))
                score += 350 - 50 * RowOf(z);
        } else if (phase[BLACK] < 10) {
            if (FileOf(bk) == FileOf(p) && bk < p)
                score -= 20;
            else
                score += 10 * DISTANCE[p][bk];
            const int fileGap = FileOf(wk) - FileOf(p);
            const int rowGap = RowOf(p) - RowOf(wk);
            if ((fileGap == 1 || fileGap == -1) && (rowGap == 0 || rowGap == 1))
                score += 12;
        }
    }
    for (Bitboard set = passed & position->bb[BP]; set;) {
        const int p = PopLowestBit(set);
        score -= (PASSED_MIDDLE_PST[FLIP[p]] * phase[WHITE] +
                  PASSED_END_PST[FLIP[p]] * (32 - phase[WHITE])) /
                 32;
        if (phase[WHITE] == 0) {
            int z = p;
            if (position->side == WHITE && p - 8 >= 0)
                z = p - 8;
            if (!(PAWN_SQUARE[BLACK][z] & SQUARE_BIT[wk]))
                score -= 50 * RowOf(z);
        } else if (phase[WHITE] < 10) {
            if (FileOf(wk) == FileOf(p) && wk > p)
                score += 20;
            else
                score -= 10 * DISTANCE[p][wk];
            const int fileGap = FileOf(bk) - FileOf(p);
            const int rowGap = RowOf(bk) - RowOf(p);
            if ((fileGap == 1 || fileGap == -1) && (rowGap == 0 || rowGap == 1))
                score -= 12;
        }
    }
    return score;
}

// Steps 3 to 15: the evaluation of a position that passed the lazy exit, whose
// material balance is m, kept in the cache under cacheKey. Out of line, so the
// quiescence node that takes the lazy exit keeps its registers and the full
// evaluation has its own.
__attribute__((noinline)) static int FullEvaluation(const Position *position, int m,
                                                    uint64_t cacheKey)
{
    const int32_t *count = position->count;
    const int32_t *material = position->material;
    const Bitboard *bb = position->bb;

    // Step 3. Phases: each side's pieces, which decide how the other side's
    // king and passed pawns are judged.
    int phase[2];
    for (int c = WHITE; c <= BLACK; c++) {
        const int p =
            3 * count[WN | c] + 3 * count[WB | c] + 5 * count[WR | c] + 10 * count[WQ | c];
        phase[c] = p < 32 ? p : 32;
    }

    // Step 4. The pawn entry.
    const PawnHashEntry *pawns = ProbePawnHash(position);
    int score = pawns->evalScore;
    int kingSafety[2];

    const int wk = position->king[WHITE];
    const int bk = position->king[BLACK];
    const int castling = position->castling;

    // Step 5. White king: centralised in the ending, sheltered otherwise.
    if (phase[BLACK] < 10) {
        kingSafety[WHITE] = 0;
        score += KING_END_PST[wk];
    } else {
        int safety = KING_MIDDLE_PST[wk] + pawns->shelter[WHITE][FileOf(wk)];
        if (!(castling & (CASTLED_WK | CASTLED_WQ))) {
            if (!(castling & CASTLE_WK))
                safety -= 20;
            if (!(castling & CASTLE_WQ))
                safety -= 10;
        }
        kingSafety[WHITE] = safety;
    }

    // Step 6. Black king, the mirror.
    if (phase[WHITE] < 10) {
        kingSafety[BLACK] = 0;
        score -= KING_END_PST[FLIP[bk]];
    } else {
        int safety = KING_MIDDLE_PST[FLIP[bk]] + pawns->shelter[BLACK][FileOf(bk)];
        if (!(castling & (CASTLED_BK | CASTLED_BQ))) {
            if (!(castling & CASTLE_BK))
                safety -= 20;
            if (!(castling & CASTLE_BQ))
                safety -= 10;
        }
        kingSafety[BLACK] = safety;
    }

    // Step 7. Pawns and pieces: blocked pawns and free centre pawns (the centre
    // duos come with the pawn entry).
    const Bitboard whitePawns = bb[WP];
    const Bitboard blackPawns = bb[BP];
    const Bitboard empty = bb[0];
    // Knights to queens: the colour's set without its pawns and king.
    const Bitboard whitePieces = bb[14 + WHITE] & ~(whitePawns | bb[WK]);
    const Bitboard blackPieces = bb[14 + BLACK] & ~(blackPawns | bb[BK]);
    // The squares just ahead of the pawns serve both terms: the centre ones
    // are counted where they would step to.
    const Bitboard whiteStops = whitePawns << 8;
    const Bitboard blackStops = blackPawns >> 8;
    score -= 10 * PopCount(whiteStops & whitePieces);
    score += 10 * PopCount(blackStops & blackPieces);
    score += 5 * PopCount(whiteStops & (CENTRE_ZONE[WHITE] << 8) & empty);
    score -= 5 * PopCount(blackStops & (CENTRE_ZONE[BLACK] >> 8) & empty);

    // Step 8. Passed pawns (connected ones far advanced come with the pawn entry).
    if (pawns->passed)
        score += PassedPawns(position, pawns->passed, phase);

    // Distances to each king by bit number: a half turn of the board keeps
    // distances, so the row of the king's turned square read at the piece's bit
    // number is the row of the king's square read at the piece's square.
    const int *nearWhiteKing = DISTANCE[wk ^ 63];
    const int *nearBlackKing = DISTANCE[bk ^ 63];

    // Step 9. Knights. The knight and bishop tables are symmetric top to bottom
    // and left to right, so the bit number serves as the square, FLIP included.
    for (Bitboard set = bb[WN]; set;) {
        const int bit = PopLowestBitNumber(set);
        score += KNIGHT_PST[bit];
        kingSafety[BLACK] += 3 * nearBlackKing[bit] - 21;
    }
    for (Bitboard set = bb[BN]; set;) {
        const int bit = PopLowestBitNumber(set);
        score -= KNIGHT_PST[bit];
        kingSafety[WHITE] += 3 * nearWhiteKing[bit] - 21;
    }

    // Step 10. Bishops, and a bishop shut in on a7 or h7 by a pawn on b6 or g6.
    for (Bitboard set = bb[WB]; set;) {
        const int bit = PopLowestBitNumber(set);
        score += BISHOP_PST[bit] + 3 * BishopMobility(position, bit ^ 63);
        kingSafety[BLACK] += 3 * nearBlackKing[bit] - 21;
    }
    for (Bitboard set = bb[BB]; set;) {
        const int bit = PopLowestBitNumber(set);
        score -= BISHOP_PST[bit] + 3 * BishopMobility(position, bit ^ 63);
        kingSafety[WHITE] += 3 * nearWhiteKing[bit] - 21;
    }
    // One test of the four squares first: a bishop is rarely on one.
    if ((bb[WB] & (SquareBit(SQ_A7) | SquareBit(SQ_H7))) |
        (bb[BB] & (SquareBit(SQ_A2) | SquareBit(SQ_H2)))) {
        if ((bb[WB] & SquareBit(SQ_A7)) && position->board[SQ_B6] == BP)
            score -= 75;
        if ((bb[WB] & SquareBit(SQ_H7)) && position->board[SQ_G6] == BP)
            score -= 75;
        if ((bb[BB] & SquareBit(SQ_A2)) && position->board[SQ_B3] == WP)
            score += 75;
        if ((bb[BB] & SquareBit(SQ_H2)) && position->board[SQ_G3] == WP)
            score += 75;
    }

    // Knights and bishops on outposts and holes, both inside the zone (the pawn
    // entry holds the squares): the eight counts only when a minor piece stands
    // on such a square, which is rare.
    const Bitboard whiteOutposts = pawns->outposts[WHITE], whiteHoles = pawns->holes[WHITE];
    const Bitboard blackOutposts = pawns->outposts[BLACK], blackHoles = pawns->holes[BLACK];
    if (((bb[WN] | bb[WB]) & (whiteOutposts | whiteHoles)) |
        ((bb[BN] | bb[BB]) & (blackOutposts | blackHoles))) {
        score += 5 * PopCount(bb[WN] & whiteOutposts) + 10 * PopCount(bb[WN] & whiteHoles);
        score -= 5 * PopCount(bb[BN] & blackOutposts) + 10 * PopCount(bb[BN] & blackHoles);
        score += 4 * PopCount(bb[WB] & whiteOutposts) + 8 * PopCount(bb[WB] & whiteHoles);
        score -= 4 * PopCount(bb[BB] & blackOutposts) + 8 * PopCount(bb[BB] & blackHoles);
    }

    // Step 11. Rooks: seventh rank, open files, mobility.
    // The pieces on the seventh are tested before the king's row: they are seldom
    // there, while the king nearly always stands on its first two ranks.
    if ((bb[WR] & SEVENTH_RANK[WHITE]) && RowOf(bk) <= 1)
        score += 20 * PopCount(bb[WR] & SEVENTH_RANK[WHITE]);
    if ((bb[BR] & SEVENTH_RANK[BLACK]) && RowOf(wk) >= 6)
        score -= 20 * PopCount(bb[BR] & SEVENTH_RANK[BLACK]);
    // By bit number, where the file of bit b is b & 7 counted from the h-file,
    // so the kings' files are taken from their turned squares.
    for (Bitboard set = bb[WR]; set;) {
        const int bit = PopLowestBitNumber(set);
        const Bitboard file = FileOfBit(bit);
        if (!(whitePawns & file)) {
            score += blackPawns & file ? 10 : 15;
            const int gap = FileOf(bit) - FileOf(bk ^ 63);
            kingSafety[BLACK] += 5 * (gap < 0 ? -gap : gap) - 35;
        }
        score += RookMobility(position, bit ^ 63, WR, file);
    }
    for (Bitboard set = bb[BR]; set;) {
        const int bit = PopLowestBitNumber(set);
        const Bitboard file = FileOfBit(bit);
        if (!(blackPawns & file)) {
            score -= whitePawns & file ? 10 : 15;
            const int gap = FileOf(bit) - FileOf(wk ^ 63);
            kingSafety[WHITE] += 5 * (gap < 0 ? -gap : gap) - 35;
        }
        score -= RookMobility(position, bit ^ 63, BR, file);
    }

    // Step 12. Queens: tropism once developed, else a penalty for leaving home early.
    if (position->ply >= 16 || (castling & (CASTLED_WK | CASTLED_WQ))) {
        if ((bb[WQ] & SEVENTH_RANK[WHITE]) && RowOf(bk) <= 1)
            score += 5 * PopCount(bb[WQ] & SEVENTH_RANK[WHITE]);
        for (Bitboard set = bb[WQ]; set;) {
            const int bit = PopLowestBitNumber(set);
            kingSafety[BLACK] += 5 * nearBlackKing[bit] - 35;
        }
    } else if (count[WQ] && position->board[SQ_D1] != WQ) {
        score -= 10;
    }
    if (position->ply >= 16 || (castling & (CASTLED_BK | CASTLED_BQ))) {
        if ((bb[BQ] & SEVENTH_RANK[BLACK]) && RowOf(wk) >= 6)
            score -= 5 * PopCount(bb[BQ] & SEVENTH_RANK[BLACK]);
        for (Bitboard set = bb[BQ]; set;) {
            const int bit = PopLowestBitNumber(set);
            kingSafety[WHITE] += 5 * nearWhiteKing[bit] - 35;
        }
    } else if (count[BQ] && position->board[SQ_D8] != BQ) {
        score += 10;
    }

    // Step 13. The total; each king's safety weighs by the opponent's pieces.
    int total =
        m + score + (phase[BLACK] * kingSafety[WHITE] - phase[WHITE] * kingSafety[BLACK]) / 32;

    // Step 14. A lone minor piece cannot win.
    if (count[WP] == 0 && (material[WHITE] == 400 || material[WHITE] == 415) && total > 0)
        total = 0;
    if (count[BP] == 0 && (material[BLACK] == 400 || material[BLACK] == 415) && total < 0)
        total = 0;

    // Step 15. From the side to move's point of view.
    const int result = position->side == WHITE ? total : -total;
    StoreEvalCache(cacheKey, result);
    return result;
}

// The full evaluation through the cache. Out of line, so the quiescence node
// that inlines the lazy exit carries only a call; a miss goes on to the full
// evaluation as a jump, which stores its own score.
__attribute__((noinline)) static int CachedFullEvaluation(const Position *position, int m)
{
    const uint64_t cacheKey = EvalCacheKey(position);
    int score;
    if (ProbeEvalCache(cacheKey, &score))
        return score;
    return FullEvaluation(position, m, cacheKey);
}

// Static score of the position for the side to move; alpha and beta serve the lazy exit only.
int Evaluate(const Position *position, int alpha, int beta)
{
    const int32_t *count = position->count;
    const int32_t *material = position->material;

    // Step 1. Bare material draws: nothing, or a lone minor against nothing. Both
    // need a board without pawns, so one test of the pawn counts comes first.
    if ((count[WP] | count[BP]) == 0 && ((material[WHITE] == 0 && material[BLACK] < 600) ||
                                         (material[BLACK] == 0 && material[WHITE] < 600)))
        return 0;

    // Step 2. Material and the lazy exit, before any other work.
    const int m = material[WHITE] - material[BLACK];
    const int s = position->side == WHITE ? m : -m;
    if (s > beta + LAZY_MARGIN)
        return beta;
    if (s < alpha - LAZY_MARGIN)
        return alpha;
    return CachedFullEvaluation(position, m);
}
