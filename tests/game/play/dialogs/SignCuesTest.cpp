// The cues of the level-end signs, counted on the pulled sound output (a started sound
// stays playing until stopped, however slowly the test runs): each sign's bounce cue once
// per bounce, and one flash of the token icon and one token cue in each frame of the
// end-of-level count-up that brings tokens.
#include "tests/game/play/PlayHarness.h"

#include "framework/CZorFuncSimpVerticalBounce.h"
#include "game/play/dialogs/EndLevelDialog.h"
#include "game/play/dialogs/GameOverDialog.h"
#include "game/play/feedback/LogicWords.h"
#include "game/play/rules/CLevel.h"
#include "game/play/rules/CTokens.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/trains/CVehicle.h"
#include "game/shell/draw/GameSprites.h"
#include "orv32/CLogic.h"
#include "orv32/CSprite.h"
#include "orv32/libs/DSndMgr/IDirectSound.h"
#include "tests/orv32/OrvTestSupport.h"

#include <algorithm>
#include <ostream>

namespace
{
// The count-up's flash of the token icon: the first one starts it spinning for 250 ms,
// each further one while it spins adds 100 ms.
const int kFlashFirstMs = 250;
const int kFlashExtensionMs = 100;

class SignCues : public PlayTest
{
protected:
    void SetUp() override
    {
        IDirectSound::SetPulledOutput(OrvTest::kPulledRate);
        PlayTest::SetUp();
    }
    void TearDown() override
    {
        PlayTest::TearDown();
        IDirectSound::SetPulledOutput(0);
    }
    // A level under way, then the play sub-state that brings the sign in (the end-of-level
    // sign drops in, as after a level played, not at rest as after a load).
    void OpenSign(int nSub, int nSignId)
    {
        ASSERT_TRUE(StartNewGame());
        SetVehicleStates({kVehicleLoading});
        ASSERT_TRUE(FramesUntilSub(PLAYSUB_PLAY));
        SetVehicleStates({kVehicleLoading});
        g_bResumedAtLevelEnd = false;
        Send(kCmdSetPlaySub, nSub);
        ASSERT_NE(nullptr, FindSpriteById(nSignId));
    }
    static CLogic* LogicOf(int nId)
    {
        CSprite* pSprite = FindSpriteById(nId);
        return pSprite ? pSprite->GetLogic() : nullptr;
    }
    static int StateOf(int nId)
    {
        CLogic* pLogic = LogicOf(nId);
        return pLogic ? pLogic->GetState() : -1;
    }
    bool FramesUntilState(int nId, int nState, DWORD dwMs)
    {
        for (int i = 0; i < 2000 && StateOf(nId) != nState; ++i)
            Frame(dwMs);
        return StateOf(nId) == nState;
    }
};

struct SignCase
{
    const char* pszName;
    int nSub, nSignId;
    const char* pszBounce;
    const char* pszOtherBounce;
    const char* pszSlideIn;
};

void PrintTo(const SignCase& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

class EndLevelAndGameOverSignCues : public SignCues, public ::testing::WithParamInterface<SignCase>
{
};
} // namespace

TEST_P(EndLevelAndGameOverSignCues, EachBounceOfTheDropPlaysTheSignsBounceCueOnce)
{
    const SignCase& c = GetParam();
    OpenSign(c.nSub, c.nSignId);
    ASSERT_TRUE(FramesUntilState(c.nSignId, kDialogSignDrop, 25));
    CLogic* pLogic = LogicOf(c.nSignId);
    auto* pMotion = (CZorFuncSimpVerticalBounceYFlip*)pLogic->GetPointerWord(kLogicPointerWord);
    ASSERT_NE(nullptr, pMotion);
    const int tStart = (int)pLogic->GetWord(LW_T0), tEnd = (int)pLogic->GetWord(LW_T1);
    // Every segment of the motion after its first begins with a bounce on the floor.
    const int nBounces = pMotion->GetSegmentIndex(tEnd) - pMotion->GetSegmentIndex(tStart);
    ASSERT_EQ(5, nBounces) << "four bounces and the landing";

    // Frames of 5 ms, shorter than the shortest flight, so that no frame holds two bounces:
    // a frame in which a segment after the first begins plays one cue, any other none.
    auto bouncesBy = [pMotion](DWORD dwTime) { return std::max(1, pMotion->GetSegmentIndex((int)dwTime)) - 1; };
    int nCues = 0;
    while (StateOf(c.nSignId) == kDialogSignDrop)
    {
        const int nBouncesBefore = bouncesBy(g_dwGameClock);
        Frame(5);
        if (StateOf(c.nSignId) != kDialogSignDrop)
            break;
        const int nPlayed = PlayingCount(c.pszBounce) - nCues;
        EXPECT_EQ(bouncesBy(g_dwGameClock) > nBouncesBefore ? 1 : 0, nPlayed) << g_dwGameClock - (DWORD)tStart;
        nCues += nPlayed;
    }
    EXPECT_EQ(nBounces, nCues);
    EXPECT_EQ(nBounces, PlayingCount(c.pszBounce));
    EXPECT_EQ(nBounces, (int)LogicOf(c.nSignId)->GetWord(LW_OPTION2));
    EXPECT_EQ(0, PlayingCount(c.pszOtherBounce));
    EXPECT_EQ(1, PlayingCount(c.pszSlideIn));
}

INSTANTIATE_TEST_SUITE_P(
    Signs, EndLevelAndGameOverSignCues,
    ::testing::Values(SignCase{"EndLevel", PLAYSUB_ENDDIALOG, kLevelSignId, "GAME_LEVELENDSIGNBOUNCE",
                               "GAME_GAMEOVERSIGNBOUNCE", "GAME_LEVELENDSLIDEIN"},
                      SignCase{"GameOver", PLAYSUB_GAMEOVER, kGameOverSignId, "GAME_GAMEOVERSIGNBOUNCE",
                               "GAME_LEVELENDSIGNBOUNCE", "GAME_GAMEOVERSLIDEIN"}),
    [](const ::testing::TestParamInfo<SignCase>& info) { return info.param.pszName; });

TEST_F(SignCues, EndLevelCountUpFlashesTheTokenIconAndPlaysItsCueOnceInEachFrameThatBringsTokens)
{
    ASSERT_TRUE(StartNewGame());
    SetVehicleStates({kVehicleLoading});
    ASSERT_TRUE(FramesUntilSub(PLAYSUB_PLAY));
    SetVehicleStates({kVehicleLoading});
    g_nLevelSales = g_LevelState.GetGoal() * 2; // 15 tokens over 1375 ms
    g_TokenCounter.Reset();
    g_bResumedAtLevelEnd = true; // the sign at rest at once: straight to its sequence
    Send(kCmdSetPlaySub, PLAYSUB_ENDDIALOG);
    ASSERT_TRUE(FramesUntilState(kLevelSignId, 18014, 100));
    ASSERT_EQ(15, g_nTokensAwarded);
    ASSERT_EQ(0, g_TokenCounter.GetTotal());
    ASSERT_EQ(0, PlayingCount("GAME_TOKENADD"));

    // The icon's logic is held still, so that each flash asked of it stays in its words.
    CLogic* pIcon = LogicOf(kTokenIconId);
    ASSERT_NE(nullptr, pIcon);
    ASSERT_EQ(kTokenIconIdle, pIcon->GetState());
    pIcon->SetDelay(1000000);
    auto flashes = [pIcon] {
        return pIcon->GetState() == kTokenIconIdle
                   ? 0
                   : 1 + ((int)pIcon->GetWord(LW_OPTION3) - kFlashFirstMs) / kFlashExtensionMs;
    };

    // Frames shorter and longer than a token's 75 ms: some bring none, some one, some several.
    const DWORD frames[] = {10, 25, 50, 75, 300, 25, 10, 200, 40};
    int nFramesWithTokens = 0, nFramesWithSeveral = 0;
    for (int i = 0; i < 100 && StateOf(kLevelSignId) == 18014; ++i)
    {
        const int nTokens = g_TokenCounter.GetTotal(), nFlashes = flashes(), nCues = PlayingCount("GAME_TOKENADD");
        GameFrame(frames[i % (sizeof(frames) / sizeof(frames[0]))]);
        const int nBrought = g_TokenCounter.GetTotal() - nTokens;
        SCOPED_TRACE(i);
        EXPECT_EQ(nBrought > 0 ? 1 : 0, flashes() - nFlashes);
        EXPECT_EQ(nBrought > 0 ? 1 : 0, PlayingCount("GAME_TOKENADD") - nCues);
        nFramesWithTokens += nBrought > 0;
        nFramesWithSeveral += nBrought > 1;
    }
    EXPECT_NE(18014, StateOf(kLevelSignId));
    EXPECT_EQ(15, g_TokenCounter.GetTotal());
    EXPECT_GE(nFramesWithSeveral, 1);
    EXPECT_EQ(nFramesWithTokens, flashes());
    EXPECT_EQ(nFramesWithTokens, PlayingCount("GAME_TOKENADD"));
}
