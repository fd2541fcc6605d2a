/*
 * Copies a layout's cells into a larger grid with a one-cell border that repeats the nearest edge
 * cell. It then runs the numbered fix-up rule passes over that grid and writes the inner cells
 * back as bytes.
 */
#include "game/puzzles/create/TileFixups.h"

#include "data/CZorFixup.h"
#include "game/puzzles/CPicture.h"

#include <climits>
#include <cstdio>

namespace
{
DWORD& At(DWORD* pGrid, int x, int y)
{
    return pGrid[x + kFixupGridWidth * y];
}
} // namespace

void ApplyTileFixups(CZorFixup& rules, BYTE* pCells)
{
    if (!pCells)
        return;
    static_assert(kFixupGridWidth == kPictureColumns + 2 && kFixupGridHeight == kPictureRows + 2,
                  "the ring is one cell wide");
    DWORD grid[kFixupGridWidth * kFixupGridHeight];
    auto Cell = [pCells](int nCol, int nRow) { return (DWORD)pCells[nCol + kPictureColumns * nRow]; };
    // Every position of the grid, the ring included, takes the layout cell nearest to it.
    for (int y = 0; y < kFixupGridHeight; ++y)
        for (int x = 0; x < kFixupGridWidth; ++x)
        {
            // Clamps the ring to the edge: x = 0 and x = 1 both read column 0, and x =
            // kPictureColumns + 1 reads the last column; rows work the same way.
            int nCol = x == 0 ? 0 : (x > kPictureColumns ? kPictureColumns - 1 : x - 1);
            int nRow = y == 0 ? 0 : (y > kPictureRows ? kPictureRows - 1 : y - 1);
            At(grid, x, y) = Cell(nCol, nRow);
        }
    for (int nPass = 1; nPass <= kFixupPassCount; ++nPass)
    {
        char szPass[32];
        snprintf(szPass, sizeof(szPass), "FIXUP%d", nPass);
        // Each pass sees the grid as the pass before left it, so the order of the passes matters.
        rules.Apply(szPass, kFixupGridWidth, kFixupGridHeight, grid, 0, 0, INT_MAX, INT_MAX);
    }
    for (int nRow = 0; nRow < kPictureRows; ++nRow)
        for (int nCol = 0; nCol < kPictureColumns; ++nCol)
            pCells[nCol + kPictureColumns * nRow] = (BYTE)(At(grid, nCol + 1, nRow + 1) & 0xFF);
}
