// The bodies of the fuzz targets of the cargo model's readers: the picture database image,
// and the save blocks of a piece, a cargo grid, a picture and the player's progress. Each
// reads the bytes and, when they are accepted, uses what was read the way the game does.
// Each returns whether its reader accepted the input. Shared by the libFuzzer entry points
// beside this file and the test that replays the corpus. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "game/play/CCarGrid.h"
#include "game/play/CPiece.h"
#include "game/play/CPlayerProgress.h"
#include "game/puzzles/CPictureMgr.h"

// A memory image of a database file: read, navigated, cleaned and dealt from.
inline bool FuzzPictureDatabase(const uint8_t* pData, size_t nSize)
{
    static CPictureMgr* s_pDb = new CPictureMgr;
    const DWORD dwSize = nSize > 0xFFFFFFFFu ? 0xFFFFFFFFu : (DWORD)nSize;
    if (!s_pDb->LoadFromMem(pData, dwSize))
        return false;
    for (int i = 0; i <= s_pDb->GetMaxIndex(); ++i)
    {
        const CPicture* pPicture = s_pDb->GetPictureAt(i);
        if (!pPicture->IsValid())
            continue;
        if (s_pDb->GetOrdinalOfId(pPicture->GetId()) <= 0 || strlen(pPicture->GetName()) >= kPictureNameSize)
            __builtin_trap();
        s_pDb->GetNextId(pPicture->GetId());
        s_pDb->GetPrevId(pPicture->GetId());
    }
    s_pDb->GetNextFreeId();
    s_pDb->DeleteInvalidPictures();
    s_pDb->GetRandomPicture();
    return true;
}

// A grid whose pieces the fuzzed pieces and grids are tried on.
inline void TryOnGrid(const CCarGrid& grid, const CPiece& piece)
{
    static CCarGrid s_grid;
    s_grid.CopyFrom(grid);
    // Half-cell steps over the rectangle and a margin around it.
    const int nStepX = grid.GetPitchX() > 1 ? grid.GetPitchX() / 2 : 1;
    const int nStepY = grid.GetPitchY() > 1 ? grid.GetPitchY() / 2 : 1;
    for (int y = -2 * nStepY; y <= grid.GetPixelHeight() + 2 * nStepY; y += nStepY)
    {
        for (int x = -2 * nStepX; x <= grid.GetPixelWidth() + 2 * nStepX; x += nStepX)
        {
            s_grid.GetCellAtPixel(x, y);
            if (s_grid.CanPlacePiece(&piece, x, y))
            {
                s_grid.CountNewSingleHoles(&piece, x, y);
                CPiece copy = piece;
                s_grid.PlacePiece(&copy, x, y, 0);
            }
        }
    }
    s_grid.CanCoverCell(&piece, 0, 0);
    s_grid.CountSingleHoles();
    int x, y;
    s_grid.FindRandomEmptyCell(&x, &y);
}

// The grid of a car standing upright, empty.
inline const CCarGrid& UprightGrid()
{
    static CCarGrid s_grid;
    static bool s_bMade = false;
    if (!s_bMade)
    {
        CCarGridDesc desc = {26, 26, 16, 12, 0, 0, 0, 0, 26 * 12, 26 * 16};
        s_bMade = s_grid.Init(&desc, kCellEmpty);
    }
    return s_grid;
}

inline bool FuzzPieceBlock(const uint8_t* pData, size_t nSize)
{
    CPiece piece;
    if (!piece.Load(pData, pData + nSize))
        return false;
    piece.Rotate();
    TryOnGrid(UprightGrid(), piece);
    return true;
}

inline bool FuzzGridBlock(const uint8_t* pData, size_t nSize)
{
    CCarGrid grid;
    if (!grid.Load(pData, pData + nSize))
        return false;
    static CPiece s_piece;
    s_piece.InitOfType(PIECE_LSHAPE, false);
    TryOnGrid(grid, s_piece);
    for (int i = -1; i <= grid.GetWidth(); ++i)
        grid.GetColumnCentre(i);
    for (int i = -1; i <= grid.GetHeight(); ++i)
        grid.GetRowCentre(i);
    return true;
}

inline bool FuzzPictureBlock(const uint8_t* pData, size_t nSize)
{
    CPicture picture;
    if (!picture.LoadFromBuffer(pData, pData + nSize))
        return false;
    if (strlen(picture.GetName()) >= kPictureNameSize)
        __builtin_trap();
    picture.IsMaskEmpty();
    picture.IsMaskFull();
    return true;
}

inline bool FuzzProgressBlock(const uint8_t* pData, size_t nSize)
{
    CPlayerProgress progress;
    if (!progress.Load(pData, pData + nSize))
        return false;
    int nStars;
    bool bHalf;
    CPlayerProgress::GetStars(progress.GetAverageEfficiency(), &nStars, &bHalf);
    CPlayerProgress::GetStars(progress.GetLevelEfficiency(), &nStars, &bHalf);
    progress.GetUpgradeCost();
    progress.UpgradeBarge();
    return true;
}
