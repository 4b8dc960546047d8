// Reading positions from a file of FEN lines.
#pragma once
#include <cstdio>

// The longest line read from a position file, line end included.
const int FEN_LINE_SIZE = 4096;

int ReadFenLine(FILE *file, char *text);
void LoadPosition(const char *line);
