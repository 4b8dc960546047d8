// Placeholder until this module is written.
#include "eval/pst.h"
const int KING_MIDDLE_PST[64] = {0};
const int KING_END_PST[64] = {0};
const int PASSED_MIDDLE_PST[64] = {0};
const int PASSED_END_PST[64] = {0};
const int KNIGHT_PST[64] = {0};
const int BISHOP_PST[64] = {0};
const int PAWN_PST[64] = {0};
