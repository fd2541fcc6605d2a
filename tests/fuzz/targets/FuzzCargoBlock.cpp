// The save blocks of the cargo model, one target per block (FUZZ_BLOCK: 1 piece, 2 cargo
// grid, 3 picture, 4 player progress): the bytes are read back as a loaded game's body is
// read, and what was accepted is then used as the game uses it: pieces and grids are tried
// against each other over the whole rectangle (fits, placements, single holes, the trial
// searches), a picture's name and mask are read, the progress gives its stars and costs.
#include "game/play/cargo/CCarGrid.h"
#include "game/play/cargo/CPiece.h"
#include "game/play/rules/CPlayerProgress.h"
#include "game/puzzles/CPicture.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
// Tries the piece over the grid at half-cell steps across its rectangle and a margin.
void TryOnGrid(const CCarGrid& grid, const CPiece& piece)
{
    static CCarGrid s_grid;
    s_grid.CopyFrom(grid);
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

// The empty grid of a car standing upright.
const CCarGrid& UprightGrid()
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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    const BYTE* pEnd = pData + nSize;
    if (FUZZ_BLOCK == 1)
    {
        CPiece piece;
        if (piece.Load(pData, pEnd))
        {
            piece.Rotate();
            TryOnGrid(UprightGrid(), piece);
        }
    }
    else if (FUZZ_BLOCK == 2)
    {
        CCarGrid grid;
        if (grid.Load(pData, pEnd))
        {
            CPiece piece;
            piece.InitOfType(PIECE_LSHAPE, false);
            TryOnGrid(grid, piece);
            for (int i = -1; i <= grid.GetWidth(); ++i)
                grid.GetColumnCentre(i);
            for (int i = -1; i <= grid.GetHeight(); ++i)
                grid.GetRowCentre(i);
        }
    }
    else if (FUZZ_BLOCK == 3)
    {
        CPicture picture;
        if (picture.LoadFromBuffer(pData, pEnd))
        {
            if (strlen(picture.GetName()) >= (size_t)kPictureNameSize)
                __builtin_trap();
            picture.IsMaskEmpty();
            picture.IsMaskFull();
        }
    }
    else
    {
        CPlayerProgress progress;
        if (progress.Load(pData, pEnd))
        {
            int nStars;
            bool bHalf;
            CPlayerProgress::GetStars(progress.GetAverageEfficiency(), &nStars, &bHalf);
            CPlayerProgress::GetStars(progress.GetLevelEfficiency(), &nStars, &bHalf);
            progress.GetUpgradeCost();
            progress.UpgradeBarge();
        }
    }
    return 0;
}
