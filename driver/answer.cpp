// The engine's answer: a search of the game, its announcement and its move.
#include "driver/answer.h"

#include <cstring>

#include "board/makemove.h"
#include "board/notation.h"
#include "driver/book.h"
#include "driver/game.h"
#include "driver/ping.h"
#include "io/console.h"
#include "search/control.h"
#include "search/think.h"

int answerWithPonder = 0;

// Prints the answer in the protocol's form; every UCI "go" gets exactly one
// "bestmove", even when there is no move.
static void AnnounceMove(Move move, Move reply)
{
    if (move == 0) {
        if (console.protocol == PROTOCOL_UCI)
            Print("\nbestmove 0000\n");
        return;
    }
    char text[MOVE_TEXT_SIZE];
    MoveToText(move, text);
    if (console.protocol == PROTOCOL_UCI && answerWithPonder && reply != 0) {
        char replyText[MOVE_TEXT_SIZE];
        Print("\nbestmove %s ponder %s\n", text, MoveToText(reply, replyText));
    } else if (console.protocol == PROTOCOL_UCI) {
        Print("\nbestmove %s\n", text);
    } else {
        // xboard takes Chess960's castling as O-O or O-O-O, from the rook's side.
        if (chess960 && IsCastling(move))
            strcpy(text, CastlingName(move));
        Highlight(1);
        Print("\nmove %s\n\n", text);
        Highlight(0);
    }
}

// The limits of a "go" belong to that search alone.
static void ClearGoLimits()
{
    searchLimits.infinite = 0;
    searchLimits.ponder = 0;
    searchLimits.depth = 0;
    searchLimits.nodes = 0;
}

// Answers from the book when it may: a search that waits for a stop (infinite, pondering) is
// asked for its thinking, not for a move. 1 when the book answered.
static int AnswerFromBook(Position *position)
{
    if (!ownBook || searchLimits.infinite || searchLimits.ponder)
        return 0;
    const BookChoice choice = ChooseBookMove(position);
    if (choice.move == 0)
        return 0;
    char text[MOVE_TEXT_SIZE];
    if (console.protocol == PROTOCOL_UCI)
        Print("info string book move %s weight %d\n", MoveToText(choice.move, text), choice.weight);
    ClearGoLimits();
    AnnounceMove(choice.move, choice.reply);
    if (console.protocol != PROTOCOL_UCI)
        MakeMove(position, choice.move);
    AnswerQueuedPings();
    return 1;
}

// The answer to a move or a "go": the search, the wait for a stop, the announcement, the move.
void ThinkAndPlay(Position *position)
{
    // Step 1. A game the engine has carried on by itself (one "go" after
    // another) drops its history as a user move would, or the undo stack
    // would fill and every move be refused.
    LimitHistory(position);
    if (AnswerFromBook(position))
        return;
    SearchResult result = Think(position);

    // Step 2. A "go infinite" search that ended by itself waits for its stop,
    // a pondering one for its stop or "ponderhit"; a search that ended by
    // itself answers.
    if (result.stop == STOP_NONE && (searchLimits.infinite || searchLimits.ponder) && console.protocol == PROTOCOL_UCI)
        WaitForStop();
    StopSearch(STOP_ANSWER);
    ClearGoLimits();

    // Step 3. A finished or stopped search plays its move, an abandoned one nothing. A UCI
    // front end sends the whole position before every "go", so there the answer only names
    // the move: a second "go" searches the same position.
    if (searchStatus.stop == STOP_ANSWER) {
        AnnounceMove(result.move, result.reply);
        if (result.move != 0 && console.protocol != PROTOCOL_UCI)
            MakeMove(position, result.move);
    }

    // Step 4. The pings that came during the search, now that what came before them is done.
    AnswerQueuedPings();
}
