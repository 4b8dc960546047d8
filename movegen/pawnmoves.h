// Move helpers shared by the generators, above all the set-wise pawn moves. They
// hand the fields of each move to a writer, Emit(writer, from, to, piece,
// captured, promotion): a ListWriter fills a move list, perft's leaf counter
// makes and takes back the move at once. Promotions and en passant go to
// EmitSpecial instead, castling to EmitCastling, which a writer may treat apart.
#pragma once
#include <type_traits>

#include "board/tables.h"
#include "movegen/movelist.h"

const Bitboard FILE_A_MASK = 0x8080808080808080ULL;
const Bitboard FILE_H_MASK = 0x0101010101010101ULL;
const Bitboard RANK_2_MASK = 0x000000000000FF00ULL;
const Bitboard RANK_7_MASK = 0x00FF000000000000ULL;

// Whether the writer tells the side to move as a constant (SIDE).
template <class Writer, class = void> struct TellsSide {
    static const bool value = false;
};
template <class Writer> struct TellsSide<Writer, std::void_t<decltype(Writer::SIDE)>> {
    static const bool value = true;
};

// The side to move: the writer's own when it tells it, as 0 or 1 for a writer
// that takes the moves in any order (perft's leaf counter); other lists are
// built as they always were.
template <class Writer> inline int SideToMove(const Position *position)
{
    if constexpr (TellsSide<Writer>::value)
        return Writer::SIDE;
    else
        return Writer::KEEPS_ORDER ? position->side : position->side & 1;
}

// The opponent's pieces, from the side when the writer tells it.
template <class Writer> inline Bitboard EnemyPieces(const Position *position)
{
    if constexpr (TellsSide<Writer>::value)
        return position->bb[15 - Writer::SIDE];
    else
        return position->bb[14 + position->opp];
}

// One move from the square to each target in pop order; the captured field is
// whatever stands on the target.
template <class Writer>
inline void EmitTargets(Writer &writer, const Position *position, int from, Bitboard targets,
                        int piece)
{
    Writer local = writer;
    if (!Writer::KEEPS_ORDER) {
        // A writer that does not keep the order gets the captures first, then
        // the quiet moves, so that whether a move captures is no longer a guess.
        Bitboard captures = targets & ~position->bb[0], quiets = targets & position->bb[0];
        while (captures) {
            const int to = PopLowestBit(captures);
            Emit(local, from, to, piece, position->board[to], NOPIECE);
        }
        while (quiets)
            Emit(local, from, PopLowestBit(quiets), piece, NOPIECE, NOPIECE);
        writer = local;
        return;
    }
    while (targets) {
        const int to = PopLowestBit(targets);
        Emit(local, from, to, piece, position->board[to], NOPIECE);
    }
    writer = local;
}

// The squares a square-number step of every member reaches; square s is bit
// 63 - s, so a step toward rank 8 (negative) is a left shift.
inline Bitboard ShiftSet(Bitboard set, int step)
{
    return step < 0 ? set << -step : set >> step;
}

// One move per target, from the square one step back, capturing what stands
// there.
template <class Writer>
inline void EmitPawnTargets(Writer &writer, const Position *position, Bitboard targets, int step,
                            int pawn)
{
    Writer local = writer;
    if (!Writer::KEEPS_ORDER) {
        // Captures, then quiet moves, as in EmitTargets; pushes have only the latter.
        Bitboard captures = targets & ~position->bb[0], quiets = targets & position->bb[0];
        while (captures) {
            const int to = PopLowestBit(captures);
            Emit(local, to - step, to, pawn, position->board[to], NOPIECE);
        }
        while (quiets) {
            const int to = PopLowestBit(quiets);
            Emit(local, to - step, to, pawn, NOPIECE, NOPIECE);
        }
        writer = local;
        return;
    }
    while (targets) {
        const int to = PopLowestBit(targets);
        Emit(local, to - step, to, pawn, position->board[to], NOPIECE);
    }
    writer = local;
}

