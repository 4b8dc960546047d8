// Board geometry: the constant neighbour table and the bitboard tables derived from it.
#include "board/tables.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// One step from each square in each of 16 directions, NOSQUARE off the board.
// Directions 0..7 turn counter-clockwise from east (even: rook lines, odd:
// bishop lines); 8..15 are the knight jumps.
// clang-format off
const uint8_t NEXT_SQUARE[16][64] = {
    // 0: east, one row of the board a line
    { 1,  2,  3,  4,  5,  6,  7, 64,
      9, 10, 11, 12, 13, 14, 15, 64,
     17, 18, 19, 20, 21, 22, 23, 64,
     25, 26, 27, 28, 29, 30, 31, 64,
     33, 34, 35, 36, 37, 38, 39, 64,
     41, 42, 43, 44, 45, 46, 47, 64,
     49, 50, 51, 52, 53, 54, 55, 64,
     57, 58, 59, 60, 61, 62, 63, 64},
    // 1: north-east
    {64, 64, 64, 64, 64, 64, 64, 64,
      1,  2,  3,  4,  5,  6,  7, 64,
      9, 10, 11, 12, 13, 14, 15, 64,
     17, 18, 19, 20, 21, 22, 23, 64,
     25, 26, 27, 28, 29, 30, 31, 64,
     33, 34, 35, 36, 37, 38, 39, 64,
     41, 42, 43, 44, 45, 46, 47, 64,
     49, 50, 51, 52, 53, 54, 55, 64},
    // 2: north (toward rank 8)
    {64, 64, 64, 64, 64, 64, 64, 64,
      0,  1,  2,  3,  4,  5,  6,  7,
      8,  9, 10, 11, 12, 13, 14, 15,
     16, 17, 18, 19, 20, 21, 22, 23,
     24, 25, 26, 27, 28, 29, 30, 31,
     32, 33, 34, 35, 36, 37, 38, 39,
     40, 41, 42, 43, 44, 45, 46, 47,
     48, 49, 50, 51, 52, 53, 54, 55},
    // 3: north-west
    {64, 64, 64, 64, 64, 64, 64, 64,
     64,  0,  1,  2,  3,  4,  5,  6,
     64,  8,  9, 10, 11, 12, 13, 14,
     64, 16, 17, 18, 19, 20, 21, 22,
     64, 24, 25, 26, 27, 28, 29, 30,
     64, 32, 33, 34, 35, 36, 37, 38,
     64, 40, 41, 42, 43, 44, 45, 46,
     64, 48, 49, 50, 51, 52, 53, 54},
    // 4: west
    {64,  0,  1,  2,  3,  4,  5,  6,
     64,  8,  9, 10, 11, 12, 13, 14,
     64, 16, 17, 18, 19, 20, 21, 22,
     64, 24, 25, 26, 27, 28, 29, 30,
     64, 32, 33, 34, 35, 36, 37, 38,
     64, 40, 41, 42, 43, 44, 45, 46,
     64, 48, 49, 50, 51, 52, 53, 54,
     64, 56, 57, 58, 59, 60, 61, 62},
    // 5: south-west
    {64,  8,  9, 10, 11, 12, 13, 14,
     64, 16, 17, 18, 19, 20, 21, 22,
     64, 24, 25, 26, 27, 28, 29, 30,
     64, 32, 33, 34, 35, 36, 37, 38,
     64, 40, 41, 42, 43, 44, 45, 46,
     64, 48, 49, 50, 51, 52, 53, 54,
     64, 56, 57, 58, 59, 60, 61, 62,
     64, 64, 64, 64, 64, 64, 64, 64},
    // 6: south (toward rank 1)
    { 8,  9, 10, 11, 12, 13, 14, 15,
     16, 17, 18, 19, 20, 21, 22, 23,
     24, 25, 26, 27, 28, 29, 30, 31,
     32, 33, 34, 35, 36, 37, 38, 39,
     40, 41, 42, 43, 44, 45, 46, 47,
     48, 49, 50, 51, 52, 53, 54, 55,
     56, 57, 58, 59, 60, 61, 62, 63,
     64, 64, 64, 64, 64, 64, 64, 64},
    // 7: south-east
    { 9, 10, 11, 12, 13, 14, 15, 64,
     17, 18, 19, 20, 21, 22, 23, 64,
     25, 26, 27, 28, 29, 30, 31, 64,
     33, 34, 35, 36, 37, 38, 39, 64,
     41, 42, 43, 44, 45, 46, 47, 64,
     49, 50, 51, 52, 53, 54, 55, 64,
     57, 58, 59, 60, 61, 62, 63, 64,
     64, 64, 64, 64, 64, 64, 64, 64},
    // 8: knight jump +2 file, -1 row
    {64, 64, 64, 64, 64, 64, 64, 64,
      2,  3,  4,  5,  6,  7, 64, 64,
     10, 11, 12, 13, 14, 15, 64, 64,
     18, 19, 20, 21, 22, 23, 64, 64,
     26, 27, 28, 29, 30, 31, 64, 64,
     34, 35, 36, 37, 38, 39, 64, 64,
     42, 43, 44, 45, 46, 47, 64, 64,
     50, 51, 52, 53, 54, 55, 64, 64},
    // 9: knight jump +1 file, -2 row
    {64, 64, 64, 64, 64, 64, 64, 64,
     64, 64, 64, 64, 64, 64, 64, 64,
      1,  2,  3,  4,  5,  6,  7, 64,
      9, 10, 11, 12, 13, 14, 15, 64,
     17, 18, 19, 20, 21, 22, 23, 64,
     25, 26, 27, 28, 29, 30, 31, 64,
     33, 34, 35, 36, 37, 38, 39, 64,
     41, 42, 43, 44, 45, 46, 47, 64},
    // 10: knight jump -1 file, -2 row
    {64, 64, 64, 64, 64, 64, 64, 64,
     64, 64, 64, 64, 64, 64, 64, 64,
     64,  0,  1,  2,  3,  4,  5,  6,
     64,  8,  9, 10, 11, 12, 13, 14,
     64, 16, 17, 18, 19, 20, 21, 22,
     64, 24, 25, 26, 27, 28, 29, 30,
     64, 32, 33, 34, 35, 36, 37, 38,
     64, 40, 41, 42, 43, 44, 45, 46},
    // 11: knight jump -2 file, -1 row
    {64, 64, 64, 64, 64, 64, 64, 64,
     64, 64,  0,  1,  2,  3,  4,  5,
     64, 64,  8,  9, 10, 11, 12, 13,
     64, 64, 16, 17, 18, 19, 20, 21,
     64, 64, 24, 25, 26, 27, 28, 29,
     64, 64, 32, 33, 34, 35, 36, 37,
     64, 64, 40, 41, 42, 43, 44, 45,
     64, 64, 48, 49, 50, 51, 52, 53},
    // 12: knight jump -2 file, +1 row
    {64, 64,  8,  9, 10, 11, 12, 13,
     64, 64, 16, 17, 18, 19, 20, 21,
     64, 64, 24, 25, 26, 27, 28, 29,
     64, 64, 32, 33, 34, 35, 36, 37,
     64, 64, 40, 41, 42, 43, 44, 45,
     64, 64, 48, 49, 50, 51, 52, 53,
     64, 64, 56, 57, 58, 59, 60, 61,
     64, 64, 64, 64, 64, 64, 64, 64},
    // 13: knight jump -1 file, +2 row
    {64, 16, 17, 18, 19, 20, 21, 22,
     64, 24, 25, 26, 27, 28, 29, 30,
     64, 32, 33, 34, 35, 36, 37, 38,
     64, 40, 41, 42, 43, 44, 45, 46,
     64, 48, 49, 50, 51, 52, 53, 54,
     64, 56, 57, 58, 59, 60, 61, 62,
     64, 64, 64, 64, 64, 64, 64, 64,
     64, 64, 64, 64, 64, 64, 64, 64},
    // 14: knight jump +1 file, +2 row
    {17, 18, 19, 20, 21, 22, 23, 64,
     25, 26, 27, 28, 29, 30, 31, 64,
     33, 34, 35, 36, 37, 38, 39, 64,
     41, 42, 43, 44, 45, 46, 47, 64,
     49, 50, 51, 52, 53, 54, 55, 64,
     57, 58, 59, 60, 61, 62, 63, 64,
     64, 64, 64, 64, 64, 64, 64, 64,
     64, 64, 64, 64, 64, 64, 64, 64},
    // 15: knight jump +2 file, +1 row
    {10, 11, 12, 13, 14, 15, 64, 64,
     18, 19, 20, 21, 22, 23, 64, 64,
     26, 27, 28, 29, 30, 31, 64, 64,
     34, 35, 36, 37, 38, 39, 64, 64,
     42, 43, 44, 45, 46, 47, 64, 64,
     50, 51, 52, 53, 54, 55, 64, 64,
     58, 59, 60, 61, 62, 63, 64, 64,
     64, 64, 64, 64, 64, 64, 64, 64},
};
// clang-format on

