// The words of the xboard protocol that no other front end sends: the mode and
// its feature line, the clock and depth words handed to the time control, and
// the thinking lines on and off.
#include "driver/xboard.h"

#include <cstring>

#include "board/notation.h"
#include "driver/game.h"
#include "driver/identity.h"
#include "driver/options.h"
#include "io/console.h"
#include "io/words.h"
#include "search/control.h"
#include "search/tablebase.h"
#include "search/timecontrol.h"

// Enters xboard mode and announces the features the engine supports.
void XboardCommand(const char *)
{
    console.protocol = PROTOCOL_XBOARD;
    Print("\nfeature myname=");
    Print("\"");
    Print("%s", ENGINE_NAME);
    Print("\"");
    Print(" setboard=1 analyze=1 colors=0 san=0 ping=1 name=1 variants=\"normal,fischerandom\"");
    if (TablebasesAvailable())
        Print(" egt=\"syzygy\"");
    AnnounceXboardOptions();
    Print(" done=1\n\n");
}

// "variant fischerandom": Chess960 until "new" or "variant normal"; any other
// variant is refused, as the protocol has it.
void VariantCommand(const char *line)
{
    const char *name = SkipBlanks(SkipWord(SkipBlanks(line)));
    const size_t length = (size_t)(SkipWord(name) - name);
    if (length == 12 && strncmp(name, "fischerandom", length) == 0)
        chess960 = true;
    else if (length == 6 && strncmp(name, "normal", length) == 0)
        chess960 = false;
    else
        Print("Error (unsupported variant): %s\n", SkipBlanks(line));
}

// The engine answers the next move again ("playother": it plays the side not on move).
void PlayOtherCommand(const char *)
{
    game.forceMode = 0;
}

// Thinking lines on ("post") or off ("nopost"); UCI lines are always printed.
void PostCommand(const char *)
{
    console.hideThinking = 0;
}
void NoPostCommand(const char *)
{
    console.hideThinking = 1;
}

// The word at the index of the line (0 is the command word) and the text after it, or none when
// the line has fewer words: the numbers are read from its start.
static const char *WordAt(const char *line, int index)
{
    const char *word = SkipBlanks(line);
    for (int i = 0; i < index && *word != '\0'; i++)
        word = SkipBlanks(SkipWord(word));
    return *word != '\0' ? word : nullptr;
}

// "time N": the engine's remaining time in centiseconds.
void TimeCommand(const char *line)
{
    if (const char *centiseconds = WordAt(line, 1))
        SetTimeFromClock(ClampToInt(TextToInt(centiseconds) * 10.0));
}

// "level MPS BASE INC": only the increment, in whole seconds, is used.
void LevelCommand(const char *line)
{
    if (const char *seconds = WordAt(line, 3))
        SetTimeIncrement(TextToInt(seconds) * 1000.0);
}

// "st N": a fixed time per move in seconds, a fraction allowed.
void StCommand(const char *line)
{
    if (const char *seconds = WordAt(line, 1))
        SetFixedTime(TextToDouble(seconds) * 1000.0);
}

// "sd N": the depth limit of later searches; 0 or less lifts it. A bare "sd" changes nothing.
void SdCommand(const char *line)
{
    if (const char *depth = WordAt(line, 1)) {
        const int plies = TextToInt(depth);
        searchLimits.xboardDepth = plies > 0 ? plies : 0;
    }
}
