// The UCI options: what "uci" announces and what "setoption" sets, one table.
#pragma once

// Prints the "option" line of every option.
void AnnounceOptions();
// "setoption name NAME value VALUE": the option of that name, matched regardless of case, as
// are the words "name" and "value"; an unknown name or a missing value changes nothing.
void SetOptionCommand(const char *line);
// The same during a search: only the options a running search can take; the others wait.
void SetOptionDuringSearch(const char *line);

// The " option=..." words of xboard's feature line: the options xboard's dialog can set.
void AnnounceXboardOptions();
// "option NAME=VALUE", as xboard's engine-settings dialog sends it.
void XboardOptionCommand(const char *line);
