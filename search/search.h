// Search-wide state and the searches.
#pragma once
#include "board/position.h"
#include "search/control.h"

const int INF_SCORE = 50000;
const int MATE_SCORE = 32767;
const int MATE_THRESHOLD = 32717;
const int ONE_PLY = 16;
const int MAX_PLY = 64;
const int PV_SIZE = 66;
const int ROOT_LINE_COUNT = 128;

struct RootLine {
    Move moves[PV_SIZE];
    int32_t length;
    int32_t score;
};

// The lines of the search: the principal variation of every ply, the line of
// every root move (the best of them is what an iteration of one line reports),
// and the best line of the last finished iteration.
struct SearchLines {
    Move pv[PV_SIZE][PV_SIZE];
    int32_t pvLength[PV_SIZE];
    RootLine root[ROOT_LINE_COUNT];
    Move best[PV_SIZE];
    int32_t bestLength;
};
extern SearchLines searchLines;

int Quiescence(Position *position, int alpha, int beta, int ply);
int AlphaBeta(Position *position, int alpha, int beta, int depth, int ply, int nullChild);
// The same searches told whether the side to move is in check (1 or 0) by a
// caller that has found it out anyway, or -1 to find it out themselves.
int QuiescenceNode(Position *position, int alpha, int beta, int ply, int inCheck);
int AlphaBetaNode(Position *position, int alpha, int beta, int depth, int ply, int nullChild,
                  int inCheck);
int CountRepetitions(const Position *position);
int SearchRoot(Position *position, int alpha, int beta, int depth);
// The same search leaving out the excluded root moves (the lines above the one
// searched); there must be a legal move besides them.
int SearchRootExcluding(Position *position, int alpha, int beta, int depth, const Move *excluded,
                        int excludedCount);
void PrintSearchInfo(const Position *position, int depth, int score, const char *marker);
// UCI only: "info time T nodes N nps R" of the search so far (no speed under a millisecond).
void PrintSearchTotals();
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

// Puts the move in front of the child's line as this ply's principal variation.
inline void UpdatePv(int ply, Move move)
{
    int length = searchLines.pvLength[ply + 1];
    Move *row = searchLines.pv[ply];
    const Move *child = searchLines.pv[ply + 1];
    row[0] = move;
    for (int k = 0; k < length; k++)
        row[k + 1] = child[k];
    searchLines.pvLength[ply] = length + 1;
}

// The repetition walk: 1 plus the earlier occurrences of the position since the
// last capture or pawn move, or 0 when a null move comes first.
int RepetitionWalk(const Position *position);

// The rules of the node search, one decision each.
int InsufficientMaterial(const Position *position);
int DropsToQuiescence(const Position *position, int depth, int pvNode, int inCheck, int alpha);
int NullMoveAllowed(const Position *position, int depth, int inCheck, int nullChild);
int ExtendsSearch(Move move, int givesCheck);
int ReducesSearch(int depth, int pvNode, int inCheck, int givesCheck, Move move, int legalCount,
                  Move killer);
// The check test reads the node's check squares (board/checks.h), found at its first use.
struct CheckSquares;
int DeltaPrunes(const Position *beforeMove, Move move, int balance, int alpha, int inCheck,
                CheckSquares *checks);
