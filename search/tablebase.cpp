// The endgame tables in the search: which tables a path holds, the root moves they keep, and the
// scores of the nodes they decide.
#include "search/tablebase.h"

#include <cstdio>
#include <cstring>

#include "board/makemove.h"
#include "movegen/generate.h"
#include "search/control.h"
#include "search/search.h"
#include "search/syzygy.h"

int tablebasePieces = 0;
int tablebaseDepth = ONE_PLY;

namespace
{

// Room for a folder and a table's name.
const size_t NAME_SIZE = 4096;
const char PIECES[] = "QRBNP";
// The largest tables known hold 7 pieces: 5 beside the kings, at most 126 sets of one side.
const int MAX_BESIDE = 5;
const int MAX_SETS = 126;

struct RootTables {
    int active;
    int result; // SYZYGY_LOSS ... SYZYGY_WIN for the side to move
    int count;
    Move kept[SYZYGY_MOVE_CAPACITY];
};
RootTables rootTables;

// 1 when a folder of the path holds the WDL file of the name.
int TableFound(const char *folders, const char *name)
{
    const char *folder = folders;
    for (;;) {
        const char *end = strchr(folder, ':');
        const size_t length = end ? (size_t)(end - folder) : strlen(folder);
        char path[NAME_SIZE];
        if (length > 0 && length + strlen(name) + 8 < sizeof path) {
            snprintf(path, sizeof path, "%.*s/%s.rtbw", (int)length, folder, name);
            if (FILE *file = fopen(path, "rb")) {
                fclose(file);
                return 1;
            }
        }
        if (!end)
            return 0;
        folder = end + 1;
    }
}

// Every set of the length of pieces beside a king, strongest first as the tables' names write
// them, from the piece at first on; returns the sets stored.
int PieceSets(char (*sets)[8], int length, int first = 0, int at = 0, char *prefix = nullptr)
{
    char own[8];
    if (!prefix)
        prefix = own;
    if (at == length) {
        memcpy(sets[0], prefix, (size_t)length);
        sets[0][length] = '\0';
        return 1;
    }
    int stored = 0;
    for (int p = first; p < 5; p++) {
        prefix[at] = PIECES[p];
        stored += PieceSets(sets + stored, length, p, at + 1, prefix);
    }
    return stored;
}

// The tables of up to the given number of pieces the folders hold, each once: the side with more
// pieces is named first, both orders are tried where the sides have as many.
int CountTables(const char *folders, int pieces)
{
    static char white[MAX_SETS][8];
    static char black[MAX_SETS][8];
    int found = 0;
    for (int beside = 1; beside <= pieces - 2 && beside <= MAX_BESIDE; beside++)
        for (int w = beside; 2 * w >= beside; w--) {
            const int whiteCount = PieceSets(white, w);
            const int blackCount = PieceSets(black, beside - w);
            for (int i = 0; i < whiteCount; i++)
                for (int k = 0; k < blackCount; k++) {
                    char name[24];
                    snprintf(name, sizeof name, "K%svK%s", white[i], black[k]);
                    found += TableFound(folders, name);
                }
        }
    return found;
}

// Higher is better: the result first, then the shortest win or the longest loss.
int MoveRank(const SyzygyMove &move)
{
    const int DISTANCE = 1 << 12;
    if (move.result == SYZYGY_WIN)
        return SYZYGY_WIN * DISTANCE + DISTANCE - 1 - move.dtz;
    if (move.result == SYZYGY_LOSS)
        return move.dtz;
    return move.result * DISTANCE;
}

int SameMove(Move move, const SyzygyMove &ranked)
{
    return MoveFrom(move) == ranked.from && MoveTo(move) == ranked.to &&
           (MovePromotion(move) & ~1) == ranked.promotion;
}

} // namespace

int TablebasesAvailable()
{
    return SyzygyAvailable();
}

bool TablebasePathIsOff(const char *folders)
{
    return folders[0] == '\0' || strcmp(folders, "<empty>") == 0;
}

