// Search-wide constants and the lines of the search.
#pragma once
#include "board/position.h"

const int INF_SCORE = 50000;
const int MATE_SCORE = 32767;
const int MATE_THRESHOLD = 32717;
// Wins the endgame tables prove, just below the mates: TB_WIN_SCORE less the ply of the node.
// The hash holds them, like mates, as distances from the node that stored them.
const int TB_WIN_SCORE = 32652;
const int TB_WIN_THRESHOLD = 32588;
const int ONE_PLY = 16;
const int MAX_PLY = 64;
const int PV_SIZE = 66;
const int ROOT_LINE_COUNT = 128;
static_assert(TB_WIN_SCORE + MAX_PLY < MATE_THRESHOLD && TB_WIN_THRESHOLD + MAX_PLY <= TB_WIN_SCORE,
              "the band of the tables' wins lies below the mates and holds every ply");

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