Bitboard SQUARE_BIT[64];
Bitboard SQUARE_CLEAR[64];
Bitboard SPAN_NORTH[64];
Bitboard SPAN_SOUTH[64];
Bitboard PAWN_ATTACKS[2][64];
Bitboard KNIGHT_ATTACKS[64];
Bitboard KING_ATTACKS[64];
Bitboard BISHOP_RAYS[64];
Bitboard ROOK_RAYS[64];
Bitboard QUEEN_RAYS[64];
Bitboard DIRECTION_RAYS[8][64];
Bitboard BETWEEN[64][64];
int DISTANCE[64][64];
Bitboard PAWN_SQUARE[2][64];
SliderMagic BISHOP_MAGIC[64];
SliderMagic ROOK_MAGIC[64];

// The attack sets behind the multipliers: 5,248 bishop and 102,400 rook entries.
static Bitboard SLIDER_ATTACKS[5248 + 102400];

// ORs the neighbours of a square over a list of directions.
static Bitboard StepSet(int square, const int *directions, int count)
{
    Bitboard set = 0;
    for (int i = 0; i < count; i++) {
        int target = NEXT_SQUARE[directions[i]][square];
        if (target != NOSQUARE)
            set |= SQUARE_BIT[target];
    }
    return set;
}

// Walks one ray from a square to the edge, filling BETWEEN and returning the ray.
static Bitboard WalkRay(int square, int direction)
{
    Bitboard passed = 0;
    for (int t = NEXT_SQUARE[direction][square]; t != NOSQUARE; t = NEXT_SQUARE[direction][t]) {
        BETWEEN[square][t] = passed;
        passed |= SQUARE_BIT[t];
    }
    return passed;
}

