// The "board" and "attacks" console printouts.
#include "driver/printouts.h"

#include "board/attacks.h"
#include "board/notation.h"
#include "io/console.h"

// Prints the eight ranks, rank 8 first, White's pieces bright, then the game's
// moves in coordinate notation.
void PrintBoard(const Position *position)
{
    Print("\n");
    for (int square = 0; square < 64; square++) {
        int piece = position->board[square];
        char letter = piece == NOPIECE ? '-' : PIECE_LETTER[piece];
        int white = piece != NOPIECE && ColourOf(piece) == WHITE;
        if (white)
            Highlight(1);
        Print(" %c", letter);
        if (white)
            Highlight(0);
        if (FileOf(square) == 7)
            Print("\n");
    }
    if (position->undoCount != 0) {
        char text[MOVE_TEXT_SIZE];
        Print("\n ");
        for (int i = 0; i < position->undoCount; i++)
            Print("%s ", MoveToText(position->undo[i].move, text));
        Print("\n ");
    }
    Print("\n");
}

// Prints two grids side by side: how many White and how many Black pieces
// attack each square.
void PrintAttacks(const Position *position)
{
    Print("\n");
    for (int row = 0; row < 8; row++) {
        for (int colour = WHITE; colour <= BLACK; colour++) {
            for (int square = 8 * row; square < 8 * row + 8; square++) {
                int n = PopCount(Attackers(position, square, colour));
                if (n > 0)
                    Print(" %d", n);
                else
                    Print(" -");
            }
            if (colour == WHITE)
                Print("   ");
        }
        Print("\n");
    }
    Print("\n");
}
