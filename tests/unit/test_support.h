// Small helpers shared by the unit tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "board/position.h"
#include "board/tables.h"

// Castling both ways for both sides, pins, en passant and promotions a few moves off.
const char KIWIPETE[] = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
const char KIWIPETE_BLACK_TO_MOVE[] =
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1";

// A fresh position for each test, released after it.
struct PositionTest : testing::Test {
    Position *pos = nullptr;
    void SetUp() override { pos = NewPosition(); }
    void TearDown() override { FreePosition(pos); }
};

// The square of a name such as "e4".
inline int Sq(const char *name)
{
    return 8 * ('8' - name[1]) + (name[0] - 'a');
}

// The word the generator writes for a move between two squares: a king's
// two-file step from its castling square castles with the rook of that side.
inline Move WordOf(const Position *pos, int from, int to, int piece, int captured, int promotion)
{
    const int step = to - from, colour = ColourOf(piece);
    if ((piece == WK || piece == BK) && (step == 2 || step == -2) && captured == NOPIECE &&
        promotion == NOPIECE && from == pos->castle.kingFrom[colour])
        return ComposeCastling(from, to, piece,
                               pos->castle.rookFrom[CastlingRight(colour, step > 0)]);
    return ComposeMove(from, to, piece, captured, promotion);
}

// The set of the squares named in a text such as "e2 g2 g1".
inline Bitboard SquareSet(const char *names)
{
    Bitboard set = 0;
    for (const char *c = names; *c; c++)
        if (*c >= 'a' && *c <= 'h') {
            set |= SQUARE_BIT[Sq(c)];
            c++;
        }
    return set;
}

// Standard input becomes a pipe that the test writes; it never ends.
inline void FeedInput(const char *text)
{
    static int inputWriter = -1;
    if (inputWriter < 0) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        ASSERT_GE(dup2(fds[0], 0), 0);
        close(fds[0]);
        inputWriter = fds[1];
    }
    size_t length = strlen(text);
    ASSERT_EQ(write(inputWriter, text, length), (ssize_t)length);
}

// The largest perft total the unit tests count in-process; the slow tests count every total.
const uint64_t UNIT_PERFT_LEAVES = 1000000;

// One row of tests/data/perft.epd: a position and its leaf count at each depth from 1.
struct PerftRow {
    std::string name;
    std::string fen;
    std::vector<uint64_t> totals; // totals[depth - 1]
};

// The rows of the perft file; TAVOL_TEST_DATA names its folder (set by the build).
inline std::vector<PerftRow> ReadPerftRows()
{
    std::vector<PerftRow> rows;
    std::ifstream file(TAVOL_TEST_DATA "/perft.epd");
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        PerftRow row;
        size_t end = line.find(" ;");
        row.fen = line.substr(0, end);
        while (end != std::string::npos) {
            size_t start = end + 2;
            end = line.find(" ;", start);
            std::string field = line.substr(start, end - start); // to the end when none follows
            int depth = 0;
            unsigned long long total = 0;
            char name[128];
            if (sscanf(field.c_str(), "D%d %llu", &depth, &total) == 2) {
                EXPECT_EQ(depth, (int)row.totals.size() + 1) << line;
                row.totals.push_back(total);
            } else if (sscanf(field.c_str(), "id \"%127[^\"]\"", name) == 1) {
                row.name = name;
            } else {
                ADD_FAILURE() << "perft file: unknown field " << field;
            }
        }
        rows.push_back(row);
    }
    EXPECT_GE(rows.size(), 20u) << "perft file " TAVOL_TEST_DATA "/perft.epd";
    return rows;
}
