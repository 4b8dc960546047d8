// Fuzz target: arbitrary text as a move against a few fixed positions; a move the generator also
// produces is made and unmade and must restore the position.
#include <cstdint>
#include <cstring>
#include <string>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/notation.h"
#include "fuzz/common.h"
#include "movegen/generate.h"
#include "movegen/san.h"

// Positions with castling both ways, en passant, promotions with and without capture, a pin,
// check, an empty board and one without kings.
static const char *const FENS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "r3k2r/1P4P1/8/8/8/8/1p4p1/R3K2R b KQkq - 0 1",
    "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N w - - 0 1",
    "4k3/8/8/8/1b6/8/3P4/4K3 w - - 0 1",
    "4k3/8/8/8/8/8/8/4K2r w - - 0 1",
    "8/8/8/8/8/8/8/8 w - - 0 1",
    "8/8/3p4/8/2P5/8/8/8 b - c3 0 1",
};
const int FEN_COUNT = sizeof FENS / sizeof FENS[0];

static Position *positions[FEN_COUNT];
static Position *before;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzStartUp();
    before = NewPosition();
    for (int i = 0; i < FEN_COUNT; i++) {
        positions[i] = NewPosition();
        FUZZ_CHECK(ReadFen(positions[i], FENS[i]));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text((const char *)data, size);
    for (int i = 0; i < FEN_COUNT; i++) {
        Position *p = positions[i];
        Move move = ParseMove(p, text.c_str());
        if (move == 0)
            continue;
        // Only a generated move may be made: MakeMove trusts its word.
        GenerateMoves(p, 0);
        int generated = 0;
        for (int k = 0; k < moveLists[0].count && !generated; k++)
            generated = moveLists[0].entries[k].move == move;
        if (!generated)
            continue;
        char back[MOVE_TEXT_SIZE];
        MoveToText(move, back);
        FUZZ_CHECK(strncmp(back, text.c_str(), 4) == 0);
        CopyPosition(before, p);
        if (!MakeMove(p, move)) {
            FUZZ_CHECK(memcmp(p->board, before->board, sizeof p->board) == 0);
            continue;
        }
        FUZZ_CHECK(PositionOk(p));
        char san[SAN_TEXT_SIZE];
        UnmakeMove(p);
        FUZZ_CHECK(PositionOk(p));
        FUZZ_CHECK(memcmp(p->board, before->board, sizeof p->board) == 0);
        FUZZ_CHECK(memcmp(p->bb, before->bb, sizeof p->bb) == 0);
        FUZZ_CHECK(p->key == before->key && p->castling == before->castling &&
                   p->ep == before->ep && p->fifty == before->fifty && p->side == before->side &&
                   p->undoCount == before->undoCount);
        MoveToSan(p, move, san);
        FUZZ_CHECK(strlen(san) < SAN_TEXT_SIZE);
    }
    return 0;
}
