// The bench: searches a fixed list of positions to a fixed depth, each from a
// cleared state, exactly as Think runs its iterations, and prints the total
// node count (the signature) and the speed. A change of the count is a change
// of behaviour; the speed is only a measurement.
//
//   tavol_bench [depth]   the search (default depth 8)
//   tavol_bench --list    the positions, one FEN a line
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "board/fen.h"
#include "board/notation.h"
#include "driver/startup.h"
#include "io/console.h"
#include "platform/platform.h"
#include "search/control.h"
#include "search/think.h"
#include "search/timecontrol.h"

// Openings, middlegames, endgames and tactics, each of a different kind.
static const char *const POSITIONS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2",
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
    "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - 1 5",
    "rnbqkb1r/ppp1pppp/5n2/3p4/2PP4/8/PP2PPPP/RNBQKBNR w KQkq - 1 3",
    "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq - 4 5",
    "rnbqk2r/ppp1bppp/4pn2/3p2B1/2PP4/2N5/PP2PPPP/R2QKBNR w KQkq - 4 5",
    "r1bqkb1r/1ppp1ppp/p1n2n2/4p3/B3P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 2 5",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "2rq1rk1/pp1bppbp/2np1np1/8/3NP3/1BN1BP2/PPPQ2PP/2KR3R b - - 0 11",
    "r1bq1rk1/pp2nppp/2n1p3/3pP3/1b1P4/2NB1N2/PP3PPP/R1BQK2R w KQ - 0 9",
    "r2q1rk1/ppp2ppp/2n1bn2/2b1p3/4P3/2NP1N2/PPP1BPPP/R1BQ1RK1 w - - 6 8",
    "r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/5N1P/PPBN1PP1/R1BQR1K1 w - - 1 13",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "2r2rk1/1bqnbppp/p2ppn2/1p6/3NP3/P1N1BP2/1PPQB1PP/2KR3R w - - 4 14",
    "r2qr1k1/1b1nbppp/p2p1n2/1pp1p3/4P3/1BPP1N1P/PP1N1PP1/R1BQR1K1 w - - 0 13",
    "rnb2rk1/pp3ppp/4pn2/q1pp4/3P4/P1PBPN2/2Q2PPP/R1B1K2R b KQ - 1 9",
    "3r1rk1/p1q2ppp/1pn1p3/2b1P3/2B5/P1N2Q2/1P3PPP/R4RK1 w - - 0 17",
    "r1r3k1/1q3pbp/p2p1np1/1p1Pp3/4P3/1PN1BP2/P1Q3PP/2RR2K1 w - - 0 21",
    "2kr3r/pp1q1ppp/2n1bn2/3p4/3P4/2NB1N2/PPQ2PPP/R4RK1 w - - 5 13",
    "r1bqkb1r/pp3ppp/2n1pn2/2pp4/3P4/2PBPN2/PP3PPP/RNBQK2R w KQkq - 0 6",
    "1r2r1k1/p4ppp/2p1b3/2Nn4/3P4/P5P1/1P3PBP/R3R1K1 w - - 1 22",
    "4rrk1/pp1n3p/3q2pQ/2p1pb2/2PP4/2P3N1/P2B2PP/4RRK1 b - - 7 19",
    "r3r1k1/2p2ppp/p1p1bn2/8/1q2P3/2NPQN2/PPP3PP/R4RK1 b - - 2 15",
    "r1bbk1nr/pp3p1p/2n5/1N4p1/2Np1B2/8/PPP2PPP/2KR1B1R w kq - 0 13",
    "r1bq1rk1/ppp1nppp/4n3/3p3Q/3P4/1BP1B3/PP1N2PP/R4RK1 w - - 1 16",
    "4r1k1/r1q2ppp/ppp2n2/4P3/5Rb1/1N1BQ3/PPP3PP/R5K1 w - - 1 17",
    "2rqkb1r/ppp2p2/2npb1p1/1N1Nn2p/2P1PP2/8/PP2B1PP/R1BQK2R b KQ - 0 11",
    "r1b1kb1r/1pp2p1p/p1n2np1/4q3/4P3/2N1BQ2/PPP2PPP/R3KB1R w KQkq - 0 10",
    "6k1/p4ppp/1p6/8/8/1P6/P4PPP/6K1 w - - 0 1",
    "8/5pk1/6p1/8/8/6P1/5PK1/8 w - - 0 1",
    "8/8/4k3/3p4/3P4/4K3/8/8 w - - 0 1",
    "6k1/5p2/6p1/8/7p/8/6PP/6K1 b - - 0 0",
    "8/8/1P6/5pr1/8/4R3/7k/2K5 w - - 0 0",
    "8/2p5/8/2kPKp1p/2p4P/2P5/3P4/8 w - - 0 1",
    "1r6/1P4bk/3qr1p1/N6p/3pp2P/6R1/3Q1PP1/1R4K1 w - - 1 42",
    "8/8/3p4/1Pp5/2P1k3/4K3/8/8 w - c6 0 1",
    "5k2/7R/4P2p/5K2/p1r2P1p/8/8/8 b - - 0 1",
    "6k1/6p1/P6p/r1N5/5p2/7P/1b3PP1/4R1K1 w - - 0 1",
    "8/8/8/8/5kp1/P7/8/1K1N4 w - - 0 1",
    "r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 10",
    "r1bk3r/pppq1ppp/5n2/4N1N1/2Bp4/Bn6/P4PPP/4R1K1 w - - 0 1",
    "r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1",
    "2r3k1/pp3ppp/8/8/8/8/PP3PPP/2R3K1 w - - 0 1",
    "r1b1r1k1/1pq1bp1p/p3pBp1/3pR3/7Q/1PN3P1/P1P2PBP/5RK1 w - - 0 1",
};
static const int POSITION_COUNT = (int)(sizeof POSITIONS / sizeof POSITIONS[0]);

