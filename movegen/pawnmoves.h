// Move helpers shared by the two generators, above all the set-wise pawn moves.
#pragma once
#include "board/tables.h"
#include "movegen/movegen.h"

const Bitboard FILE_A_MASK = 0x8080808080808080ULL;
const Bitboard FILE_H_MASK = 0x0101010101010101ULL;
const Bitboard RANK_2_MASK = 0x000000000000FF00ULL;
const Bitboard RANK_7_MASK = 0x00FF000000000000ULL;

// One move from the square to each target in pop order; the captured field is
// whatever stands on the target. The count is kept in a local, as the stores to
// the entries might otherwise be taken to change it; a full list drops the move.
inline void EmitTargets(MoveList *list, const Position *position, int from, Bitboard targets,
                        int piece)
{
    MoveEntry *entries = list->entries;
    int n = list->count;
    while (targets) {
        const int to = PopLowestBit(targets);
        if (n < MOVE_LIST_CAPACITY)
            entries[n++].move = ComposeMove(from, to, piece, position->board[to], NOPIECE);
    }
    list->count = n;
}

// The squares a square-number step of every member reaches; square s is bit
// 63 - s, so a step toward rank 8 (negative) is a left shift.
inline Bitboard ShiftSet(Bitboard set, int step)
{
    return step < 0 ? set << -step : set >> step;
}

// One move per target, from the square one step back, capturing what stands there.
inline void EmitPawnTargets(MoveList *list, const Position *position, Bitboard targets, int step,
                            int pawn)
{
    MoveEntry *entries = list->entries;
    int n = list->count;
    while (targets) {
        const int to = PopLowestBit(targets);
        if (n < MOVE_LIST_CAPACITY)
            entries[n++].move = ComposeMove(to - step, to, pawn, position->board[to], NOPIECE);
    }
    list->count = n;
}

// Four promotions per target, queen first and knight last, as the search expects
// the strongest first.
inline void EmitPromotions(MoveList *list, const Position *position, Bitboard targets, int step,
                           int pawn)
{
    int colour = ColourOf(pawn);
    while (targets) {
        int to = PopLowestBit(targets);
        Move base = ComposeMove(to - step, to, pawn, position->board[to], NOPIECE);
        PushMove(list, base | (WQ | colour));
        PushMove(list, base | (WR | colour));
        PushMove(list, base | (WB | colour));
        PushMove(list, base | (WN | colour));
    }
}

// En-passant captures from the two squares diagonally behind ep: for White
// ep+7 then ep+9, for Black ep-7 then ep-9; an edge file has one candidate.
inline void EmitEnPassant(MoveList *list, const Position *position)
{
    int ep = position->ep;
    if (ep == NOSQUARE)
        return;
    int side = position->side;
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
        PushMove(list, ComposeMove(first, ep, pawn, victim, NOPIECE));
    if (second != NOSQUARE && position->board[second] == pawn)
        PushMove(list, ComposeMove(second, ep, pawn, victim, NOPIECE));
}

// The capture groups shared by both generators: non-promoting captures toward
// the h-file and the a-file.
inline void EmitPawnCaptures(MoveList *list, const Position *position)
{
    int side = position->side;
    int pawn = WP | side;
    Bitboard pawns = position->bb[pawn] & ~(side == WHITE ? RANK_7_MASK : RANK_2_MASK);
    Bitboard enemy = position->bb[14 + position->opp];
    int towardH = side == WHITE ? -7 : 9;
    int towardA = side == WHITE ? -9 : 7;
    EmitPawnTargets(list, position, ShiftSet(pawns & ~FILE_H_MASK, towardH) & enemy, towardH, pawn);
    EmitPawnTargets(list, position, ShiftSet(pawns & ~FILE_A_MASK, towardA) & enemy, towardA, pawn);
}

// The three promotion groups: pushes, then captures toward the h-file, then the a-file.
inline void EmitPawnPromotions(MoveList *list, const Position *position)
{
    int side = position->side;
    int pawn = WP | side;
    Bitboard pawns = position->bb[pawn] & (side == WHITE ? RANK_7_MASK : RANK_2_MASK);
    if (pawns == 0)
        return;
    Bitboard enemy = position->bb[14 + position->opp];
    int ahead = side == WHITE ? -8 : 8;
    int towardH = side == WHITE ? -7 : 9;
    int towardA = side == WHITE ? -9 : 7;
    EmitPromotions(list, position, ShiftSet(pawns, ahead) & position->bb[0], ahead, pawn);
    EmitPromotions(list, position, ShiftSet(pawns & ~FILE_H_MASK, towardH) & enemy, towardH, pawn);
    EmitPromotions(list, position, ShiftSet(pawns & ~FILE_A_MASK, towardA) & enemy, towardA, pawn);
}
