// Placeholder until this module is written.
#include "platform/platform.h"
void PlatformInit() {}
int PlatformStdinIsTerminal() { return 0; }
int PlatformStdoutIsTerminal() { return 0; }
int PlatformInputWaiting() { return 0; }
long PlatformReadInput(char *, long) { return 0; }
int PlatformMilliseconds() { return 0; }
void PlatformSetBright(int) {}
