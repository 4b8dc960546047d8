// "ping N" and its "pong N": at once, or after the move of a search it arrived in.
#pragma once

// Prints the pong of a "ping" line: the line with its second letter turned into o.
void AnswerPing(const char *line);
// Keeps a ping that arrived while the engine thinks on its move, for AnswerQueuedPings.
void QueuePing(const char *line);
// Answers the kept pings in their order, after the engine's move (or its abandoned search).
void AnswerQueuedPings();
