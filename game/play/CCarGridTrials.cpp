// The trial searches of the cargo grid. They answer what a placement would do without
// making it: only the cells a piece covers and their four neighbours can change whether
// they are single holes, so each trial looks at the piece's box grown by one cell instead
// of placing the piece on a copy of the grid. The piece they reason about is a fresh piece
// of the caller's type in the caller's rotation (kept from the last call of that type, for
// the program's life); the real grid and the caller's piece never change. Main thread only
// like the grids.
#include "game/play/CCarGrid.h"

#include "game/play/CPiece.h"

namespace
{
// The rotation record of a fresh piece of the piece's type in the piece's rotation (0 when
// that index is not 0..3); null when the type does not build.
const CPieceRotation* TrialRotation(const CPiece& piece)
{
    static CPiece s_piece;
    static int s_nType = 0;
    if (!s_piece.IsValid() || s_nType != piece.GetType())
    {
        s_nType = 0;
        if (!s_piece.InitOfType(piece.GetType(), false))
            return nullptr;
        s_nType = piece.GetType();
    }
    const int nRotation = piece.GetRotation();
    return s_piece.GetRotationRecord(nRotation >= 0 && nRotation < kPieceRotations ? nRotation : 0);
}
} // namespace

int CCarGrid::CountNewSingleHoles(const CPiece* pPiece, int x, int y) const
{
    const CPieceRotation* pRotation = pPiece ? TrialRotation(*pPiece) : nullptr;
    int nColumn, nRow;
    if (!pRotation || !GetPlacementCell(pRotation, x, y, &nColumn, &nRow))
        return 0;
    // Mask cell (i, j) lies on grid cell (nColumn + i, nRow + j); a cell is blocked after
    // the placement when it was blocked before or the piece covers it.
    auto covers = [pRotation](int i, int j) { return pRotation->IsFilled(i, j); };
    auto blockedAfter = [&](int i, int j) { return IsBlocked(nColumn + i, nRow + j) != 0 || covers(i, j); };
    int nDelta = 0;
    for (int j = -1; j <= pRotation->m_nHeight; ++j)
    {
        for (int i = -1; i <= pRotation->m_nWidth; ++i)
        {
            const bool bCovered = covers(i, j);
            if (!bCovered && !covers(i - 1, j) && !covers(i + 1, j) && !covers(i, j - 1) && !covers(i, j + 1))
                continue;
            const int cx = nColumn + i, cy = nRow + j;
            if (cx < 0 || cy < 0 || cx >= m_nColumns || cy >= m_nRows)
                continue;
            const bool bBefore = IsSingleHole(cx, cy);
            const bool bAfter = !bCovered && GetCell(cx, cy) == kCellEmpty && blockedAfter(i, j + 1) &&
                                blockedAfter(i + 1, j) && blockedAfter(i, j - 1) && blockedAfter(i - 1, j);
            nDelta += (bAfter ? 1 : 0) - (bBefore ? 1 : 0);
        }
    }
    return nDelta;
}

bool CCarGrid::CanCoverCell(const CPiece* pPiece, int x, int y) const
{
    if (!pPiece || m_nPitchX <= 0 || m_nPitchY <= 0)
        return false;
    const CPieceRotation* pRotation = TrialRotation(*pPiece);
    if (!pRotation)
        return false;
    // A trial marks the covered cells with kTrialPieceType; a cell that already holds that
    // value reads as marked after any legal placement.
    const bool bMarked = GetCell(x, y) == (DWORD)kTrialPieceType;
    const bool bInGrid = x >= 0 && y >= 0 && x < m_nColumns && y < m_nRows;
    // The tried points are whole pitches from 0; with the half box the placement geometry
    // subtracts, every top-left cell inside the grid is tried once.
    for (int py = 0; py < m_nPixelHeight; py += m_nPitchY)
    {
        for (int px = 0; px < m_nPixelWidth; px += m_nPitchX)
        {
            if (!CanPlacePiece(pPiece, px, py))
                continue;
            if (bMarked)
                return true;
            int nColumn, nRow;
            if (bInGrid && GetPlacementCell(pRotation, px, py, &nColumn, &nRow) &&
                pRotation->IsFilled(x - nColumn, y - nRow))
                return true;
        }
    }
    return false;
}
