// Move ordering: the ordering scores, the lazy selection step, killers and history.
#include "search/ordering.h"

#include <cstring>

#include "board/attacks.h"
#include "movegen/movelist.h"
#include "movegen/generate.h"
#include "movegen/pseudolegal.h"

OrderingTables ordering;

// The bands: the hash move first, then captures and promotions by victim and
// attacker, the killer, and the quiet moves by history. A capture of a rook or
// queen outscores the hash move on purpose: such captures are almost always
// worth trying first.
const int HASH_MOVE_SCORE = 50000;
const int CAPTURE_BASE = 40000;
const int KILLER_SCORE = 20000;
// History credits are halved once an entry reaches this value, which keeps
// every quiet score below the killer band.
const int HISTORY_LIMIT = 8192;

// The history table as one flat array.
static int32_t *const HISTORY = &ordering.history[0][0];

// The place of the entry of the move's piece and destination. The destination
// and piece fields are neighbours in the move word, in the order of the table's
// indices, so the two together are the entry's place in the flat table.
static inline int HistoryIndex(Move move)
{
    return (move >> 8) & 1023;
}

static inline int32_t &HistoryOf(Move move)
{
    return HISTORY[HistoryIndex(move)];
}

// The part of a capture's or promotion's score read from the low byte of its
// word (the captured piece and the promotion): 20 times the victim's value,
// plus the promoted piece's, plus the band's base. Built by the compiler.
struct LowByteScores {
    int32_t score[256];
};

static constexpr LowByteScores BuildLowByteScores()
{
    // Fields 14 and 15 name no piece.
    int value[16] = {};
    for (int piece = 0; piece < 14; piece++)
        value[piece] = PIECE_VALUE[piece];
    LowByteScores table{};
    for (int low = 0; low < 256; low++)
        table.score[low] = 20 * value[low >> 4] + value[low & 15] + CAPTURE_BASE;
    return table;
}

static constexpr LowByteScores LOW_BYTE_SCORES = BuildLowByteScores();

// The score of a capture or promotion, for the tests of the bands below.
static constexpr int CaptureScore(int victim, int attacker, int promotion)
{
    return 20 * PIECE_VALUE[victim] + PIECE_VALUE[promotion] + CAPTURE_BASE - PIECE_VALUE[attacker];
}
// Every capture of a rook or queen outscores the hash move, and every other
// capture or promotion (the best: a pawn taking a bishop and promoting to a
// queen) stays below it.
static_assert(CaptureScore(WR, WQ, NOPIECE) > HASH_MOVE_SCORE, "a rook's capture comes first");
static_assert(CaptureScore(WB, WP, WQ) < HASH_MOVE_SCORE, "the hash move outscores the rest");

// The score of a capture or promotion: the victim first, then the attacker.
static inline int TacticalScore(Move move)
{
    return LOW_BYTE_SCORES.score[move & 0xFF] - PIECE_VALUE[MovePiece(move)];
}

// The loop of ScoreMoves; withHash false when there is no hash move, which
// spares the comparison with it at every move (most nodes have none).
static inline int ScoreEntries(MoveEntry *entry, MoveEntry *end, Move hashMove, Move killer,
                               bool withHash)
{
    int top = -1;
    // Unrolled: the lists of the full generator are long, and the loop's own
    // count and test were a fifth of the work at a quiet move.
#pragma GCC unroll 8
    for (; entry < end; entry++) {
        Move move = entry->move;
        if (withHash && move == hashMove) {
            entry->score = HASH_MOVE_SCORE;
            top = HASH_MOVE_SCORE > top ? HASH_MOVE_SCORE : top;
            continue;
        }
        // The captured-piece and promotion fields together are the low byte.
        if (move & 0xFF) {
            int score = TacticalScore(move);
            entry->score = score;
            top = score > top ? score : top;
        } else if (move == killer) {
            entry->score = KILLER_SCORE;
            top = KILLER_SCORE > top ? KILLER_SCORE : top;
        } else {
            entry->score = HistoryOf(move);
        }
    }
    return top;
}

// Gives every move of the ply's list its ordering score. Returns the highest
// score of the hash move, the captures, promotions and the killer, which is
// the list's highest, since every quiet score lies below those bands; -1 when
// the list has none of them.
int ScoreMoves(int ply, Move hashMove)
{
    MoveEntry *entry = moveLists[ply].entries;
    MoveEntry *end = entry + moveLists[ply].count;
    if (hashMove)
        return ScoreEntries(entry, end, hashMove, ordering.killers[ply], true);
    return ScoreEntries(entry, end, 0, ordering.killers[ply], false);
}

