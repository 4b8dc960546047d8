// Think: repeatable searches, the depth and node limits, the announcement in
// both protocols, stops and abandons from the input, the aspiration re-search,
// the soft limit, and the ends without a searched move.
#include <gtest/gtest.h>

#include "tests/unit/test_support.h"

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/notation.h"
#include "driver/answer.h"
#include "io/console.h"
#include "movegen/generate.h"
#include "search/control.h"
#include "search/hash.h"
#include "search/ordering.h"
#include "search/search.h"
#include "search/think.h"
#include "search/timecontrol.h"

namespace
{

const char *MIDDLEGAME = "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq - 4 5";
// Depth 1 alone takes thousands of quiescence nodes here.
const char *QUEENS = "qqqqkqqq/qqqqqqqq/8/8/8/8/QQQQQQQQ/QQQQKQQQ w - - 0 1";

struct ThinkTest : testing::Test {
    Position *position = NewPosition();
    std::string output;

    // A search as from a fresh start, but with time enough for any depth.
    void SetUp() override
    {
        FeedInput("");
        ClearSearchState();
        ResetSearch();
        ResetTimeControl();
        timeControl.soft = timeControl.hard = 1000000;
        console.protocol = PROTOCOL_CONSOLE;
    }
    void TearDown() override
    {
        FreePosition(position);
        ResetSearch();
        ResetTimeControl();
        console.protocol = PROTOCOL_UCI;
    }
    void Load(const char *fen) { ASSERT_TRUE(ReadFen(position, fen)) << fen; }
    void Run()
    {
        testing::internal::CaptureStdout();
        ThinkAndPlay(position);
        output = testing::internal::GetCapturedStdout();
    }
    // The information lines of the xboard format, as (depth, score, marker after the first move).
    struct Info {
        int depth, score;
        char marker;
        std::string line;
    };
    std::vector<Info> InfoLines() const
    {
        std::vector<Info> lines;
        size_t at = 0;
        while (at < output.size()) {
            size_t end = output.find('\n', at);
            std::string line = output.substr(at, end - at);
            at = end == std::string::npos ? output.size() : end + 1;
            int depth, score, time;
            long long total;
            char first[32];
            int n = sscanf(line.c_str(), " %d %d %d %lld %*d. %31s", &depth, &score, &time, &total,
                           first);
            if (n < 4 || line.size() < 40 || line[0] != ' ')
                continue;
            if (n == 5 && strcmp(first, "...") == 0)
                sscanf(line.c_str(), " %*d %*d %*d %*d %*d. ... %31s", first);
            char marker = n == 5 ? first[strlen(first) - 1] : ' ';
            lines.push_back({depth, score, marker == '!' || marker == '?' ? marker : ' ', line});
        }
        return lines;
    }
    std::string Announced() const
    {
        size_t at = output.find(console.protocol == PROTOCOL_UCI ? "\nbestmove " : "\nmove ");
        if (at == std::string::npos)
            return "";
        at = output.find(' ', at) + 1;
        return output.substr(at, output.find('\n', at) - at);
    }
};

TEST_F(ThinkTest, SameSearchFromTheSameClearedStateIsRepeated)
{
    for (const char *fen : {START_FEN, MIDDLEGAME}) {
        struct Result {
            int64_t nodes, qnodes;
            std::vector<Move> line;
            std::string move;
        } runs[2];
        for (Result &run : runs) {
            SetUp();
            Load(fen);
            console.protocol = PROTOCOL_UCI;
            searchLimits.depth = 6;
            Run();
            run.nodes = searchStatus.nodes;
            run.qnodes = searchStatus.qnodes;
            run.line.assign(searchLines.best, searchLines.best + searchLines.bestLength);
            run.move = Announced();
        }
        EXPECT_EQ(runs[0].nodes, runs[1].nodes) << fen;
        EXPECT_EQ(runs[0].qnodes, runs[1].qnodes) << fen;
        EXPECT_EQ(runs[0].line, runs[1].line) << fen;
        EXPECT_EQ(runs[0].move, runs[1].move) << fen << output;
        EXPECT_GE(runs[0].line.size(), 6u) << fen;
    }
}

// Searches whose nodes in check reach a tie of evasion scores after a move
// has been searched, which wrote the history: the full list must still be
// ordered by the history of the node's start. Node counts of the last line.
TEST_F(ThinkTest, NodeCountsOfSearchesThroughTiedEvasions)
{
    const struct {
        const char *fen;
        long long nodes;
    } cases[] = {
        {"r3k1qr/2p1p2p/p1Nn1B2/3P1p2/Q1N5/5P2/1P4PP/R4RK1 b kq - 0 19", 185671},
        {"1K6/P1p5/6p1/6p1/6P1/3p4/8/1kq5 w - - 0 60", 48613},
        {"4r3/1Q1qk2p/p4pp1/3Pb3/P7/6PP/5P2/4R1K1 w - - 0 1", 139884},
        {"r3k2r/pb1q1p2/8/2p1pP2/4p1p1/B1P1Q1P1/P1P3K1/R4R2 b kq - 0 1", 52041},
    };
    for (const auto &c : cases) {
        SetUp();
        Load(c.fen);
        searchLimits.depth = 7;
        Run();
        long long total = -1;
        for (const Info &info : InfoLines())
            sscanf(info.line.c_str(), " %*d %*d %*d %lld", &total);
        EXPECT_EQ(total, c.nodes) << c.fen << "\n" << output;
    }
}

// A depth limit far beyond a proved mate ends at the depth that settles it:
// 2N plies for a mate in N, given or taken; the move and score are kept.
TEST_F(ThinkTest, DepthLimitEndsOnceAMateIsSettled)
{
    const struct {
        const char *fen;
        int search, xboard, last, score;
        const char *move;
    } cases[] = {
        {"7k/8/6K1/8/8/8/8/5Q2 w - - 0 1", 1000, 0, 2, MATE_SCORE - 1, "f1f8"},
        {"7k/8/6K1/8/8/8/8/5Q2 w - - 0 1", 0, 40, 2, MATE_SCORE - 1, "f1f8"},
        {"7k/8/6K1/8/8/8/8/5Q2 b - - 0 1", 1000, 0, 4, -(MATE_SCORE - 4), "h8g8"},
        {"3k4/8/8/8/8/8/R7/1R4K1 w - - 0 1", 60, 0, 6, MATE_SCORE - 5, "a2a7"},
        // A limit below the settling depth is kept.
        {"3k4/8/8/8/8/8/R7/1R4K1 w - - 0 1", 5, 0, 5, MATE_SCORE - 5, "a2a7"},
    };
    for (const auto &c : cases) {
        SetUp();
        Load(c.fen);
        searchLimits.depth = c.search;
        searchLimits.xboardDepth = c.xboard;
        Run();
        std::vector<Info> lines = InfoLines();
        ASSERT_FALSE(lines.empty()) << c.fen << output;
        EXPECT_EQ(lines.back().depth, c.last) << c.fen << output;
        EXPECT_EQ(lines.back().score, c.score) << c.fen << output;
        EXPECT_EQ(Announced(), c.move) << c.fen << output;
    }
}

// A search that follows another in a game takes hash cut-offs one ply below
// the root: the lines shown, and the reply named for pondering, go on with
// the moves the hash holds, in both protocols, and the search is the same.
TEST_F(ThinkTest, LinesCutByTheHashGoOnWithItsMoves)
{
    for (int uci = 0; uci < 2; uci++) {
        SetUp();
        Load(START_FEN);
        searchLimits.depth = 9;
        Run(); // and plays its answer, as in a game
        ASSERT_EQ(position->side, BLACK);
        console.protocol = uci ? PROTOCOL_UCI : PROTOCOL_CONSOLE;
        answerWithPonder = 1;
        searchLimits.depth = 8;
        Run();
        answerWithPonder = 0;
        int shown = 0;
        size_t at = 0;
        while ((at = output.find(uci ? "info multipv 1 depth " : "\n ", at)) != std::string::npos) {
            at += uci ? 21 : 1;
            int depth = 0;
            if (sscanf(output.c_str() + at, "%d", &depth) != 1 || depth < 2)
                continue;
            const size_t end = output.find('\n', at);
            std::string line = output.substr(at, end - at);
            if (uci)
                line = line.substr(line.find(" pv ") + 4);
            // Two moves at least: a move number or "..." does not count.
            int moves = 0;
            for (size_t k = 0; (k = line.find_first_of("abcdefghKQRBNO", k)) != std::string::npos;
                 moves++)
                k = line.find(' ', k);
            EXPECT_GE(moves, 2) << "depth " << depth << ": " << line;
            shown++;
        }
        EXPECT_GE(shown, 6) << output;
        if (uci) {
            EXPECT_NE(output.find(" ponder "), std::string::npos) << output;
        }
    }
}

TEST_F(ThinkTest, DepthLimitsAreTheSmallerNonZeroAndLastOneSearch)
{
    // Zero means "not set", so 3 and 0 give 3, while 5 and 2 give 2 whichever of the two limits
    // holds the smaller number.
    struct {
        int search, xboard, last;
    } cases[] = {{3, 0, 3}, {0, 2, 2}, {5, 2, 2}, {2, 5, 2}, {1, 0, 1}};
    for (const auto &c : cases) {
        SetUp();
        Load(MIDDLEGAME);
        searchLimits.depth = c.search;
        searchLimits.xboardDepth = c.xboard;
        // Far too high to be reached at these depths; it is set only to show below that the search
        // clears it. The xboard depth, in contrast, stays for later searches.
        searchLimits.nodes = 1 << 30;
        Run();
        std::vector<Info> lines = InfoLines();
        ASSERT_FALSE(lines.empty()) << output;
        EXPECT_EQ(lines.back().depth, c.last) << output;
        EXPECT_EQ(searchLimits.depth, 0);
        EXPECT_EQ(searchLimits.nodes, 0);
        EXPECT_EQ(searchLimits.xboardDepth, c.xboard);
        EXPECT_NE(Announced(), "");
    }
}

TEST_F(ThinkTest, AnnouncesInBothProtocolsAndPlaysOutsideUci)
{
    for (int uci : {0, 1}) {
        SetUp();
        Load(START_FEN);
        console.protocol = uci ? PROTOCOL_UCI : PROTOCOL_CONSOLE;
        searchLimits.depth = 3;
        int undo = position->undoCount;
        Run();
        std::string move = Announced();
        ASSERT_EQ(move.size(), 4u) << output;
        // A UCI front end sends the position before every "go": the answer is not played.
        EXPECT_EQ(position->undoCount, uci ? undo : undo + 1);
        if (uci) {
            EXPECT_EQ(output.find("rnbqkbnr/"), std::string::npos) << "no FEN in UCI mode";
            EXPECT_EQ(output.substr(output.size() - 15), "\nbestmove " + move + "\n");
            EXPECT_NE(output.find("info multipv 1 depth 3 "), std::string::npos);
        } else {
            char text[MOVE_TEXT_SIZE];
            EXPECT_EQ(MoveToText(position->lastMove, text), move);
            EXPECT_EQ(output.substr(0, 59),
                      "\nrnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n\n");
            EXPECT_EQ(output.substr(output.size() - 12), "\nmove " + move + "\n\n");
        }
    }
}

TEST_F(ThinkTest, StopsPlayAndAbandonsDoNot)
{
    struct {
        const char *line;
        int plays;
    } cases[] = {{"?", 1}, {"stop", 1}, {"new", 0}, {"result 1-0", 0}};
    for (const auto &c : cases) {
        SetUp();
        Load(MIDDLEGAME);
        uint64_t key = position->key;
        // Fed after SetUp, which feeds an empty input of its own, and before Run, so the line is
        // already waiting at the first poll.
        FeedInput((std::string(c.line) + "\n").c_str());
        Run();
        EXPECT_EQ(searchStatus.stop, c.plays ? STOP_ANSWER : STOP_ABANDON) << c.line;
        // Read at the first poll; the unwinding adds a few nodes.
        EXPECT_LT(searchStatus.nodes + searchStatus.qnodes, 2048) << c.line;
        if (c.plays) {
            EXPECT_NE(Announced(), "") << c.line;
            EXPECT_NE(position->key, key);
        } else {
            // The bare word also matches inside "bestmove", so an announcement in either form
            // would fail the test.
            EXPECT_EQ(output.find("move"), std::string::npos) << c.line << output;
            EXPECT_EQ(position->key, key);
            EXPECT_EQ(position->undoCount, 0);
        }
    }
}

TEST_F(ThinkTest, NodeLimitStopsAtTheNextPoll)
{
    Load(MIDDLEGAME);
    searchLimits.nodes = 5000;
    Run();
    EXPECT_EQ(searchStatus.stop, STOP_ANSWER);
    EXPECT_GE(searchStatus.nodes + searchStatus.qnodes, 5000);
    // The limit is noticed only at a poll. 5120 is 5 * 1024, the first multiple of 1024 past 5000,
    // and another 1024 are allowed for the unwinding.
    EXPECT_LT(searchStatus.nodes + searchStatus.qnodes, 5120 + 1024);
    EXPECT_NE(Announced(), "");
}

TEST_F(ThinkTest, StopBeforeTheFirstIterationPlaysTheFirstLegalMove)
{
    Load(QUEENS);
    // The first poll therefore stops the search, and in this position it comes before depth 1 is
    // finished.
    timeControl.hard = 0;
    GenerateMoves(position, 0);
    Move first = 0;
    // Finds the expected move before Run, which changes the position. The first move that MakeMove
    // accepts is the fallback when no iteration has produced a line.
    for (int i = 0; i < moveLists[0].count && !first; i++) {
        if (MakeMove(position, moveLists[0].entries[i].move)) {
            first = moveLists[0].entries[i].move;
            UnmakeMove(position);
        }
    }
    Run();
    // No information line may appear, which proves that the announced move did not come from a
    // finished iteration.
    EXPECT_TRUE(InfoLines().empty()) << output;
    char text[MOVE_TEXT_SIZE];
    EXPECT_EQ(Announced(), MoveToText(first, text));
    EXPECT_EQ(position->undoCount, 1);
}

TEST_F(ThinkTest, NoLegalMove)
{
    struct {
        const char *fen;
        int uci;
        const char *tail;
    } cases[] = {
        {"R3k3/8/4K3/8/8/8/8/8 b - - 0 1", 0, ""},
        {"k7/8/1Q6/8/8/8/8/7K b - - 0 1", 0, ""},
        {"R3k3/8/4K3/8/8/8/8/8 b - - 0 1", 1, "\nbestmove 0000\n"},
        {"k7/8/1Q6/8/8/8/8/7K b - - 0 1", 1, "\nbestmove 0000\n"},
    };
    for (const auto &c : cases) {
        // Every iteration ends at once; the soft limit cuts them short too.
        for (int soft : {1000000, 0}) {
            SetUp();
            Load(c.fen);
            console.protocol = c.uci ? PROTOCOL_UCI : PROTOCOL_CONSOLE;
            timeControl.soft = soft;
            uint64_t key = position->key;
            Run();
            EXPECT_EQ(position->key, key);
            EXPECT_EQ(output.find("\nmove "), std::string::npos) << output;
            if (c.uci) {
                EXPECT_EQ(output.substr(output.size() - strlen(c.tail)), c.tail) << c.fen;
                EXPECT_EQ(output.find("bestmove"), output.rfind("bestmove")) << "exactly one";
            } else {
                EXPECT_EQ(output.find("bestmove"), std::string::npos);
            }
        }
    }
}

TEST_F(ThinkTest, SoftLimitZeroStopsAfterTheFirstIteration)
{
    Load(MIDDLEGAME);
    timeControl.soft = 0;
    mainHash.age = 10;
    Run();
    std::vector<Info> lines = InfoLines();
    ASSERT_EQ(lines.size(), 1u) << output;
    EXPECT_EQ(lines[0].depth, 1);
    // A used-up soft limit still leaves a full first iteration, so there is a searched move to
    // play.
    EXPECT_NE(Announced(), "");
    // The next iteration was begun and cut short: one more hash generation.
    EXPECT_EQ(mainHash.age, 12);
}

TEST_F(ThinkTest, AspirationFailRepeatsTheDepthWithTheFullWindow)
{
    // The mate is found at depth 5 inside a window around a normal score.
    Load("r1bk3r/pppq1ppp/5n2/4N1N1/2Bp4/Bn6/P4PPP/4R1K1 w - - 0 1");
    searchLimits.depth = 6;
    Run();
    std::vector<Info> lines = InfoLines();
    int marked = 0;
    for (size_t i = 0; i < lines.size(); i++) {
        if (lines[i].marker == ' ')
            continue;
        marked++;
        // A marked line can never be the last one, since its score lies outside the window and the
        // same depth must be searched again.
        ASSERT_LT(i + 1, lines.size()) << output;
        EXPECT_EQ(lines[i + 1].depth, lines[i].depth) << output;
        EXPECT_EQ(lines[i + 1].marker, ' ') << "the full window cannot fail: " << output;
    }
    // Without this the loop would pass even if no window had failed and nothing had been tested.
    EXPECT_GE(marked, 1) << output;
    EXPECT_GT(lines.back().score, MATE_THRESHOLD) << output;
    EXPECT_EQ(lines.back().depth, 6);
}

} // namespace
