// The evasions of a node in check, one at a time in the order of the picks
// over the full list, for both node searches.
#pragma once
#include "board/position.h"
#include "movegen/movelist.h"

// Where a node in check stands in its evasions. The picks over the full list
// bring the evasions by falling score, whatever the refused moves score; only
// among equal scores does their order depend on the whole list. So the node
// starts from a short list of the candidates, picking the best left, and turns
// to the full list at the first evasion that shares its score with an untried
// one.
enum EvasionListKind { FULL_NOT_YET, FULL_PICKED, FULL_UNSCORED };
struct EvasionCursor {
    Bitboard evasions;
    Bitboard landing; // for the full list: the evasion squares and the en passant square
    int king;         // for the full list: the king's square
    Move hashMove;
    int ply;
    int next; // the next slot of the list to look at
    int full; // an EvasionListKind: the short list, or the full one and how it is walked
    int top;  // what ScoreMoves returned for the full list
    int picked;
    int tried; // the moves tried from the short list, in done
    int trial; // the history trial open since the start, or -1
    bool scoresHold;
    Move done[MOVE_LIST_CAPACITY];
};

// For a side in check, given its EvasionSquares: into list ply, the moves of
// the full list that pass the landing test of EvasionRefused (so that its king
// test alone decides), every one it passes among them, scored as ScoreMoves
// scores them there, in no particular order.
void ListEvasions(const Position *position, int ply, Bitboard evasions, Move hashMove);
// Lists the evasions of the side to move, in check, for the node at the ply.
// scoresHold when no score of the list can change while the node runs (no
// history is written below it), which lets the turn to the full list skip
// most of the picks.
// Where they may, a history trial is opened so that the turn to the full list
// scores it from the history as it stood at the start; EndEvasions closes it.
void StartEvasions(EvasionCursor *cursor, const Position *position, int ply, Move hashMove,
                   bool scoresHold = false);
void EndEvasions(EvasionCursor *cursor);
// The next move that may pass EvasionRefused, in the order of the picks over
// the full list scored with the hash move; 0 after the last. Its king test is
// left to MakeMove, which makes it anyway: the cursor tests a king only at a
// tie of scores.
Move NextEvasion(EvasionCursor *cursor, const Position *position);
