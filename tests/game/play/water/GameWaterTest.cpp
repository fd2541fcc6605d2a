// The sea of the play screen: pacing on the game clock, the edge-wave settings, the tint
// fade, the state dump, the station left out while a train stands there, the render target
// checks, and the timing overlay's line.
#include "tests/game/play/PlayHarness.h"

#include "framework/ZorWaterMgr.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/play/water/GameWater.h"
#include "game/play/water/TimingOverlay.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStartValues.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/player/ShellOptions.h"
#include "lib/ZorStd/ZorAverageTimeKeeper.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CVirtPage.h"
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"
#include "orv32/libs/DDrawMgr/DDDisplayFormat.h"
#include "orv32/libs/DDrawMgr/IDirectDrawSurface.h"
#include "platform/WinClock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
const DWORD kSentinel = 0x00123456;

struct ScreenRect
{
    int nLeft, nTop, nRight, nBottom; // right and bottom exclusive
};
const ScreenRect kSea = {172, 0, 800, 473};
// The station as the copies leave it out on the screen.
const ScreenRect kStationOnScreen = {268, 62, 700, 381};
} // namespace

class GameWaterTest : public PlayTest
{
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        ASSERT_TRUE(StartOnTitle());
        ASSERT_TRUE(StartNewGame());
        g_bDisableWaterEffects = false;
        g_bDebugOverlay = false;
        g_dwGameClock += 1000;
    }
    void TearDown() override
    {
        g_bDisableWaterEffects = true;
        g_bDebugOverlay = false;
        PlayTest::TearDown();
    }

    static void Update(DWORD dwMs)
    {
        g_dwGameClock += dwMs;
        UpdateGameWater();
    }

    static CDirectSurf* Page() { return g_pOrv->GetPageMgr()->GetVirtPage1()->GetSurface(); }

    // The back page read and written through its own lock (the harness's page is 32-bit),
    // so the probes see exactly what the water's copies wrote.
    static std::vector<DWORD> ReadPage()
    {
        std::vector<DWORD> pixels((size_t)800 * 600, 0);
        CDirectSurf* pPage = Page();
        const BYTE* pBits = (const BYTE*)pPage->LockAny(nullptr);
        if (!pBits || pPage->GetBitsPerPixel() != 32)
            return pixels;
        for (int y = 0; y < 600; ++y)
            memcpy(&pixels[(size_t)y * 800], pBits + (size_t)y * pPage->GetPitch(), 800 * 4);
        pPage->UnlockAny(nullptr, FALSE);
        return pixels;
    }

    // Every pixel of the back page set to the sentinel, and the page as it then reads.
    void FillPage()
    {
        CDirectSurf* pPage = Page();
        ASSERT_EQ(32, pPage->GetBitsPerPixel());
        BYTE* pBits = (BYTE*)pPage->LockAny(nullptr);
        ASSERT_NE(nullptr, pBits);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                memcpy(pBits + (size_t)y * pPage->GetPitch() + (size_t)x * 4, &kSentinel, 4);
        pPage->UnlockAny(nullptr, TRUE);
        m_filled = ReadPage();
    }

    // Pixels of the rectangle that changed since FillPage.
    int Written(const ScreenRect& r) const
    {
        const std::vector<DWORD> now = ReadPage();
        int nWritten = 0;
        for (int y = r.nTop; y < r.nBottom; ++y)
            for (int x = r.nLeft; x < r.nRight; ++x)
                if (now[(size_t)y * 800 + x] != m_filled[(size_t)y * 800 + x])
                    ++nWritten;
        return nWritten;
    }

    std::vector<DWORD> m_filled;

    // Every third cell of the rectangle (cells, edges included).
    static std::vector<WORD> Cells(int nLeft, int nTop, int nRight, int nBottom)
    {
        std::vector<WORD> cells;
        for (int y = nTop; y <= nBottom; y += 3)
            for (int x = nLeft; x <= nRight; x += 3)
                cells.push_back(GetGameWaterMgr().GetReadCell(x, y));
        return cells;
    }
    static std::vector<WORD> AllCells() { return Cells(0, 0, kWaterCellsX - 1, kWaterCellsY - 1); }
};

TEST_F(GameWaterTest, ShutdownReleasesTheWater)
{
    ASSERT_TRUE(GetGameWaterMgr().IsInitialised());
    m_mgr.Term();
    EXPECT_FALSE(GetGameWaterMgr().IsInitialised());
}

