// Constant square tables of the evaluation, from White's point of view.
#pragma once

extern const int KING_MIDDLE_PST[64];
extern const int KING_END_PST[64];
extern const int PASSED_MIDDLE_PST[64];
extern const int PASSED_END_PST[64];
extern const int KNIGHT_PST[64];
extern const int BISHOP_PST[64];
extern const int PAWN_PST[64];