// Standard input becomes a pipe that never delivers anything, so the polls of
// the search find no input and no end of input.
static void QuietInput()
{
    int fds[2];
    if (pipe(fds) != 0) {
        perror("pipe");
        exit(1);
    }
    dup2(fds[0], 0);
    close(fds[0]);
    // The writing end stays open (and unused) until the process ends.
}

int main(int argc, char **argv)
{
    if (argc > 1 && strcmp(argv[1], "--list") == 0) {
        for (int i = 0; i < POSITION_COUNT; i++)
            printf("%s\n", POSITIONS[i]);
        return 0;
    }
    int depth = argc > 1 ? atoi(argv[1]) : 8;
    if (depth < 1 || depth > 63) {
        fprintf(stderr, "usage: tavol_bench [depth 1..63] | --list\n");
        return 2;
    }

    // Step 1. The start-up tables, quietly.
    PlatformInit();
    console.uci = 1;
    StartUp();
    QuietInput();
    SetFixedTime(INT_MAX);

    // Step 2. Each position from a cleared state, with the search output silenced.
    int silent = open("/dev/null", O_WRONLY);
    int screen = dup(1);
    Position *position = NewPosition();
    long long total = 0;
    long long milliseconds = 0;
    for (int i = 0; i < POSITION_COUNT; i++) {
        if (!ReadFen(position, POSITIONS[i])) {
            fprintf(stderr, "bad position %d: %s\n", i + 1, POSITIONS[i]);
            return 1;
        }
        ClearSearchState();
        searchLimits.depth = depth;
        fflush(stdout);
        dup2(silent, 1);
        int start = PlatformMilliseconds();
        SearchResult result = Think(position);
        int elapsed = PlatformMilliseconds() - start;
        dup2(screen, 1);
        long long count = searchStatus.nodes + searchStatus.qnodes;
        total += count;
        milliseconds += elapsed;
        char text[MOVE_TEXT_SIZE];
        printf("%2d %12lld %6d ms  %s\n", i + 1, count, elapsed, MoveToText(result.move, text));
    }

    // Step 3. The signature and the speed.
    printf("positions: %d  depth: %d  time: %lld ms\n", POSITION_COUNT, depth, milliseconds);
    printf("signature: %lld\n", total);
    printf("nodes per second: %lld\n", milliseconds > 0 ? total * 1000 / milliseconds : 0);
    FreePosition(position);
    return 0;
}
