// The engine's name and build date: the version and the date are the build's, written into the
// code.
#include "driver/identity.h"

#ifndef TAVOL_BUILD_DATE
#define TAVOL_BUILD_DATE "01-Jan-2000"
#endif

const char ENGINE_NAME[] = "Tavol " TAVOL_VERSION;
const char BUILD_DATE[] = TAVOL_BUILD_DATE;
