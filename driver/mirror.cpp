// Placeholder until this module is written.
#include "driver/mirror.h"
void MirrorPosition(Position *) {}
void MirrorTest(const char *) {}
void LoadPosition(const char *) {}
