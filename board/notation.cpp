// Placeholder until this module is written.
#include "board/notation.h"
Move ParseMove(const Position *, const char *) { return 0; }
char *MoveToText(Move, char *buffer) { buffer[0] = 0; return buffer; }
char *MoveToSan(const Position *, Move, char *buffer) { buffer[0] = 0; return buffer; }
