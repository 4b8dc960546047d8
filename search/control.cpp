// The state of the running search and its poll.
#include "search/control.h"

#include "platform/platform.h"
#include "search/timecontrol.h"

SearchMode searchMode;
StopReason stopState;
int startTime;
int64_t nodes;
int64_t qnodes;

int multiPV = 1;
int searchDepthLimit;
long long searchNodeLimit;
int xboardDepthLimit;
int searchInfinite;

// The first reason sticks: a stop never turns into an abandon (the move would
// be lost) nor an abandon into a stop (a move would be played after "new").
void StopSearch(StopReason reason)
{
    if (stopState == STOP_NONE)
        stopState = reason;
}

// The hard time limit and the node limit hold for thinking and test positions
// only; an analysis runs until it is told to stop.
void PollSearch()
{
    if (searchMode == MODE_THINK || searchMode == MODE_EPD) {
        if (PlatformMilliseconds() - startTime >= hardTimeLimit)
            StopSearch(STOP_ANSWER);
        if (searchNodeLimit > 0 && nodes + qnodes >= searchNodeLimit)
            StopSearch(STOP_ANSWER);
    }
    ServeSearchInput();
}
