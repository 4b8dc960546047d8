// Move ordering: scores, lazy picking, killers and history.
#pragma once
#include "board/types.h"
#include "movegen/movelist.h"

// What the ordering learns during a search.
struct OrderingTables {
    Move killers[64];        // by ply: the last quiet move that cut off there
    int32_t history[64][16]; // by destination square and piece
};
extern OrderingTables ordering;

int ScoreMoves(int ply, Move hashMove);
// ScoreMoves without a hash move for a list of captures and promotions only,
// as the capture generator makes: no move there is a killer or scored by history.
int ScoreCaptures(int ply);
void UpdateHistory(Move move, int depth);
void ClearKillersAndHistory();

// The picks, inline: they run once for every move tried in both node searches,
// and a call there cost more than the short lists' walks.

// Brings the first slot of i..count-1 holding the best score, which must be
// there, into slot i by exchanges, so that among equal scores the earlier one
// stays first. The exchanges form a chain through the slots where the running
// best rises; the walk goes only as far as the best score, holding slot i's
// entry in hand instead of storing it at every exchange.
inline void BringForward(MoveEntry *entries, int i, int best)
{
    MoveEntry held = entries[i];
    if (best == held.score)
        return;
    MoveEntry *slot = entries + i;
    do {
        // The next slot above the held score, two slots a step: one is
        // there, at the latest where the best score is.
        for (;; slot += 2) {
            if (slot[1].score > held.score) {
                slot += 1;
                break;
            }
            if (slot[2].score > held.score) {
                slot += 2;
                break;
            }
        }
        MoveEntry next = *slot;
        *slot = held;
        held = next;
    } while (held.score != best);
    entries[i] = held;
}

// Brings a best-scored move of slots i..count-1 into slot i, after a first
// pass that finds the best score without writing (a third of the picks find
// it in slot i already); returns that score.
inline int PickNextMove(int ply, int i)
{
    MoveEntry *entries = moveLists[ply].entries;
    int count = moveLists[ply].count;
    int best = entries[i].score;
    // Not unrolled: the lists are short, and an unrolled tail would cost a
    // poorly predicted exit test per entry.
#pragma GCC unroll 1
    for (int k = i + 1; k < count; k++)
        best = entries[k].score > best ? entries[k].score : best;
    BringForward(entries, i, best);
    return best;
}

// PickNextMove for slot 0 with what ScoreMoves returned: a band's score is
// the best, and only an all-quiet list needs the pass that finds it.
inline int PickFirstMove(int ply, int top)
{
    if (top < 0)
        return PickNextMove(ply, 0);
    BringForward(moveLists[ply].entries, 0, top);
    return top;
}
