// The command loop and its table.
#pragma once

void CommandLoop();
// The command-word rule with the table's minimum length for the keyword: the
// commands served during a search take their words from the table.
int IsTableCommand(const char *line, const char *keyword);
// Runs the line when the loop would run it as that keyword's command; 1 when it did.
int RunIfCommand(const char *line, const char *keyword);

// Refuses a line that is a move, bare or after "usermove", when none can be played (the
// engine thinks on its own move); 1 when it was one.
int RefuseMoveLine(const char *line);

// What a line read during an analysis did to the game.
enum GameChange {
    CHANGE_NONE,    // the line changes no position
    CHANGE_REFUSED, // a move that is not legal or a setboard that is no position, refused aloud
    CHANGE_MADE,    // a move played, or "undo", "remove", "setboard" or "new" run
};
// Runs the line as the command loop does when it is a move (bare or after
// "usermove"), "undo", "remove", "setboard" or "new", except that no move is
// answered; a word shaped like a move is refused as the loop refuses it.
GameChange ChangeGame(const char *line);
