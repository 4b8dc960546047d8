// Placeholder until this module is written.
#include "driver/poll.h"
int searchMode;
int stopState;
int startTime;
int multiPV = 1;
void CheckInput() {}
