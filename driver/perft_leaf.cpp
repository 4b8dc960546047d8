// Perft's last ply. Most moves are counted from the sets without being made;
// the rest go to a counter the generator hands them to, which makes and takes
// each back on the spot.
#include "driver/perft_leaf.h"

#include "board/makesteps.h"
#include "movegen/allmoves.h"

// What a legal move adds to a count: 1 on the last ply, the last ply's count
// below it on the ply before.
template <bool DEEPER> static inline uint64_t Below(Position *position)
{
    return DEEPER ? CountLeafMoves(position) : 1;
}

// The short way: the make, then the state back from a copy taken before it and
// the piece back from the fields the make was given. Legal or not, the move comes
// back the same way.
template <bool DEEPER>
static inline __attribute__((always_inline)) uint64_t
ShiftAndTakeBack(Position *position, Move move, unsigned from, unsigned to, unsigned piece,
                 unsigned captured, bool king, Bitboard knownFree)
{
    uint8_t saved[SAVED_STATE_SIZE];
    memcpy(saved, &position->key, SAVED_STATE_SIZE);
    const bool legal =
        ShiftAndTest(position, move, from, to, piece, captured, king, true, knownFree);
    const uint64_t count = legal ? Below<DEEPER>(position) : 0;
    memcpy(&position->key, saved, SAVED_STATE_SIZE);
    position->undoCount--;
    position->ply--;
    ShiftPieceBack(position, from, to, piece, captured);
    if (king)
        position->king[ColourOf(piece)] = (uint8_t)from;
    CHECK_POSITION(position);
    return count;
}

// Promotions, en passant and every other word the short way refuses, by the
// general make and unmake: they are rare.
template <bool DEEPER>
__attribute__((noinline)) static uint64_t MakeSpecialAndTakeBack(Position *position, Move move)
{
    if (!MakeOtherMove(position, move))
        return 0;
    const uint64_t count = Below<DEEPER>(position);
    UnmakeMove(position);
    return count;
}

// The short way for the pieces that take it and for king steps, the general make
// for the rest.
template <bool DEEPER>
static inline uint64_t FieldsAndTakeBack(Position *position, Bitboard knownFree, unsigned from,
                                         unsigned to, unsigned piece, unsigned captured,
                                         unsigned promotion)
{
    const Move move = ComposeMove(from, to, piece, captured, promotion);
    if (TakesShortWay(position, piece, to, promotion))
        return ShiftAndTakeBack<DEEPER>(position, move, from, to, piece, captured, false,
                                        knownFree);
    if (IsKingStep(move))
        return ShiftAndTakeBack<DEEPER>(position, move, from, to, piece, captured, true, knownFree);
    return MakeSpecialAndTakeBack<DEEPER>(position, move);
}

int MakeAndTakeBackFields(Position *position, Bitboard knownFree, unsigned from, unsigned to,
                          unsigned piece, unsigned captured, unsigned promotion)
{
    return (int)FieldsAndTakeBack<false>(position, knownFree, from, to, piece, captured, promotion);
}

// Castling made and taken back by the castling steps of the make.
template <bool DEEPER> static inline uint64_t CastlingAndTakeBack(Position *position, Move move)
{
    if (!MakeCastling(position, move))
        return 0;
    const uint64_t count = Below<DEEPER>(position);
    PopUndo(position);
    UnmakeCastling(position, move);
    CHECK_POSITION(position);
    return count;
}

int CastleAndTakeBack(Position *position, Move move)
{
    return (int)CastlingAndTakeBack<false>(position, move);
}

// The generator's writer for the last ply, where the legal moves are counted, or
// for the ply before, where the last ply is counted below each legal move. The
// count does not depend on the order, so a slider's moves come in one go rather
// than ray by ray.
template <bool DEEPER> struct MoveCounter {
    Position *position;
    uint64_t count;
    // The position's freeMovers entry, read once for all its moves.
    Bitboard freeMovers;
    static const bool KEEPS_ORDER = false;
};
typedef MoveCounter<false> LeafCounter;

// Makes and takes back a move; the room on the undo stack was checked for all.
template <bool DEEPER>
inline void Emit(MoveCounter<DEEPER> &counter, int from, int to, int piece, int captured,
                 int promotion)
{
    counter.count += FieldsAndTakeBack<DEEPER>(counter.position, counter.freeMovers, from, to,
                                               piece, captured, promotion);
}

// Castling, handed over apart from the other king moves.
template <bool DEEPER>
inline void EmitCastling(MoveCounter<DEEPER> &counter, const CastlingRecord &castle, int right,
                         int king)
{
    const Move move = ComposeCastling(castle.kingFrom[right / 2], castle.kingTo[right], king,
                                      castle.rookFrom[right]);
    counter.count += CastlingAndTakeBack<DEEPER>(counter.position, move);
}

