// The one kind of tile attribute worlds carry: a rectangle inside the tile with one value
// and every other pixel with another. Owned by the world manager. Main thread only.
#pragma once

#include "orv32/CBaseTrop.h"

class CDoubleTrop : public CBaseTrop
{
public:
    CDoubleTrop();

    // Copies width, height, outside and inside values and the rectangle (inclusive edges,
    // tile-relative) from a 40-byte record. Always 1.
    int Load(const BYTE* pRecord) override;
    int GetKind() override;
    int GetValue(int nX, int nY) override;
    int GetRecordSize() override;
    int EdgeLeft(int nX, int nY, int* pnPos, int* pnValue) override;
    int FindLeft(int nX, int nY, int nValue, int* pnPos) override;
    int EdgeUp(int nX, int nY, int* pnPos, int* pnValue) override;
    int FindUp(int nX, int nY, int nValue, int* pnPos) override;
    int EdgeRight(int nX, int nY, int* pnPos, int* pnValue) override;
    int FindRight(int nX, int nY, int nValue, int* pnPos) override;
    int EdgeDown(int nX, int nY, int* pnPos, int* pnValue) override;
    int FindDown(int nX, int nY, int nValue, int* pnPos) override;
    int GetWidth() override { return m_nWidth; }

    int m_nWidth;
    int m_nHeight;
    int m_nOutside;
    int m_nInside;
    int m_nLeft;
    int m_nTop;
    int m_nRight;
    int m_nBottom;

private:
    // The edge query along one axis: nAt is the position on that axis, bOnLine whether the
    // other coordinate lies within the rectangle.
    static int EdgeBefore(BOOL bOnLine, int nAt, int nLow, int nHigh, int nInside, int nOutside, int* pnPos,
                          int* pnValue);
    static int EdgeAfter(BOOL bOnLine, int nAt, int nLow, int nHigh, int nSize, int nInside, int nOutside,
                         int* pnPos, int* pnValue);
};
