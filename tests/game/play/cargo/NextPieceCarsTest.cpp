// The next-piece choice over a real loading car (scripted random source): the exact fit, the
// DOUBLE fallback, the roll's chance at a full car, the weighted draw, the pick over two vehicles.
#include "tests/game/play/LoadingCarFixture.h"
#include "tests/game/play/trains/VehicleTestAccess.h"

#include <vector>

#include "game/play/rules/CLevel.h"
#include "game/play/cargo/CNextPiece.h"
#include "game/puzzles/CPictureDatabases.h"
#include "game/puzzles/CPicture.h"
#include "tests/ScriptedRand.h"

namespace
{
class NextPieceCars : public LoadingCarTest
{
protected:
    // A record with the new game's types and no previous type.
    void SetUpChoice()
    {
        ASSERT_TRUE(StartLoading());
        EmptyBelt();
        m_next.Clear();
        for (int nType = PIECE_SQUARE; nType <= PIECE_ZAGZIG; ++nType)
            m_next.EnableType(nType);
        m_next.EnableType(PIECE_BOXTABL);
    }
    void Choose(std::vector<INT> draws, int nType, int nRotation, size_t nDraws, const char* pszName)
    {
        ScriptedRand rand(std::move(draws));
        m_next.ChooseNext();
        EXPECT_EQ(nType, m_next.GetType()) << pszName;
        EXPECT_EQ(nRotation, m_next.GetRotation()) << pszName;
        EXPECT_EQ(nDraws, rand.GetCount()) << pszName;
    }
    CNextPiece m_next;
};
} // namespace

TEST_F(NextPieceCars, AnExactFitIsChosenAtOnceAndOnlySingleHolesGiveDouble)
{
    SetUpChoice();
    std::vector<Cell> run = FindEmptyRun(3);
    ASSERT_EQ(3u, run.size());
    FillAllExcept(run);
    ASSERT_GE(g_TrainMgr.GetMinPercentFull(), 90);
    // Roll 0 passes; TRIPLE fills the three cells exactly, ahead of every other type.
    Choose({0, 2}, PIECE_TRIPLE, 2, 2, "exact");

    // Two cells apart: only single holes are left, no type fits, DOUBLE neither.
    FillAllExcept({run[0], run[2]});
    ASSERT_EQ(2, m_pCar->CountSingleHoles());
    Choose({0, 1}, PIECE_DOUBLE, 1, 2, "single holes");
    // From 90 % on the first pick stands even when it repeats the previous type.
    Choose({0, 3}, PIECE_DOUBLE, 3, 2, "repeated");
}

TEST_F(NextPieceCars, TheRollsChanceIsEightyAtAFullCar)
{
    SetUpChoice();
    FillAllExcept({});
    ASSERT_EQ(100, g_TrainMgr.GetMinPercentFull());
    // 79 < 80: the cars' pick (DOUBLE, nothing fits); 80: any enabled type (index 10: 17).
    Choose({79, 1}, PIECE_DOUBLE, 1, 2, "roll passes");
    Choose({80, 10, 2}, PIECE_BOXTABL, 2, 3, "roll fails");
}

TEST_F(NextPieceCars, TheWeightedDrawFavoursLargeTypesAndTheBonusMore)
{
    SetUpChoice();
    ASSERT_LT(g_TrainMgr.GetMinPercentFull(), 60);
    // Every enabled type fits cleanly: weights 1 (3..7), 2 (8..12), 3 (17), 18 in all; the
    // bonus (a draw below 15) gives 17 one more. Roll 0 passes.
    struct
    {
        const char* pszName;
        INT nBonus, nDraw;
        int nType;
    } cases[] = {
        {"no bonus, first weight", 15, 0, PIECE_SQUARE},
        {"no bonus, 5: the first class-2 type", 15, 5, PIECE_MIDDLE},
        {"no bonus, 15: the class-3 type", 15, 15, PIECE_BOXTABL},
        {"no bonus, 18 wraps to 0", 15, 18, PIECE_SQUARE},
        {"bonus, 18: the class-3 type", 14, 18, PIECE_BOXTABL},
        {"bonus, 14: the last class-2 type", 14, 14, PIECE_ZAGZIG},
    };
    for (const auto& c : cases)
    {
        // The previous type is none, and no piece is queued: the first pick stands.
        BYTE abBlock[kNextPieceBlockSize];
        m_next.Save(abBlock, abBlock + sizeof(abBlock));
        abBlock[0] = 0;
        m_next.Load(abBlock, abBlock + kNextPieceBlockSize);
        Choose({0, c.nBonus, c.nDraw, 3}, c.nType, 3, 4, c.pszName);
    }
}

