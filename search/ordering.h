// Move ordering: scores, lazy picking, killers and history.
#pragma once
#include "board/position.h"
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
// Forgets killers and history, and closes every trial of the history log.
void ClearKillersAndHistory();

// 1 when the hash move is a move of the generator's list for the position and,
// the list scored, the first pick would bring it forward: then a node may try
// it before the list exists.
int HashMoveComesFirst(const Position *position, Move hashMove);

// A node that tries its hash move before its list exists scores the list after
// the move's subtree, which writes the history. While such trials are open,
// every history write is logged with the value it replaces, so that the list
// is scored from the history as it stood when the trial began.
struct HistoryWrite {
    int32_t index; // into the history table as one flat array
    int32_t before;
};
// One trial a ply at most. Compacted, the log holds every entry at most once
// for each open trial; twice that leaves room for a halving's writes.
const int HISTORY_ENTRIES = 64 * 16;
const int HISTORY_LOG_LEVELS = 64;
const int HISTORY_LOG_CAPACITY = 2 * HISTORY_LOG_LEVELS * HISTORY_ENTRIES;
struct HistoryLog {
    int32_t open; // the trials open, nested
    int32_t length;
    int32_t marks[HISTORY_LOG_LEVELS]; // where each open trial's writes start
    HistoryWrite writes[HISTORY_LOG_CAPACITY];
};
extern HistoryLog historyLog;

// Opens a trial; returns its level, for the calls below.
int BeginHistoryTrial();
// Closes the trial of the level and every trial within it.
void EndHistoryTrial(int level);
// ScoreMoves over the history as it stood when the trial of the level began;
// closes the trial.
int ScoreMovesBeforeTrial(int level, int ply, Move hashMove);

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