TEST_F(GameWaterTest, StepsAtMostEvery48MsAndDrawsEveryUpdate)
{
    ASSERT_TRUE(GetGameWaterMgr().IsInitialised());
    SplashGameWater(300, 200, 20);
    Update(49);
    const std::vector<WORD> afterStep = AllCells();
    FillPage();
    Update(30);
    EXPECT_EQ(afterStep, AllCells());
    // The frame without a step still draws the whole sea, and nothing outside it.
    EXPECT_EQ((kSea.nRight - kSea.nLeft) * (kSea.nBottom - kSea.nTop), Written(kSea));
    EXPECT_EQ(0, Written(ScreenRect{0, 0, 172, 600}));
    EXPECT_EQ(0, Written(ScreenRect{172, 473, 800, 600}));
    Update(19);
    EXPECT_NE(afterStep, AllCells());
}

TEST_F(GameWaterTest, WaveSettingsGiveChanceAndHeight)
{
    struct Case
    {
        int nSet, nChance, nHeight;
    } cases[] = {{99, 1, 2069}, {0, 59, 4096}, {50, 29, 3072}, {-5, 59, 4096}, {150, 1, 2069}};
    for (const Case& c : cases)
    {
        SetGameWaveFrequency(c.nSet);
        SetGameWaveDepth(c.nSet);
        EXPECT_EQ(c.nChance, GetGameWaveChance()) << c.nSet;
        EXPECT_EQ(c.nHeight, GetGameWaveHeight()) << c.nSet;
    }
}

TEST_F(GameWaterTest, FadeStartsFromTheLastFadeTargetAndMovesOnlyAtSteps)
{
    SetGameWaterColor(0x0000FF, 0); // red at once
    EXPECT_EQ(0xFF0000u, GetGameWaterMgr().GetTint());
    EXPECT_EQ(0x343695u, GetGameWaterFadeTarget());
    Update(49);
    EXPECT_EQ(0xFF0000u, GetGameWaterMgr().GetTint());

    const DWORD t0 = g_dwGameClock;
    SetGameWaterColor(0x00FF00, 2000); // green, faded from the last fade's target
    EXPECT_EQ(0xFF0000u, GetGameWaterMgr().GetTint());
    Update(49);
    // 0x34 - 52 * 49 / 2000, 0x36 + 201 * 49 / 2000, 0x95 - 149 * 49 / 2000, truncated.
    EXPECT_EQ(0x333A92u, GetGameWaterMgr().GetTint());
    Update(30);
    EXPECT_EQ(0x333A92u, GetGameWaterMgr().GetTint());
    g_dwGameClock = t0 + 1990;
    UpdateGameWater();
    EXPECT_NE(0x00FF00u, GetGameWaterMgr().GetTint());
    g_dwGameClock = t0 + 2038;
    UpdateGameWater();
    EXPECT_NE(0x00FF00u, GetGameWaterMgr().GetTint());
    g_dwGameClock = t0 + 2039;
    UpdateGameWater();
    EXPECT_EQ(0x00FF00u, GetGameWaterMgr().GetTint());
}

TEST_F(GameWaterTest, StateDumpHoldsHeaderAndBothMaps)
{
    const std::string path = ::testing::TempDir() + "water.dat";
    ASSERT_TRUE(SaveGameWaterState(path.c_str()));
    FILE* pFile = fopen(path.c_str(), "rb");
    ASSERT_NE(nullptr, pFile);
    std::vector<BYTE> data(2000000);
    const size_t nRead = fread(data.data(), 1, data.size(), pFile);
    fclose(pFile);
    remove(path.c_str());
    EXPECT_EQ(1695760u, nRead);
    EXPECT_EQ(0, memcmp(data.data(), "ZORWATER", 8));
    const BYTE header[8] = {1, 0, 0, 0, 0x00, 0x78, 0x06, 0x00}; // 1, 423936
    EXPECT_EQ(0, memcmp(data.data() + 8, header, 8));
    EXPECT_FALSE(SaveGameWaterState("/nonexistent-dir/water.dat"));
}

TEST_F(GameWaterTest, DisabledEffectsAcceptEveryCallAndNeitherStepNorDraw)
{
    g_bDisableWaterEffects = true;
    SplashGameWater(100, 100, 12);
    SplashGameWaterForPiece(200, 100);
    SetGameWaterColor(0x112233, 0);
    SetGameWaterColor(0x445566, 2000);
    SetGameWaveDepth(50);
    SetGameWaveFrequency(99);
    PressCarsIntoGameWater(25);
    const std::vector<WORD> before = AllCells();
    FillPage();
    for (int i = 0; i < 5; ++i)
        Update(100);
    EXPECT_EQ(before, AllCells());
    EXPECT_EQ(0, Written(kSea));
}

