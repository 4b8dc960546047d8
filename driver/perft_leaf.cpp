// Perft's last ply, where most of its moves are made: the generator hands each
// move to a counter that makes and takes it back on the spot.
#include "driver/perft_leaf.h"

#include "board/makesteps.h"
#include "movegen/allmoves.h"

// The short way: the make, then the state back from a copy taken before it and
// the piece back from the fields the make was given. Legal or not, the move comes
// back the same way.
static inline __attribute__((always_inline)) int
ShiftAndTakeBack(Position *position, Move move, unsigned from, unsigned to, unsigned piece,
                 unsigned captured, bool king, Bitboard knownFree)
{
    uint8_t saved[SAVED_STATE_SIZE];
    memcpy(saved, &position->key, SAVED_STATE_SIZE);
    const bool legal =
        ShiftAndTest(position, move, from, to, piece, captured, king, true, knownFree);
    memcpy(&position->key, saved, SAVED_STATE_SIZE);
    position->undoCount--;
    position->ply--;
    ShiftPieceBack(position, from, to, piece, captured);
    if (king)
        position->king[ColourOf(piece)] = (uint8_t)from;
    CHECK_POSITION(position);
    return legal;
}

// Promotions, en passant and every other word the short way refuses, by the
// general make and unmake: they are rare.
__attribute__((noinline)) static int MakeSpecialAndTakeBack(Position *position, Move move)
{
    if (!MakeOtherMove(position, move))
        return 0;
    UnmakeMove(position);
    return 1;
}

// The short way for the pieces that take it and for king steps, the general make
// for the rest.
int MakeAndTakeBackFields(Position *position, Bitboard knownFree, unsigned from, unsigned to,
                          unsigned piece, unsigned captured, unsigned promotion)
{
    const Move move = ComposeMove(from, to, piece, captured, promotion);
    if (TakesShortWay(position, piece, to, promotion))
        return ShiftAndTakeBack(position, move, from, to, piece, captured, false, knownFree);
    if (IsKingStep(piece, from, to, promotion))
        return ShiftAndTakeBack(position, move, from, to, piece, captured, true, knownFree);
    return MakeSpecialAndTakeBack(position, move);
}

// Castling made and taken back by the castling steps of the make.
int CastleAndTakeBack(Position *position, Move move)
{
    if (!MakeCastling(position, move))
        return 0;
    PopUndo(position);
    UnmakeCastling(position, move);
    CHECK_POSITION(position);
    return 1;
}

// The generator's writer for the last ply: the legal moves are counted. The count
// does not depend on the order, so a slider's moves come in one go rather than
// ray by ray.
struct LeafCounter {
    Position *position;
    uint64_t count;
    // The position's freeMovers entry, read once for all its moves.
    Bitboard freeMovers;
    static const bool KEEPS_ORDER = false;
};

// Makes and takes back a move; the room on the undo stack was checked for all.
inline void Emit(LeafCounter &counter, int from, int to, int piece, int captured, int promotion)
{
    counter.count += MakeAndTakeBackFields(counter.position, counter.freeMovers, from, to, piece,
                                           captured, promotion);
}

// Castling, handed over apart from the other king moves.
inline void EmitCastling(LeafCounter &counter, int from, int to, int king)
{
    counter.count +=
        CastleAndTakeBack(counter.position, ComposeMove(from, to, king, NOPIECE, NOPIECE));
}

// Promotions and en passant, which never take the short way.
inline void EmitSpecial(LeafCounter &counter, int from, int to, int piece, int captured,
                        int promotion)
{
    counter.count +=
        MakeSpecialAndTakeBack(counter.position, ComposeMove(from, to, piece, captured, promotion));
}

// Hands every move to the counter. Each is taken back before the next is made, so
// room on the undo stack for one is room for all.
__attribute__((flatten)) uint64_t CountLeafMoves(Position *position)
{
    if (position->undoCount >= UNDO_CAPACITY - 1)
        return 0;
    LeafCounter counter = {position, 0, position->freeMovers[position->undoCount]};
    GenerateMovesTo(counter, position);
    return counter.count;
}
