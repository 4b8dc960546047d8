// The Syzygy tables as libfathom reads them: the one file that calls the library. Every probe
// here answers only where the library's answer holds (see syzygy.cpp).
#pragma once
#include "board/position.h"

// The results of a probe, from the side to move's view; cursed wins and blessed losses are the
// wins and losses the fifty-move rule turns into draws.
enum { SYZYGY_LOSS = 0, SYZYGY_BLESSED_LOSS, SYZYGY_DRAW, SYZYGY_CURSED_WIN, SYZYGY_WIN };

// A root move as the tables rank it: its squares and promotion piece (a White code, or 0), its
// result, and its distance to a capture or pawn move in plies (0 when only the WDL tables told).
struct SyzygyMove {
    int from;
    int to;
    int promotion;
    int result;
    int dtz;
};
// More than any position has legal moves.
const int SYZYGY_MOVE_CAPACITY = 256;

// Whether this build reads tables at all.
int SyzygyAvailable();
// Reads the tables of the folders (separated by ':'); the most pieces of a table found, 0 for
// none. Never called with an empty path, which the library takes for "free the tables".
int SyzygyLoad(const char *folders);
// The position's result, or -1 when the tables do not answer: more pieces than they hold, the
// fifty-move counter not 0, castling rights, or the side not to move in check.
int SyzygyProbeWdl(const Position *position);
// Every legal root move ranked, by DTZ or else by WDL: their number, or -1 when the tables do
// not answer. The position must have a legal move (a mated position reads as won).
int SyzygyProbeRoot(const Position *position, SyzygyMove *moves);