// One file wider on both sides, without wrapping between the a- and h-files.
static Bitboard Widen(Bitboard set)
{
    set |= (set & 0xFEFEFEFEFEFEFEFEULL) >> 1;
    set |= (set & 0x7F7F7F7F7F7F7F7FULL) << 1;
    return set;
}

// The squares a slider reaches along its directions over the given blockers,
// walked square by square; used to fill the lookup tables only.
static Bitboard WalkAttacks(int square, Bitboard occupied, const int *directions)
{
    Bitboard set = 0;
    for (int i = 0; i < 4; i++)
        for (int t = NEXT_SQUARE[directions[i]][square]; t != NOSQUARE;
             t = NEXT_SQUARE[directions[i]][t]) {
            set |= SQUARE_BIT[t];
            if (occupied & SQUARE_BIT[t])
                break;
        }
    return set;
}

// The squares whose occupancy matters to a slider: its lines without their last squares.
static Bitboard RelevantBlockers(int square, const int *directions)
{
    Bitboard set = 0;
    for (int i = 0; i < 4; i++)
        for (int t = NEXT_SQUARE[directions[i]][square]; t != NOSQUARE;
             t = NEXT_SQUARE[directions[i]][t])
            if (NEXT_SQUARE[directions[i]][t] != NOSQUARE)
                set |= SQUARE_BIT[t];
    return set;
}

