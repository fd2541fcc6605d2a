// Power-ups over a real loading car with a scripted random source: the spawn check and its
// refusals, collecting and missing a bag, the riding time power-up and its cool-down, the
// copy-free spawn cell search and the save block.
#include "tests/game/play/LoadingCarFixture.h"
#include "tests/game/play/powerups/PowerupMgrTestAccess.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/CZorFuncSimpProjectile.h"
#include "game/play/cargo/CNextPiece.h"
#include "game/play/feedback/LogicWords.h"
#include "game/play/powerups/CPowerupMgr.h"
#include "game/play/rules/CLevel.h"
#include "game/play/rules/CTokens.h"
#include "game/play/screen/CPlayState.h"
#include "game/shell/core/CGameMgr.h"
#include "orv32/libs/DSndMgr/IDirectSound.h"

namespace
{
const DWORD kPulledSoundRate = 22050;

class Powerups : public LoadingCarTest
{
protected:
    // The cue checks count sounds still playing: on the pulled output a started sound plays
    // until stopped, however slowly the test runs.
    void SetUp() override
    {
        IDirectSound::SetPulledOutput(kPulledSoundRate);
        LoadingCarTest::SetUp();
        ASSERT_TRUE(StartQuietLoading());
    }
    void TearDown() override
    {
        LoadingCarTest::TearDown();
        IDirectSound::SetPulledOutput(0);
    }
    // An empty cell that a piece of the newest belt type covers in its own rotation.
    Cell CoverableCell(const Cell& avoid = Cell(-1, -1)) const
    {
        CPiece* pPiece = CreatePieceRotated(g_NextPiece.GetType(), g_NextPiece.GetRotation());
        Cell found(-1, -1);
        for (int r = 0; r < Grid().GetHeight() && found.first < 0; ++r)
            for (int c = 0; c < Grid().GetWidth() && found.first < 0; ++c)
                if (Grid().GetCell(c, r) == kCellEmpty && Cell(c, r) != avoid && Grid().CanCoverCell(pPiece, c, r))
                    found = Cell(c, r);
        DestroyPiece(pPiece);
        return found;
    }
    // A spawn check at the level scripted to pass: the 20 % draw, vehicle 0, the probe of
    // the cell, the kind (cash or token). The game stays at level 1 otherwise, so that the
    // checks after the test's own placements never draw.
    bool Spawn(const Cell& cell, int nKind, int nLevel = 2)
    {
        g_nLevel = nLevel;
        QueueRandom({0, 0, cell.first, cell.second, nKind - kPowerupCash});
        const bool bMade = g_PowerupMgr.CheckSpawn();
        g_nLevel = 1;
        return bMade;
    }
    static int ValueOfSingle()
    {
        CPiece* pPiece = CreatePiece(PIECE_SINGLE);
        const int nValue = pPiece ? pPiece->GetValue() : 0;
        DestroyPiece(pPiece);
        return nValue;
    }
    // A SINGLE held over the cell and pressed there.
    void PlaceSingle(const Cell& cell)
    {
        ASSERT_NE(nullptr, HoldPiece(PIECE_SINGLE, 0, PointX(cell.first), PointY(cell.second)));
        Press(PointX(cell.first), PointY(cell.second));
        ASSERT_EQ((DWORD)PIECE_SINGLE, Grid().GetCell(cell.first, cell.second));
    }
    // Frames until the flights have landed, and one more that delivers what they posted.
    void LandFlights()
    {
        for (int i = 0; i < 40 && SpriteExistsById(kFlyingObjectId); ++i)
            Frame(50);
        Frame();
    }
    CSprite* Icon() const { return FindSpriteByIdAndState(kPowerupIconId, kPowerupIconShown); }
    // Where a flight lands: its motion at its end.
    static bool FlightEnd(int* px, int* py)
    {
        CDynamic* pObject = g_pOrv->GetDynamicMgr()->FindSpriteByID(kFlyingObjectId);
        CLogic* pLogic = pObject ? pObject->GetLogic() : nullptr;
        if (!pLogic)
            return false;
        CZorFuncSimpProjectileYFlip* pMotion = (CZorFuncSimpProjectileYFlip*)pLogic->GetPointerWord(kLogicPointerWord);
        const int tEnd = (int)(pLogic->GetWord(LW_T1) + 50);
        return pMotion && pMotion->GetXY(tEnd, px, py);
    }
};
} // namespace

