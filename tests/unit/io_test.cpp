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
        {"", "quit", 0, 1},      // an empty word abbreviates everything; only minimums keep it out
        {" quit", "quit", 1, 1}, // leading blanks are no part of the word
        {"\tgo depth 3", "go", 2, 1},
        {"go\tdepth 3", "go", 2, 1}, // a tab ends the word
        {"\t", "go", 2, 0},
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

// The words of a split, as one string with a bar after each.
std::string Joined(const char *line, int maxWords)
{
    LineWords words = SplitWords(line, maxWords);
    std::string joined;
    for (int i = 0; i < words.count; i++)
        joined += std::string(words.word[i]) + "|";
    FreeWords(&words);
    return joined;
}

TEST(SplitWords, RunsOfBlanksAndTabsSeparate)
{
    EXPECT_EQ(Joined(" \tgo   wtime 100\tbtime \t ", EVERY_WORD), "go|wtime|100|btime|");
    EXPECT_EQ(Joined("", EVERY_WORD), "");
    EXPECT_EQ(Joined("   \t  ", EVERY_WORD), "");
    EXPECT_EQ(Joined("a b c d e", 3), "a|b|c|");
    const char *line = "setoption name Hash value 64";
    EXPECT_EQ(Joined(line, EVERY_WORD), "setoption|name|Hash|value|64|");
    EXPECT_STREQ(line, "setoption name Hash value 64");
}

TEST(SplitWords, LongLinesAndWordsWhole)
{
    std::string word(9000, 'b');
    LineWords words = SplitWords(("a " + word).c_str(), 4);
    ASSERT_EQ(words.count, 2);
    EXPECT_EQ(words.word[1], word);
    FreeWords(&words);
    std::string many;
    for (int i = 0; i < 100000; i++)
        many += "e2e4 ";
    words = SplitWords(many.c_str(), EVERY_WORD);
    EXPECT_EQ(words.count, 100000);
    EXPECT_STREQ(words.word[99999], "e2e4");
    FreeWords(&words);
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

// The only test that reads standard input: it ends with the end of input, which stays. The
// input is a file, as a pipe would not take the long lines before they are read.
TEST(ReadInputLine, WholeLinesRefusalsLineEndsAndTheEnd)
{
    const char tail[] = "\nnul\0byte\n\nlast";
    std::string longest(MAX_INPUT_LINE, 'y');
    std::string tooLong = longest + "z\n";
    std::string withReturns = longest + "\r\r\n";
    std::string before = "isready\r\n\r\n" + std::string(200000, 'x') + "\n" + longest + "\n";
    std::string data =
        before + tooLong + "quit\n" + withReturns + std::string(tail, sizeof tail - 1);
    FILE *input = tmpfile();
    ASSERT_EQ(fwrite(data.data(), 1, data.size(), input), data.size());
    fflush(input);
    rewind(input);
    int savedInput = dup(0);
    dup2(fileno(input), 0);
    FILE *log = tmpfile();
    console.log = log;

    InputLine line = {};
    EXPECT_EQ(InputAvailable(), 1);
    ASSERT_EQ(ReadInputLine(&line), LINE_READ);
    EXPECT_STREQ(line.text, "isready");
    EXPECT_EQ(InputAvailable(), 1); // the rest waits in the engine's own buffer
    ASSERT_EQ(ReadInputLine(&line), LINE_READ);
    EXPECT_STREQ(line.text, "");
    ASSERT_EQ(ReadInputLine(&line), LINE_READ); // longer than a read of the platform
    EXPECT_EQ(strlen(line.text), 200000u);
    ASSERT_EQ(ReadInputLine(&line), LINE_READ);
    EXPECT_EQ(strlen(line.text), (size_t)MAX_INPUT_LINE);
    std::string refusals = CaptureStdout([&] {
        // One byte too many refuses the line whole; the next line is a line of its own.
        ASSERT_EQ(ReadInputLine(&line), LINE_REFUSED);
        ASSERT_EQ(ReadInputLine(&line), LINE_READ);
        EXPECT_STREQ(line.text, "quit");
        // The returns before the line feed count.
        ASSERT_EQ(ReadInputLine(&line), LINE_REFUSED);
    });
    EXPECT_EQ(refusals, "Error (line too long): 1048577 bytes\n"
                        "Error (line too long): 1048578 bytes\n");
    ASSERT_EQ(ReadInputLine(&line), LINE_READ);
    EXPECT_STREQ(line.text, "");
    ASSERT_EQ(ReadInputLine(&line), LINE_READ);
    EXPECT_STREQ(line.text, "nul");
    ASSERT_EQ(ReadInputLine(&line), LINE_READ);
    EXPECT_STREQ(line.text, "");
    ASSERT_EQ(ReadInputLine(&line), LINE_READ);
    EXPECT_STREQ(line.text, "last"); // a last line without its line end
    EXPECT_EQ(console.inputEnded, 0);
    EXPECT_EQ(InputAvailable(), 1); // the end itself is there to be read
    EXPECT_EQ(ReadInputLine(&line), LINE_END);
    EXPECT_EQ(console.inputEnded, 1);
    EXPECT_EQ(InputAvailable(), 0);
    EXPECT_EQ(ReadInputLine(&line), LINE_END); // and stays, without blocking

    // Logged exactly as read, each refusal after its line.
    EXPECT_EQ(FileText(log), before + tooLong + "Error (line too long): 1048577 bytes\n" +
                                 "quit\n" + withReturns + "Error (line too long): 1048578 bytes\n" +
                                 std::string(tail, sizeof tail - 1));
    FreeInputLine(&line);
    console.log = nullptr;
    fclose(log);
    dup2(savedInput, 0);
    close(savedInput);
    fclose(input);
}

} // namespace
