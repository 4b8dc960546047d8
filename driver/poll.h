// Input handling during a search.
#pragma once

enum { MODE_ANALYSIS = 1, MODE_THINK = 2, MODE_EPD = 3 };

extern int searchMode;
extern int stopState;
extern int startTime;
extern int multiPV;

void CheckInput();
// After a "go infinite" search has ended by itself: waits, serving lines as
// the poll does, until a stop arrives, so that "bestmove" never comes early.
void WaitForStop();
