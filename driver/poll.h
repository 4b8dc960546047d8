// Input handling during a search.
#pragma once

// After a "go infinite" search has ended by itself: waits, serving lines as
// the poll does, until a stop arrives, so that "bestmove" never comes early.
void WaitForStop();
