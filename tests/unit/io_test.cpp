// The command-word rule, the word splitter, the number conversions, output and line reading.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "io/console.h"
#include "io/words.h"

namespace
{

struct CommandCase {
    const char *line;
    const char *keyword;
    int minimum;
    int expected;
};

TEST(IsCommand, PrefixAndMinimumLength)
{
    const CommandCase cases[] = {
        {"q", "quit", 1, 1},
        {"qu", "quit", 4, 0},
        {"quit now", "quit", 1, 1},
        {"quit", "quit", 4, 1},
        {"quitx", "quit", 1, 0},
        {"ex", "exit", 2, 1},
        {"exi", "exit", 2, 1},
        {"e", "exit", 2, 0},
        {"ext", "exit", 2, 0},
        {"Quit", "quit", 1, 0},
        {"", "quit", 1, 0},
        {"", "quit", 0, 1}, // an empty word abbreviates everything; only minimums keep it out
        {" quit", "quit", 1, 0},
        {"quit\tnow", "quit", 1, 0}, // a tab is part of the word
        {"st 2.5", "st", 2, 1},
        {"st 2.5", "stop", 4, 0},
        {"sto", "stop", 4, 0},
        {"ping 7", "ping", 4, 1},
        {"?", "?", 1, 1},
        {"??", "?", 1, 0},
    };
    for (const CommandCase &c : cases)
        EXPECT_EQ(IsCommand(c.line, c.keyword, c.minimum), c.expected)
            << "line \"" << c.line << "\" keyword " << c.keyword << " min " << c.minimum;
}

TEST(IsCommand, LongWordNeverMatchesAndLineIsUnchanged)
{
    std::string line(5000, 'q');
    EXPECT_EQ(IsCommand(line.c_str(), "quit", 1), 0);
    char text[] = "quit now";
    EXPECT_EQ(IsCommand(text, "quit", 1), 1);
    EXPECT_STREQ(text, "quit now");
}

TEST(SplitWords, BlanksSeparateTabsDoNot)
{
    char storage[INPUT_LINE_SIZE];
    char *words[8];
    EXPECT_EQ(SplitWords("  go   wtime 100\tbtime  ", storage, words, 8), 3);
    EXPECT_STREQ(words[0], "go");
    EXPECT_STREQ(words[1], "wtime");
    EXPECT_STREQ(words[2], "100\tbtime");
    EXPECT_EQ(SplitWords("", storage, words, 8), 0);
    EXPECT_EQ(SplitWords("     ", storage, words, 8), 0);
    EXPECT_EQ(SplitWords("a b c d e", storage, words, 3), 3);
    EXPECT_STREQ(words[2], "c");
    const char *line = "setoption name Hash value 64";
    EXPECT_EQ(SplitWords(line, storage, words, 8), 5);
    EXPECT_STREQ(line, "setoption name Hash value 64");
    EXPECT_STREQ(words[4], "64");
}

TEST(SplitWords, OverlongLineIsCutToAnInputLine)
{
    std::string line = "a " + std::string(9000, 'b');
    char storage[INPUT_LINE_SIZE];
    char *words[4];
    ASSERT_EQ(SplitWords(line.c_str(), storage, words, 4), 2);
    EXPECT_EQ(strlen(words[1]), (size_t)INPUT_LINE_SIZE - 1 - 2);
}

TEST(TextToInt, LeadingNumberClampedToIntRange)
{
    const struct {
        const char *text;
        int expected;
    } cases[] = {
        {"42", 42},
        {"  -17xyz", -17},
        {"+8", 8},
        {"abc", 0},
        {"", 0},
        {"0.5", 0},
        {"2.9", 2},
        {"\t12", 12},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999999999999", INT_MIN},
        {"0x10", 0},
        {"- 5", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextToInt(c.text), c.expected) << "text \"" << c.text << "\"";
    EXPECT_EQ(TextToInt(nullptr), 0);
}

TEST(TextToDouble, LeadingNumberOrZero)
{
    EXPECT_DOUBLE_EQ(TextToDouble("2.5"), 2.5);
    EXPECT_DOUBLE_EQ(TextToDouble("0.0015"), 0.0015);
    EXPECT_DOUBLE_EQ(TextToDouble(" -3e2s"), -300.0);
    EXPECT_DOUBLE_EQ(TextToDouble("x"), 0.0);
    EXPECT_DOUBLE_EQ(TextToDouble(nullptr), 0.0);
    EXPECT_TRUE(std::isinf(TextToDouble("1e999"))); // callers clamp
}

// Runs the body with fd 1 sent into a file and returns what reached it.
template <typename Body> std::string CaptureStdout(Body body)
{
    FILE *sink = tmpfile();
    fflush(stdout);
    int saved = dup(1);
    dup2(fileno(sink), 1);
    body();
    fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::string text;
    rewind(sink);
    int c;
    while ((c = fgetc(sink)) != EOF)
        text += (char)c;
    fclose(sink);
    return text;
}

std::string FileText(FILE *file)
{
    std::string text;
    rewind(file);
    int c;
    while ((c = fgetc(file)) != EOF)
        text += (char)c;
    return text;
}

TEST(Print, AnyLengthToOutputAndLog)
{
    FILE *log = tmpfile();
    console.log = log;
    std::string line(4095, 'z');
    std::string huge(100000, 'h');
    std::string out = CaptureStdout([&] {
        Print("Unknown command: %s\n", line.c_str());
        Print("%s", huge.c_str());
        Print("%d %s", 7, "");
        LogOnly("trace %d\n", 3);
    });
    std::string expected = "Unknown command: " + line + "\n" + huge + "7 ";
    EXPECT_EQ(out, expected);
    EXPECT_EQ(FileText(log), expected + "trace 3\n");
    console.log = nullptr;
    fclose(log);
}

TEST(Highlight, NothingReachesAPipeOrTheLog)
{
    FILE *log = tmpfile();
    console.log = log;
    std::string out = CaptureStdout([] {
        Highlight(1);
        Print("x");
        Highlight(0);
    });
    EXPECT_EQ(out, "x");
    EXPECT_EQ(FileText(log), "x");
    console.log = nullptr;
    fclose(log);
}

// The only test that reads standard input: it ends with the end of input, which stays.
TEST(ReadInputLine, PiecesLineEndsAndTheEnd)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const char tail[] = "\nnul\0byte\n\nlast";
    std::string data =
        "isready\r\n\r\n" + std::string(5000, 'x') + std::string(tail, sizeof tail - 1);
    ASSERT_EQ(write(pipeEnds[1], data.data(), data.size()), (ssize_t)data.size());
    close(pipeEnds[1]);
    int savedInput = dup(0);
    dup2(pipeEnds[0], 0);
    close(pipeEnds[0]);
    FILE *log = tmpfile();
    console.log = log;

    char line[INPUT_LINE_SIZE];
    EXPECT_EQ(InputAvailable(), 1);
    ASSERT_EQ(ReadInputLine(line), 1);
    EXPECT_STREQ(line, "isready");
    EXPECT_EQ(InputAvailable(), 1); // the rest waits in the engine's own buffer
    ASSERT_EQ(ReadInputLine(line), 1);
    EXPECT_STREQ(line, "");
    ASSERT_EQ(ReadInputLine(line), 1);
    EXPECT_EQ(strlen(line), 4095u);
    ASSERT_EQ(ReadInputLine(line), 1);
    EXPECT_EQ(strlen(line), 905u);
    ASSERT_EQ(ReadInputLine(line), 1);
    EXPECT_STREQ(line, "nul");
    ASSERT_EQ(ReadInputLine(line), 1);
    EXPECT_STREQ(line, "");
    ASSERT_EQ(ReadInputLine(line), 1);
    EXPECT_STREQ(line, "last"); // a last line without its line end
    EXPECT_EQ(console.inputEnded, 0);
    EXPECT_EQ(InputAvailable(), 1); // the end itself is there to be read
    EXPECT_EQ(ReadInputLine(line), 0);
    EXPECT_EQ(console.inputEnded, 1);
    EXPECT_STREQ(line, "");
    EXPECT_EQ(InputAvailable(), 0);
    EXPECT_EQ(ReadInputLine(line), 0); // and stays, without blocking

    EXPECT_EQ(FileText(log), data); // logged exactly as read
    console.log = nullptr;
    fclose(log);
    dup2(savedInput, 0);
    close(savedInput);
}

} // namespace
