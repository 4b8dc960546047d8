// Engine identity and the game in progress.
#pragma once
#include "board/position.h"

extern const char ENGINE_NAME[];
extern const char BUILD_DATE[];
extern Position *gamePosition;
