// The engine's name and build date.
#pragma once

extern const char ENGINE_NAME[];
extern const char BUILD_DATE[];
