// The analysis command.
#pragma once

// Analyses the game position, following the changes of the game read meanwhile.
void Analyze();
