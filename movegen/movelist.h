// The move list record, the per-ply lists and the writer that fills a list.
#pragma once
#include <type_traits>

#include "board/position.h"

struct MoveEntry {
    Move move;
    int32_t score;
};

// Larger than any pseudo-legal list of a real game; the writer drops moves past
// the end, so even a board of queens cannot write past a buffer.
const int MOVE_LIST_CAPACITY = 256;
// One list per search ply, and per perft depth up to 65.
const int MOVE_LIST_COUNT = 66;

struct MoveList {
    MoveEntry *entries;
    int32_t count;
};

extern MoveList moveLists[MOVE_LIST_COUNT];

// Where the generators write a list: the next free entry and the end of the buffer.
struct ListWriter {
    MoveEntry *next;
    MoveEntry *end;
    // A list is written in the order the search and the "list" output expect.
    static const bool KEEPS_ORDER = true;
    static const bool WRITES_LIST = true;
};

// Appends a move to the writer's list; a full list drops the move.
inline void Emit(ListWriter &writer, int from, int to, int piece, int captured, int promotion)
{
    if (writer.next < writer.end)
        (writer.next++)->move = ComposeMove(from, to, piece, captured, promotion);
}

// A whole move word into the list, for generators that build the words
// themselves; a full list drops it.
inline void EmitWord(ListWriter &writer, Move move)
{
    if (writer.next < writer.end)
        (writer.next++)->move = move;
}

// Where the generators write a list known to have room for every move they can
// give: no test of the end at each move. Only the generators, after working out
// that room from the pieces, use it.
struct RoomyListWriter {
    MoveEntry *next;
    static const bool KEEPS_ORDER = true;
    static const bool WRITES_LIST = true;
};

inline void Emit(RoomyListWriter &writer, int from, int to, int piece, int captured,
                 int promotion)
{
    (writer.next++)->move = ComposeMove(from, to, piece, captured, promotion);
}

inline void EmitWord(RoomyListWriter &writer, Move move) { (writer.next++)->move = move; }

// A list writer for one side, told where the code is compiled, so that the
// pawns' steps and masks and the piece codes are constants.
template <class Writer, int COLOUR> struct ForSide : Writer {
    static const int SIDE = COLOUR;
};

// Promotions, en passant and castling go into either list as every other move.
template <class Writer, std::enable_if_t<Writer::WRITES_LIST, int> = 0>
inline void EmitSpecial(Writer &writer, int from, int to, int piece, int captured, int promotion)
{
    Emit(writer, from, to, piece, captured, promotion);
}
template <class Writer, std::enable_if_t<Writer::WRITES_LIST, int> = 0>
inline void EmitCastling(Writer &writer, const CastlingRecord &castle, int right, int king)
{
    EmitWord(writer, ComposeCastling(castle.kingFrom[right / 2], castle.kingTo[right], king,
                                     castle.rookFrom[right]));
}

// Allocates every list buffer once at start-up.
void AllocateMoveLists();
