// Placeholder until this module is written.
#include "driver/engine.h"
const char ENGINE_NAME[] = "Tavol 0.1";
const char BUILD_DATE[] = "22-Dec-2026";
Position *gamePosition;
