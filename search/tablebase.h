// The endgame tables in the search: their setting, the root moves they keep, the nodes they score.
#pragma once
#include "board/position.h"
#include "search/hash.h"

// The most pieces of the loaded tables, 0 when none are (no path, an empty one, or no tables in
// it): the one test a node makes when there are none.
extern int tablebasePieces;
// The least depth of a node that probes, in plies times ONE_PLY (SyzygyProbeDepth).
extern int tablebaseDepth;

// Whether this build reads tables (the SyzygyPath and SyzygyProbeDepth options exist).
int TablebasesAvailable();
// Whether the path turns the tables off: empty, or "<empty>" as front ends send the default.
bool TablebasePathIsOff(const char *folders);
// Loads the tables of the folders (':' between them) and returns how many were found; a path
// that is off unloads them.
int SetTablebasePath(const char *folders);
void SetTablebaseDepth(int plies);

// Before a search: a root within the tables keeps only its moves of the best result (the
// shortest win, the longest loss) and reports that result; otherwise every move is searched.
void RankRootMoves(Position *position);
int RootMoveKept(Move move);
// A score of the search as reported: the tables' result, unless the search found a mate.
int ReportedScore(int score);

// A node within the tables: 1 and its score when the probe decides it, stored in the slot;
// 0 when it does not (the tables do not answer, or a win below beta, a loss above alpha).
__attribute__((noinline)) int TablebaseNode(const Position *position, int alpha, int beta,
                                            int depth, int ply, HashEntry *slot, int *score);
