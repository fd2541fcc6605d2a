// The fixed catalogue of the 26 cargo piece types: each type's shape in its first rotation,
// money value, name and size class. A constant table compiled into the program (and into
// the piece-art tool, so that the piece images are drawn from the same rows). No state;
// any thread.
#pragma once

// Piece types. The type number is also the value of a grid cell the piece covers.
enum EPieceType
{
    PIECE_NONE = 0,
    PIECE_BLOCKER = 1, // a pre-filled cell of a cargo layout; never rides the belt
    PIECE_SINGLE = 2,
    PIECE_SQUARE = 3,
    PIECE_TRIPLE = 4,
    PIECE_LONG = 5,
    PIECE_DOUBLE = 6,
    PIECE_CORNER = 7,
    PIECE_MIDDLE = 8,
    PIECE_LSHAPE = 9,
    PIECE_LSHAPER = 10,
    PIECE_ZIGZAG = 11,
    PIECE_ZAGZIG = 12,
    PIECE_PLUS = 13,
    PIECE_SSHAPE = 14,
    PIECE_CSHAPE = 15,
    PIECE_ZSHAPE = 16,
    PIECE_BOXTABL = 17,
    PIECE_BOXTABR = 18,
    PIECE_CROSS = 19,
    PIECE_LARGECORNER = 20,
    PIECE_LARGEL = 21,
    PIECE_TSHAPE = 22,
    PIECE_NOTESHAPE = 23,
    PIECE_BIGMIDDLE = 24,
    PIECE_BIGZIG = 25,
    PIECE_ROCKET = 26,
};

const int kPieceTypeCount = 26;
// The longest side of a shape in cells, and the mask words a shape or rotation carries.
const int kPieceMaxSide = 7;
const int kPieceMaskWords = 64;

// One row of the table: a shape in its first rotation. Mask cell (x, y) is word
// x + width * y, 1 filled, 0 empty; the words past width * height are 0.
struct CPieceShape
{
    int m_nType;
    int m_nValue;
    int m_nWidth;
    int m_nHeight;
    int m_nMask[kPieceMaskWords];
};

// The row of a type 1..26; null for any other type.
const CPieceShape* GetPieceShape(int nType);
// The word of the piece's image names ("CROSS"); null for a type outside 1..26.
const char* GetPieceName(int nType);
// 0 for type 0 (and below), 1 for types 1..7, 2 for 8..12, 3 for 13 and above.
int GetPieceSizeClass(int nType);
