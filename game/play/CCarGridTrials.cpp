// The trial searches of the cargo grid: each tries placements on a scratch copy of the
// grid with a scratch piece, so the real grid and the caller's piece never change. Each
// search has its own scratch grid and piece, made on first use and kept for the program's
// life; they are main-thread only like the grids. Kept apart from the grid itself so that
// a faster search can take their place.
#include "game/play/CCarGrid.h"

#include "game/play/CPiece.h"

namespace
{
// A fresh piece of the given piece's type in the same rotation; false when it cannot be
// built.
bool MakeScratchPiece(CPiece& scratch, const CPiece& piece)
{
    if (!scratch.InitOfType(piece.GetType(), false))
        return false;
    scratch.SetRotation(piece.GetRotation());
    return true;
}
} // namespace

int CCarGrid::CountNewSingleHoles(const CPiece* pPiece, int x, int y) const
{
    static CCarGrid s_grid;
    static CPiece s_piece;
    if (!pPiece)
        return 0;
    s_grid.CopyFrom(*this);
    if (!MakeScratchPiece(s_piece, *pPiece))
        return 0;
    const int nBefore = s_grid.CountSingleHoles();
    s_grid.PlacePiece(&s_piece, x, y, -1);
    return s_grid.CountSingleHoles() - nBefore;
}

bool CCarGrid::CanCoverCell(const CPiece* pPiece, int x, int y) const
{
    static CCarGrid s_grid;
    static CPiece s_piece;
    if (!pPiece || m_nPitchX <= 0 || m_nPitchY <= 0 || !MakeScratchPiece(s_piece, *pPiece))
        return false;
    s_piece.SetType(kTrialPieceType);
    // The tried points are whole pitches from 0; with the half box the placement geometry
    // subtracts, every top-left cell inside the grid is tried once.
    for (int py = 0; py < m_nPixelHeight; py += m_nPitchY)
    {
        for (int px = 0; px < m_nPixelWidth; px += m_nPitchX)
        {
            // The fit is the same on this grid as on a fresh copy of it.
            if (!CanPlacePiece(pPiece, px, py))
                continue;
            s_grid.CopyFrom(*this);
            s_grid.PlacePiece(&s_piece, px, py, -1);
            if (s_grid.GetCell(x, y) == (DWORD)kTrialPieceType)
                return true;
        }
    }
    return false;
}
