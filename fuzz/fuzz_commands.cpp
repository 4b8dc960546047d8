// Fuzz target: the command loop fed arbitrary lines from memory, with the searches, polls and
// commands they start. Lines that would end the process or touch files are dropped, and the
// time a search may take is capped, so that every input ends quickly.
#include <cstdint>
#include <cstring>
#include <string>

#include "board/fen.h"
#include "driver/commands.h"
#include "driver/game.h"
#include "fuzz/common.h"
#include "fuzz/platform_memory.h"
#include "search/control.h"
#include "search/timecontrol.h"

// Longer lines would be split by the reader, and a piece could start with a dropped word.
static const size_t MAX_LINE = 4000;
// An analysis reads one waiting line per poll; a bound on the lines bounds its nodes.
static const int MAX_LINES = 64;
// The largest time limit a search of the fuzzer may get, in fake milliseconds.
static const int MAX_LIMIT = 1000;

static std::string input;

// Caps the limits that earlier lines set, before the next line is read.
static void CapLimits()
{
    if (timeControl.soft > MAX_LIMIT)
        timeControl.soft = MAX_LIMIT;
    if (timeControl.hard > MAX_LIMIT)
        timeControl.hard = MAX_LIMIT;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzStartUp();
    game.position = NewPosition();
    memoryReadHook = CapLimits;
    memoryClockStep = 50;
    return 0;
}

// Cuts every run of digits to at most the given length, and digits above top to top.
static void CapDigits(std::string &line, size_t longest, char top)
{
    std::string out;
    size_t run = 0;
    for (char c : line) {
        if (c >= '0' && c <= '9') {
            if (++run > longest)
                continue;
            out += c > top ? top : c;
        } else {
            run = 0;
            out += c;
        }
    }
    line = out;
}

// The line as the fuzzer may pass it on, or an empty optional (false) when it is dropped.
static bool FilterLine(std::string &line)
{
    if (line.size() > MAX_LINE)
        line.resize(MAX_LINE);
    // "quit" (in the loop or a poll) ends the process; load, mt and epdtest read files.
    if (!line.empty() && line[0] == 'q')
        return false;
    if (line.compare(0, 2, "lo") == 0 || line.compare(0, 2, "mt") == 0 ||
        line.compare(0, 2, "ep") == 0)
        return false;
    if (line[0] == 'g') {
        // "go": no infinite search, and short clocks, depths and node counts.
        size_t at;
        while ((at = line.find("infinite")) != std::string::npos)
            line.replace(at, 8, "depth 2");
        if (line.find("ponder") != std::string::npos)
            line += " depth 2"; // a pondering search waits for ponderhit or stop, not for ever
        CapDigits(line, 3, '9');
    } else if (line.compare(0, 2, "pe") == 0) {
        CapDigits(line, 1, '2'); // perft depth 2 at most: a board of queens has wide trees
    } else if (line.compare(0, 2, "se") == 0 && line.find("Hash") != std::string::npos) {
        CapDigits(line, 1, '8'); // small hash tables
    }
    return true;
}

// Back to the state of a fresh start: position, modes, limits, small clean hash tables.
static void ResetRun()
{
    ResetInput();
    ResetGame();
    console.protocol = PROTOCOL_UCI;
    ResetTimeControl();
    ResetSearch();
    if (mainHash.size != MainHashEntries(1))
        ResizeHash(1);
    ClearHashTables();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Step 1. The lines that may be fed, each ended by a line feed but the last.
    input.clear();
    size_t start = 0;
    int lines = 0;
    while (start < size && lines < MAX_LINES) {
        const uint8_t *end = (const uint8_t *)memchr(data + start, '\n', size - start);
        size_t stop = end ? (size_t)(end - data) : size;
        std::string line((const char *)data + start, stop - start);
        if (FilterLine(line)) {
            input += line;
            if (end)
                input += '\n';
            lines++;
        }
        start = stop + 1;
    }

    // Step 2. A fresh game, then the loop until the input ends.
    ResetRun();
    SetMemoryInput(input.data(), (long)input.size());
    CommandLoop();
    FUZZ_CHECK(PositionOk(game.position));
    return 0;
}