namespace
{
// Two vehicles of layout 4 stand loading their first cars directly (no level is played); every
// car's picture leaves only the last three cells of its bottom row free, which TRIPLE fills.
class NextPieceTwoVehicles : public PlayTest
{
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        ASSERT_TRUE(StartOnTitle());
        g_LevelState.Set(1, 0);
        std::vector<BYTE> mask(kPictureMaskSize, 0);
        for (int i = 0; i < kPictureMaskSize - 3; ++i)
            mask[i] = 1;
        g_PictureMgr.Term();
        g_PictureMgr.Init();
        g_PictureMgr.AddPicture(7, "Ada", mask.data(), 0);
    }
    // A new station, both vehicles loading, the new game's types enabled.
    void SetUpStation()
    {
        g_TrainMgr.Clear();
        QueueRandom({0, 0, 0});
        g_TrainMgr.SetupStation(4, 2);
        ASSERT_EQ(2, g_TrainMgr.GetVehicleCount());
        for (int v = 0; v < 2; ++v)
        {
            g_TrainMgr.GetVehicle(v)->SetCurrentCarIndex(1);
            CVehicleTestAccess::ForceState(*g_TrainMgr.GetVehicle(v), kVehicleLoading);
            ASSERT_NE(nullptr, g_TrainMgr.GetVehicle(v)->GetLoadingCar());
        }
        m_next.Clear();
        for (int nType = PIECE_SQUARE; nType <= PIECE_ZAGZIG; ++nType)
            m_next.EnableType(nType);
    }
    void TearDown() override
    {
        g_TrainMgr.Clear();
        g_PictureMgr.Term();
        PlayTest::TearDown();
    }
    // Fills n of the three free cells of vehicle v's car, from the first: two left side by
    // side take only the DOUBLE fallback, one left is a single hole where nothing fits.
    static void Fill(int v, int n)
    {
        CTrainCarGrid* pCar = g_TrainMgr.GetVehicle(v)->GetLoadingCar();
        int x = 0, y = 0;
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(pCar->FillNextEmptyCell(false, &x, &y));
        ASSERT_EQ(n == 2 ? 1 : 0, pCar->CountSingleHoles());
    }
    CNextPiece m_next;
};
} // namespace

TEST_F(NextPieceTwoVehicles, ARandomVehicleIsAskedFirstThenTheOtherThenDouble)
{
    struct
    {
        const char* pszName;
        bool bFirstLoads, bSecondLoads;
        int nFirstFilled, nSecondFilled;
        std::vector<INT> draws;
        int nType;
        size_t nDraws;
    } cases[] = {
        // Roll, which vehicle first, rotation.
        {"vehicle 0 asked first", true, true, 0, 1, {0, 0, 2}, PIECE_TRIPLE, 3},
        {"vehicle 1 asked first", true, true, 0, 1, {0, 1, 2}, PIECE_DOUBLE, 3},
        {"the first asked is not loading", true, false, 0, 0, {0, 1, 3}, PIECE_TRIPLE, 3},
        {"the first asked has no fit, the other has", true, true, 2, 0, {0, 0, 1}, PIECE_TRIPLE, 3},
        {"no fit in the one loading", false, true, 0, 2, {0, 1, 1}, PIECE_DOUBLE, 3},
        {"neither has a fit", true, true, 2, 2, {0, 0, 2}, PIECE_DOUBLE, 3},
    };
    for (const auto& c : cases)
    {
        SetUpStation();
        if (HasFatalFailure())
            return;
        if (!c.bFirstLoads)
            CVehicleTestAccess::ForceState(*g_TrainMgr.GetVehicle(0), kVehicleWaiting);
        if (!c.bSecondLoads)
            CVehicleTestAccess::ForceState(*g_TrainMgr.GetVehicle(1), kVehicleWaiting);
        Fill(0, c.nFirstFilled);
        Fill(1, c.nSecondFilled);
        if (HasFatalFailure())
            return;
        ASSERT_GE(g_TrainMgr.GetMinPercentFull(), 90) << "the first pick stands";
        ScriptedRand rand(c.draws);
        m_next.ChooseNext();
        EXPECT_EQ(c.nType, m_next.GetType()) << c.pszName;
        EXPECT_EQ((int)(c.draws.back() % kPieceRotations), m_next.GetRotation()) << c.pszName;
        EXPECT_EQ(c.nDraws, rand.GetCount()) << c.pszName;
    }
}