TEST_F(GameWaterTest, TrainAtTheStationLeavesItsSeaAlone)
{
    SetVehicleStates({2});
    ASSERT_TRUE(g_TrainMgr.IsVehicleAtStation());
    SetGameWaveFrequency(99);
    // Ripples next to the station and inside it.
    SplashGameWater(60, 200, 30);
    SplashGameWater(300, 200, 30);
    Update(49);
    const std::vector<WORD> station = Cells(146, 114, 573, 431);
    const std::vector<WORD> around = Cells(2, 2, 145, 574);
    for (int i = 0; i < 30; ++i)
        Update(49);
    EXPECT_EQ(station, Cells(146, 114, 573, 431));
    EXPECT_NE(around, Cells(2, 2, 145, 574));

    // The four bands around the station are drawn, the station itself is not.
    FillPage();
    Update(49);
    EXPECT_EQ(0, Written(kStationOnScreen));
    const ScreenRect bands[] = {{172, 0, 268, 473}, {700, 0, 800, 473}, {268, 0, 700, 62}, {268, 381, 700, 473}};
    for (const ScreenRect& r : bands)
        EXPECT_EQ((r.nRight - r.nLeft) * (r.nBottom - r.nTop), Written(r)) << r.nLeft << "," << r.nTop;
}

TEST_F(GameWaterTest, SeaOnThePageIsTheRenderedViewBitForBit)
{
    // The view's rows 3..475 and columns 0..627 land at (172, 0); at the station only the
    // four bands around it are copied. The render target stays marked opaque through the
    // render, so the copies are plain copies; what they write must be the target's pixels
    // exactly, for the content's target and for the blank one made when there is none.
    auto check = [&](const char* pszWhat) {
        SCOPED_TRACE(pszWhat);
        SplashGameWater(300, 200, 30);
        SplashGameWater(60, 100, 30);
        FillPage();
        Update(49);
        CDirectSurf* pTarget = g_pOrv->GetImageMgr()->GetImage("GAME_WATER_SURFACE", 1)->GetSurface();
        ASSERT_EQ(32, pTarget->GetBitsPerPixel());
        EXPECT_TRUE(pTarget->GetSurface()->IsOpaque());
        const DWORD* pView = pTarget->GetSurface()->GetPage();
        const int nViewPitch = pTarget->GetWidth();
        const std::vector<DWORD> page = ReadPage();
        const bool bAtStation = g_TrainMgr.IsVehicleAtStation();
        int nCompared = 0, nDiffering = 0;
        for (int y = kSea.nTop; y < kSea.nBottom; ++y)
            for (int x = kSea.nLeft; x < kSea.nRight; ++x)
            {
                const bool bStation = x >= kStationOnScreen.nLeft && x < kStationOnScreen.nRight &&
                                      y >= kStationOnScreen.nTop && y < kStationOnScreen.nBottom;
                if (bAtStation && bStation)
                    continue;
                ++nCompared;
                if (page[(size_t)y * 800 + x] != pView[(size_t)(y + 3) * nViewPitch + (x - kSea.nLeft)])
                    ++nDiffering;
            }
        EXPECT_EQ(0, nDiffering) << "of " << nCompared;
        EXPECT_GT(nCompared, 0);
    };
    SetVehicleStates({});
    ASSERT_FALSE(g_TrainMgr.IsVehicleAtStation());
    check("open sea");
    SetVehicleStates({2});
    ASSERT_TRUE(g_TrainMgr.IsVehicleAtStation());
    check("train at the station");

    SetVehicleStates({});
    CImageMgr* pImages = g_pOrv->GetImageMgr();
    pImages->ForgetImages(nullptr, pImages->GetImage("GAME_WATER_SURFACE", 1));
    pImages->FindImageSet("GAME_WATER_SURFACE")->RemoveFrame(1);
    ReleaseGameWater();
    InitGameWater();
    check("blank target");
}

