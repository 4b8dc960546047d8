// "ping N" and its "pong N". The pong tells a front end that everything before the ping is
// done, so one sent while the engine thinks on its move comes after that move.
#include "driver/ping.h"

#include <cstdlib>
#include <cstring>

#include "io/console.h"
#include "io/words.h"

// A front end waits for each pong before its next ping; a few are kept all the same, and one
// beyond them is answered at once rather than lost.
static const int QUEUED_PING_LIMIT = 4;
static char *queuedPings[QUEUED_PING_LIMIT];
static int queuedPingCount;

// The word is exactly "ping", so the line has at least four characters after its blanks.
void AnswerPing(const char *line)
{
    Print("po%s\n", SkipBlanks(line) + 2);
}

void QueuePing(const char *line)
{
    char *copy = queuedPingCount < QUEUED_PING_LIMIT ? strdup(line) : nullptr;
    if (!copy) {
        AnswerPing(line);
        return;
    }
    queuedPings[queuedPingCount++] = copy;
}

void AnswerQueuedPings()
{
    for (int i = 0; i < queuedPingCount; i++) {
        AnswerPing(queuedPings[i]);
        free(queuedPings[i]);
    }
    queuedPingCount = 0;
}
