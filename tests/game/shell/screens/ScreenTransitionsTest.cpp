// Transitions on a clock whose waits pass at once: what each presents and when, the step's
// pacing, and the block sizes that present the whole page instead.
#include "tests/game/shell/ShellHarness.h"

#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/screens/ScreenTransitions.h"

#include <set>

namespace
{
// One presented rectangle with the clock time it was presented at, so the tests can check both
// which pixels were shown and when.
struct Presented
{
    RECT rc;
    DWORD dwAt;
};

// The fixture is the transitions' present log and supplies their clock, so every present is
// recorded at the time it happened. Each wait on this clock passes at once.
class ScreenTransitionsTest : public ::testing::Test, public CScreenPresentLog
{
protected:
    void SetUp() override
    {
        SetClockSource(&m_clock);
        SetScreenPresentLog(this);
        // The global is kept here so that TearDown can restore it for the tests that follow.
        m_pSavedOrv = g_pOrv;
        g_pOrv = nullptr;
    }
    // Undoes SetUp in reverse order, so nothing installed by this fixture outlives it.
    void TearDown() override
    {
        g_pOrv = m_pSavedOrv;
        SetScreenPresentLog(nullptr);
        SetClockSource(nullptr);
    }
    // The time comes from the test clock at the moment of the present, so the pacing tests read it
    // from here.
    void OnScreenPresented(const RECT& rc) override { m_presented.push_back({rc, m_clock.m_dwNow}); }

    // How often each screen pixel was presented.
    std::vector<int> Coverage() const
    {
        std::vector<int> counts((size_t)kGameWidth * kGameHeight, 0);
        // Rectangles are clipped to the screen before counting. For example, {left -3, top 0,
        // right 2, bottom 1} adds one to pixels (0,0) and (1,0) only.
        for (const Presented& p : m_presented)
            for (int y = std::max<int>(p.rc.top, 0); y < std::min<int>(p.rc.bottom, kGameHeight); ++y)
                for (int x = std::max<int>(p.rc.left, 0); x < std::min<int>(p.rc.right, kGameWidth); ++x)
                    counts[(size_t)y * kGameWidth + x]++;
        return counts;
    }

