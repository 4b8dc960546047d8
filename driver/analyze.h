// The analysis command.
#pragma once
#include "board/position.h"

void Analyze(const Position *position);
