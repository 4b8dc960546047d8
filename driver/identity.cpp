// The engine's name and build date, the one thing the build writes into the code.
#include "driver/identity.h"

#ifndef TAVOL_BUILD_DATE
#define TAVOL_BUILD_DATE "01-Jan-2000"
#endif

const char ENGINE_NAME[] = "Tavol 1.0";
const char BUILD_DATE[] = TAVOL_BUILD_DATE;
