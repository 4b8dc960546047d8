// The state of the running search and its poll.
#include "search/control.h"

#include "search/timecontrol.h"

SearchStatus searchStatus;
SearchLimits searchLimits = {0, 0, 0, 0, 1, 0};

// One root line, as at start-up.
void ResetSearch()
{
    searchStatus = SearchStatus();
    searchLimits = SearchLimits();
    searchLimits.multiPV = 1;
}

// The first reason sticks: a stop never turns into an abandon (the move would
// be lost) nor an abandon into a stop (a move would be played after "new").
void StopSearch(StopReason reason)
{
    if (searchStatus.stop == STOP_NONE)
        searchStatus.stop = reason;
}

// The hard time limit and the node limit hold for thinking and test positions
// only; an analysis runs until it is told to stop.
void PollSearch()
{
    if (searchStatus.mode == MODE_THINK || searchStatus.mode == MODE_EPD) {
        if (HardLimitPassed())
            StopSearch(STOP_ANSWER);
        if (searchLimits.nodes > 0 &&
            searchStatus.nodes + searchStatus.qnodes >= searchLimits.nodes)
            StopSearch(STOP_ANSWER);
    }
    ServeSearchInput(0);
}

// The end of input ends the wait as it ends the search of the mode.
void WaitForStop()
{
    while (searchStatus.stop == STOP_NONE &&
           (searchStatus.mode == MODE_ANALYSIS || searchLimits.infinite || searchLimits.ponder))
        ServeSearchInput(1);
}
