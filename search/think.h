// Think, and the start and end of every search.
#pragma once
#include "board/position.h"
#include "search/control.h"

// What a search of the game leaves for its caller: the move to answer with (0
// when there is none, or when the search was abandoned) and why the search
// ended (STOP_NONE when it reached its depth limit by itself).
struct SearchResult {
    Move move;
    StopReason stop;
    Move reply; // the second move of the move's line, or 0
};
// Searches the position by iterative deepening within the limits and returns
// the best move; prints the information lines, but neither announces nor plays.
SearchResult Think(const Position *position);

// Starts a search of the given mode (thinking, analysis, test position): the
// counters, the clock, the ordering tables and the best line are reset, and a
// private copy of the position is returned for the search to work on.
Position *BeginSearch(SearchMode mode, const Position *position);
// The line "\n<FEN>\n\n" shown before a search outside UCI mode.
void PrintPositionLine(const Position *position);
// Clears the hash tables, their generation, killers and history.
void ClearSearchState();
// Empties the root lines and the best line.
void ClearSearchLines();
