// The trial searches of the cargo grid. They answer what a placement would do without
// making it: only the cells a piece covers and their four neighbours can change whether
// they are single holes, so each trial looks at the piece's box grown by one cell instead
// of placing the piece on a copy of the grid. The piece they reason about is a fresh piece
// of the caller's type in the caller's rotation (kept from the last call of that type, for
// the program's life); the real grid and the caller's piece never change. Main thread only
// like the grids.
#include "game/play/cargo/CCarGrid.h"

#include "game/play/cargo/CPiece.h"

namespace
{
// A trial piece's rotation with the cells a placement can change: the ones it covers and the
// empty mask cells and outer ring next to them, as offsets from its top-left cell.
struct TrialShape
{
    const CPieceRotation* pRotation;
    int nCovered;
    int anCovered[kPieceMaskWords][2];
    int nRing;
    int anRing[(kPieceMaxSide + 2) * (kPieceMaxSide + 2)][2];
};

// The shape of a fresh piece of the piece's type in the piece's rotation (0 when that index
// is not 0..3); null when the type does not build. Kept for the last type asked.
const TrialShape* GetTrialShape(const CPiece& piece)
{
    static CPiece s_piece;
    static int s_nType = 0;
    static TrialShape s_shapes[kPieceRotations];
    if (!s_piece.IsValid() || s_nType != piece.GetType())
    {
        s_nType = 0;
        if (!s_piece.InitOfType(piece.GetType(), false))
            return nullptr;
        for (int r = 0; r < kPieceRotations; ++r)
        {
            TrialShape& shape = s_shapes[r];
            const CPieceRotation* pRotation = s_piece.GetRotationRecord(r);
            shape.pRotation = pRotation;
            shape.nCovered = shape.nRing = 0;
            auto covers = [pRotation](int i, int j) { return pRotation->IsFilled(i, j); };
            for (int j = -1; j <= pRotation->m_nHeight; ++j)
                for (int i = -1; i <= pRotation->m_nWidth; ++i)
                {
                    if (covers(i, j))
                    {
                        shape.anCovered[shape.nCovered][0] = i;
                        shape.anCovered[shape.nCovered++][1] = j;
                    }
                    else if (covers(i - 1, j) || covers(i + 1, j) || covers(i, j - 1) || covers(i, j + 1))
                    {
                        shape.anRing[shape.nRing][0] = i;
                        shape.anRing[shape.nRing++][1] = j;
                    }
                }
        }
        s_nType = piece.GetType();
    }
    const int nRotation = piece.GetRotation();
    return &s_shapes[nRotation >= 0 && nRotation < kPieceRotations ? nRotation : 0];
}
} // namespace

int CCarGrid::CountNewSingleHoles(const CPiece* pPiece, int x, int y) const
{
    const TrialShape* pShape = pPiece ? GetTrialShape(*pPiece) : nullptr;
    int nColumn, nRow;
    if (!pShape || !GetPlacementCell(pShape->pRotation, x, y, &nColumn, &nRow))
        return 0;
    // Only the covered cells and their neighbours can change. A covered cell is no hole
    // afterwards; a neighbour is one when it is empty and each of its own neighbours was
    // blocked or is covered now.
    const CPieceRotation* pRotation = pShape->pRotation;
    auto blockedAfter = [&](int i, int j) { return IsBlocked(nColumn + i, nRow + j) != 0 || pRotation->IsFilled(i, j); };
    int nDelta = 0;
    for (int k = 0; k < pShape->nCovered; ++k)
        nDelta -= IsSingleHole(nColumn + pShape->anCovered[k][0], nRow + pShape->anCovered[k][1]) ? 1 : 0;
    for (int k = 0; k < pShape->nRing; ++k)
    {
        const int i = pShape->anRing[k][0], j = pShape->anRing[k][1];
        const int cx = nColumn + i, cy = nRow + j;
        if (cx < 0 || cy < 0 || cx >= m_nColumns || cy >= m_nRows || m_Cells[cx * kGridMaxSide + cy] != kCellEmpty)
            continue;
        const bool bBefore = IsSingleHole(cx, cy);
        const bool bAfter =
            blockedAfter(i, j + 1) && blockedAfter(i + 1, j) && blockedAfter(i, j - 1) && blockedAfter(i - 1, j);
        nDelta += (bAfter ? 1 : 0) - (bBefore ? 1 : 0);
    }
    return nDelta;
}

bool CCarGrid::CanCoverCell(const CPiece* pPiece, int x, int y) const
{
    if (!pPiece || m_nPitchX <= 0 || m_nPitchY <= 0)
        return false;
    const TrialShape* pShape = GetTrialShape(*pPiece);
    if (!pShape)
        return false;
    const CPieceRotation* pRotation = pShape->pRotation;
    // A trial marks the covered cells with kTrialPieceType; a cell that already holds that
    // value reads as marked after any legal placement.
    const bool bMarked = GetCell(x, y) == (DWORD)kTrialPieceType;
    const bool bInGrid = x >= 0 && y >= 0 && x < m_nColumns && y < m_nRows;
    // The tried points are whole pitches from 0; with the half box the placement geometry
    // subtracts, every top-left cell inside the grid is tried once.
    if (bMarked)
    {
        for (int py = 0; py < m_nPixelHeight; py += m_nPitchY)
            for (int px = 0; px < m_nPixelWidth; px += m_nPitchX)
                if (CanPlacePiece(pPiece, px, py))
                    return true;
        return false;
    }
    if (!bInGrid)
        return false;
    // A placement covers the cell when one of the piece's cells lands on it, so only the
    // top-left cells that put a covered cell there are tried, each when some tried point
    // reaches it (the column depends on the point's x alone, the row on its y alone).
    const int kPad = kPieceMaxSide + 1;
    bool abColumn[kGridMaxSide + 2 * kPad] = {}, abRow[kGridMaxSide + 2 * kPad] = {};
    for (int px = 0; px < m_nPixelWidth; px += m_nPitchX)
    {
        const int c = GetPieceColumn(pRotation, px) + kPad;
        if (c >= 0 && c < kGridMaxSide + 2 * kPad)
            abColumn[c] = true;
    }
    for (int py = 0; py < m_nPixelHeight; py += m_nPitchY)
    {
        const int r = GetPieceRow(pRotation, py) + kPad;
        if (r >= 0 && r < kGridMaxSide + 2 * kPad)
            abRow[r] = true;
    }
    for (int k = 0; k < pShape->nCovered; ++k)
    {
        const int nColumn = x - pShape->anCovered[k][0], nRow = y - pShape->anCovered[k][1];
        if (nColumn + kPad < 0 || nRow + kPad < 0 || nColumn + kPad >= kGridMaxSide + 2 * kPad ||
            nRow + kPad >= kGridMaxSide + 2 * kPad || !abColumn[nColumn + kPad] || !abRow[nRow + kPad])
            continue;
        bool bFree = true;
        for (int m = 0; m < pShape->nCovered && bFree; ++m)
            bFree = GetCell(nColumn + pShape->anCovered[m][0], nRow + pShape->anCovered[m][1]) == kCellEmpty;
        if (bFree)
            return true;
    }
    return false;
}