// Multipliers found once by a random search: each maps every blocker set of
// its square's lines to a slot that holds the right attack set.
// clang-format off
static const Bitboard BISHOP_MULTIPLIER[64] = {
    0x10102002004A1420ULL, 0x24002220020A0044ULL, 0x00024C0810D00080ULL,
    0x0111208244209200ULL, 0x01A0106010208844ULL, 0x0810000026211008ULL,
    0x1030412401180820ULL, 0x0028208200A02020ULL, 0x0002100222104020ULL,
    0x0078200112420300ULL, 0x0040043050024000ULL, 0x0004422044242000ULL,
    0x5220200084040600ULL, 0x10806206010C8110ULL, 0x0802120884041610ULL,
    0x8040480808088100ULL, 0x0002244102023C20ULL, 0x000284040488C410ULL,
    0x0040080830400020ULL, 0x8004088100400400ULL, 0x28C0202018000104ULL,
    0x0000104430016804ULL, 0x390C108805000800ULL, 0x108C108864220810ULL,
    0x0001411100020040ULL, 0x007000C202208200ULL, 0x1001011200410800ULL,
    0x8009010400060020ULL, 0x0000202020080080ULL, 0x3004024900080208ULL,
    0x8114100D00068C00ULL, 0x0142500480C10804ULL, 0x0000430000410840ULL,
    0x0002184002011001ULL, 0x018041000200A200ULL, 0x0000840005802000ULL,
    0x0894080000220040ULL, 0x0004020004102402ULL, 0x0010048488012408ULL,
    0x4210103108218100ULL, 0x0188480080441001ULL, 0x1000811422015040ULL,
    0x0200400608200400ULL, 0x8481000820083280ULL, 0x4008048486004140ULL,
    0x002100A808090510ULL, 0x1002000408220400ULL, 0x0405810888880801ULL,
    0x100442420A300200ULL, 0x00080080B0082104ULL, 0x0000044402400300ULL,
    0x0B0C040420882000ULL, 0x2840082040400100ULL, 0x00080800C10A0008ULL,
    0x00000A08080500D4ULL, 0x0000041010014101ULL, 0x4A49010080844050ULL,
    0x05B38205504080A1ULL, 0x0C81042006001002ULL, 0x000202104801060AULL,
    0x000404019C88D000ULL, 0x0008180100201002ULL, 0x8890041800404102ULL,
    0x2010200081044908ULL,
};
static const Bitboard ROOK_MULTIPLIER[64] = {
    0x0004022185040042ULL, 0x01A0221039008804ULL, 0x024100040008A251ULL,
    0x3012000904102002ULL, 0x006A004008201106ULL, 0x092040100A002082ULL,
    0x0020804001002011ULL, 0x0044B10480044021ULL, 0x1042006100840200ULL,
    0x1005800200010080ULL, 0x120A00051008E200ULL, 0x0002080011010500ULL,
    0x0412811004880080ULL, 0x0001084010200100ULL, 0x8642400221048100ULL,
    0x0130400280092080ULL, 0x80104082450A0004ULL, 0x0002000401420088ULL,
    0x941A001020040400ULL, 0x80C0080005010010ULL, 0x608C100008008080ULL,
    0x0002004820820010ULL, 0x2180500020024000ULL, 0x0180002001D14000ULL,
    0x4208006902000084ULL, 0xA020880204002110ULL, 0x00001020080104C0ULL,
    0x0824008008080040ULL, 0x0010008010800804ULL, 0x0810801000802004ULL,
    0x000040010100208CULL, 0x2020804000800020ULL, 0x0001288200041041ULL,
    0x4001000100040200ULL, 0x4A02008080040002ULL, 0x0014040080080080ULL,
    0x1830080080100082ULL, 0x0010804200201200ULL, 0x0903400280200081ULL,
    0x0040400080208000ULL, 0x0002020001009044ULL, 0x0000440002500881ULL,
    0x8082080120104004ULL, 0x0008008008040080ULL, 0x2010008010800800ULL,
    0x0010150020010240ULL, 0x0010004000200040ULL, 0x0C61050020800040ULL,
    0x24C1002548830002ULL, 0x3002000801040200ULL, 0x0202808004001200ULL,
    0x0002000820060010ULL, 0x0020801000800800ULL, 0xA200802000100081ULL,
    0x80A1002081004000ULL, 0x0208800090400020ULL, 0x0200020081004824ULL,
    0x4200008200082104ULL, 0x0E00020010880441ULL, 0x11800401800A0800ULL,
    0x0100100004200901ULL, 0x0200220040800810ULL, 0x0240044020001008ULL,
    0x2280001020400080ULL,
};
// clang-format on

// Fills the attack slots of every square from its multiplier; a multiplier that
// would send two different attack sets to one slot stops the program.
static void InitSliderMagics(SliderMagic *magics, const Bitboard *multipliers,
                             const int *directions, Bitboard *table)
{
    static uint8_t filled[4096];
    for (int s = 0; s < 64; s++) {
        SliderMagic &m = magics[s];
        m.mask = RelevantBlockers(s, directions);
        m.magic = multipliers[s];
        m.shift = 64 - PopCount(m.mask);
        m.attacks = table;
        memset(filled, 0, sizeof filled);
        int size = 0;
        Bitboard subset = 0;
        do {
            Bitboard attacks = WalkAttacks(s, subset, directions);
            unsigned index = (unsigned)((subset * m.magic) >> m.shift);
            if (filled[index] && table[index] != attacks) {
                fputs("Bad slider multiplier\n", stderr);
                exit(1);
            }
            filled[index] = 1;
            table[index] = attacks;
            size++;
            subset = (subset - m.mask) & m.mask;
        } while (subset);
        table += size;
    }
}

