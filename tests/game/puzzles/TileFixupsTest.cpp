// The fix-up pass over a layout with small rule files of the test's own, and the shipped
// rules against the shipped tile set.
#include "data/CZorFixup.h"
#include "game/puzzles/CPicture.h"
#include "game/puzzles/CPictureMgr.h"
#include "game/puzzles/create/CCreateCar.h"
#include "game/puzzles/create/TileFixups.h"
#include "lib/ZorStd/ZorRand.h"
#include "rez/CRezMgr.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace
{
bool Load(CZorFixup& rules, const std::string& text)
{
    return rules.LoadFromBuffer(text.data(), text.size());
}

std::vector<BYTE> Layout(BYTE nFill)
{
    return std::vector<BYTE>(kPictureMaskSize, nFill);
}

BYTE& Cell(std::vector<BYTE>& cells, int nCol, int nRow)
{
    return cells[nCol + kPictureColumns * nRow];
}
} // namespace

TEST(TileFixups, TheRingRepeatsTheEdgeCells)
{
    // FIXUP1: a cell whose west neighbour is 7 becomes 57; FIXUP2: a 7 under a 7 becomes 100.
    // Positions outside the 18 x 14 grid match nothing, so only the ring can fire them at
    // the edges.
    CZorFixup rules;
    ASSERT_TRUE(Load(rules, "[FIXUP]\nPASS=FIXUP1,West\nPASS=FIXUP2,North\n"
                            "[West]\nSETOUTSIDE=false\nCHECK=57,*,*,*,*,*,*,*,*,7\n"
                            "[North]\nSETOUTSIDE=false\nCHECK=100,7,*,7,*,*,*,*,*,*\n"));
    std::vector<BYTE> cells = Layout(0);
    Cell(cells, 0, 5) = 7; // west of it, the ring repeats it
    Cell(cells, 1, 5) = 3; // columns are swept first: its west neighbour is 57 when it is seen
    Cell(cells, 4, 0) = 7; // north of it, the ring repeats it
    Cell(cells, 9, 11) = 7;
    ApplyTileFixups(rules, cells.data());
    EXPECT_EQ(57, Cell(cells, 0, 5));
    EXPECT_EQ(3, Cell(cells, 1, 5));
    EXPECT_EQ(100, Cell(cells, 4, 0));
    EXPECT_EQ(7, Cell(cells, 9, 11)) << "the ring below repeats it, but nothing above it is 7";
    EXPECT_EQ(0, Cell(cells, 4, 1));
}

TEST(TileFixups, UndefinedPassesChangeNothingAndValuesComeBackAsTheirLowByte)
{
    std::vector<BYTE> cells = Layout(1);
    Cell(cells, 3, 3) = 0;
    const std::vector<BYTE> before = cells;
    CZorFixup empty;
    ApplyTileFixups(empty, cells.data());
    EXPECT_EQ(before, cells);
    ASSERT_TRUE(Load(empty, "[FIXUP]\nPASS=OTHER,Big\n[Big]\nCHECK=999,*\n"));
    ApplyTileFixups(empty, cells.data());
    EXPECT_EQ(before, cells) << "only FIXUP1 to FIXUP9 run";

    CZorFixup rules;
    ASSERT_TRUE(Load(rules, "[FIXUP]\nPASS=FIXUP9,Big\n[Big]\nCHECK=513,1\n"));
    ApplyTileFixups(rules, cells.data());
    EXPECT_EQ(1, Cell(cells, 0, 0)) << "513 is 0x201";
    EXPECT_EQ(0, Cell(cells, 3, 3));
    ApplyTileFixups(rules, nullptr);
}

TEST(TileFixups, TheShippedRulesDrawEdgesAndWriteOnlyFramesOfTheTileSet)
{
    std::ifstream file(std::string(QUORVEL_BUILT_RESOURCES) + "/Quorvel.fix", std::ios::binary);
    ASSERT_TRUE(file.good());
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    CZorFixup rules;
    ASSERT_TRUE(Load(rules, text));

    // A single filled cell in an empty interior is open on all four sides; a filled layout
    // is closed everywhere.
    CCreateCar car;
    car.Init(400, 310, false);
    car.SetCell(5, 5, kCreateCarFilled);
    ApplyTileFixups(rules, car.GetCells());
    EXPECT_EQ(16, car.GetCell(5, 5));
    EXPECT_EQ(1 + 4, car.GetCell(5, 0)) << "the top border is open to the south only";
    EXPECT_EQ(1, car.GetCell(0, 0)) << "the corner sees its own ring copies";
    std::vector<BYTE> full = Layout(1);
    ApplyTileFixups(rules, full.data());
    EXPECT_EQ(Layout(1), full);

    // Every frame the rules write over many layouts is a frame of the built tile set.
    std::set<int> written;
    for (DWORD dwSeed = 1; dwSeed <= 200; ++dwSeed)
    {
        ZorRandSeed(dwSeed);
        car.Randomize();
        ApplyTileFixups(rules, car.GetCells());
        for (int i = 0; i < kPictureMaskSize; ++i)
            if (car.GetCells()[i])
                written.insert(car.GetCells()[i]);
        // Running the pass again over its own frames gives the same frames.
        std::vector<BYTE> again(car.GetCells(), car.GetCells() + kPictureMaskSize);
        ApplyTileFixups(rules, again.data());
        ASSERT_EQ(std::vector<BYTE>(car.GetCells(), car.GetCells() + kPictureMaskSize), again);
    }
    EXPECT_GT(written.size(), 8u);
    CRezMgr archive;
    ASSERT_TRUE(archive.Open((std::string(QUORVEL_BUILT_RESOURCES) + "/MAIN.REZ").c_str()));
    for (int nFrame : written)
    {
        // Frame 1 is the train cars' plain crate; the edge frames are the rules' own.
        char szPath[96];
        snprintf(szPath, sizeof(szPath), "GAME/IMAGES/TRAINS/OVERLAYS/TILES/%s%d", nFrame == 1 ? "TILE" : "EDGE",
                 nFrame);
        EXPECT_NE(nullptr, archive.GetItemFromPathAndType(szPath, CRezMgr::StringToType("PNG"))) << szPath;
    }
}

TEST(TileFixups, TheShippedDatabaseHoldsTheLayoutsAsTheRulesDrawThem)
{
    std::ifstream file(std::string(QUORVEL_BUILT_RESOURCES) + "/Quorvel.fix", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    CZorFixup rules;
    ASSERT_TRUE(Load(rules, text));
    CPictureMgr shipped;
    ASSERT_TRUE(shipped.LoadFromFile((std::string(QUORVEL_BUILT_RESOURCES) + "/Quorvel.dat").c_str()));
    ASSERT_GT(shipped.GetNumPictures(), 0);
    std::set<int> frames;
    for (int i = 0; i <= shipped.GetMaxIndex(); ++i)
    {
        const CPicture* pPicture = shipped.GetPictureAt(i);
        if (!pPicture->IsValid())
            continue;
        std::vector<BYTE> cells(pPicture->GetMask(), pPicture->GetMask() + kPictureMaskSize);
        ApplyTileFixups(rules, cells.data());
        ASSERT_EQ(std::vector<BYTE>(pPicture->GetMask(), pPicture->GetMask() + kPictureMaskSize), cells)
            << "picture " << pPicture->GetId();
        frames.insert(cells.begin(), cells.end());
    }
    EXPECT_GT(frames.size(), 3u) << "edge frames, not only 0 and 1";
}
