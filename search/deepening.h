// Iterative deepening with an aspiration window: the one loop of thinking,
// analysis and test positions. What differs between them is the rule each
// passes in.
#pragma once
#include "board/position.h"

// One finished iteration, as a mode's rule sees it.
struct Iteration {
    int depth;          // the depth searched, in plies
    int score;          // its score
    const char *marker; // "" inside the window, "!" after a fail high, "?" after a fail low
    int inside;         // the score fell inside the window searched
    int settled;        // the window was the full one: a fail there is not searched again
    int confirmedDepth; // depth, or one less when a fail sends the search back to repeat it
    int holds;          // the score lies strictly inside the window of the next iteration
};

// A mode's rule: called after every finished iteration, with the best line
// kept already, it prints what the mode prints and returns 1 to end the
// deepening. The context is the mode's own record.
struct DeepeningRule {
    int (*iterationDone)(const Position *position, const Iteration &iteration, void *context);
    void *context;
};

// Deepens from depth 1 until the rule ends it, the search stops, or the
// iteration of depth MAX_PLY - 1 is done.
void Deepen(Position *position, const DeepeningRule &rule);
