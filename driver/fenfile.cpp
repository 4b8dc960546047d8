// Reading positions from a file of FEN lines, and the "load" command.
#include "driver/fenfile.h"

#include <cstring>

#include "board/fen.h"
#include "board/fencheck.h"
#include "driver/game.h"
#include "io/console.h"
#include "io/words.h"

static const int MAX_WORDS = 4;

// Removes one trailing line feed, or else one trailing carriage return.
static void StripLineEnd(char *line)
{
    const size_t length = strlen(line);
    if (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        line[length - 1] = 0;
}

// Reads the next line of the file into text, FEN_LINE_SIZE bytes, without its
// line end; 0 at the end of the file.
int ReadFenLine(FILE *file, char *text)
{
    if (!fgets(text, FEN_LINE_SIZE, file))
        return 0;
    StripLineEnd(text);
    return 1;
}

// "load": sets the game position from the chosen line (default 1) of a file of FEN lines.
void LoadPosition(const char *line)
{
    LineWords words = SplitWords(line, MAX_WORDS);
    // Without a name there is no file to open, and the message says so with the empty name.
    const char *name = words.count >= 2 ? words.word[1] : "";
    FILE *file = words.count >= 2 ? fopen(name, "r") : 0;
    if (!file)
        Print("Can't open file: %s\n", name);
    const int wanted = words.count >= 3 ? TextToInt(words.word[2]) : 1;
    FreeWords(&words);
    if (!file)
        return;
    char text[FEN_LINE_SIZE];
    int number = 0;
    while (number < wanted && ReadFenLine(file, text))
        number++;
    if (wanted < 1 || number < wanted) {
        Print("Incorrect line number\n");
        fclose(file);
        return;
    }
    Print("%s\n", text);
    fclose(file);
    // The line may be EPD, so only what the search cannot take is refused.
    // Made at the first call; a guarded static would pull in the C++ runtime library.
    static Position *scratch;
    if (!scratch)
        scratch = NewPosition();
    if (!ReadFen(scratch, text))
        return; // too short to be read: nothing changes
    const char *reason = PositionRefusal(scratch);
    if (reason)
        RefusePosition(reason);
    else
        ReadFen(game.position, text);
}