// Builds every bitboard and distance table; called once at start-up.
void InitBitboards()
{
    static const int WHITE_PAWN_DIRS[] = {1, 3};
    static const int BLACK_PAWN_DIRS[] = {5, 7};
    static const int KNIGHT_DIRS[] = {8, 9, 10, 11, 12, 13, 14, 15};
    static const int KING_DIRS[] = {0, 1, 2, 3, 4, 5, 6, 7};

    // Step 1. Single squares.
    for (int s = 0; s < 64; s++) {
        SQUARE_BIT[s] = 0x8000000000000000ULL >> s;
        SQUARE_CLEAR[s] = ~SQUARE_BIT[s];
    }

    // Step 2. File spans ahead of a pawn.
    for (int s = 0; s < 64; s++) {
        SPAN_SOUTH[s] = 0;
        SPAN_NORTH[s] = 0;
        for (int k = 1; k <= 7; k++) {
            SPAN_SOUTH[s] |= SQUARE_BIT[s] >> (8 * k);
            SPAN_NORTH[s] |= SQUARE_BIT[s] << (8 * k);
        }
    }

    // Step 3. Leaper attacks, slider rays and the squares between.
    for (int s = 0; s < 64; s++) {
        PAWN_ATTACKS[WHITE][s] = StepSet(s, WHITE_PAWN_DIRS, 2);
        PAWN_ATTACKS[BLACK][s] = StepSet(s, BLACK_PAWN_DIRS, 2);
        KNIGHT_ATTACKS[s] = StepSet(s, KNIGHT_DIRS, 8);
        KING_ATTACKS[s] = StepSet(s, KING_DIRS, 8);
        for (int t = 0; t < 64; t++)
            BETWEEN[s][t] = 0;
        for (int d = 0; d < 8; d++)
            DIRECTION_RAYS[d][s] = WalkRay(s, d);
        BISHOP_RAYS[s] = DIRECTION_RAYS[1][s] | DIRECTION_RAYS[3][s] | DIRECTION_RAYS[5][s] |
                         DIRECTION_RAYS[7][s];
        ROOK_RAYS[s] = DIRECTION_RAYS[0][s] | DIRECTION_RAYS[2][s] | DIRECTION_RAYS[4][s] |
                       DIRECTION_RAYS[6][s];
        QUEEN_RAYS[s] = BISHOP_RAYS[s] | ROOK_RAYS[s];
    }

    // Step 4. Slider attack lookups, bishop lines then rook lines.
    static const int BISHOP_DIRS[] = {1, 3, 5, 7};
    static const int ROOK_DIRS[] = {0, 2, 4, 6};
    InitSliderMagics(BISHOP_MAGIC, BISHOP_MULTIPLIER, BISHOP_DIRS, SLIDER_ATTACKS);
    InitSliderMagics(ROOK_MAGIC, ROOK_MULTIPLIER, ROOK_DIRS, SLIDER_ATTACKS + 5248);

    // Step 5. King distances.
    for (int s = 0; s < 64; s++)
        for (int t = 0; t < 64; t++) {
            int files = abs(FileOf(s) - FileOf(t));
            int rows = abs(RowOf(s) - RowOf(t));
            DISTANCE[s][t] = files > rows ? files : rows;
        }

    // Step 6. Rule-of-the-square regions, as plain rows to promotion.
    for (int s = 0; s < 64; s++) {
        Bitboard black = SPAN_SOUTH[s] | SQUARE_BIT[s];
        for (int i = 0; i < 7 - RowOf(s); i++)
            black = Widen(black);
        PAWN_SQUARE[BLACK][s] = black;
        Bitboard white = SPAN_NORTH[s] | SQUARE_BIT[s];
        for (int i = 0; i < RowOf(s); i++)
            white = Widen(white);
        PAWN_SQUARE[WHITE][s] = white;
    }
}