TEST(GameWaterTarget, OnlyAWholeViewAt16Or32BitsFits)
{
    struct Case
    {
        int w, h, nBits;
        bool bFits;
    } const cases[] = {{640, 480, 32, true}, {640, 480, 16, true},  {800, 600, 32, true}, {639, 480, 32, false},
                       {640, 479, 16, false}, {640, 480, 24, false}, {640, 480, 8, false}, {0, 0, 32, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.bFits, GameWaterTargetFits(c.w, c.h, c.nBits)) << c.w << "x" << c.h << "x" << c.nBits;
}

TEST_F(GameWaterTest, SmallRenderTargetDrawsNothing)
{
    CImageMgr* pImages = g_pOrv->GetImageMgr();
    // The content's target takes the whole view at the page's depth.
    CDirectSurf* pContent = pImages->GetImage("GAME_WATER_SURFACE", 1)->GetSurface();
    ASSERT_NE(nullptr, pContent);
    EXPECT_GE(pContent->GetWidth(), 640);
    EXPECT_GE(pContent->GetHeight(), 480);
    EXPECT_EQ(Page()->GetBitsPerPixel(), pContent->GetBitsPerPixel());
    CImageSet* pSet = pImages->FindImageSet("GAME_WATER_SURFACE");
    ASSERT_NE(nullptr, pSet);
    pImages->ForgetImages(nullptr, pImages->GetImage("GAME_WATER_SURFACE", 1));
    pSet->RemoveFrame(1);
    ASSERT_NE(nullptr, pImages->AddBlankFrame(320, 200, "GAME_WATER_SURFACE", 1, FALSE));
    FillPage();
    Update(49);
    Update(30);
    EXPECT_EQ(0, Written(kSea));
}

using GameWaterStampTest = PlayTest;

TEST_F(GameWaterStampTest, TheStampReplacesTheSurfaceWithHalfOpaqueMagentaTextCentred)
{
    ASSERT_TRUE(StartOnTitle());
    CDirectDrawMgr* pDisplay = g_pOrv->GetDirectDrawMgr();
    COffscreenSurf* pSurf = pDisplay->CreateOffscreenSurface(160, 80, 32, 0, 0xFFFFFFFF);
    ASSERT_NE(nullptr, pSurf);
    auto pixels = [pSurf]() {
        std::vector<DWORD> out;
        const BYTE* pBits = (const BYTE*)pSurf->Lock(nullptr);
        for (int y = 0; y < pSurf->GetHeight(); ++y)
            for (int x = 0; x < pSurf->GetWidth(); ++x)
                out.push_back(((const DWORD*)(pBits + (size_t)y * pSurf->GetPitch()))[x]);
        pSurf->Unlock();
        return out;
    };
    RECT rc = {0, 0, 160, 80};
    pSurf->FillRect(&rc, 0xFF00FF00);
    const std::vector<DWORD> green = pixels();

    // Nothing to stamp with, or nothing to stamp on: the surface stays as it was.
    EXPECT_FALSE(StampTextOnSurface(nullptr, "W"));
    EXPECT_FALSE(StampTextOnSurface(pSurf, nullptr));
    COrv* pOrv = g_pOrv;
    g_pOrv = nullptr;
    EXPECT_FALSE(StampTextOnSurface(pSurf, "W")) << "without a display";
    g_pOrv = pOrv;
    EXPECT_TRUE(green == pixels());

    ASSERT_TRUE(StampTextOnSurface(pSurf, "W"));
    const std::vector<DWORD> stamped = pixels();
    int nLeft = 160, nRight = -1, nTop = 80, nBottom = -1, nWrong = 0;
    DWORD dwMaxRed = 0, dwMaxAlpha = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 160; ++x)
        {
            const DWORD dw = stamped[(size_t)y * 160 + x];
            const DWORD a = dw >> 24, r = (dw >> 16) & 0xFF, g = (dw >> 8) & 0xFF, b = dw & 0xFF;
            // Magenta scaled by the coverage, which is also the opacity; black where clear.
            nWrong += g != 0 || r != b || (a == 0 && r != 0);
            if (!a)
                continue;
            dwMaxRed = std::max(dwMaxRed, r);
            dwMaxAlpha = std::max(dwMaxAlpha, a);
            nLeft = std::min(nLeft, x), nRight = std::max(nRight, x);
            nTop = std::min(nTop, y), nBottom = std::max(nBottom, y);
        }
    pDisplay->DeleteSurface(pSurf);
    EXPECT_EQ(0, nWrong);
    EXPECT_GE(dwMaxAlpha, 240u) << "the coverage of the glyph's core";
    // Half opacity over black, which the renderer blends with its gamma: well short of full.
    EXPECT_GT(dwMaxRed, 100u);
    EXPECT_LT(dwMaxRed, 230u);
    // A 40-point W: its cap height is well over a quarter of the surface; centred.
    EXPECT_GT(nBottom - nTop, 20);
    EXPECT_NEAR(80, (nLeft + nRight) / 2, 3);
    EXPECT_NEAR(40, (nTop + nBottom) / 2, 8);
}

TEST_F(GameWaterTest, PressedCarsNeedVehicleZero)
{
    SetVehicleStates({});
    const std::vector<WORD> before = AllCells();
    PressCarsIntoGameWater(25);
    EXPECT_EQ(before, AllCells());
}

