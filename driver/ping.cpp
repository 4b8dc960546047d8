// "ping N" and its "pong N". The pong tells a front end that everything before the ping is
// done, so one sent while the engine thinks on its move comes after that move.
#include "driver/ping.h"

#include <cstdio>

#include "io/console.h"

// A front end waits for each pong before its next ping; a few are kept all the same, and one
// beyond them is answered at once rather than lost.
static const int QUEUED_PING_LIMIT = 4;
static char queuedPings[QUEUED_PING_LIMIT][INPUT_LINE_SIZE];
static int queuedPingCount;

// The word is exactly "ping", so the line has at least four characters.
void AnswerPing(const char *line)
{
    Print("po%s\n", line + 2);
}

void QueuePing(const char *line)
{
    if (queuedPingCount == QUEUED_PING_LIMIT) {
        AnswerPing(line);
        return;
    }
    snprintf(queuedPings[queuedPingCount++], INPUT_LINE_SIZE, "%s", line);
}

void AnswerQueuedPings()
{
    for (int i = 0; i < queuedPingCount; i++)
        AnswerPing(queuedPings[i]);
    queuedPingCount = 0;
}
