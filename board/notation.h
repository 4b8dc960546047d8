// Coordinate move notation.
#pragma once
#include "board/position.h"

const int MOVE_TEXT_SIZE = 8;

// Promotion letters by piece code, lower case as the protocols write them.
extern const char PROMOTION_LETTER[16];

// Chess960's notation: castling written as the king taking its own rook. The
// driver sets it for the game.
extern bool chess960;

Move ParseMove(const Position *position, const char *text);
// Whether the text has the shape of a move, whatever the position: coordinates in either case
// (e2e4, E2E4, e7e8q), standard notation (Nf3, exd5, e8=Q, Qh4+) or castling (O-O, 0-0-0).
int LooksLikeMove(const char *text);
char *MoveToText(Move move, char *buffer);
// O-O or O-O-O for a castling word, by the rook's side of the king.
inline const char *CastlingName(Move move)
{
    return MoveRookFrom(move) > MoveFrom(move) ? "O-O" : "O-O-O";
}