    CShellClock m_clock;
    std::vector<Presented> m_presented;
    COrv* m_pSavedOrv = nullptr;
};

typedef void (*WIPEPROC)(DWORD);
// The duration passed to a wipe is split by nDivisor into the pause per step, and the wipe takes
// nSteps such pauses. For the box wipes the two numbers differ, and they are not required to show
// each pixel only once.
const struct
{
    const char* pszName;
    WIPEPROC pfn;
    int nSteps;
    int nDivisor;
    bool bEachPixelOnce;
} kWipes[] = {
    {"rows from the centre", WipeRowsFromCentre, kRowWipeSteps, kRowWipeSteps, true},
    {"rows from the edges", WipeRowsFromEdges, kRowWipeSteps, kRowWipeSteps, true},
    {"columns from the edges", WipeColumnsFromEdges, kColumnWipeSteps, kColumnWipeSteps, true},
    {"columns from the centre", WipeColumnsFromCentre, kColumnWipeSteps, kColumnWipeSteps, true},
    {"box closing", WipeBoxClosing, kBoxClosingSteps, kBoxWipeDivisor, false},
    {"box opening", WipeBoxOpening, kBoxOpeningSteps, kBoxWipeDivisor, false},
};

TEST_F(ScreenTransitionsTest, ADurationOfZeroShowsNothing)
{
    // A zero duration must neither present nor sleep.
    for (const auto& w : kWipes)
        w.pfn(0);
    RandomBlockDissolve(100, 100, 0);
    EXPECT_TRUE(m_presented.empty());
    EXPECT_EQ(0u, m_clock.m_dwSlept);
}

TEST_F(ScreenTransitionsTest, EveryWipeCompletesTheScreenPacedByItsSteps)
{
    for (const auto& w : kWipes)
    {
        m_presented.clear();
        // A zero step moves the step mark to now, so the wipe's first pause is measured from
        // dwStart.
        TransitionStep(0);
        const DWORD dwStart = m_clock.m_dwNow;
        const DWORD dwPause = 10;
        // This gives each step a 10 ms pause, so the wipe should end 10 * nSteps ms later.
        w.pfn(dwPause * (DWORD)w.nDivisor);
        EXPECT_EQ(dwStart + dwPause * (DWORD)w.nSteps, m_clock.m_dwNow) << w.pszName;
        std::vector<int> counts = Coverage();
        EXPECT_EQ(0, std::count(counts.begin(), counts.end(), 0)) << w.pszName << ": pixels never shown";
        if (w.bEachPixelOnce)
        {
            EXPECT_EQ((int)counts.size(), std::count(counts.begin(), counts.end(), 1)) << w.pszName;
        }
    }
}

TEST_F(ScreenTransitionsTest, TheClosingBoxIsCompleteAfterThreeHundredSteps)
{
    TransitionStep(0);
    const DWORD dwStart = m_clock.m_dwNow;
    // The duration is chosen to give a 10 ms pause per step.
    WipeBoxClosing(10 * kBoxWipeDivisor);
    ASSERT_FALSE(m_presented.empty());
    // Step i presents at start + 10 i.
    EXPECT_EQ(dwStart + 10 * 299, m_presented.back().dwAt);
}

TEST_F(ScreenTransitionsTest, AStepWaitsOnlyForWhatIsLeftOfItsPause)
{
    TransitionStep(0);
    // The mark is already 100 ms old, so a 10 ms step has nothing left to wait for.
    m_clock.m_dwNow += 100;
    m_clock.m_dwSlept = 0;
    TransitionStep(10);
    EXPECT_EQ(0u, m_clock.m_dwSlept);

    m_clock.m_dwNow += 4;
    // Only 4 of the 10 ms have passed, so the step sleeps the remaining 6. The mark then becomes
    // the time after that sleep.
    TransitionStep(10);
    EXPECT_EQ(6u, m_clock.m_dwSlept);
    EXPECT_EQ(m_clock.m_dwNow, g_dwLastTransitionStep);
}

TEST_F(ScreenTransitionsTest, TheDissolveShowsEveryBlockOnceWithinItsDuration)
{
    const DWORD dwCall = m_clock.m_dwNow;
    RandomBlockDissolve(100, 100, 1000);
    // 100 x 100 blocks tile the 800 x 600 page 8 x 6, which is 48 blocks.
    ASSERT_EQ(48u, m_presented.size());
    std::set<std::pair<int, int>> blocks;
    for (const Presented& p : m_presented)
    {
        EXPECT_EQ(100, p.rc.right - p.rc.left);
        EXPECT_EQ(100, p.rc.bottom - p.rc.top);
        blocks.insert({(int)p.rc.left, (int)p.rc.top});
    }
    EXPECT_EQ(48u, blocks.size());
    EXPECT_EQ(dwCall, m_presented.front().dwAt);
    // The first block appears at once. The last appears after the lead time plus the full
    // duration.
    EXPECT_EQ(dwCall + kDissolveLeadMs + 1000, m_presented.back().dwAt);

    // Across the clock's wrap the pace is the same.
    m_presented.clear();
    // Start time plus lead plus 500 overflows a DWORD, so the expected end time wraps past zero.
    // Blocks of 200 x 200 make a 4 x 3 grid of 12.
    m_clock.m_dwNow = 0xFFFFFF00u;
    RandomBlockDissolve(200, 200, 500);
    ASSERT_EQ(12u, m_presented.size());
    EXPECT_EQ(0xFFFFFF00u + kDissolveLeadMs + 500, m_presented.back().dwAt);
}

TEST_F(ScreenTransitionsTest, BlockSizesTheGridCannotHoldShowTheWholePageOnce)
{
    const struct
    {
        int w, h;
    } kCases[] = {{0, 100}, {100, 0}, {-3, 10}, {1, 1}, {10, 11}};
    for (const auto& c : kCases)
    {
        m_presented.clear();
        RandomBlockDissolve(c.w, c.h, 1000);
        ASSERT_EQ(1u, m_presented.size()) << c.w << " x " << c.h;
        const RECT& rc = m_presented[0].rc;
        EXPECT_TRUE(rc.left == 0 && rc.top == 0 && rc.right == kGameWidth && rc.bottom == kGameHeight);
    }
    // 80 x 54 blocks of 10 x 11 are more than the picker holds; 80 x 50 of 10 x 12 are not.
    m_presented.clear();
    // Even with a 1 ms duration, each of the 80 x 50 = 4000 blocks is presented on its own.
    RandomBlockDissolve(10, 12, 1);
    EXPECT_EQ(4000u, m_presented.size());
}
} // namespace
