// Placeholder until this module is written.
#include "board/fen.h"
const char START_FEN[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
int ReadFen(Position *, const char *) { return 0; }
char *WriteFen(const Position *, char *buffer) { buffer[0] = 0; return buffer; }
void SetStartPosition(Position *position) { ReadFen(position, START_FEN); }
