/*
 * Describes a tile whose pixels hold one value inside a rectangle and another outside it, read
 * from a world record. The edge queries walk a row (left, right) or a column (up, down) from a
 * point. They report the first pixel where the value changes, with the value found there. The Find
 * forms keep that answer only for the value asked for. A row or column that misses the rectangle
 * has no change and answers 0.
 */
#include "orv32/CDoubleTrop.h"

#include "orv32/WorldFormat.h"

CDoubleTrop::CDoubleTrop()
    : m_nWidth(0), m_nHeight(0), m_nOutside(0), m_nInside(0), m_nLeft(0), m_nTop(0), m_nRight(-1), m_nBottom(-1)
{
}

int CDoubleTrop::Load(const BYTE* pRecord)
{
    CWorldBytes rec(pRecord, TROP_DOUBLE_SIZE);
    m_nWidth = rec.S32(8);
    m_nHeight = rec.S32(12);
    m_nOutside = rec.S32(16);
    m_nInside = rec.S32(20);
    m_nLeft = rec.S32(24);
    m_nTop = rec.S32(28);
    m_nRight = rec.S32(32);
    m_nBottom = rec.S32(36);
    return 1;
}

int CDoubleTrop::GetKind()
{
    return TROP_KIND_DOUBLE;
}

int CDoubleTrop::GetRecordSize()
{
    return TROP_DOUBLE_SIZE;
}

int CDoubleTrop::GetValue(int nX, int nY)
{
    BOOL bInside = nX >= m_nLeft && nX <= m_nRight && nY >= m_nTop && nY <= m_nBottom;
    return bInside ? m_nInside : m_nOutside;
}

int CDoubleTrop::EdgeBefore(BOOL bOnLine, int nAt, int nLow, int nHigh, int nInside, int nOutside, int* pnPos,
                            int* pnValue)
{
    // Off the rectangle's line, or already before the rectangle, there is no change further back.
    if (!bOnLine || nAt < nLow)
        return 0;
    // Example with the rectangle on columns 4 to 9: from x = 12 the edge is 9, inside value; from
    // x = 6 it is 3, outside value; from x = 2 there is none.
    if (nAt > nHigh)
    {
        *pnPos = nHigh;
        *pnValue = nInside;
        return 1;
    }
    // A rectangle starting at the tile's first pixel has no outside pixel before it.
    if (nLow <= 0)
        return 0;
    *pnPos = nLow - 1;
    *pnValue = nOutside;
    return 1;
}

int CDoubleTrop::EdgeAfter(BOOL bOnLine, int nAt, int nLow, int nHigh, int nSize, int nInside, int nOutside,
                           int* pnPos, int* pnValue)
{
    if (!bOnLine || nAt > nHigh)
        return 0;
    // Same rectangle, width 16: from x = 2 the edge is 4, inside; from x = 6 it is 10, outside;
    // from x = 12 there is none.
    if (nAt < nLow)
    {
        *pnPos = nLow;
        *pnValue = nInside;
        return 1;
    }
    // A rectangle reaching the tile's last pixel (size - 1) has no outside pixel after it.
    if (nHigh >= nSize - 1)
        return 0;
    *pnPos = nHigh + 1;
    *pnValue = nOutside;
    return 1;
}

int CDoubleTrop::EdgeLeft(int nX, int nY, int* pnPos, int* pnValue)
{
    return EdgeBefore(nY >= m_nTop && nY <= m_nBottom, nX, m_nLeft, m_nRight, m_nInside, m_nOutside, pnPos,
                      pnValue);
}

int CDoubleTrop::EdgeRight(int nX, int nY, int* pnPos, int* pnValue)
{
    // Along a row the tile width bounds the search; EdgeDown uses the height for a column.
    return EdgeAfter(nY >= m_nTop && nY <= m_nBottom, nX, m_nLeft, m_nRight, m_nWidth, m_nInside, m_nOutside,
                     pnPos, pnValue);
}

int CDoubleTrop::EdgeUp(int nX, int nY, int* pnPos, int* pnValue)
{
    return EdgeBefore(nX >= m_nLeft && nX <= m_nRight, nY, m_nTop, m_nBottom, m_nInside, m_nOutside, pnPos,
                      pnValue);
}

int CDoubleTrop::EdgeDown(int nX, int nY, int* pnPos, int* pnValue)
{
    return EdgeAfter(nX >= m_nLeft && nX <= m_nRight, nY, m_nTop, m_nBottom, m_nHeight, m_nInside, m_nOutside,
                     pnPos, pnValue);
}

// The Find forms answer only when the value at the edge is the one asked for.
#define TROP_FIND(Name, Edge)                                                                                  \
    int CDoubleTrop::Name(int nX, int nY, int nValue, int* pnPos)                                            \
    {                                                                                                          \
        int nPos, nFound;                                                                                      \
        if (!Edge(nX, nY, &nPos, &nFound) || nFound != nValue)                                                 \
            return 0;                                                                                          \
        *pnPos = nPos;                                                                                         \
        return 1;                                                                                              \
    }
// Example with the rectangle on columns 4 to 9: FindLeft for the inside value from x = 12 gives 9,
// but from x = 6 it answers 0 because the edge there holds the outside value.
TROP_FIND(FindLeft, EdgeLeft)
TROP_FIND(FindRight, EdgeRight)
TROP_FIND(FindUp, EdgeUp)
TROP_FIND(FindDown, EdgeDown)
