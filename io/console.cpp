// Console output, input and the log: every character in or out passes through here.
#include "io/console.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

Console console;

// Input is read through this buffer, so that InputAvailable can see what a read left behind.
static char inputBuffer[1 << 16];
static long inputStart;
static long inputEnd;
static int endOfInputSeen; // the platform reported the end; the next read returns no line

static int outputReady;

// Makes standard output unbuffered; done before its first use, as setvbuf demands.
static void PrepareOutput()
{
    if (outputReady)
        return;
    setvbuf(stdout, nullptr, _IONBF, 0);
    outputReady = 1;
}

// Writes text of a known length to standard output and copies it to the log.
static void Emit(const char *text, size_t length, int toScreen)
{
    if (console.silent)
        return;
    if (toScreen) {
        PrepareOutput();
        fwrite(text, 1, length, stdout);
        fflush(stdout);
    }
    if (console.log) {
        fwrite(text, 1, length, console.log);
        fflush(console.log);
    }
}

// Formats into a stack buffer, or a heap buffer when the text is longer, and emits it.
static void EmitFormatted(int toScreen, const char *format, va_list arguments)
{
    char local[16384];
    va_list copy;
    va_copy(copy, arguments);
    int length = vsnprintf(local, sizeof local, format, arguments);
    if (length < 0) {
        va_end(copy);
        return;
    }
    if ((size_t)length < sizeof local) {
        Emit(local, (size_t)length, toScreen);
    } else {
        char *large = (char *)malloc((size_t)length + 1);
        if (large) {
            vsnprintf(large, (size_t)length + 1, format, copy);
            Emit(large, (size_t)length, toScreen);
            free(large);
        }
    }
    va_end(copy);
}

// Writes formatted text to standard output and to the log; adds no newline.
void Print(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    EmitFormatted(1, format, arguments);
    va_end(arguments);
}

// Writes formatted text to the log alone.
void LogOnly(const char *format, ...)
{
    if (!console.log)
        return;
    va_list arguments;
    va_start(arguments, format);
    EmitFormatted(0, format, arguments);
    va_end(arguments);
}

// Refills the input buffer, waiting for input; 0 when the input has ended.
static int FillInput()
{
    if (endOfInputSeen)
        return 0;
    long got = PlatformReadInput(inputBuffer, (long)sizeof inputBuffer);
    if (got <= 0) {
        endOfInputSeen = 1;
        return 0;
    }
    inputStart = 0;
    inputEnd = got;
    return 1;
}

// Room for a text of the length and its NUL, grown by doubling; 0 when memory runs out.
static int ReserveLine(InputLine *line, long length)
{
    if (length < line->capacity)
        return 1;
    long capacity = line->capacity > 0 ? line->capacity : 256;
    while (capacity <= length)
        capacity *= 2;
    char *text = (char *)realloc(line->text, (size_t)capacity);
    if (!text)
        return 0;
    line->text = text;
    line->capacity = capacity;
    return 1;
}

// Reads one whole line, logs it as read, strips its line end; LINE_END (and inputEnded set) once
// the input has ended. A line too long to keep is still read to its end, so that no piece of it
// is ever taken for a line of its own.
LineRead ReadInputLine(InputLine *line)
{
    if (console.inputEnded)
        return LINE_END;
    long length = 0; // the bytes before the line feed, kept or not
    int kept = 1;
    int complete = 0;
    while (!complete) {
        // Step 1. The waiting bytes up to and including a line feed.
        if (inputStart >= inputEnd && !FillInput())
            break;
        const char *start = inputBuffer + inputStart;
        const char *feed = (const char *)memchr(start, '\n', (size_t)(inputEnd - inputStart));
        long span = feed ? feed + 1 - start : inputEnd - inputStart;
        complete = feed != nullptr;
        inputStart += span;
        // Step 2. The log receives the line exactly as it came, NUL bytes and line end included.
        if (console.log) {
            fwrite(start, 1, (size_t)span, console.log);
            fflush(console.log);
        }
        long text = complete ? span - 1 : span;
        kept = kept && length + text <= MAX_INPUT_LINE && ReserveLine(line, length + text);
        if (kept)
            memcpy(line->text + length, start, (size_t)text);
        length += text;
    }
    if (length == 0 && !complete) {
        console.inputEnded = 1;
        return LINE_END;
    }
    if (!kept) {
        Print("Error (line too long): %ld bytes\n", length);
        return LINE_REFUSED;
    }
    // Step 3. Strip every trailing line feed and carriage return of the text.
    line->text[length] = '\0';
    size_t text = strlen(line->text);
    while (text > 0 && (line->text[text - 1] == '\n' || line->text[text - 1] == '\r'))
        line->text[--text] = '\0';
    return LINE_READ;
}

void FreeInputLine(InputLine *line)
{
    free(line->text);
    line->text = nullptr;
    line->capacity = 0;
}

// Forgets buffered input and a seen end of input, so that reading starts afresh (for tests).
void ResetInput()
{
    inputStart = 0;
    inputEnd = 0;
    endOfInputSeen = 0;
    console.inputEnded = 0;
}

// 1 when a read would find input (or the end of it) at once; never blocks, never consumes.
int InputAvailable()
{
    if (console.inputEnded)
        return 0;
    if (inputStart < inputEnd || endOfInputSeen)
        return 1;
    return PlatformInputWaiting();
}

// Classifies standard input and makes standard output unbuffered.
void InitInput()
{
    console.inputIsPipe = PlatformStdinIsTerminal() ? 0 : 1;
    if (console.inputIsPipe)
        console.protocol = PROTOCOL_UCI;
    PrepareOutput();
}

// Bright or normal text at a terminal; nothing reaches a pipe or the log.
void Highlight(int on)
{
    PrepareOutput();
    fflush(stdout);
    PlatformSetBright(on);
}
