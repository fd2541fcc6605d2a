// The shape table. Masks are written row by row, top row first; the omitted words are 0.
#include "game/play/cargo/PieceShapes.h"

namespace
{
// Rows are in enum order, so row nType - 1 holds type nType. Example: LSHAPE is 2 wide and 3 high
// with mask {1,0, 1,0, 1,1}; cell (1, 2) is word 1 + 2 * 2 = 5, which is 1, the foot of the L.
const CPieceShape kShapes[kPieceTypeCount] = {
    {PIECE_BLOCKER, 0, 1, 1, {1}},
    {PIECE_SINGLE, 5, 1, 1, {1}},
    {PIECE_SQUARE, 20, 2, 2, {1, 1, /**/ 1, 1}},
    {PIECE_TRIPLE, 15, 3, 1, {1, 1, 1}},
    {PIECE_LONG, 25, 4, 1, {1, 1, 1, 1}},
    {PIECE_DOUBLE, 10, 2, 1, {1, 1}},
    {PIECE_CORNER, 15, 2, 2, {1, 0, /**/ 1, 1}},
    {PIECE_MIDDLE, 30, 3, 2, {0, 1, 0, /**/ 1, 1, 1}},
    {PIECE_LSHAPE, 35, 2, 3, {1, 0, /**/ 1, 0, /**/ 1, 1}},
    {PIECE_LSHAPER, 35, 2, 3, {0, 1, /**/ 0, 1, /**/ 1, 1}},
    {PIECE_ZIGZAG, 40, 3, 2, {1, 1, 0, /**/ 0, 1, 1}},
    {PIECE_ZAGZIG, 40, 3, 2, {0, 1, 1, /**/ 1, 1, 0}},
    {PIECE_PLUS, 350, 3, 3, {0, 1, 0, /**/ 1, 1, 1, /**/ 0, 1, 0}},
    {PIECE_SSHAPE, 500, 3, 3, {1, 0, 0, /**/ 1, 1, 1, /**/ 0, 0, 1}},
    {PIECE_CSHAPE, 250, 2, 3, {1, 1, /**/ 1, 0, /**/ 1, 1}},
    {PIECE_ZSHAPE, 300, 3, 3, {1, 1, 0, /**/ 0, 1, 0, /**/ 0, 1, 1}},
    {PIECE_BOXTABL, 200, 2, 3, {1, 0, /**/ 1, 1, /**/ 1, 1}},
    {PIECE_BOXTABR, 550, 2, 3, {0, 1, /**/ 1, 1, /**/ 1, 1}},
    {PIECE_CROSS, 500, 3, 4, {0, 1, 0, /**/ 1, 1, 1, /**/ 0, 1, 0, /**/ 0, 1, 0}},
    {PIECE_LARGECORNER, 425, 3, 3, {1, 1, 1, /**/ 0, 1, 1, /**/ 0, 0, 1}},
    {PIECE_LARGEL, 375, 3, 3, {1, 0, 0, /**/ 1, 0, 0, /**/ 1, 1, 1}},
    {PIECE_TSHAPE, 325, 3, 3, {1, 1, 1, /**/ 0, 1, 0, /**/ 0, 1, 0}},
    {PIECE_NOTESHAPE, 600, 3, 3, {0, 1, 1, /**/ 1, 1, 0, /**/ 1, 1, 0}},
    {PIECE_BIGMIDDLE, 700, 4, 2, {0, 1, 1, 0, /**/ 1, 1, 1, 1}},
    {PIECE_BIGZIG, 825, 4, 2, {1, 1, 1, 0, /**/ 0, 1, 1, 1}},
    {PIECE_ROCKET, 975, 3, 3, {0, 1, 0, /**/ 1, 1, 1, /**/ 1, 0, 1}},
};

// The names are in the same order as kShapes, so type 19 reads kNames[18], "CROSS".
const char* const kNames[kPieceTypeCount] = {
    "BLOCKER", "SINGLE", "SQUARE",  "TRIPLE",  "LONG",   "DOUBLE",      "CORNER", "MIDDLE",    "LSHAPE",
    "LSHAPER", "ZIGZAG", "ZAGZIG",  "PLUS",    "SSHAPE", "CSHAPE",      "ZSHAPE", "BOXTABL",   "BOXTABR",
    "CROSS",   "LARGECORNER", "LARGEL", "TSHAPE", "NOTESHAPE", "BIGMIDDLE", "BIGZIG", "ROCKET",
};

// The last type of size classes 1 and 2.
const int kLastSizeClass1 = PIECE_CORNER;
// These bounds split the types into size classes: 1..7 are class 1, 8..12 class 2, and 13 and
// above class 3.
const int kLastSizeClass2 = PIECE_ZAGZIG;
} // namespace

const CPieceShape* GetPieceShape(int nType)
{
    // kPieceTypeCount equals the last type number, 26, so the upper bound is inclusive and 0,
    // negatives and 27 up give null.
    if (nType < PIECE_BLOCKER || nType > kPieceTypeCount)
        return nullptr;
    return &kShapes[nType - 1];
}

const char* GetPieceName(int nType)
{
    if (nType < PIECE_BLOCKER || nType > kPieceTypeCount)
        return nullptr;
    return kNames[nType - 1];
}

int GetPieceSizeClass(int nType)
{
    // There is no upper check, so any type above 12 gives class 3, including numbers past 26.
    if (nType <= PIECE_NONE)
        return 0;
    if (nType <= kLastSizeClass1)
        return 1;
    return nType <= kLastSizeClass2 ? 2 : 3;
}
