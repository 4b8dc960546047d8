// The colour-mirror test of the evaluation and loading positions from a file of FEN lines.
#include "driver/mirror.h"

#include <cstdio>
#include <cstring>

#include "board/fen.h"
#include "driver/game.h"
#include "eval/evaluate.h"
#include "io/console.h"
#include "io/words.h"

// Longest line read from a position file, line end included.
static const int FILE_LINE_SIZE = 4096;
static const int MAX_WORDS = 4;

// Removes one trailing line feed, or else one trailing carriage return.
static void StripLineEnd(char *line)
{
    const size_t length = strlen(line);
    if (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        line[length - 1] = 0;
}

// Replaces the position by its twin with the board turned top to bottom and the colours swapped.
void MirrorPosition(Position *position)
{
    // Step 1. Keep the original, start from an empty board.
    Position *copy = NewPosition();
    CopyPosition(copy, position);
    ClearPosition(position);

    // Step 2. Every piece changes colour and rank, and so does each king entry. Turning the
    // entries over rather than taking the kings found keeps a position without a king, or with
    // two, evaluating as its twin, and mirroring twice gives back the same entries.
    for (int s = 0; s < 64; s++) {
        const int piece = copy->board[s];
        if (piece)
            PutPiece(position, FLIP[s], piece ^ 1);
    }
    position->king[WHITE] = FLIP[copy->king[BLACK]];
    position->king[BLACK] = FLIP[copy->king[WHITE]];

    // Step 3. The other side moves.
    position->side = copy->opp;
    position->opp = copy->side;

    // Step 4. Counters and the en-passant square.
    position->fifty = copy->fifty;
    if (copy->ep != NOSQUARE)
        position->ep = FLIP[copy->ep];
    position->ply = copy->ply;

    // Step 5. Material and counts from the new board.
    for (int s = 0; s < 64; s++) {
        const int piece = position->board[s];
        if (!piece)
            continue;
        position->material[ColourOf(piece)] += PIECE_VALUE[piece];
        position->count[piece]++;
    }

    // Step 6. Each castling right and castled mark passes to the other colour.
    const int c = copy->castling;
    position->castling = (uint8_t)(((c & 0x33) << 2) | ((c & 0xCC) >> 2));

    // Step 7.
    FreePosition(copy);
}

// "mt": every position of the file must score as its mirrored twin does.
void MirrorTest(const char *line)
{
    char storage[INPUT_LINE_SIZE];
    char *words[MAX_WORDS];
    if (SplitWords(line, storage, words, MAX_WORDS) < 2)
        return;
    FILE *file = fopen(words[1], "r");
    if (!file) {
        Print("Can't open file: %s\n", words[1]);
        return;
    }
    char text[FILE_LINE_SIZE];
    while (fgets(text, sizeof text, file)) {
        StripLineEnd(text);
        Print("%s\n", text);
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

// "load": sets the game position from the chosen line (default 1) of a file of FEN lines.
void LoadPosition(const char *line)
{
    char storage[INPUT_LINE_SIZE];
    char *words[MAX_WORDS];
    const int wordCount = SplitWords(line, storage, words, MAX_WORDS);
    // Without a name there is no file to open, and the message says so with the empty name.
    const char *name = wordCount >= 2 ? words[1] : "";
    FILE *file = wordCount >= 2 ? fopen(name, "r") : 0;
    if (!file) {
        Print("Can't open file: %s\n", name);
        return;
    }
    const int wanted = wordCount >= 3 ? TextToInt(words[2]) : 1;
    char text[FILE_LINE_SIZE];
    int number = 0;
    while (number < wanted && fgets(text, sizeof text, file))
        number++;
    if (wanted < 1 || number < wanted) {
        Print("Incorrect line number\n");
        fclose(file);
        return;
    }
    StripLineEnd(text);
    Print("%s\n", text);
    ReadFen(game.position, text);
    fclose(file);
}
