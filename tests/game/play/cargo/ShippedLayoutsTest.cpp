// The picture database the build ships, read by the game's own database and checked against
// the cargo grid's rules.
#include "game/play/cargo/CCarGrid.h"
#include "game/puzzles/CPictureMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace
{
// The layout in a grid of 16 columns and 12 rows, blocked cells as BLOCKERs.
CCarGrid GridOf(const CPicture& picture)
{
    // The grid has 26-pixel cells, and its last two values are 26 times the column and row counts.
    CCarGridDesc desc = {26, 26, kPictureRows, kPictureColumns, 0, 0, 0, 0, 26 * kPictureColumns, 26 * kPictureRows};
    CCarGrid grid;
    EXPECT_TRUE(grid.Init(&desc, kCellEmpty));
    for (int y = 0; y < kPictureRows; ++y)
        for (int x = 0; x < kPictureColumns; ++x)
            grid.SetCell(x, y, picture.GetMask()[x + kPictureColumns * y] ? 1 : kCellEmpty);
    return grid;
}

bool IsSymmetric(const BYTE* pMask)
{
    // All three symmetries are tracked in one pass over the mask, and each flag drops to false at
    // its first mismatch.
    bool bLeftRight = true, bTopBottom = true, bHalfTurn = true;
    for (int y = 0; y < kPictureRows; ++y)
    {
        for (int x = 0; x < kPictureColumns; ++x)
        {
            // mx and my are the mirrored column and row; with 16 columns, column 0 pairs with 15.
            const int mx = kPictureColumns - 1 - x, my = kPictureRows - 1 - y;
            // Blocked or free: the edge frames of mirrored cells differ.
            const bool b = pMask[x + kPictureColumns * y] != 0;
            bLeftRight = bLeftRight && b == (pMask[mx + kPictureColumns * y] != 0);
            bTopBottom = bTopBottom && b == (pMask[x + kPictureColumns * my] != 0);
            bHalfTurn = bHalfTurn && b == (pMask[mx + kPictureColumns * my] != 0);
        }
    }
    // One symmetry of the three is enough.
    return bLeftRight || bTopBottom || bHalfTurn;
}
} // namespace

TEST(ShippedLayouts, AFewHundredSymmetricPlayableLayoutsWithoutSingleHoles)
{
    auto db = std::make_unique<CPictureMgr>();
    ASSERT_TRUE(db->LoadFromFile(QUORVEL_RESOURCES_DIR "/Quorvel.dat"));
    const int nCount = db->GetNumPictures();
    EXPECT_GE(nCount, 200);
    EXPECT_LE(nCount, 1000);
    // Every layout must be playable, so the playable count equals the total.
    EXPECT_EQ(nCount, db->GetNumPlayablePictures()) << "none empty or full";
    std::set<std::string> masks;
    for (int i = 0; i < nCount; ++i)
    {
        const CPicture* pPicture = db->GetPictureAt(i);
        ASSERT_TRUE(pPicture->IsValid()) << i;
        EXPECT_EQ(i + 1, pPicture->GetId());
        EXPECT_EQ(0, pPicture->GetUseCount());
        const BYTE* pMask = pPicture->GetMask();
        // Each mask byte is 0 for a free cell, or 1 to 16 for a blocked one.
        for (int c = 0; c < kPictureMaskSize; ++c)
            ASSERT_LE(pMask[c], 16) << "slot " << i << ": a blocked cell holds a frame of the edge tiles (1 to 16)";
        EXPECT_TRUE(IsSymmetric(pMask)) << "slot " << i;
        // The layout, turned into a cargo grid, must leave no single holes.
        EXPECT_EQ(0, GridOf(*pPicture).CountSingleHoles()) << "slot " << i;
        // insert's second value is false for a mask already seen, which catches duplicate layouts.
        EXPECT_TRUE(masks.insert(std::string((const char*)pMask, kPictureMaskSize)).second) << "slot " << i;
    }
}
