// The colour-mirror test of the evaluation.
#pragma once

void MirrorTest(const char *line);
