// A piece's shape in one of its four rotations: size in cells and a row-major mask. Held
// by value inside a CPiece, one per rotation. Plain record; main thread only like its piece.
#pragma once

#include "game/play/cargo/PieceShapes.h"

struct CPieceRotation
{
    int m_nType;
    int m_nRotation; // 0..3
    int m_nWidth;    // cells, 0..kPieceMaxSide
    int m_nHeight;
    int m_nMask[kPieceMaskWords]; // cell (x, y) is word x + width * y

    // The mask word of cell (x, y); 0 outside the width and height. A cell is filled when
    // its word is 1.
    int GetCell(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
            return 0;
        return m_nMask[x + m_nWidth * y];
    }
    bool IsFilled(int x, int y) const { return GetCell(x, y) == 1; }
};