int ScoreCaptures(int ply)
{
    MoveEntry *entry = moveLists[ply].entries;
    MoveEntry *end = entry + moveLists[ply].count;
    int top = -1;
    for (; entry < end; entry++) {
        int score = TacticalScore(entry->move);
        entry->score = score;
        top = score > top ? score : top;
    }
    return top;
}

int HashMoveComesFirst(const Position *position, Move hashMove)
{
    if (!ListHoldsEveryMove(position) || !IsPseudoLegal(position, hashMove))
        return 0;
    // A capture of a rook or queen outscores it; the generator captures
    // whatever piece the side attacks, pinned or not, so none may be attacked,
    // but by the hash move itself when it takes one without promoting (one
    // promotion is outscored by the others).
    const int side = position->side, to = MoveTo(hashMove);
    const Bitboard alone = MovePromotion(hashMove) ? 0 : SquareBit(MoveFrom(hashMove));
    Bitboard victims = position->bb[WR | position->opp] | position->bb[WQ | position->opp];
    while (victims) {
        const int square = PopLowestBit(victims);
        if (square == to ? Attackers(position, square, side) != alone
                         : IsAttacked(position, square, side))
            return 0;
    }
    return 1;
}

HistoryLog historyLog;

// Within each trial's part of the log only the first write of an entry holds
// the value the entry had when the trial began (the later ones hold values from
// within it), so the others go.
static void CompactHistoryLog()
{
    static uint32_t seen[HISTORY_ENTRIES];
    static uint32_t stamp;
    int kept = 0;
    for (int level = 0; level < historyLog.open; level++) {
        int start = historyLog.marks[level];
        int end = level + 1 < historyLog.open ? historyLog.marks[level + 1] : historyLog.length;
        historyLog.marks[level] = kept;
        stamp++;
        for (int i = start; i < end; i++) {
            const HistoryWrite write = historyLog.writes[i];
            if (seen[write.index] != stamp) {
                seen[write.index] = stamp;
                historyLog.writes[kept++] = write;
            }
        }
    }
    historyLog.length = kept;
}

// Logs the entry's value before a write, while a trial is open.
static inline void LogHistoryEntry(int index)
{
    if (historyLog.length == HISTORY_LOG_CAPACITY)
        CompactHistoryLog();
    historyLog.writes[historyLog.length++] = {index, HISTORY[index]};
}

// Halves every entry, logging them first while a trial is open. Out of line:
// it is rare, and the credit that calls it is inlined into the nodes.
static __attribute__((noinline)) void HalveHistory()
{
    if (historyLog.open)
        for (int i = 0; i < HISTORY_ENTRIES; i++)
            LogHistoryEntry(i);
    for (int square = 0; square < 64; square++)
        for (int piece = 0; piece < 16; piece++)
            ordering.history[square][piece] /= 2;
}

// Credits a quiet move that raised alpha with the square of the depth in plies.
void UpdateHistory(Move move, int depth)
{
    if (MoveCaptured(move))
        return;
    const int index = HistoryIndex(move);
    if (historyLog.open)
        LogHistoryEntry(index);
    int32_t &entry = HISTORY[index];
    entry += depth * depth / 256;
    if (entry >= HISTORY_LIMIT)
        HalveHistory();
}

int BeginHistoryTrial()
{
    historyLog.marks[historyLog.open] = historyLog.length;
    return historyLog.open++;
}

void EndHistoryTrial(int level)
{
    historyLog.open = level;
    if (level == 0)
        historyLog.length = 0;
}

// Exchanges a logged value with the table's.
static inline void Exchange(HistoryWrite &write)
{
    const int32_t value = HISTORY[write.index];
    HISTORY[write.index] = write.before;
    write.before = value;
}

// The exchanges from the end of the log back to the trial's start leave the
// table as it was there, and each write holding the value it had replaced;
// the same exchanges forward undo it all.
int ScoreMovesBeforeTrial(int level, int ply, Move hashMove)
{
    const int start = historyLog.marks[level];
    for (int i = historyLog.length - 1; i >= start; i--)
        Exchange(historyLog.writes[i]);
    const int top = ScoreMoves(ply, hashMove);
    for (int i = start; i < historyLog.length; i++)
        Exchange(historyLog.writes[i]);
    EndHistoryTrial(level);
    return top;
}

// Forgets what earlier searches learned about killers and history.
void ClearKillersAndHistory()
{
    memset(ordering.killers, 0, sizeof ordering.killers);
    memset(ordering.history, 0, sizeof ordering.history);
    historyLog.open = 0;
    historyLog.length = 0;
}