// Promotions and en passant, which never take the short way.
template <bool DEEPER>
inline void EmitSpecial(MoveCounter<DEEPER> &counter, int from, int to, int piece, int captured,
                        int promotion)
{
    counter.count += MakeSpecialAndTakeBack<DEEPER>(
        counter.position, ComposeMove(from, to, piece, captured, promotion));
}

// Every move made and taken back: for positions the count without making does
// not cover.
__attribute__((noinline, flatten)) static uint64_t CountByMaking(Position *position)
{
    LeafCounter counter = {position, 0, FreeMovers(position)};
    GenerateMovesTo(counter, position);
    return counter.count;
}

// The writer of the castling moves when not in check: the squares the king
// crosses and lands on must not be attacked with king and rook lifted. Its home
// is not, and lifting the king opens no line to the others that would not reach
// the king's home too; nor does lifting a rook at the edge of the row, and then
// the squares next to the king are its steps, already tested.
struct CastlingCounter {
    const Position *position;
    uint64_t count;
    // The king's steps to squares not attacked, and the board with the king lifted.
    Bitboard safeSteps;
    Bitboard lifted;
};

inline void EmitCastling(CastlingCounter &counter, const CastlingRecord &castle, int right,
                         int king)
{
    const int from = castle.kingFrom[right / 2], to = castle.kingTo[right];
    const int rook = castle.rookFrom[right], enemy = 1 - ColourOf(king);
    const Bitboard lifted = AtRowEdge(rook) ? counter.lifted : counter.lifted ^ SquareBit(rook);
    Bitboard rest = castle.path[right] & ~SquareBit(from) & ~SquareBit(to);
    if (AtRowEdge(rook)) {
        const Bitboard steps = castle.kingSteps[right];
        if ((steps & counter.safeSteps) != steps)
            return;
        rest &= ~steps;
    }
    if (IsAttackedOver(counter.position, to, enemy, lifted))
        return;
    while (rest)
        if (IsAttackedOver(counter.position, PopLowestBit(rest), enemy, lifted))
            return;
    counter.count++;
}

// The legal castling moves when not in check, from the squares of the record.
template <int SIDE>
static inline __attribute__((always_inline)) uint64_t
CountCastling(const Position *position, Bitboard safeSteps, Bitboard lifted,
              const CastlingRecord &castle)
{
    CastlingCounter counter = {position, 0, safeSteps, lifted};
    EmitCastlingFrom(counter, position, SIDE, castle);
    return counter.count;
}

// The moves of a pawn set to a set of allowed targets, each promotion four times.
template <int SIDE>
static inline uint64_t CountPawnMoves(const Position *position, Bitboard pawns, Bitboard allowed)
{
    constexpr int AHEAD = SIDE == WHITE ? -8 : 8;
    constexpr int TOWARD_H = SIDE == WHITE ? -7 : 9, TOWARD_A = SIDE == WHITE ? -9 : 7;
    constexpr Bitboard THIRD = SIDE == WHITE ? 0x0000000000FF0000ULL : 0x0000FF0000000000ULL;
    constexpr Bitboard LAST = SIDE == WHITE ? 0xFF00000000000000ULL : 0x00000000000000FFULL;
    constexpr Bitboard SEVENTH = SIDE == WHITE ? RANK_7_MASK : RANK_2_MASK;
    const Bitboard empty = position->bb[0], enemy = position->bb[15 - SIDE];
    const Bitboard singles = ShiftSet(pawns, AHEAD) & empty;
    const Bitboard doubles = ShiftSet(singles & THIRD, AHEAD) & empty & allowed;
    const Bitboard pushes = singles & allowed;
    const Bitboard towardH = ShiftSet(pawns & ~FILE_H_MASK, TOWARD_H) & enemy & allowed;
    const Bitboard towardA = ShiftSet(pawns & ~FILE_A_MASK, TOWARD_A) & enemy & allowed;
    const uint64_t count =
        PopCount(doubles) + PopCount(pushes) + PopCount(towardH) + PopCount(towardA);
    if (!(pawns & SEVENTH))
        return count;
    return count +
           3 * (PopCount(pushes & LAST) + PopCount(towardH & LAST) + PopCount(towardA & LAST));
}

// The moves of a pinned piece along the line from its king through its pinner.
template <int SIDE>
static inline uint64_t CountPinnedMoves(const Position *position, int from, Bitboard line)
{
    const Bitboard occupied = ~position->bb[0];
    switch (position->board[from]) {
    case WP | SIDE:
        return CountPawnMoves<SIDE>(position, SquareBit(from), line);
    case WB | SIDE:
        return PopCount(BishopAttacks(from, occupied) & line);
    case WR | SIDE:
        return PopCount(RookAttacks(from, occupied) & line);
    case WQ | SIDE:
        return PopCount((BishopAttacks(from, occupied) | RookAttacks(from, occupied)) & line);
    default:
        return 0;
    }
}

