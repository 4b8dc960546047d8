// Pawn-hash entries against a structure worked out square by square, and the pawn hash.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "board/fen.h"
#include "board/position.h"
#include "board/tables.h"
#include "eval/pawns.h"
#include "eval/pst.h"

namespace
{

int Sq(const char *name)
{
    return (name[0] - 'a') + 8 * ('8' - name[1]);
}

Bitboard Set(std::initializer_list<const char *> names)
{
    Bitboard set = 0;
    for (const char *name : names)
        set |= SQUARE_BIT[Sq(name)];
    return set;
}

Bitboard Ranks(std::initializer_list<int> ranks)
{
    Bitboard set = 0;
    for (int rank : ranks)
        set |= (Bitboard)0xFF << (8 * (rank - 1));
    return set;
}

// A position holding only the given pawns (kings are irrelevant here).
struct Pawns {
    Position *position;
    Pawns(std::initializer_list<const char *> white, std::initializer_list<const char *> black)
        : position(NewPosition())
    {
        for (const char *name : white)
            PutPiece(position, Sq(name), WP);
        for (const char *name : black)
            PutPiece(position, Sq(name), BP);
    }
    ~Pawns() { FreePosition(position); }
    PawnHashEntry Entry() const
    {
        PawnHashEntry entry;
        memset(&entry, 0x5A, sizeof entry); // every field must be written
        EvaluatePawns(position, &entry);
        return entry;
    }
};

// Every pawn-only fact of a placement, from which the entry is made.
struct PawnStructure {
    Bitboard passed;
    Bitboard unsupported[2];
    Bitboard pawnAttacks[2];
    Bitboard unreachable[2];
    int32_t rearRow[2][10]; // by file + 1: White's highest row or 0, Black's lowest or 7
    int32_t score;
};

// The structure computed square by square from files and rows, as an independent check.
PawnStructure Reference(const Position *position)
{
    PawnStructure e;
    memset(&e, 0, sizeof e);
    e.unreachable[WHITE] = e.unreachable[BLACK] = ~(Bitboard)0;
    for (int f = 0; f < 10; f++) {
        e.rearRow[WHITE][f] = 0;
        e.rearRow[BLACK][f] = 7;
    }
    auto at = [&](int piece, int file, int row) {
        return file >= 0 && file < 8 && row >= 0 && row < 8 &&
               position->board[8 * row + file] == piece;
    };
    auto bit = [](int file, int row) {
        return file >= 0 && file < 8 && row >= 0 && row < 8 ? SQUARE_BIT[8 * row + file]
                                                            : (Bitboard)0;
    };
    for (int s = 0; s < 64; s++) {
        const int piece = position->board[s];
        if (piece != WP && piece != BP)
            continue;
        const int c = piece == WP ? WHITE : BLACK;
        const int forward = c == WHITE ? -1 : 1;
        const int enemy = piece ^ 1;
        const int f = FileOf(s), r = RowOf(s);
        e.score += c == WHITE ? PAWN_PST[s] : -PAWN_PST[s ^ 56];
        int &rear = e.rearRow[c][f + 1];
        rear = c == WHITE ? std::max(rear, r) : std::min(rear, r);
        e.pawnAttacks[c] |= bit(f - 1, r + forward) | bit(f + 1, r + forward);
        bool passed = true, doubled = false;
        for (int rr = r + forward; rr >= 0 && rr < 8; rr += forward) {
            for (int ff = f - 1; ff <= f + 1; ff++)
                if (at(enemy, ff, rr))
                    passed = false;
            if (at(piece, f, rr))
                doubled = true;
            e.unreachable[c] &= ~(bit(f - 1, rr) | bit(f + 1, rr));
        }
        if (passed)
            e.passed |= SQUARE_BIT[s];
        if (doubled)
            e.score += c == WHITE ? -12 : 12;
        if (!at(piece, f - 1, r) && !at(piece, f + 1, r) && !at(piece, f - 1, r - forward) &&
            !at(piece, f + 1, r - forward)) {
            e.score += c == WHITE ? -5 : 5;
            e.unsupported[c] |= SQUARE_BIT[s];
        }
    }
    return e;
}

// The entry by the rules of the king shelter, centre duos, far-advanced
// passers, outposts and holes, from the reference structure.
PawnHashEntry ExpectedEntry(const Position *position)
{
    const PawnStructure structure = Reference(position);
    const int ownRow[2][8] = {{-25, -20, -20, -20, -20, -10, 0, -20},
                              {-20, 0, -10, -20, -20, -20, -20, -25}};
    const int stormRow[2][8] = {{0, 0, 0, 0, -5, -10, 0, -15}, {-15, 0, -10, -5, 0, 0, 0, 0}};
    const Bitboard centreZone[2] = {0x00003C3C3C000000ULL, 0x0000003C3C3C0000ULL};
    const Bitboard outpostZone[2] = {0x00183C7E3C000000ULL, 0x0000003C7E3C1800ULL};
    PawnHashEntry e;
    memset(&e, 0, sizeof e);
    e.lock = (uint32_t)(position->key >> 32);
    e.passed = structure.passed;
    for (int c = WHITE; c <= BLACK; c++) {
        const int32_t *own = structure.rearRow[c], *enemy = structure.rearRow[1 - c];
        const int none = c == WHITE ? 0 : 7, enemyNone = 7 - none;
        for (int kingFile = 0; kingFile < 8; kingFile++) {
            int sum = 0;
            if (kingFile <= 2 || kingFile >= 5) {
                for (int f = kingFile <= 2 ? 0 : 5; f < (kingFile <= 2 ? 3 : 8); f++)
                    sum += ownRow[c][own[f + 1]] + stormRow[c][enemy[f + 1]];
            } else {
                for (int f = kingFile - 1; f <= kingFile + 1; f++)
                    if (own[f + 1] == none)
                        sum += enemy[f + 1] == enemyNone ? -15 : -10;
            }
            e.shelter[c][kingFile] = (int8_t)sum;
        }
    }
    int extra = 0;
    for (int c = WHITE; c <= BLACK; c++) {
        const int sign = c == WHITE ? 1 : -1;
        int far = 0;
        for (int s = 0; s < 64; s++) {
            const Bitboard pawn = SQUARE_BIT[s] & position->bb[WP + c];
            if (!pawn)
                continue;
            const bool right = FileOf(s) < 7 && (SQUARE_BIT[s + 1] & position->bb[WP + c]);
            if ((pawn & centreZone[c]) && right && (SQUARE_BIT[s + 1] & centreZone[c]))
                extra += 5 * sign;
            const int rank = 8 - RowOf(s);
            if ((pawn & structure.passed) &&
                (c == WHITE ? rank >= 6 && rank <= 7 : rank >= 2 && rank <= 3))
                far |= 1 << FileOf(s);
        }
        for (int f = 0; f < 7; f++)
            if ((far >> f & 3) == 3)
                extra += 150 * sign;
    }
    e.evalScore = structure.score + extra;
    // Square by square: an outpost has an own pawn diagonally behind it and no
    // enemy pawn on a neighbouring file that could still step beside it; a hole
    // is the stop square of an unsupported enemy pawn.
    auto pawnAt = [&](int piece, int file, int row) {
        return file >= 0 && file < 8 && row >= 0 && row < 8 &&
               position->board[8 * row + file] == piece;
    };
    for (int c = WHITE; c <= BLACK; c++) {
        const int own = WP + c, enemy = BP - c, back = c == WHITE ? 1 : -1;
        for (int s = 0; s < 64; s++) {
            if (!(SQUARE_BIT[s] & outpostZone[c]))
                continue;
            const int f = FileOf(s), r = RowOf(s);
            bool attackable = false;
            for (int rr = 0; rr < 8; rr++)
                if (c == WHITE ? rr < r : rr > r)
                    attackable |= pawnAt(enemy, f - 1, rr) || pawnAt(enemy, f + 1, rr);
            if ((pawnAt(own, f - 1, r + back) || pawnAt(own, f + 1, r + back)) && !attackable)
                e.outposts[c] |= SQUARE_BIT[s];
            if (pawnAt(enemy, f, r - back) &&
                (structure.unsupported[1 - c] & SQUARE_BIT[8 * (r - back) + f]))
                e.holes[c] |= SQUARE_BIT[s];
        }
    }
    return e;
}

void ExpectSameEntry(const PawnHashEntry &a, const PawnHashEntry &b, const std::string &where)
{
    EXPECT_EQ(a.lock, b.lock) << where;
    EXPECT_EQ(a.passed, b.passed) << where;
    EXPECT_EQ(a.evalScore, b.evalScore) << where;
    for (int c = WHITE; c <= BLACK; c++) {
        EXPECT_EQ(a.outposts[c], b.outposts[c]) << where << " colour " << c;
        EXPECT_EQ(a.holes[c], b.holes[c]) << where << " colour " << c;
        for (int f = 0; f < 8; f++)
            EXPECT_EQ(a.shelter[c][f], b.shelter[c][f])
                << where << " colour " << c << " king file " << f;
    }
}

TEST(PawnEntry, InitialPosition)
{
    Position *position = NewPosition();
    ASSERT_EQ(ReadFen(position, START_FEN), 1);
    const PawnStructure e = Reference(position);
    EXPECT_EQ(e.score, 0);
    EXPECT_EQ(e.passed, 0u);
    EXPECT_EQ(e.unsupported[WHITE], 0u);
    EXPECT_EQ(e.unsupported[BLACK], 0u);
    for (int f = 1; f <= 8; f++) {
        EXPECT_EQ(e.rearRow[WHITE][f], 6);
        EXPECT_EQ(e.rearRow[BLACK][f], 1);
    }
    EXPECT_EQ(e.rearRow[WHITE][0], 0);
    EXPECT_EQ(e.rearRow[WHITE][9], 0);
    EXPECT_EQ(e.rearRow[BLACK][0], 7);
    EXPECT_EQ(e.rearRow[BLACK][9], 7);
    EXPECT_EQ(e.pawnAttacks[WHITE], Ranks({3}));
    EXPECT_EQ(e.pawnAttacks[BLACK], Ranks({6}));
    EXPECT_EQ(e.unreachable[WHITE], Ranks({1, 2}));
    EXPECT_EQ(e.unreachable[BLACK], Ranks({7, 8}));
    PawnHashEntry entry;
    EvaluatePawns(position, &entry);
    ExpectSameEntry(entry, ExpectedEntry(position), "start");
    EXPECT_EQ(entry.evalScore, 0);
    EXPECT_EQ(entry.shelter[WHITE][6], 0);
    EXPECT_EQ(entry.outposts[WHITE] | entry.holes[WHITE], 0u);
    FreePosition(position);
}

TEST(PawnEntry, SmallStructures)
{
    struct {
        std::initializer_list<const char *> white, black;
        int score;
        Bitboard passed, weakWhite, weakBlack;
    } cases[] = {
        // Doubled: only the rear pawn pays; both are unsupported and passed.
        {{"d2", "d3"}, {}, 2 + 6 - 12 - 10, Set({"d2", "d3"}), Set({"d2", "d3"}), 0},
        // A Black pawn on c6 stops both d-pawns and is stopped by them.
        {{"d2", "d3"}, {"c6"}, -14 - 6 + 5, 0, Set({"d2", "d3"}), Set({"c6"})},
        // Tripled: the two rear pawns pay.
        {{"e2", "e3", "e4"},
         {},
         2 + 6 + 8 - 24 - 15,
         Set({"e2", "e3", "e4"}),
         Set({"e2", "e3", "e4"}),
         0},
        // Only diagonally in front: d4 is unsupported, c5 is supported from behind.
        {{"d4", "c5"}, {}, 8 + 4 - 5, Set({"d4", "c5"}), Set({"d4"}), 0},
        // Side by side they support each other.
        {{"d4", "e4"}, {}, 16, Set({"d4", "e4"}), 0, 0},
        // The a-file and the h-file of the next rank are no neighbours.
        {{"a4"}, {"h5"}, -5 + 5, Set({"a4", "h5"}), Set({"a4"}), Set({"h5"})},
        {{"h4"}, {"a5"}, -5 + 5, Set({"h4", "a5"}), Set({"h4"}), Set({"a5"})},
        // a4 is stopped by b5 but not by a pawn on c5.
        {{"a4"}, {"b5"}, -5 - 2 + 5, 0, Set({"a4"}), Set({"b5"})},
        {{"a4"}, {"c5"}, -5 - 6 + 5, Set({"a4", "c5"}), Set({"a4"}), Set({"c5"})},
        // Face to face: neither is passed; a pawn behind does not stop a passer.
        {{"e4"}, {"e5"}, 8 - 5 - 8 + 5, 0, Set({"e4"}), Set({"e5"})},
        {{"e5"}, {"d4"}, 6 - 5 - 6 + 5, Set({"e5", "d4"}), Set({"e5"}), Set({"d4"})},
        // A pawn blocked by its own pawn can still be passed.
        {{"f5", "f6"},
         {"b7"},
         4 + 2 - 12 - 10 - 2 + 5,
         Set({"f5", "f6", "b7"}),
         Set({"f5", "f6"}),
         Set({"b7"})},
    };
    for (const auto &c : cases) {
        Pawns p(c.white, c.black);
        const PawnStructure e = Reference(p.position);
        const std::string where = WriteFen(p.position, std::vector<char>(128).data());
        EXPECT_EQ(e.score, c.score) << where;
        EXPECT_EQ(e.passed, c.passed) << where;
        EXPECT_EQ(e.unsupported[WHITE], c.weakWhite) << where;
        EXPECT_EQ(e.unsupported[BLACK], c.weakBlack) << where;
        ExpectSameEntry(p.Entry(), ExpectedEntry(p.position), where);
    }
}

TEST(PawnEntry, FileEdgesAndReachability)
{
    Pawns p({"a2", "h3"}, {"a7", "b6"});
    const PawnStructure e = Reference(p.position);
    EXPECT_EQ(e.pawnAttacks[WHITE], Set({"b3", "g4"}));
    EXPECT_EQ(e.pawnAttacks[BLACK], Set({"b6", "a5", "c5"}));
    // a2 can reach the b-file from rank 3 up, h3 the g-file from rank 4 up.
    EXPECT_EQ(~e.unreachable[WHITE],
              Set({"b3", "b4", "b5", "b6", "b7", "b8", "g4", "g5", "g6", "g7", "g8"}));
    EXPECT_EQ(~e.unreachable[BLACK], Set({"b6", "b5", "b4", "b3", "b2", "b1", "a5", "a4", "a3",
                                          "a2", "a1", "c5", "c4", "c3", "c2", "c1"}));
    EXPECT_EQ(e.rearRow[WHITE][1], 6);
    EXPECT_EQ(e.rearRow[WHITE][8], 5);
    EXPECT_EQ(e.rearRow[WHITE][2], 0);
    EXPECT_EQ(e.rearRow[BLACK][1], 1);
    EXPECT_EQ(e.rearRow[BLACK][2], 2);
    EXPECT_EQ(e.rearRow[BLACK][8], 7);
    ExpectSameEntry(p.Entry(), ExpectedEntry(p.position), "edges");
}

// Up to 16 pawns of random colours on ranks 2 to 7, or anywhere with edgeRanks.
Position *RandomStructure(std::mt19937 &random, bool edgeRanks)
{
    Position *position = NewPosition();
    const int pawns = (int)(random() % 17);
    for (int i = 0; i < pawns; i++) {
        const int s = edgeRanks ? (int)(random() % 64) : 8 + (int)(random() % 48);
        if (!position->board[s])
            PutPiece(position, s, random() % 2 ? WP : BP);
    }
    return position;
}

TEST(PawnEntry, MatchesReferenceOnRandomStructures)
{
    std::mt19937 random(20261222);
    for (int trial = 0; trial < 4000; trial++) {
        // Mostly ranks 2 to 7; now and then the edge ranks a malformed FEN can give.
        Position *position = RandomStructure(random, trial % 5 == 0);
        PawnHashEntry e;
        memset(&e, 0xA5, sizeof e);
        EvaluatePawns(position, &e);
        char fen[FEN_BUFFER_SIZE];
        ExpectSameEntry(e, ExpectedEntry(position), WriteFen(position, fen));
        FreePosition(position);
        if (HasFailure())
            break;
    }
}

TEST(PawnHash, FreshTableAndPawnlessKey)
{
    const PawnHashEntry *old = pawnHash.entries;
    const int oldSize = pawnHash.size;
    ASSERT_EQ(AllocatePawnHash(257), 1);
    EXPECT_EQ(pawnHash.size, 257);
    EXPECT_EQ(pawnHash.entries[0].lock, 1u);
    // Each entry fills one cache line.
    EXPECT_EQ((uintptr_t)pawnHash.entries % 64, 0u);
    EXPECT_EQ(sizeof(PawnHashEntry), 64u);

    // No pawns: the pawn key is 0, which maps to entry 0 and must be computed.
    Position *position = NewPosition();
    ASSERT_EQ(ReadFen(position, "4k3/8/8/8/8/8/8/3QK3 w - - 0 1"), 1);
    ASSERT_EQ(position->key >> 32, 0u);
    const PawnHashEntry *entry = ProbePawnHash(position);
    EXPECT_EQ(entry, &pawnHash.entries[0]);
    EXPECT_EQ(entry->lock, 0u);
    EXPECT_EQ(entry->passed | entry->outposts[WHITE] | entry->holes[BLACK], 0u);
    EXPECT_EQ(entry->evalScore, 0);

    // A hit returns the stored entry without recomputing it.
    ASSERT_EQ(ReadFen(position, START_FEN), 1);
    PawnHashEntry *slot = &pawnHash.entries[(uint32_t)(position->key >> 32) % 257u];
    EXPECT_EQ(ProbePawnHash(position), slot);
    slot->evalScore = 1234;
    EXPECT_EQ(ProbePawnHash(position)->evalScore, 1234);
    // A different structure in the same slot replaces it.
    slot->lock ^= 1;
    EXPECT_EQ(ProbePawnHash(position)->evalScore, 0);
    FreePosition(position);

    ASSERT_EQ(AllocatePawnHash(oldSize), 1);
    (void)old;
}

} // namespace
