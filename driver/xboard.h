// The words of the xboard protocol that no other front end sends.
#pragma once

void XboardCommand(const char *line);
void VariantCommand(const char *line);
void PlayOtherCommand(const char *line);
void PostCommand(const char *line);
void NoPostCommand(const char *line);
void SdCommand(const char *line);

void TimeCommand(const char *line);
void LevelCommand(const char *line);
void StCommand(const char *line);