// The legal moves counted without making them, for a side with one king. A move
// of a piece that is not pinned, with the king not in check, is legal; in check
// it must take the one checker or block its line, and a pinned piece cannot
// (the lines through the king meet only there). A king move is legal when its
// target is not attacked with the king lifted off its square. En passant, whose
// victim leaves a line of its own, is made and taken back. STANDARD: the position
// castles from the standard squares, which are then the compiler's constants; a
// test inside would cost the whole count registers.
template <int SIDE, bool STANDARD> static uint64_t CountWithoutMaking(Position *position)
{
    constexpr int OPP = 1 - SIDE;
    const Bitboard *bb = position->bb;
    const int king = position->king[SIDE];
    const Bitboard occupied = ~bb[0], own = bb[14 + SIDE];

    // Step 1. En passant, made and taken back.
    LeafCounter special = {position, 0, 0};
    EmitEnPassant(special, position);
    uint64_t count = special.count;

    // Step 2. The checkers and the pins: a slider of the other side on one of the
    // king's lines checks with nothing between and pins a lone piece of ours.
    Bitboard checkers = (PAWN_ATTACKS[SIDE][king] & bb[WP | OPP]) |
                        (KNIGHT_ATTACKS[king] & bb[WN | OPP]) | (KING_ATTACKS[king] & bb[WK | OPP]);
    const Bitboard queens = bb[WQ | OPP];
    Bitboard snipers =
        ((queens | bb[WR | OPP]) & ROOK_RAYS[king]) | ((queens | bb[WB | OPP]) & BISHOP_RAYS[king]);
    Bitboard pinned = 0;
    uint64_t pinnedMoves = 0;
    while (snipers) {
        const int sniper = PopLowestBit(snipers);
        const Bitboard between = BETWEEN[king][sniper] & occupied;
        if (between == 0) {
            checkers |= SquareBit(sniper);
        } else if ((between & (between - 1)) == 0 && (between & own)) {
            pinned |= between;
            pinnedMoves += CountPinnedMoves<SIDE>(position, 63 ^ __builtin_ctzll(between),
                                                  BETWEEN[king][sniper] | SquareBit(sniper));
        }
    }

    // Step 3. The king's steps.
    Bitboard steps = KING_ATTACKS[king] & ~own, safeSteps = 0;
    const Bitboard lifted = occupied ^ SquareBit(king);
    while (steps) {
        const int to = PopLowestBit(steps);
        if (!IsAttackedOver(position, to, OPP, lifted))
            safeSteps |= SquareBit(to);
    }
    count += PopCount(safeSteps);
    if (checkers & (checkers - 1))
        return count;

    // Step 4. The targets the other pieces may reach; the pinned pieces and
    // castling when not in check.
    Bitboard allowed = ~own;
    if (checkers) {
        allowed = checkers | BETWEEN[king][63 ^ __builtin_ctzll(checkers)];
    } else {
        count += pinnedMoves;
        count += CountCastling<SIDE>(position, safeSteps, lifted,
                                     STANDARD ? STANDARD_CASTLING : position->castle);
    }

    // Step 5. The pieces that are not pinned.
    const Bitboard unpinned = ~pinned;
    count += CountPawnMoves<SIDE>(position, bb[WP | SIDE] & unpinned, allowed);
    for (Bitboard knights = bb[WN | SIDE] & unpinned; knights;)
        count += PopCount(KNIGHT_ATTACKS[PopLowestBit(knights)] & allowed);
    for (Bitboard diagonal = (bb[WB | SIDE] | bb[WQ | SIDE]) & unpinned; diagonal;)
        count += PopCount(BishopAttacks(PopLowestBit(diagonal), occupied) & allowed);
    for (Bitboard straight = (bb[WR | SIDE] | bb[WQ | SIDE]) & unpinned; straight;)
        count += PopCount(RookAttacks(PopLowestBit(straight), occupied) & allowed);
    return count;
}

// Counts without making when the side to move has its one king on its square,
// by making every move otherwise. Each move made is taken back before the next,
// so room on the undo stack for one is room for all.
__attribute__((noinline, flatten)) uint64_t CountLeafMoves(Position *position)
{
    if (position->undoCount >= UNDO_CAPACITY - 1)
        return 0;
    const int side = position->side & 1;
    if (position->bb[WK | side] != SquareBit(position->king[side]))
        return CountByMaking(position);
    if (position->castle.standard)
        return side == WHITE ? CountWithoutMaking<WHITE, true>(position)
                             : CountWithoutMaking<BLACK, true>(position);
    return side == WHITE ? CountWithoutMaking<WHITE, false>(position)
                         : CountWithoutMaking<BLACK, false>(position);
}

// Each legal move made where it is generated and the last ply counted below it.
__attribute__((flatten)) uint64_t CountLastTwoPlies(Position *position)
{
    if (position->undoCount >= UNDO_CAPACITY - 1)
        return 0;
    MoveCounter<true> counter = {position, 0, position->freeMovers[position->undoCount]};
    GenerateMovesTo(counter, position);
    return counter.count;
}