// One push per target, from the square one step back: the target is empty, so
// the board is not read. Into a list the word is worked out from the target
// alone: (to - step) << 18 | to << 12 | pawn << 8, with the fields apart, is
// to * (1 << 18 | 1 << 12) plus a constant.
template <class Writer>
inline void EmitPawnPushes(Writer &writer, Bitboard targets, int step, int pawn)
{
    Writer local = writer;
    if constexpr (Writer::KEEPS_ORDER) {
        const Move base = (Move)(pawn << 8) - ((Move)step << 18);
        while (targets) {
            const int to = PopLowestBit(targets);
            EmitWord(local, base + (Move)to * ((1u << 18) | (1u << 12)));
        }
    } else {
        while (targets) {
            const int to = PopLowestBit(targets);
            Emit(local, to - step, to, pawn, NOPIECE, NOPIECE);
        }
    }
    writer = local;
}

// Four promotions per target, queen first and knight last, as the search expects
// the strongest first.
template <class Writer>
inline void EmitPromotions(Writer &writer, const Position *position, Bitboard targets, int step,
                           int pawn)
{
    int colour = ColourOf(pawn);
    while (targets) {
        int to = PopLowestBit(targets);
        int captured = position->board[to];
        EmitSpecial(writer, to - step, to, pawn, captured, WQ | colour);
        EmitSpecial(writer, to - step, to, pawn, captured, WR | colour);
        EmitSpecial(writer, to - step, to, pawn, captured, WB | colour);
        EmitSpecial(writer, to - step, to, pawn, captured, WN | colour);
    }
}

// En-passant captures from the two squares diagonally behind ep: for White
// ep+7 then ep+9, for Black ep-7 then ep-9; an edge file has one candidate.
template <class Writer> inline void EmitEnPassant(Writer &writer, const Position *position)
{
    int ep = position->ep;
    if (ep == NOSQUARE)
        return;
    int side = SideToMove<Writer>(position);
    int pawn = WP | side;
    int victim = WP | (1 - side);
    // FEN is read leniently: an en-passant square with no pawn just past it
    // would make MakeMove remove a piece that is not there.
    int passed = side == WHITE ? ep + 8 : ep - 8;
    if (RowOf(ep) != (side == WHITE ? 2 : 5) || position->board[ep] != NOPIECE ||
        position->board[passed] != victim)
        return;
    int first = side == WHITE ? NEXT_SQUARE[5][ep] : NEXT_SQUARE[1][ep];
    int second = side == WHITE ? NEXT_SQUARE[7][ep] : NEXT_SQUARE[3][ep];
    if (first != NOSQUARE && position->board[first] == pawn)
        EmitSpecial(writer, first, ep, pawn, victim, NOPIECE);
    if (second != NOSQUARE && position->board[second] == pawn)
        EmitSpecial(writer, second, ep, pawn, victim, NOPIECE);
}

// The capture groups shared by both generators: non-promoting captures toward
// the h-file and the a-file.
template <class Writer> inline void EmitPawnCaptures(Writer &writer, const Position *position)
{
    int side = SideToMove<Writer>(position);
    int pawn = WP | side;
    Bitboard pawns = position->bb[pawn] & ~(side == WHITE ? RANK_7_MASK : RANK_2_MASK);
    Bitboard enemy = EnemyPieces<Writer>(position);
    int towardH = side == WHITE ? -7 : 9;
    int towardA = side == WHITE ? -9 : 7;
    EmitPawnTargets(writer, position, ShiftSet(pawns & ~FILE_H_MASK, towardH) & enemy, towardH,
                    pawn);
    EmitPawnTargets(writer, position, ShiftSet(pawns & ~FILE_A_MASK, towardA) & enemy, towardA,
                    pawn);
}

// The three promotion groups: pushes, then captures toward the h-file, then the a-file.
template <class Writer> inline void EmitPawnPromotions(Writer &writer, const Position *position)
{
    int side = SideToMove<Writer>(position);
    int pawn = WP | side;
    Bitboard pawns = position->bb[pawn] & (side == WHITE ? RANK_7_MASK : RANK_2_MASK);
    if (pawns == 0)
        return;
    Bitboard enemy = EnemyPieces<Writer>(position);
    int ahead = side == WHITE ? -8 : 8;
    int towardH = side == WHITE ? -7 : 9;
    int towardA = side == WHITE ? -9 : 7;
    EmitPromotions(writer, position, ShiftSet(pawns, ahead) & position->bb[0], ahead, pawn);
    EmitPromotions(writer, position, ShiftSet(pawns & ~FILE_H_MASK, towardH) & enemy, towardH,
                   pawn);
    EmitPromotions(writer, position, ShiftSet(pawns & ~FILE_A_MASK, towardA) & enemy, towardA,
                   pawn);
}