TEST_F(Powerups, NoneAtLevelOneNorOnACarAboveNinetyTwoPercent)
{
    const Cell cell = CoverableCell();
    ASSERT_GE(cell.first, 0);
    EXPECT_FALSE(Spawn(cell, kPowerupCash, 1));
    // Keep a handful of cells, fewer than 8 in 100.
    std::vector<Cell> keep = FindEmptyRun(2);
    ASSERT_EQ(2u, keep.size());
    FillAllExcept(keep);
    ASSERT_GT(m_pCar->GetPercentFull(), 92);
    EXPECT_FALSE(Spawn(keep[0], kPowerupCash));
    EXPECT_EQ(0, g_PowerupMgr.CountActive());
    EXPECT_FALSE(SpriteExistsById(kPowerupIconId));
}

TEST_F(Powerups, TwoPlacementsWithinSixHundredMillisecondsScheduleOneCheck)
{
    g_PowerupMgr.OnPiecePlaced();
    EXPECT_EQ(600u, g_PowerupMgr.GetCountdown());
    Frames(6, 50);
    const DWORD dwLeft = g_PowerupMgr.GetCountdown();
    EXPECT_GT(dwLeft, 0u);
    EXPECT_LT(dwLeft, 600u);
    g_PowerupMgr.OnPiecePlaced();
    EXPECT_EQ(dwLeft, g_PowerupMgr.GetCountdown()) << "a pending check is not pushed back";
    // The one check runs when the countdown runs out: its 20 % draw fails here.
    g_nLevel = 2;
    QueueRandom({99});
    for (int i = 0; i < 20 && g_PowerupMgr.GetCountdown() != 0; ++i)
        Frame(50);
    EXPECT_EQ(0u, g_PowerupMgr.GetCountdown());
    EXPECT_EQ(0, g_PowerupMgr.CountActive());
}

TEST_F(Powerups, ACashBagMissedFadesWithItsCueAndOneCoveredFliesToTheMoneyAndPays)
{
    const Cell cell = CoverableCell();
    ASSERT_GE(cell.first, 0);
    ASSERT_TRUE(Spawn(cell, kPowerupCash));
    EXPECT_EQ(kPowerupCash, g_PowerupMgr.GetSlot(0).GetKind());
    EXPECT_EQ(250, g_PowerupMgr.GetSlot(0).GetAmount());
    // The icon's first call starts its fade-in with the cue.
    Frame();
    EXPECT_EQ(1, PlayingCount("GAME_POWERUPAPPEAR"));
    Frames(20);
    ASSERT_NE(nullptr, Icon());

    // The next piece goes elsewhere: the bag fades out with the "not used" cue.
    std::vector<Cell> others;
    for (int c = 0; c < Grid().GetWidth() && others.empty(); ++c)
        for (int r = 0; r < Grid().GetHeight() && others.empty(); ++r)
            if (Grid().GetCell(c, r) == kCellEmpty && Cell(c, r) != cell)
                others.push_back(Cell(c, r));
    ASSERT_FALSE(others.empty());
    PlaceSingle(others[0]);
    EXPECT_EQ(0, g_PowerupMgr.CountActive());
    EXPECT_EQ(1, PlayingCount("GAME_POWERUPNOTUSED"));
    EXPECT_TRUE(SpriteExistsByIdAndState(kPowerupIconId, kPowerupIconFadingOut));
    Frames(8, 50);
    EXPECT_FALSE(SpriteExistsById(kPowerupIconId));
    EXPECT_FALSE(SpriteExistsById(kFlyingObjectId));

    // A bag that the next piece covers flies to (81, 378) and pays 250 when it lands.
    const Cell cell2 = CoverableCell();
    ASSERT_GE(cell2.first, 0);
    ASSERT_TRUE(Spawn(cell2, kPowerupCash));
    Frames(20);
    const int nMoney = g_nMoney;
    PlaceSingle(cell2);
    EXPECT_EQ(0, g_PowerupMgr.CountActive());
    int x = 0, y = 0;
    ASSERT_TRUE(FlightEnd(&x, &y));
    EXPECT_EQ(81, x);
    EXPECT_EQ(378, y);
    EXPECT_EQ(0, TimesOffered(kCmdPowerupCash, 250)) << "nothing is paid before the landing";
    LandFlights();
    EXPECT_EQ(1, TimesOffered(kCmdPowerupCash, 250));
    EXPECT_EQ(nMoney + ValueOfSingle() + 250, g_nMoney);
}

