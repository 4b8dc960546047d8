// Search-wide state and the searches.
#pragma once
#include "board/position.h"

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
    int32_t printed;
};

extern int64_t nodes; // 64-bit: a long analysis passes 2^31 nodes
extern int64_t qnodes;
extern Move pvTable[PV_SIZE][PV_SIZE];
extern int32_t pvLength[PV_SIZE];
extern int32_t iterationDepth;
extern RootLine rootLines[ROOT_LINE_COUNT];
extern Move bestLine[PV_SIZE];
extern int32_t bestLineLength;

int Quiescence(Position *position, int alpha, int beta, int ply);
int AlphaBeta(Position *position, int alpha, int beta, int depth, int ply, int nullChild);
// The same searches told whether the side to move is in check (1 or 0) by a
// caller that has found it out anyway, or -1 to find it out themselves.
int QuiescenceNode(Position *position, int alpha, int beta, int ply, int inCheck);
int AlphaBetaNode(Position *position, int alpha, int beta, int depth, int ply, int nullChild,
                  int inCheck);
int CountRepetitions(const Position *position);
int SearchRoot(Position *position, int alpha, int beta, int depth);
void PrintSearchInfo(const Position *position, int depth, int score, const char *marker);
void Think(Position *gamePosition);

// Starts a search of the given mode (thinking, analysis, test position): the
// counters, the clock, the ordering tables and the best line are reset, and a
// private copy of the position is returned for the search to work on.
Position *BeginSearch(int mode, const Position *position);
// The line "\n<FEN>\n\n" shown before a search outside UCI mode.
void PrintPositionLine(const Position *position);
// Clears the hash tables, their generation, killers and history.
void ClearSearchState();

// Puts the move in front of the child's line as this ply's principal variation.
inline void UpdatePv(int ply, Move move)
{
    int length = pvLength[ply + 1];
    Move *row = pvTable[ply];
    const Move *child = pvTable[ply + 1];
    row[0] = move;
    for (int k = 0; k < length; k++)
        row[k + 1] = child[k];
    pvLength[ply] = length + 1;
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
int DeltaPrunes(const Position *beforeMove, Move move, int balance, int alpha, int inCheck);
