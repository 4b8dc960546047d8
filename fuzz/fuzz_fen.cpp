// Fuzz target: arbitrary text as FEN, then everything that works on a position read from it.
#include <cstdint>
#include <cstring>
#include <string>

#include "board/fen.h"
#include "board/fencheck.h"
#include "board/makemove.h"
#include "board/notation.h"
#include "board/position.h"
#include "driver/answer.h"
#include "driver/mirror.h"
#include "eval/evaluate.h"
#include "fuzz/common.h"
#include "movegen/generate.h"
#include "movegen/san.h"
#include "search/control.h"
#include "search/search.h"
#include "search/timecontrol.h"

static Position *position;
static Position *scratch;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzStartUp();
    position = NewPosition();
    scratch = NewPosition();
    return 0;
}

// 1 when the two positions agree on everything a make and unmake must restore.
static int SameState(const Position *a, const Position *b)
{
    return memcmp(a->board, b->board, sizeof a->board) == 0 &&
           memcmp(a->bb, b->bb, sizeof a->bb) == 0 &&
           memcmp(a->count, b->count, sizeof a->count) == 0 && a->key == b->key &&
           a->castling == b->castling && a->ep == b->ep && a->fifty == b->fifty &&
           a->side == b->side && a->material[0] == b->material[0] &&
           a->material[1] == b->material[1] && a->undoCount == b->undoCount;
}

// Makes and unmakes every move of the list of a ply, checking the position after each step, and
// the replies below each legal move; notation is checked at the root.
static int WalkMoves(Position *p, int ply, int depth)
{
    GenerateMoves(p, ply);
    FUZZ_CHECK(moveLists[ply].count >= 0 && moveLists[ply].count <= MOVE_LIST_CAPACITY);
    CopyPosition(scratch, p);
    int legal = 0;
    for (int i = 0; i < moveLists[ply].count; i++) {
        Move move = moveLists[ply].entries[i].move;
        char san[SAN_TEXT_SIZE];
        char text[MOVE_TEXT_SIZE];
        MoveToText(move, text);
        FUZZ_CHECK(strlen(text) <= 5);
        if (!MakeMove(p, move)) {
            FUZZ_CHECK(SameState(p, scratch));
            continue;
        }
        legal++;
        FUZZ_CHECK(PositionOk(p));
        if (depth > 1)
            WalkMoves(p, ply + 1, depth - 1);
        UnmakeMove(p);
        FUZZ_CHECK(PositionOk(p));
        CopyPosition(scratch, p); // the walk below reused the scratch copy
        if (ply == 0) {
            FUZZ_CHECK(ParseMove(p, text) == move);
            MoveToSan(p, move, san);
            FUZZ_CHECK(strlen(san) < SAN_TEXT_SIZE);
        }
    }
    return legal;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text((const char *)data, size);
    if (!ReadFen(position, text.c_str()))
        return 0;
    FUZZ_CHECK(PositionOk(position));

    // Step 1. The written FEN fits its buffer and reads back to the same text.
    char fen[FEN_BUFFER_SIZE];
    WriteFen(position, fen);
    FUZZ_CHECK(strlen(fen) < FEN_BUFFER_SIZE);
    FUZZ_CHECK(ReadFen(scratch, fen) == 1);
    char again[FEN_BUFFER_SIZE];
    FUZZ_CHECK(strcmp(WriteFen(scratch, again), fen) == 0);
    FUZZ_CHECK(scratch->key == position->key);

    // The commands refuse to play from a position without one king each or with the side not
    // to move in check; no move is made on such a board.
    if (PositionRefusal(position))
        return 0;

    // Step 2. Every move made and unmade, two plies deep, with notation of the legal ones.
    WalkMoves(position, 0, 2);

    // Step 3. Captures, and the evaluation with a full and a narrow window.
    GenerateCaptures(position, 3);
    FUZZ_CHECK(moveLists[3].count <= MOVE_LIST_CAPACITY);
    for (int i = 0; i < moveLists[3].count; i++) {
        if (MakeMove(position, moveLists[3].entries[i].move)) {
            FUZZ_CHECK(PositionOk(position));
            Evaluate(position, -INF_SCORE, INF_SCORE);
            UnmakeMove(position);
        }
    }
    int full = Evaluate(position, -INF_SCORE, INF_SCORE);
    // Boards of dozens of queens may pass the window bounds; the search copes with that, but the
    // sum must stay far from overflow.
    FUZZ_CHECK(full > -4 * INF_SCORE && full < 4 * INF_SCORE);
    Evaluate(position, -10, 10);

    // Step 4. The colour-mirrored twin evaluates alike, and mirroring twice restores the board.
    CopyPosition(scratch, position);
    MirrorPosition(scratch);
    FUZZ_CHECK(PositionOk(scratch));
    FUZZ_CHECK(Evaluate(scratch, -INF_SCORE, INF_SCORE) == full);
    MirrorPosition(scratch);
    FUZZ_CHECK(memcmp(scratch->board, position->board, sizeof position->board) == 0);

    // Step 5. A short search as "go depth 3" runs it, and the move it plays.
    searchLimits.depth = 3;
    searchLimits.nodes = 4000;
    timeControl.hard = 1000000;
    timeControl.soft = 1000000;
    ThinkAndPlay(position);
    FUZZ_CHECK(PositionOk(position));
    return 0;
}
