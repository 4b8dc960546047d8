// Placeholder until this module is written.
#include "driver/uci.h"
void UciCommand() {}
void PositionCommand(const char *) {}
void GoCommand(const char *) {}
void SetOptionCommand(const char *) {}
