// The calls of libfathom. The library's faults shape them: a WDL probe fails unless the fifty-move
// counter is 0 and any probe fails with castling rights, so neither is tried then; it asserts on
// a position whose side not to move is in check; a mated root decodes as a win; and a probe after
// its tables were freed (tb_free, or tb_init of an empty path) crashes, so they are never freed.
#include "search/syzygy.h"

#ifdef TAVOL_TABLEBASES

#include <stdlib.h>
#include <string.h>

#include <tbprobe.h>

#include "board/attacks.h"

namespace
{

// The library's squares count from a1, the engine's from a8.
uint64_t LibrarySet(Bitboard set)
{
    uint64_t out = 0;
    while (set) {
        const int square = PopLowestBit(set);
        out |= 1ULL << (square ^ 56);
    }
    return out;
}

struct LibraryBoard {
    uint64_t white, black, kings, queens, rooks, bishops, knights, pawns;
    unsigned ep;
    bool turn;
};

// 0 when the library would fail or assert on the position.
int Answerable(const Position *position)
{
    if ((position->castling & 15) != 0 || PopCount(~position->bb[0]) > (int)TB_LARGEST)
        return 0;
    return !IsAttacked(position, position->king[position->opp], position->side);
}

LibraryBoard ToLibrary(const Position *position)
{
    const Bitboard *bb = position->bb;
    LibraryBoard board;
    board.white = LibrarySet(bb[14 + WHITE]);
    board.black = LibrarySet(bb[14 + BLACK]);
    board.kings = LibrarySet(bb[WK] | bb[BK]);
    board.queens = LibrarySet(bb[WQ] | bb[BQ]);
    board.rooks = LibrarySet(bb[WR] | bb[BR]);
    board.bishops = LibrarySet(bb[WB] | bb[BB]);
    board.knights = LibrarySet(bb[WN] | bb[BN]);
    board.pawns = LibrarySet(bb[WP] | bb[BP]);
    board.ep = position->ep < NOSQUARE ? (unsigned)(position->ep ^ 56) : 0;
    board.turn = position->side == WHITE;
    return board;
}

const int PROMOTION_PIECE[5] = {0, WQ, WR, WB, WN};

void SetMove(SyzygyMove *move, int from, int to, int promotes)
{
    move->from = from ^ 56;
    move->to = to ^ 56;
    move->promotion = promotes >= 1 && promotes <= 4 ? PROMOTION_PIECE[promotes] : 0;
}

// The WDL fallback's ranks, from loss to win.
int RankResult(int rank)
{
    return rank <= -1000 ? SYZYGY_LOSS
           : rank < 0    ? SYZYGY_BLESSED_LOSS
           : rank == 0   ? SYZYGY_DRAW
           : rank < 1000 ? SYZYGY_CURSED_WIN
                         : SYZYGY_WIN;
}

} // namespace

int SyzygyAvailable()
{
    return 1;
}

int SyzygyLoad(const char *folders)
{
    // The library counts an empty folder after a final ':' and then reads past the end of its
    // copy of the list looking for it, so the list goes without trailing separators. (A plain
    // buffer, not a std::string: that would link libstdc++ and slow every start-up.)
    size_t length = strlen(folders);
    while (length > 0 && folders[length - 1] == ':')
        length--;
    if (length == 0)
        return 0;
    char *list = (char *)malloc(length + 1);
    if (list == nullptr)
        return 0;
    memcpy(list, folders, length);
    list[length] = '\0';
    const bool loaded = tb_init(list);
    free(list);
    return loaded ? (int)TB_LARGEST : 0;
}

int SyzygyProbeWdl(const Position *position)
{
    if (position->fifty != 0 || !Answerable(position))
        return -1;
    const LibraryBoard b = ToLibrary(position);
    const unsigned result = tb_probe_wdl(b.white, b.black, b.kings, b.queens, b.rooks, b.bishops,
                                         b.knights, b.pawns, 0, 0, b.ep, b.turn);
    return result == TB_RESULT_FAILED ? -1 : (int)result;
}

int SyzygyProbeRoot(const Position *position, SyzygyMove *moves)
{
    if (!Answerable(position))
        return -1;
    const LibraryBoard b = ToLibrary(position);
    static unsigned results[TB_MAX_MOVES];
    const unsigned rule50 = (unsigned)position->fifty;
    const unsigned root = tb_probe_root(b.white, b.black, b.kings, b.queens, b.rooks, b.bishops,
                                        b.knights, b.pawns, rule50, 0, b.ep, b.turn, results);
    int count = 0;
    if (root != TB_RESULT_FAILED) {
        for (; results[count] != TB_RESULT_FAILED && count < SYZYGY_MOVE_CAPACITY; count++) {
            const unsigned r = results[count];
            SetMove(&moves[count], TB_GET_FROM(r), TB_GET_TO(r), TB_GET_PROMOTES(r));
            moves[count].result = (int)TB_GET_WDL(r);
            moves[count].dtz = (int)TB_GET_DTZ(r);
        }
        return count;
    }
    // Without the DTZ table, the WDL table of every move.
    static TbRootMoves ranked;
    if (!tb_probe_root_wdl(b.white, b.black, b.kings, b.queens, b.rooks, b.bishops, b.knights,
                           b.pawns, rule50, 0, b.ep, b.turn, true, &ranked))
        return -1;
    for (; count < (int)ranked.size && count < SYZYGY_MOVE_CAPACITY; count++) {
        const TbRootMove &m = ranked.moves[count];
        SetMove(&moves[count], TB_MOVE_FROM(m.move), TB_MOVE_TO(m.move), TB_MOVE_PROMOTES(m.move));
        moves[count].result = RankResult(m.tbRank);
        moves[count].dtz = 0;
    }
    return count;
}

#else

// A build without the library: no tables.
int SyzygyAvailable()
{
    return 0;
}
int SyzygyLoad(const char *)
{
    return 0;
}
int SyzygyProbeWdl(const Position *)
{
    return -1;
}
int SyzygyProbeRoot(const Position *, SyzygyMove *)
{
    return -1;
}

#endif
