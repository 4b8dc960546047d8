// What a search is asked to do and how it stands: its mode, its limits, why it
// ended, its clock start and its node counts. The driver sets the limits, the
// search keeps the rest.
#pragma once
#include <cstdint>

enum SearchMode { MODE_NONE = 0, MODE_ANALYSIS = 1, MODE_THINK = 2, MODE_EPD = 3 };

// Why a search ended. An abandoned search gives no answer (after "new", or when
// an analysis or a test suite is left); a stopped one answers with the best
// move it has; a restarted one is an analysis whose game position changed
// under it, abandoned to begin again on the new position.
enum StopReason { STOP_NONE = 0, STOP_ABANDON = 1, STOP_ANSWER = 2, STOP_RESTART = 3 };

// How the running (or the last) search stands.
struct SearchStatus {
    SearchMode mode;
    StopReason stop;
    int startTime; // the clock at the start, in milliseconds
    int64_t nodes; // 64-bit: a long analysis passes 2^31 nodes
    int64_t qnodes;
    int64_t tbhits; // the positions the endgame tables scored
};
extern SearchStatus searchStatus;

// What the searches are asked beyond the clock (0 = no limit).
struct SearchLimits {
    int depth;       // the iteration depth of the next search ("go depth")
    long long nodes; // the node total of the next search ("go nodes")
    int xboardDepth; // the "sd" setting, kept until "new"
    int infinite;    // "go infinite": the answer waits for "stop" even when the search ends first
    int multiPV;     // the root lines reported (UCI MultiPV)
    int ponder;      // "go ponder": no time limit, and no answer before "ponderhit" or "stop"
};
extern SearchLimits searchLimits;

// No status and no limits: the state before the first search.
void ResetSearch();

// Records the end of the search; the first reason sticks.
void StopSearch(StopReason reason);
// Called about every 1,024 nodes: enforces the limits and lets the driver serve
// the input. Out of line: see the speed notes.
__attribute__((noinline)) void PollSearch();

// After a "go infinite" or a pondering search, or an xboard analysis, has
// ended by itself: waits, serving lines as the poll does, until a stop arrives
// (or a "ponderhit" ends the pondering of a finite search), so that "bestmove"
// never comes early and the analysis still follows the game.
void WaitForStop();

// The hook of the poll, defined by the driver: reads and serves one line, when
// one is waiting or, with wait set, once one arrives; stops the search when
// the line (or the end of input) asks for it.
void ServeSearchInput(int wait);
