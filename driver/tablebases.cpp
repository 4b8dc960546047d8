// The endgame tables' folders from either protocol, and the line that tells what was found.
#include "driver/tablebases.h"

#include <cstdlib>
#include <strings.h>

#include "io/console.h"
#include "io/words.h"
#include "search/tablebase.h"

void SetTablebaseFolders(const char *folders)
{
    const int found = SetTablebasePath(folders);
    // A path that means off has still gone through the loader above; only the count is left
    // unprinted.
    if (TablebasePathIsOff(folders))
        return;
    if (console.protocol == PROTOCOL_UCI)
        Print("info string Found %d tablebases\n", found);
    else
        Print("Found %d tablebases\n", found);
}

void EgtPathCommand(const char *line)
{
    const char *kind = SkipBlanks(SkipWord(SkipBlanks(line)));
    const char *path = SkipBlanks(SkipWord(kind));
    // The length test makes the match exact: "syzygyx" would pass the six-character comparison
    // alone.
    if (!TablebasesAvailable() || SkipWord(kind) - kind != 6 || strncasecmp(kind, "syzygy", 6) != 0)
        return;
    // Everything after the kind is taken, so a folder name may hold blanks; a null copy changes
    // nothing.
    if (char *folders = CopyTrimmed(path)) {
        SetTablebaseFolders(folders);
        free(folders);
    }
}
