// Multi-line analysis: after the first line of a depth, one more search of the
// root per line, each leaving out the first moves of the lines above it, so that
// every line has its own score and its whole line.
#pragma once
#include "board/position.h"
#include "search/search.h"

// How far a line's score can be trusted: exactly, or only as a bound after a
// fail of the aspiration window.
enum LineBound { LINE_EXACT = 0, LINE_LOWER = 1, LINE_UPPER = 2 };

struct PvLine {
    Move moves[PV_SIZE];
    int32_t length;
    int32_t score;
    int32_t bound;
};

// The lines of the last iteration of several lines, best first; none (count 0)
// after an iteration of one line.
struct MultiLines {
    PvLine lines[ROOT_LINE_COUNT];
    int32_t count;
};
extern MultiLines multiLines;

// The number of lines an iteration searches when it searches several: the
// MultiPV option for a UCI front end, at most the legal moves and
// ROOT_LINE_COUNT; 0 for the iteration of one line (and for no legal move).
int LinesWanted(Position *position);

// After the first line of the depth (its score, its LineBound, its line kept as
// the best line): records it and searches the lines 2 ... count with the full
// window, then ranks them, the best line following the first of them. Returns 0
// when the search was stopped in between.
int SearchLowerLines(Position *position, int depth, int count, int score, int bound);
