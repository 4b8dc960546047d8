// Placeholder until this module is written.
#include "board/position.h"
#include <cstdlib>
Position *NewPosition() { return (Position *)calloc(1, sizeof(Position)); }
void FreePosition(Position *position) { free(position); }
void ClearPosition(Position *) {}
void PutPiece(Position *, int, int) {}
void RemovePiece(Position *, int) {}
void CopyPosition(Position *destination, const Position *source) { *destination = *source; }
int PositionOk(const Position *) { return 1; }