int SetTablebasePath(const char *folders)
{
    if (TablebasePathIsOff(folders)) {
        tablebasePieces = 0;
        return 0;
    }
    const int pieces = SyzygyLoad(folders);
    const int found = pieces > 0 ? CountTables(folders, pieces) : 0;
    tablebasePieces = found > 0 ? pieces : 0;
    return found;
}

void SetTablebaseDepth(int plies)
{
    tablebaseDepth = plies * ONE_PLY;
}

void RankRootMoves(Position *position)
{
    rootTables.active = 0;
    if (!tablebasePieces || (position->castling & 15) != 0 ||
        PopCount(~position->bb[0]) > tablebasePieces)
        return;
    // Mate and stalemate on the board first: the tables read a mated side as winning.
    Move legal[SYZYGY_MOVE_CAPACITY];
    int legalCount = 0;
    GenerateMoves(position, 0);
    for (int i = 0; i < moveLists[0].count && legalCount < SYZYGY_MOVE_CAPACITY; i++) {
        const Move move = moveLists[0].entries[i].move;
        if (MakeMove(position, move)) {
            UnmakeMove(position);
            legal[legalCount++] = move;
        }
    }
    static SyzygyMove ranked[SYZYGY_MOVE_CAPACITY];
    const int count = legalCount > 0 ? SyzygyProbeRoot(position, ranked) : -1;
    if (count <= 0)
        return;
    int best = 0;
    for (int i = 1; i < count; i++)
        if (MoveRank(ranked[i]) > MoveRank(ranked[best]))
            best = i;
    // Every move of the best result is kept, but of a win or a loss only the best distance.
    const int result = ranked[best].result;
    const int exact = result == SYZYGY_WIN || result == SYZYGY_LOSS;
    rootTables.count = 0;
    for (int i = 0; i < count; i++) {
        if (ranked[i].result != result || (exact && MoveRank(ranked[i]) != MoveRank(ranked[best])))
            continue;
        for (int k = 0; k < legalCount; k++)
            if (SameMove(legal[k], ranked[i]))
                rootTables.kept[rootTables.count++] = legal[k];
    }
    rootTables.active = rootTables.count > 0;
    rootTables.result = result;
}

int RootMoveKept(Move move)
{
    if (!rootTables.active)
        return 1;
    for (int i = 0; i < rootTables.count; i++)
        if (rootTables.kept[i] == move)
            return 1;
    return 0;
}

int ReportedScore(int score)
{
    if (!rootTables.active)
        return score;
    if (rootTables.result == SYZYGY_WIN)
        return score > MATE_THRESHOLD ? score : TB_WIN_SCORE;
    if (rootTables.result == SYZYGY_LOSS)
        return score < -MATE_THRESHOLD ? score : -TB_WIN_SCORE;
    return 0;
}

int TablebaseNode(const Position *position, int alpha, int beta, int depth, int ply,
                  HashEntry *slot, int *score)
{
    if (PopCount(~position->bb[0]) > tablebasePieces || (position->castling & 15) != 0)
        return 0;
    const int result = SyzygyProbeWdl(position);
    if (result < 0)
        return 0;
    searchStatus.tbhits++;
    int value = 0;
    int bound = BOUND_EXACT;
    if (result == SYZYGY_WIN) {
        value = TB_WIN_SCORE - ply;
        bound = BOUND_LOWER;
    } else if (result == SYZYGY_LOSS) {
        value = ply - TB_WIN_SCORE;
        bound = BOUND_UPPER;
    }
    if (bound == BOUND_LOWER && value < beta)
        return 0;
    if (bound == BOUND_UPPER && value > alpha)
        return 0;
    // The result holds at any depth: kept in the hash like a deep search's.
    const int stored =
        depth + 6 * ONE_PLY < MAX_PLY * ONE_PLY ? depth + 6 * ONE_PLY : MAX_PLY * ONE_PLY;
    StoreInSlot(slot, position->key, 0, stored, value, bound, 0, ply);
    *score = bound == BOUND_LOWER ? beta : bound == BOUND_UPPER ? alpha : 0;
    return 1;
}