TEST_F(GameWaterTest, PhaseKeepersReadTheHundredNanosecondClock)
{
    // Each read of the fine clock moves it 7 units; the millisecond tick stands still.
    class CFineClock : public CClockSource
    {
    public:
        DWORD GetMilliseconds() override { return 100000; }
        uint64_t GetHundredNanoseconds() override { return m_qwNow += 7; }
        uint64_t m_qwNow = 0;
    } fine;
    for (int i = 0; i < kWaterPhaseCount; ++i)
        GetGameWaterKeeper((GameWaterPhase)i).Reset();
    g_bDebugOverlay = true;
    SetClockSource(&fine);
    Update(49);
    SetClockSource(&m_clock);
    for (GameWaterPhase e : {kWaterPhaseStep, kWaterPhaseRender, kWaterPhaseCopy, kWaterPhaseUnlock})
        EXPECT_EQ(7u, GetGameWaterKeeper(e).GetAverage()) << e;
    EXPECT_GT(GetGameWaterKeeper(kWaterPhaseAll).GetAverage(), 7u * 4);
}

// ---- The timing overlay ----

TEST(TimingOverlayTest, BlitLevelsAreNamed)
{
    struct Case
    {
        int nLevel;
        const char* pszName;
    } cases[] = {{5, "SSE2"}, {4, "SSE2"}, {3, "SSE CMOVE"}, {2, "MMX"}, {1, "MMX"},
                 {0, "386"},  {-1, "No Force"}, {-2, "Unknown"}};
    for (const Case& c : cases)
        EXPECT_STREQ(c.pszName, BlitLevelName(c.nLevel)) << c.nLevel;
    CDirectSurf::SelectLowFuncs(-1);
    EXPECT_EQ(CDirectSurf::GetDetectedLowFuncsLevel(), CurrentBlitLevel());
}

TEST(TimingOverlayTest, VideoModesAreNamedByDepthAndLayout)
{
    const DDDisplayFormat saved = DDGetDisplayFormat();
    DDSetDisplayFormatFromMasks(0xF800, 0x07E0, 0x001F);
    EXPECT_STREQ("16 bit 565", VideoModeNameOf(16));
    DDSetDisplayFormatFromMasks(0x7C00, 0x03E0, 0x001F);
    EXPECT_STREQ("16 bit 555", VideoModeNameOf(16));
    DDSetDisplayFormatFromMasks(0x001F, 0x07E0, 0xF800);
    EXPECT_STREQ("16 bit ???", VideoModeNameOf(16));
    EXPECT_STREQ("32 bit", VideoModeNameOf(32));
    EXPECT_STREQ("24 bit", VideoModeNameOf(24));
    EXPECT_STREQ("Unknown Depth", VideoModeNameOf(8));
    auto mask = [](int nLoss, int nShift) { return nShift < 0 ? 0u : (DWORD)(0xFF >> nLoss) << nShift; };
    DDSetDisplayFormatFromMasks(mask(saved.nRedLoss, saved.nRedShift), mask(saved.nGreenLoss, saved.nGreenShift),
                                mask(saved.nBlueLoss, saved.nBlueShift));
}

TEST(TimingOverlayTest, AveragesCoverTheLast30000Draws)
{
    // The overlay's draw counter and the water's phase keepers as the program starts.
    CStartValues::RestoreAll();
    char szLine[256];
    BuildTimingOverlayLine(szLine, (int)sizeof(szLine));
    EXPECT_NE(nullptr, strstr(szLine, " u1=0 drw=0 blt=0 cpy=0 all=0        ")) << szLine;
    EXPECT_EQ(0, strncmp(szLine, "Fps=", 4));

    // 2 ms and 4 ms: 3000 microseconds on average.
    ZorAverageTimeKeeper& keeper = GetGameWaterKeeper(kWaterPhaseRender);
    keeper.StartTicks(100000);
    keeper.StopTicks(120000);
    keeper.StartTicks(200000);
    keeper.StopTicks(240000);
    for (int i = 1; i < 30000; ++i)
        BuildTimingOverlayLine(szLine, (int)sizeof(szLine));
    BuildTimingOverlayLine(szLine, (int)sizeof(szLine)); // the 30001st
    EXPECT_NE(nullptr, strstr(szLine, " drw=3000 ")) << szLine;
    BuildTimingOverlayLine(szLine, (int)sizeof(szLine));
    EXPECT_NE(nullptr, strstr(szLine, " drw=0 ")) << szLine;
    CStartValues::RestoreAll();
}
