// The cost of a probe of the endgame tables: WDL probes of random legal 3- and 4-man positions
// (fifty-move counter 0, no castling), the tables read once before the clock starts.
// usage: probe_bench FOLDERS [POSITIONS, default 20000] [ROUNDS, default 20]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "board/attacks.h"
#include "board/position.h"
#include "driver/startup.h"
#include "io/console.h"
#include "search/syzygy.h"
#include "search/tablebase.h"

namespace
{

// The endings of the positions: White's pieces beside the king, then Black's.
const int ENDINGS[][3] = {{WQ, 0, 0},  {WR, 0, 0},  {WP, 0, 0},  {WQ, BR, 0}, {WR, BB, 0},
                          {WP, BP, 0}, {WQ, WQ, 0}, {WB, WN, 0}, {WR, BP, 0}, {WN, BP, 0}};

uint64_t state = 0x2545F4914F6CDD1DULL;
int Random(int below)
{
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return (int)(state % (uint64_t)below);
}

// A random legal position of the ending with White to move, or 0 when the draw was no position.
int RandomPosition(Position *position, const int *pieces)
{
    ClearPosition(position);
    const int whiteKing = Random(64);
    int blackKing = Random(64);
    if (blackKing == whiteKing || (abs(RowOf(blackKing) - RowOf(whiteKing)) <= 1 &&
                                   abs(FileOf(blackKing) - FileOf(whiteKing)) <= 1))
        return 0;
    PutPiece(position, whiteKing, WK);
    PutPiece(position, blackKing, BK);
    position->king[WHITE] = (uint8_t)whiteKing;
    position->king[BLACK] = (uint8_t)blackKing;
    for (int i = 0; i < 3 && pieces[i]; i++) {
        const int square = Random(64);
        const int pawn = pieces[i] == WP || pieces[i] == BP;
        if (position->board[square] != NOPIECE ||
            (pawn && (RowOf(square) == 0 || RowOf(square) == 7)))
            return 0;
        PutPiece(position, square, pieces[i]);
    }
    position->side = WHITE;
    position->opp = BLACK;
    position->castling = 0;
    position->ep = NOSQUARE;
    position->fifty = 0;
    return !IsAttacked(position, position->king[BLACK], WHITE);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: probe_bench FOLDERS [POSITIONS] [ROUNDS]\n");
        return 2;
    }
    console.protocol = PROTOCOL_UCI; // no lines of the hash sizes
    StartUp();
    const int count = argc > 2 ? atoi(argv[2]) : 20000;
    const int rounds = argc > 3 ? atoi(argv[3]) : 20;
    printf("%d tables\n", SetTablebasePath(argv[1]));
    std::vector<Position *> positions;
    while ((int)positions.size() < count) {
        Position *position = NewPosition();
        const int *ending = ENDINGS[positions.size() % (sizeof ENDINGS / sizeof ENDINGS[0])];
        if (RandomPosition(position, ending))
            positions.push_back(position);
        else
            FreePosition(position);
    }
    long answered = 0;
    for (Position *position : positions) // the first touch of every table's pages
        answered += SyzygyProbeWdl(position) >= 0;
    const auto start = std::chrono::steady_clock::now();
    long sum = 0;
    for (int r = 0; r < rounds; r++)
        for (Position *position : positions)
            sum += SyzygyProbeWdl(position);
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    printf("%d positions (%ld answered), %d rounds: %.0f ns a probe (checksum %ld)\n", count,
           answered, rounds, ns / ((double)rounds * count), sum);
    for (Position *position : positions)
        FreePosition(position);
    return 0;
}
