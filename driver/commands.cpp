// Placeholder until this module is written.
#include "driver/commands.h"
int xboardMode;
int forceMode;
void CommandLoop() {}
void LimitGameHistory() {}
