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
    char local[4 * INPUT_LINE_SIZE];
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

// Reads one line, or a piece of at most INPUT_LINE_SIZE - 1 characters of a longer one, logs it
// as read, strips its line end; 0 (and inputEnded set) once the input has ended.
int ReadInputLine(char *buffer)
{
    buffer[0] = '\0';
    if (console.inputEnded)
        return 0;
    // Step 1. Gather bytes up to and including a line feed, or until the piece is full.
    long length = 0;
    int complete = 0;
    while (!complete && length < INPUT_LINE_SIZE - 1) {
        if (inputStart >= inputEnd && !FillInput())
            break;
        char c = inputBuffer[inputStart++];
        buffer[length++] = c;
        if (c == '\n')
            complete = 1;
    }
    buffer[length] = '\0';
    if (length == 0) {
        console.inputEnded = 1;
        return 0;
    }
    // Step 2. The log receives the piece exactly as it came, NUL bytes and line end included.
    if (console.log) {
        fwrite(buffer, 1, (size_t)length, console.log);
        fflush(console.log);
    }
    // Step 3. Strip every trailing line feed and carriage return of the text.
    size_t text = strlen(buffer);
    while (text > 0 && (buffer[text - 1] == '\n' || buffer[text - 1] == '\r'))
        buffer[--text] = '\0';
    return 1;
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
        console.uci = 1;
    PrepareOutput();
}

// Bright or normal text at a terminal; nothing reaches a pipe or the log.
void Highlight(int on)
{
    PrepareOutput();
    fflush(stdout);
    PlatformSetBright(on);
}
