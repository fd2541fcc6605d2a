// The token counts, the icon's flash requests and its spin.
#include "tests/game/play/PlayHarness.h"

#include "game/play/feedback/LogicWords.h"
#include "game/play/rules/CTokens.h"
#include "game/shell/core/GameEngine.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"

#include <utility>

// Spend lowers only the current count: spending 10 of 4 leaves current at 0 and the total at 4.
// Add(-10) brings the total down to 0, not below, and Spend(INT32_MIN) leaves current at the cap.
TEST(Tokens, CountsStayWithin0And9999)
{
    CTokens tokens;
    tokens.Add(9997);
    tokens.Add(5);
    EXPECT_EQ(kMaxTokens, tokens.GetTotal());
    EXPECT_EQ(kMaxTokens, tokens.GetCurrent());
    tokens.Clear();
    tokens.Add(4);
    tokens.Spend(10);
    EXPECT_EQ(0, tokens.GetCurrent());
    EXPECT_EQ(4, tokens.GetTotal());
    tokens.Add(-10);
    EXPECT_EQ(0, tokens.GetTotal());
    tokens.Add(3);
    tokens.Spend(INT32_MIN);
    EXPECT_EQ(kMaxTokens, tokens.GetCurrent());
}

namespace
{
// The fixture starts a new game and runs one frame so the token icon sprite exists, then keeps the
// sprite and its logic; State, Delay and Left read the logic's state and option words 2 and 3.
class TokenIcon : public PlayTest
{
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        ASSERT_TRUE(StartNewGame());
        Frame();
        CDynamic* pIcon = g_pOrv->GetDynamicMgr()->FindSpriteByID(kTokenIconId);
        ASSERT_NE(nullptr, pIcon);
        // FindSpriteByID returns a CDynamic; it is cast to CSprite only after the null check.
        m_pIcon = (CSprite*)pIcon;
        m_pLogic = m_pIcon->GetLogic();
    }
    int State() const { return m_pLogic->GetState(); }
    int Delay() const { return (int)m_pLogic->GetWord(LW_OPTION2); }
    int Left() const { return (int)m_pLogic->GetWord(LW_OPTION3); }

    CSprite* m_pIcon = nullptr;
    CLogic* m_pLogic = nullptr;
};
} // namespace

TEST_F(TokenIcon, RestsOnItsIdleFrameAfterItsFirstCall)
{
    EXPECT_EQ(kTokenIconIdle, State());
    EXPECT_EQ(kTokenIconIdleFrame, m_pIcon->GetFrame());
    EXPECT_FALSE(g_TokenCounter.IsIconFlashing());
}

TEST_F(TokenIcon, FlashRequestsStartExtendOrRestartTheSpin)
{
    struct
    {
        // From idle a request starts the spin with all 500 left. While starting, speeding up or
        // spinning it adds 50, so 100 becomes 150. While slowing down it goes back to speed-up
        // with 500. The first logic state and an unknown state 77 are refused with nothing
        // changed.
        int nState, nLeft;
        bool bResult;
        int nWantState, nWantLeft;
    } cases[] = {
        {kLogicStateFirst, 0, false, kLogicStateFirst, 0},
        {kTokenIconIdle, 0, true, kTokenIconStart, 500},
        {kTokenIconStart, 100, true, kTokenIconStart, 150},
        {kTokenIconSpeedUp, 100, true, kTokenIconSpeedUp, 150},
        {kTokenIconSpin, 100, true, kTokenIconSpin, 150},
        {kTokenIconSlowDown, 10, true, kTokenIconSpeedUp, 500},
        {77, 10, false, 77, 10},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nState);
        m_pLogic->SetState(c.nState);
        m_pLogic->SetWord(LW_OPTION3, c.nLeft);
        EXPECT_EQ(c.bResult, g_TokenCounter.FlashIcon(500, 50));
        EXPECT_EQ(c.nWantState, State());
        EXPECT_EQ(c.nWantLeft, Left());
    }
    // Back to idle, so the icon is left at rest.
    m_pLogic->SetState(kTokenIconIdle);
}

TEST_F(TokenIcon, AFlashSpeedsUpSpinsSlowsDownAndRestsOnTheFirstFrame)
{
    ASSERT_TRUE(g_TokenCounter.FlashIcon(500, 50));
    // The delays each state ran with, in order, without repeats.
    std::vector<std::pair<int, int>> seen;
    // Steps of 5 ms, at most 2000 of them, until the icon is idle again after something was
    // recorded.
    for (int i = 0; i < 2000 && !(State() == kTokenIconIdle && !seen.empty()); ++i)
    {
        Frame(5);
        std::pair<int, int> now(State(), Delay());
        // Only changes of the (state, delay) pair are recorded, so a delay held over many frames
        // counts once.
        if (seen.empty() || seen.back() != now)
            seen.push_back(now);
    }
    ASSERT_EQ(kTokenIconIdle, State());
    std::vector<int> speedUp, slowDown;
    int nSpinDelay = -1;
    for (const auto& s : seen)
    {
        if (s.first == kTokenIconSpeedUp)
            speedUp.push_back(s.second);
        else if (s.first == kTokenIconSpin)
            nSpinDelay = s.second;
        else if (s.first == kTokenIconSlowDown)
            slowDown.push_back(s.second);
    }
    // Speed-up lowers the delay from 50 in steps of 5 down to 25, then the spin runs at
    // kTokenIconFastDelay.
    EXPECT_EQ((std::vector<int>{50, 45, 40, 35, 30, 25}), speedUp);
    EXPECT_EQ(kTokenIconFastDelay, nSpinDelay);
    // From the spin's 20 ms back up in steps of 5 (the last step to 50 may rest there until
    // the first frame comes round).
    ASSERT_GE(slowDown.size(), 6u);
    EXPECT_EQ((std::vector<int>{20, 25, 30, 35, 40, 45}), std::vector<int>(slowDown.begin(), slowDown.begin() + 6));
    EXPECT_LE(slowDown.size(), 7u);
    EXPECT_EQ(kTokenIconIdle, seen.back().first);
    EXPECT_EQ(kTokenIconSlowDelay, seen.back().second);
    // The spin ends on the frame held in option word 0, and 20 more frames later the icon shows
    // its idle frame.
    EXPECT_EQ(m_pLogic->GetWord(LW_OPTION0), m_pIcon->GetFrame());
    Frames(20, 5);
    EXPECT_EQ(kTokenIconIdleFrame, m_pIcon->GetFrame());
}
