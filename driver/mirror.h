// The colour-mirror test and position loading.
#pragma once
#include "board/position.h"

void MirrorPosition(Position *position);
void MirrorTest(const char *line);
void LoadPosition(const char *line);