TEST_F(Powerups, ATokenBagAddsOneTokenWithItsFlash)
{
    const Cell cell = CoverableCell();
    ASSERT_GE(cell.first, 0);
    ASSERT_TRUE(Spawn(cell, kPowerupToken));
    EXPECT_EQ(1, g_PowerupMgr.GetSlot(0).GetAmount());
    Frames(20);
    const int nTokens = g_TokenCounter.GetTotal();
    PlaceSingle(cell);
    int x = 0, y = 0;
    ASSERT_TRUE(FlightEnd(&x, &y));
    EXPECT_EQ(50, x);
    EXPECT_EQ(444, y);
    LandFlights();
    EXPECT_EQ(1, TimesOffered(kCmdPowerupToken, 1));
    EXPECT_EQ(nTokens + 1, g_TokenCounter.GetTotal());
    EXPECT_TRUE(g_TokenCounter.IsIconFlashing());
}

TEST_F(Powerups, AfterARidingPowerupTheNextFourBeltPiecesGetNoneAndOneWithMorePowerups)
{
    CPiece* pLarge = CreatePiece(PIECE_ROCKET);
    ASSERT_NE(nullptr, pLarge);
    struct Case
    {
        bool bMore;
        int nQuiet;
    };
    for (const Case& c : {Case{false, 4}, Case{true, 1}})
    {
        g_bMorePowerups = c.bMore;
        CPowerupMgrTestAccess::SetRideCooldown(1);
        // Every draw passes: only the cool-down holds the power-ups back.
        g_nLevel = 2;
        QueueRandom({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        EXPECT_TRUE(ShouldPieceCarryPowerup(pLarge));
        for (int i = 0; i < c.nQuiet; ++i)
            EXPECT_FALSE(ShouldPieceCarryPowerup(pLarge)) << "piece " << i + 1 << (c.bMore ? " with more" : "");
        EXPECT_TRUE(ShouldPieceCarryPowerup(pLarge));
    }
    g_bMorePowerups = false;
    g_nLevel = 1;
    CPowerupMgrTestAccess::SetRideCooldown(0);
    EXPECT_FALSE(ShouldPieceCarryPowerup(pLarge)) << "never at level 1";
    DestroyPiece(pLarge);
}

TEST_F(Powerups, TheRideCooldownStartsEachRunAtFiveAndOutlivesALevelReset)
{
    CPiece* pLarge = CreatePiece(PIECE_ROCKET);
    ASSERT_NE(nullptr, pLarge);
    g_nLevel = 2;
    // Every draw passes: only the cool-down holds the power-ups back.
    for (int i = 0; i < 16; ++i)
        QueueRandom({0});
    // Whatever an earlier test left, the run starts at five: four quiet pieces, then one.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(ShouldPieceCarryPowerup(pLarge)) << "piece " << i + 1;
    EXPECT_TRUE(ShouldPieceCarryPowerup(pLarge));
    // Two of the next four pass, then the level resets: the other two are still to come.
    EXPECT_FALSE(ShouldPieceCarryPowerup(pLarge));
    EXPECT_FALSE(ShouldPieceCarryPowerup(pLarge));
    g_PowerupMgr.Init();
    EXPECT_FALSE(ShouldPieceCarryPowerup(pLarge));
    EXPECT_FALSE(ShouldPieceCarryPowerup(pLarge));
    EXPECT_TRUE(ShouldPieceCarryPowerup(pLarge));
    g_nLevel = 1;
    DestroyPiece(pLarge);
}

TEST_F(Powerups, AGridThatTheNewestPieceTypeCannotReachGetsNone)
{
    // A checkerboard of single holes: no piece of two or more cells reaches any of them.
    std::vector<Cell> holes;
    for (int r = 0; r < Grid().GetHeight(); ++r)
        for (int c = 0; c < Grid().GetWidth(); ++c)
            if ((r + c) % 2 == 0 && Grid().GetCell(c, r) == kCellEmpty)
                holes.push_back(Cell(c, r));
    FillAllExcept(holes);
    ASSERT_GT(g_NextPiece.GetType(), PIECE_SINGLE);
    ASSERT_FALSE(holes.empty());
    // The probes find empty cells at once; every one is refused in all four rotations.
    int nColumn = -1, nRow = -1;
    std::vector<int> probes;
    for (int i = 0; i < 99; ++i)
    {
        probes.push_back(holes[i % holes.size()].first);
        probes.push_back(holes[i % holes.size()].second);
    }
    for (int n : probes)
        QueueRandom({n});
    EXPECT_FALSE(g_PowerupMgr.FindSpawnCell(Grid(), &nColumn, &nRow));
    EXPECT_EQ(-1, nColumn);
    // The car, at most 92 % full, gets no power-up from a check either.
    if (m_pCar->GetPercentFull() <= 92)
    {
        g_nLevel = 2;
        QueueRandom({0, 0});
        for (int n : probes)
            QueueRandom({n});
        EXPECT_FALSE(g_PowerupMgr.CheckSpawn());
    }
    EXPECT_EQ(0, g_PowerupMgr.CountActive());
}

TEST_F(Powerups, ARidingTimePowerupAddsTenSecondsOnlyWhileTheTimerRunsAndCuesEitherWay)
{
    for (bool bRunning : {true, false})
    {
        const std::vector<Cell> run = FindEmptyRun(1);
        ASSERT_EQ(1u, run.size());
        const Cell cell = run[0];
        BYTE abBlock[12] = {};
        abBlock[0] = (BYTE)PIECE_SINGLE;
        abBlock[8] = (BYTE)kPowerupTime;
        ASSERT_TRUE(LoadHeldPiece(abBlock, abBlock + 12));
        SetMouse(PointX(cell.first), PointY(cell.second));
        Frame();
        Press(PointX(cell.first), PointY(cell.second));
        ASSERT_TRUE(SpriteExistsById(kFlyingObjectId));
        const int nCues = PlayingCount("GAME_POWERUPADDTIME");
        if (bRunning)
            ASSERT_TRUE(m_pCar->StartTimer() || m_pCar->IsTimerRunning());
        else
            m_pCar->StopTimer();
        const DWORD dwLeft = m_pCar->GetTimeLeft();
        ClearOffered();
        LandFlights();
        EXPECT_EQ(1, TimesOffered(kCmdPowerupTime, 0));
        EXPECT_EQ(nCues + 1, PlayingCount("GAME_POWERUPADDTIME")) << (bRunning ? "running" : "stopped");
        if (bRunning)
            EXPECT_GT(m_pCar->GetTimeLeft() + 2500, dwLeft + 10000) << "the time was added";
        else
            EXPECT_EQ(dwLeft, m_pCar->GetTimeLeft());
    }
}

TEST_F(Powerups, TheBlockRoundTripsAndBringsIconsAndHoleIconsBackAtOnce)
{
    const Cell cell = CoverableCell();
    ASSERT_GE(cell.first, 0);
    ASSERT_TRUE(Spawn(cell, kPowerupToken));
    // A single hole away from the power-up: its empty neighbours take SINGLEs.
    Cell hole(-1, -1);
    for (int r = 0; r < Grid().GetHeight() && hole.first < 0; ++r)
        for (int c = 0; c < Grid().GetWidth() && hole.first < 0; ++c)
            if (Grid().GetCell(c, r) == kCellEmpty && (abs(c - cell.first) + abs(r - cell.second)) > 2)
                hole = Cell(c, r);
    ASSERT_GE(hole.first, 0);
    const int aNeighbours[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& d : aNeighbours)
    {
        const int c = hole.first + d[0], r = hole.second + d[1];
        if (Grid().GetCell(c, r) != kCellEmpty)
            continue;
        CPiece* pSingle = CreatePiece(PIECE_SINGLE);
        if (!m_pCar->PlacePiece(pSingle, PointX(c), PointY(r), true, false))
            DestroyPiece(pSingle);
    }
    ASSERT_TRUE(Grid().IsSingleHole(hole.first, hole.second));
    Frames(4);
    BYTE abBlock[kPowerupBlockSize + 8] = {};
    ASSERT_EQ(abBlock + kPowerupBlockSize, g_PowerupMgr.Save(abBlock, abBlock + sizeof(abBlock)));

    RemoveSpritesById(kPowerupIconId, true);
    RemoveSpritesById(kPowerupHoleId, true);
    g_PowerupMgr.Init();
    ASSERT_EQ(abBlock + kPowerupBlockSize, g_PowerupMgr.Load(abBlock, abBlock + kPowerupBlockSize));
    EXPECT_EQ(1, g_PowerupMgr.CountActive());
    EXPECT_EQ(kPowerupToken, g_PowerupMgr.GetSlot(0).GetKind());
    EXPECT_EQ(cell.first, g_PowerupMgr.GetSlot(0).GetColumn());
    EXPECT_EQ(cell.second, g_PowerupMgr.GetSlot(0).GetRow());
    BYTE abAgain[kPowerupBlockSize] = {};
    g_PowerupMgr.Save(abAgain, abAgain + sizeof(abAgain));
    EXPECT_EQ(0, memcmp(abBlock, abAgain, kPowerupBlockSize));
    // Both icons show in their first frame without a fade-in and without the cue.
    const int nCues = PlayingCount("GAME_POWERUPAPPEAR");
    Frame();
    EXPECT_TRUE(SpriteExistsByIdAndState(kPowerupIconId, kPowerupIconShown));
    EXPECT_TRUE(SpriteExistsByIdAndState(kPowerupHoleId, kPowerupIconShown));
    EXPECT_EQ(nCues, PlayingCount("GAME_POWERUPAPPEAR"));

    // Damaged blocks change nothing: a kind above 3, vehicle 2, a column outside the grid.
    struct Bad
    {
        int nOffset;
        DWORD dwValue;
    };
    for (const Bad& bad : {Bad{4, 4}, Bad{12, 2}, Bad{16, 20}, Bad{20, 0xFFFFFFFFu}})
    {
        BYTE abBad[kPowerupBlockSize];
        memcpy(abBad, abBlock, sizeof(abBad));
        abBad[bad.nOffset] = (BYTE)bad.dwValue;
        abBad[bad.nOffset + 1] = (BYTE)(bad.dwValue >> 8);
        abBad[bad.nOffset + 2] = (BYTE)(bad.dwValue >> 16);
        abBad[bad.nOffset + 3] = (BYTE)(bad.dwValue >> 24);
        EXPECT_EQ(nullptr, g_PowerupMgr.Load(abBad, abBad + kPowerupBlockSize)) << bad.nOffset;
    }
    EXPECT_EQ(nullptr, g_PowerupMgr.Load(abBlock, abBlock + kPowerupBlockSize - 1));
    EXPECT_EQ(1, g_PowerupMgr.CountActive());
}

TEST_F(Powerups, ASlotWhoseIconWasRemovedIsFreedAndCannotBeCollected)
{
    const Cell cell = CoverableCell();
    ASSERT_GE(cell.first, 0);
    ASSERT_TRUE(Spawn(cell, kPowerupCash));
    RemoveSpritesById(kPowerupIconId, true);
    g_PowerupMgr.RemoveAll();
    EXPECT_EQ(0, g_PowerupMgr.CountActive());
    PlaceSingle(cell);
    EXPECT_FALSE(SpriteExistsById(kFlyingObjectId));
}

TEST_F(Powerups, TheThumbsUpShowsWhileTheGoalIsMet)
{
    ASSERT_TRUE(SpriteExistsById(kThumbsUpId));
    g_nLevelSales = g_LevelState.GetGoal();
    Frames(20);
    EXPECT_TRUE(SpriteExistsByIdAndState(kThumbsUpId, kThumbsUpShown));
    EXPECT_EQ(1, PlayingCount("GAME_SHIPPINGGOALMET"));
    g_nLevelSales = g_LevelState.GetGoal() - 1;
    Frames(20);
    EXPECT_TRUE(SpriteExistsByIdAndState(kThumbsUpId, kPowerupIconShown));
    EXPECT_EQ(1, PlayingCount("GAME_SHIPPINGGOALNOTMET"));
}
