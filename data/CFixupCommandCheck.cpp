/*
 * Runs the CHECK rule on one cell: the cell and its eight neighbours are visited in pattern order
 * through the offset tables, and only when all nine fit does the centre get the set value.
 */
#include "data/CFixupCommandCheck.h"

#include <cstring>

#include "data/CZorFixup.h"
#include "lib/ZorStd/ZorString.h"

// Index i is the offset (s_anDx[i], s_anDy[i]); index 1, north-west, is (-1, -1) and index 5,
// south-east, is (1, 1).
const int CFixupCommandCheck::s_anDx[kPositions] = {0, -1, 0, 1, 1, 1, 0, -1, -1};
const int CFixupCommandCheck::s_anDy[kPositions] = {0, -1, -1, -1, 0, 1, 1, 1, 0};

CFixupCommandCheck::CFixupCommandCheck(CZorFixup* pOwner, int nSetValue)
    : CFixupCommandBase(kCheck, pOwner), m_nSetValue(nSetValue)
{
    for (int i = 0; i < kPositions; i++)
        m_apszPatterns[i] = nullptr;
}

CFixupCommandCheck::~CFixupCommandCheck()
{
    for (int i = 0; i < kPositions; i++)
        delete[] m_apszPatterns[i];
}

void CFixupCommandCheck::SetPattern(int nIndex, const char* pszPattern)
{
    if (nIndex < 0 || nIndex >= kPositions)
        return;
    // Copies before deleting, so pszPattern may be the position's current pattern.
    char* pszCopy = CopyText(pszPattern);
    delete[] m_apszPatterns[nIndex];
    m_apszPatterns[nIndex] = pszCopy;
}

bool CFixupCommandCheck::Execute(int x, int y)
{
    for (int i = 0; i < kPositions; i++)
    {
        // Neighbours of cells at the far edges of a huge grid: step in 64 bits, then any
        // coordinate past the 32-bit range is simply outside.
        long long xx = (long long)x + s_anDx[i];
        long long yy = (long long)y + s_anDy[i];
        // Example: for cell (5, 0) the north-east neighbour has yy = -1, so ny becomes -1.
        int nx = (xx < 0 || xx > 0x7FFFFFFF) ? -1 : (int)xx;
        int ny = (yy < 0 || yy > 0x7FFFFFFF) ? -1 : (int)yy;
        // The first misfit leaves the cell unchanged; a position with no pattern fits only where
        // the owner's outside answer holds.
        if (!Match(nx, ny, m_apszPatterns[i]))
            return true;
    }
    m_pOwner->SetCell(x, y, (DWORD)m_nSetValue);
    return true;
}
