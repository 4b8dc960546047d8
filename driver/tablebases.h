// The endgame tables' folders, as UCI's SyzygyPath and xboard's "egtpath" set them.
#pragma once

// Loads the tables of the folders (':' between them; empty for none) and says how many it found.
void SetTablebaseFolders(const char *folders);
// "egtpath syzygy PATH": the folders, the rest of the line; other kinds of tables are ignored.
void EgtPathCommand(const char *line);
