// The colour-mirror test of the evaluation.
#include "driver/mirror.h"

#include "board/fen.h"
#include "driver/fenfile.h"
#include "driver/game.h"
#include "eval/evaluate.h"
#include "io/console.h"
#include "io/words.h"

// Scores each position of a file before and after mirroring it in place, and stops at the first
// pair that differs.
static const int MAX_WORDS = 4;

// "mt": every position of the file must score as its mirrored twin does.
void MirrorTest(const char *line)
{
    LineWords words = SplitWords(line, MAX_WORDS);
    FILE *file = words.count >= 2 ? fopen(words.word[1], "r") : nullptr;
    if (words.count >= 2 && !file)
        Print("Can't open file: %s\n", words.word[1]);
    // Freed only now because the message above still prints the file name out of these words.
    FreeWords(&words);
    if (!file)
        return;
    char text[FEN_LINE_SIZE];
    while (ReadFenLine(file, text)) {
        Print("%s\n", text);
        // Overwrites the game's own position, which is not restored: afterwards it holds the last
        // one read, mirrored.
        ReadFen(game.position, text);
        const int e1 = Evaluate(game.position, -50000, 50000);
        MirrorPosition(game.position);
        const int e2 = Evaluate(game.position, -50000, 50000);
        if (e1 != e2) {
            Print("Incorrect evaluation:\n");
            Print("e1 = %d\n", e1);
            Print("e2 = %d\n", e2);
            break;
        }
    }
    fclose(file);
}
