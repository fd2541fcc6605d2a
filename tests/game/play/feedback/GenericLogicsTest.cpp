// The generic logic functions over a real engine: one table of their edge cases, each
// case on fresh sprites, driven frame by frame.
#include "tests/game/play/LogicFixture.h"

#include "framework/CZorFuncBase.h"
#include "game/play/feedback/GenericLogics.h"
#include "game/play/feedback/LogicSupport.h"
#include "game/play/feedback/LogicWords.h"
#include "game/play/feedback/PopupLogics.h"
#include "game/play/feedback/ScoreLogics.h"
#include "game/shell/widgets/CSpriteNumCounter.h"
#include "orv32/CFixedMgr.h"
#include "orv32/CLogicMgr.h"
#include "orv32/CMultiSprite.h"
#include "orv32/COrv.h"

#include <functional>
#include <string>

namespace
{
// A motion function that stands still and counts its deletions.
class CStillMotion : public CZorFuncBaseTXYInt
{
public:
    // The caller owns the counter, and it must outlive the motion because the destructor writes
    // through it.
    explicit CStillMotion(int* pDeleted) : m_pDeleted(pDeleted) {}
    // Each deletion adds one, so a test can check that a logic owning the motion deletes it
    // exactly once.
    ~CStillMotion() override { ++*m_pDeleted; }
    using CZorFuncBaseTXYInt::GetXY;
    // Gives the point (5, 6) and success for any time, so a sprite driven by it lands exactly
    // there. The using-declaration above keeps the base class's other GetXY overloads visible
    // beside this override.
    bool GetXY(int, int* px, int* py) override
    {
        *px = 5;
        *py = 6;
        return true;
    }

private:
    // Not owned and never freed here.
    int* m_pDeleted;
};

// Adds input-driven helpers for the hints on top of the fixture's sprite, clock and command
// helpers.
class GenericLogicsTest : public LogicFixture
{
protected:
    // 'H' or 'S' per frame of dwMs while the sprite is hidden or shown after the pass.
    std::string Visibility(CSprite* p, int nFrames, DWORD dwMs)
    {
        // One letter per frame: frame i is read after i + 1 passes, so no letter shows the state
        // at creation.
        std::string s;
        for (int i = 0; i < nFrames; ++i)
        {
            Tick(dwMs);
            s += Hidden(p) ? 'H' : 'S';
        }
        return s;
    }
    // A static hint with the frame shown, its fade-in done; the clock then stands at the
    // end of the fade-in.
    CSprite* ShownStaticHint(int nFrame)
    {
        // Frames 1 to 10 are 40 px wide, so a click at x 415 falls on a hint centred on x 400,
        // while one at (10, 10) falls outside it.
        MakeSet("HINT", 1, 10, 40);
        CSprite* p = Make("PopupStaticHintLogic", 400, 300, "HINT", nFrame);
        // The first pass takes no time, so the 750 ms that follow are the whole fade-in.
        Tick(0);
        Tick(750);
        EXPECT_EQ(kPopupShown, p->GetLogic()->GetState());
        return p;
    }
    // Frames of 250 ms with a left click at (x, y) each until the hint starts to fade out;
    // the game time since the fade-in ended, or -1 after 20 s.
    int MsUntilClickCloses(CSprite* p, int x, int y)
    {
        // Counting starts at the end of the fade-in, so a returned 0 means the click in that same
        // instant closed the hint.
        for (int t = 0; t <= 20000; t += 250)
        {
            // Mouse and button are set again before every frame, so each frame sees a fresh click
            // at the same spot.
            SetStoredMouse(x, y);
            g_bLButtonThisFrame = true;
            Tick(t == 0 ? 0 : 250);
            if (p->GetLogic()->GetState() == kPopupFadingOut)
                return t;
        }
        // The hint never closed within 20 s of clicks.
        return -1;
    }
};
} // namespace

// Every case runs on the same engine; the loop at the end resets the clock, sprites, posted
// commands, input and sub-state before the next case.
TEST_F(GenericLogicsTest, EdgeCasesOfTheGenericLogics)
{
    struct Case
    {
        const char* pszName;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"an attention flash at 100 ms frames is hidden 8 frames, then shown 3",
         [&] {
             CSprite* p = Make("AttentionFlashLogic");
             // The pattern has a period of 11 frames: 800 ms hidden, then 300 ms shown.
             EXPECT_EQ("HHHHHHHHSSSHHHHHHHHSSS", Visibility(p, 22, 100));
         }},
        {"the continued flash counts its first frame towards a shown phase of 1250 ms",
         [&] {
             CSprite* p = Make("AttentionContinueFlashLogic");
             // One hidden frame, then 12 shown (200 to 1300 ms), then 3 hidden and 3 shown, so
             // after its first shown phase its hidden phase is 3 frames, not the plain flash's 8.
             EXPECT_EQ("HSSSSSSSSSSSSHHHSSS", Visibility(p, 19, 100));
         }},
        {"a following hint made more than 32 px from the mouse dies in its first call",
         [&] {
             // The stored mouse is 33 px below the hint's place, one past the 32 px limit.
             SetStoredMouse(400, 333);
             CSprite* p = Make("PopupHintLogic", 400, 300);
             DWORD dwSerial = p->GetSerial();
             Tick(0);
             EXPECT_FALSE(Alive(dwSerial));
         }},
        {"a following hint stays while the mouse stays within 32 px and follows the pointer",
         [&] {
             // 32 px off on both axes, yet the hint stays: the limit is taken per axis and
             // includes 32 itself. The current mouse differs from the stored one, and the hint
             // follows the current one.
             SetStoredMouse(432, 268);
             SetCurrentMouse(500, 200);
             CSprite* p = Make("PopupHintLogic", 400, 300);
             DWORD dwSerial = p->GetSerial();
             for (int i = 0; i < 20; ++i)
                 Tick(100);
             ASSERT_TRUE(Alive(dwSerial));
             EXPECT_EQ(kPopupShown, p->GetLogic()->GetState());
             // It sits at the pointer's x and 30 px above its y (200 - 30 = 170).
             EXPECT_EQ(500, p->GetX());
             EXPECT_EQ(170, p->GetY());
             // Moving the stored mouse 33 px away starts the fade-out on the next frame.
             SetStoredMouse(400, 333);
             Tick(100);
             EXPECT_EQ(kPopupFadingOut, p->GetLogic()->GetState());
             // The fade-out lasts 250 ms, measured in 50 ms steps.
             EXPECT_EQ(250, MsUntilGone(dwSerial, 50, 1000));
         }},
        {"the cursor hint sits 32 px above the pointer and closes on the right button",
         [&] {
             SetCurrentMouse(100, 100);
             CSprite* p = Make("PopupCursorHintLogic", 400, 300);
             Tick(0);
             // Made at (400, 300), it moves in its first call to the pointer's x and 32 px above
             // it: 100 - 32 = 68.
             EXPECT_EQ(68, p->GetY());
             // The fade-in must be over before the right button is tested.
             Tick(750);
             g_bRButtonThisFrame = true;
             Tick(10);
             EXPECT_EQ(kPopupFadingOut, p->GetLogic()->GetState());
         }},
        {"a static hint closes on a click elsewhere only 5000 ms after its fade-in",
         [&] { EXPECT_EQ(5000, MsUntilClickCloses(ShownStaticHint(1), 10, 10)); }},
        {"a static hint on frame 10 waits 12000 ms for a click elsewhere",
         [&] { EXPECT_EQ(12000, MsUntilClickCloses(ShownStaticHint(10), 10, 10)); }},
        {"a click on a static hint closes it at once",
         [&] { EXPECT_EQ(0, MsUntilClickCloses(ShownStaticHint(1), 415, 300)); }},
        {"keys and the right button never close a static hint; its lifetime does",
         [&] {
             CSprite* p = ShownStaticHint(1);
             // t is the time since the hint was made: it stays shown through start + 11750 and
             // starts to fade in the frame that reaches start + 12000.
             for (int t = 750; t < 11750; t += 250)
             {
                 g_bKeyThisFrame = g_bRButtonThisFrame = true;
                 Tick(250);
                 ASSERT_EQ(kPopupShown, p->GetLogic()->GetState()) << t;
             }
             Tick(250);
             EXPECT_EQ(kPopupFadingOut, p->GetLogic()->GetState());
         }},
        {"every hint closes when the play leaves its playing sub-state",
         [&] {
             CSprite* p = ShownStaticHint(1);
             // Leaving the play sub-state closes the hint in the next frame, with no input at all.
             g_nPlaySubState = PLAYSUB_ENDDIALOG;
             Tick(10);
             EXPECT_EQ(kPopupFadingOut, p->GetLogic()->GetState());
         }},
        {"a sign waits for input however long and posts its command as it fades out",
         [&] {
             CSprite* p = Make("SignLogic");
             // The command is posted when the sign starts to fade out, not while it waits.
             p->GetLogic()->SetWord(LW_CMD_ID, 44051);
             p->GetLogic()->SetWord(LW_CMD_VALUE, 7);
             DWORD dwSerial = p->GetSerial();
             // 60 s with no input leaves the sign shown.
             for (int i = 0; i < 600; ++i)
                 Tick(100);
             EXPECT_EQ(kPopupShown, p->GetLogic()->GetState());
             EXPECT_TRUE(Posted().empty());
             g_bLButtonThisFrame = true;
             Tick(100);
             // Posted() is expected empty again after the fade-out below, so each call returns
             // only the commands posted since the call before.
             EXPECT_EQ((std::vector<Command>{{44051, 7}}), Posted());
             EXPECT_EQ(250, MsUntilGone(dwSerial, 50, 1000));
             EXPECT_TRUE(Posted().empty());
         }},
        {"a fade-in-out sign fades in over its creator's window and out as long, posting nothing",
         [&] {
             CSprite* p = Make("FadeInOutSignLogic");
             // A 400 ms window from start + 1000 to start + 1400; the first pass takes no time.
             p->GetLogic()->SetWord(LW_T0, kStartClock + 1000);
             p->GetLogic()->SetWord(LW_T1, kStartClock + 1400);
             Tick(0);
             Tick(900);
             // At start + 900 the window has not opened yet.
             EXPECT_TRUE(Hidden(p));
             Tick(300);
             // At start + 1200, halfway through the window, the transparency is 128.
             EXPECT_EQ(128, Transparency(p));
             Tick(300);
             // By start + 1500 the fade-in is done; a key then starts the fade-out, which lasts as
             // long as the fade-in (400 ms, in 100 ms steps).
             g_bKeyThisFrame = true;
             Tick(0);
             DWORD dwSerial = p->GetSerial();
             EXPECT_EQ(400, MsUntilGone(dwSerial, 100, 2000));
             EXPECT_TRUE(Posted().empty());
         }},
        {"the alpha pulse turns only strictly past t1",
         [&] {
             CSprite* p = Make("AlphaCycle");
             Tick(0);
             Tick(750);
             // At exactly start + 750 the pulse is still in state 20002 at full alpha.
             EXPECT_EQ(20002, p->GetLogic()->GetState());
             EXPECT_EQ(255, p->GetAlpha());
             // One more millisecond is past t1 and turns it to state 20001; 375 ms into that
             // phase, half of 750, the alpha is 128.
             Tick(1);
             EXPECT_EQ(20001, p->GetLogic()->GetState());
             Tick(375);
             EXPECT_EQ(128, p->GetAlpha());
         }},
        {"a tile fade with both times waits for t0, then leaves a tile",
         [&] {
             MakeSet("TILE", 1, 1);
             CSprite* p = Make("TileFadeInLogic", 100, 120, "TILE", 1);
             p->GetLogic()->SetWord(LW_T0, kStartClock + 2000);
             p->GetLogic()->SetWord(LW_T1, kStartClock + 2100);
             DWORD dwSerial = p->GetSerial();
             // Fixed objects counted before, so the tile left behind shows as one more.
             int nTiles = m_pOrv->GetFixedMgr()->GetCount();
             Tick(0);
             Tick(1999);
             // At start + 1999, before t0, it waits hidden in state 5.
             EXPECT_EQ(5, p->GetLogic()->GetState());
             EXPECT_TRUE(Hidden(p));
             // Stepped by 1 ms from start + 1999, the sprite goes exactly at t1 = start + 2100.
             EXPECT_EQ(2100, 1999 + MsUntilGone(dwSerial, 1, 200));
             EXPECT_EQ(nTiles + 1, m_pOrv->GetFixedMgr()->GetCount());
         }},
        {"a tile fade with one time 0 starts at once and lasts 750 ms",
         [&] {
             MakeSet("TILE", 1, 1);
             CSprite* p = Make("TileFadeInLogic", 100, 120, "TILE", 1);
             // T0 stays 0; the first pass rewrites T1 to start + 750, so the given T1 is dropped.
             p->GetLogic()->SetWord(LW_T1, kStartClock + 5000);
             DWORD dwSerial = p->GetSerial();
             Tick(0);
             EXPECT_EQ(kStartClock + 750, (DWORD)p->GetLogic()->GetWord(LW_T1));
             EXPECT_EQ(750, MsUntilGone(dwSerial, 50, 2000));
         }},
        {"an awarded single piece posts 40025 once",
         [&] {
             CSprite* p = Make("ScoreSingleAddLogic");
             p->GetLogic()->SetWord(LW_T0, kStartClock + 100);
             p->GetLogic()->SetWord(LW_T1, kStartClock + 600);
             DWORD dwSerial = p->GetSerial();
             EXPECT_NE(-1, MsUntilGone(dwSerial, 50, 2000));
             // One command, kCmdSingleAwarded with value 1, after the sprite is gone.
             EXPECT_EQ((std::vector<Command>{{(int)kCmdSingleAwarded, 1}}), Posted());
         }},
        {"a motion-driven sprite follows its function, posts at t0 and frees an owned function",
         [&] {
             int nDeleted = 0;
             CSprite* p = Make("GenericZorFuncBaseTXYLogic");
             CLogic* pLogic = p->GetLogic();
             // The pointer word holds the motion; kLogicOwnsMotion makes the logic delete it when
             // the sprite dies, which nDeleted counts.
             pLogic->SetPointerWord(kLogicPointerWord, new CStillMotion(&nDeleted));
             pLogic->SetWord(LW_FLAGS, kLogicOwnsMotion);
             pLogic->SetWord(LW_T0, kStartClock + 300);
             pLogic->SetWord(LW_CMD_ID, 44207);
             pLogic->SetWord(LW_CMD_VALUE, 3);
             DWORD dwSerial = p->GetSerial();
             Tick(100);
             // After one 100 ms frame the sprite stands on the motion's point.
             EXPECT_EQ(5, p->GetX());
             EXPECT_EQ(6, p->GetY());
             // It goes exactly at t0 = start + 300, counting the first 100 ms frame.
             EXPECT_EQ(300, 100 + MsUntilGone(dwSerial, 100, 1000));
             EXPECT_EQ(1, nDeleted);
             EXPECT_EQ((std::vector<Command>{{44207, 3}}), Posted());
         }},
        {"a motion-driven sprite without a function is left alone for ever",
         [&] {
             CSprite* p = Make("GenericZorFuncBaseTXYLogic");
             for (int i = 0; i < 10; ++i)
                 Tick(1000);
             // Without a function the state stays 0 for 10 s.
             EXPECT_EQ(0, p->GetLogic()->GetState());
         }},
        {"a timed removal dies once the clock reaches t0; a flash hands its sprite to the blinking",
         [&] {
             CSprite* p = Make("DoNothingRemove");
             p->GetLogic()->SetWord(LW_T0, kStartClock + 400);
             // Gone once the clock reaches t0 = start + 400.
             EXPECT_EQ(400, MsUntilGone(p->GetSerial(), 100, 1000));
             CSprite* pFlash = Make("FlashLogic");
             // Hidden before its first pass, the flash sprite is shown again and given both
             // blinking flags.
             HideSprite(pFlash);
             Tick(10);
             EXPECT_FALSE(Hidden(pFlash));
             EXPECT_EQ(kDrawBlinking | kDrawBlinkHalfHidden,
                       pFlash->GetDrawFlags() & (kDrawBlinking | kDrawBlinkHalfHidden));
         }},
        {"a fading animation without a set lasts 4 frames of 75 ms",
         [&] {
             CSprite* p = Make("AniAlphaForwardLogic");
             Tick(0);
             // 4 frames × 75 ms = 300 ms, in 25 ms steps after a first pass that takes no time.
             EXPECT_EQ(300, MsUntilGone(p->GetSerial(), 25, 1000));
         }},
    };
    for (const Case& c : cases)
    {
        // Failures inside the case carry its name.
        SCOPED_TRACE(c.pszName);
        g_dwGameClock = kStartClock;
        c.run();
        // Posted() is drained after the sprites are cleared, so a command posted while they are
        // deleted does not spill into the next case.
        m_pOrv->GetDynamicMgr()->Clear();
        Posted();
        ClearInput();
        g_nPlaySubState = PLAYSUB_PLAY;
    }
}

TEST_F(GenericLogicsTest, AScoreNumberClampsItsWidthSpinsChangedDigitsAndFreesItsText)
{
    // Removed before its first call: its text is never made, nothing is left behind.
    ASSERT_NE(nullptr, CreateScoreNumber(400, 300, 10, 5, 3));
    m_pOrv->GetDynamicMgr()->Clear();

    // 40 digits are asked for; the number clamps to kScoreNumberMaxDigits.
    CMultiSprite* pWide = CreateScoreNumber(400, 300, 10, 7, 40);
    ASSERT_NE(nullptr, pWide);
    EXPECT_TRUE(pWide->TestFlags(kObjectNotifyDelete));
    // The digits are made in the first pass.
    Tick(0);
    EXPECT_EQ(kScoreNumberMaxDigits, pWide->GetChildCount());
    m_pOrv->GetDynamicMgr()->Clear();

    // 1234 in 5 digits shows as "01234".
    CMultiSprite* pNumber = CreateScoreNumber(400, 300, 10, 1234, 5);
    Tick(0);
    ASSERT_EQ(5, pNumber->GetChildCount());
    // "01234": the first digit 31 px apart centred on x.
    EXPECT_EQ(400 - (5 * 31) / 2 + 15, pNumber->GetFirstChild()->GetX());
    // The new value is set through LW_CMD_ID; the next frame compares it with the shown digits.
    pNumber->GetLogic()->SetWord(LW_CMD_ID, 1294);
    Tick(10);
    // From the first changed digit ('3' -> '9') on, each spins 150 ms after the one before.
    std::vector<int> states, starts;
    for (CSprite* p = pNumber->GetFirstChild(); p; p = pNumber->GetNextChild())
    {
        states.push_back(p->GetLogic()->GetState());
        starts.push_back((int)(p->GetLogic()->GetWord(LW_T0) - kStartClock));
    }
    // Digits 0, 1, 2 ("012") stay in state 90002; the fourth ('3' -> '9') spins at once (20002)
    // and the fifth waits (20001) although '4' does not change. Its start is 10 + 150 = 160.
    EXPECT_EQ((std::vector<int>{90002, 90002, 90002, 20002, 20001}), states);
    EXPECT_EQ(160, starts[4]);
}

TEST_F(GenericLogicsTest, TheCounterLogicCountsOverItsWindowThenPostsOnceAndDies)
{
    CLogicMgr* pLogics = m_pOrv->GetLogicMgr();
    // The game does not register this logic, so the test registers it before making the sprite.
    ASSERT_EQ(nullptr, pLogics->FindLogic("ScoreCounterLogic")) << "the game does not register it";
    pLogics->AddLogic(ScoreCounterLogic, "ScoreCounterLogic", 0);

    // From 10 to 60 over [t0 + 100, t0 + 600]; the first call hides it, then it waits for t0
    // and only starts counting in the frame after.
    CSpriteNumCounter counter;
    CSprite* p = Make("ScoreCounterLogic");
    CLogic* pLogic = p->GetLogic();
    pLogic->SetPointerWord(kLogicPointerWord, &counter);
    pLogic->SetWord(LW_T0, kStartClock + 100);
    pLogic->SetWord(LW_T1, kStartClock + 600);
    pLogic->SetWord(LW_OPTION0, 10);
    pLogic->SetWord(LW_OPTION1, 60);
    pLogic->SetWord(LW_CMD_ID, 4321);
    pLogic->SetWord(LW_CMD_VALUE, 7);
    const DWORD dwSerial = p->GetSerial();
    std::vector<int> values;
    // The clock stands at 0, 50, 100, 350, 550 ms: nothing counts up to t0 = 100; at 350, 10 + 50
    // × 250 / 500 = 35; at 550, 10 + 50 × 450 / 500 = 55.
    for (DWORD dwMs : {0, 50, 50, 250, 200})
    {
        Tick(dwMs);
        values.push_back(counter.GetValue());
    }
    EXPECT_TRUE(Hidden(p));
    EXPECT_TRUE(p->TestFlags(kObjectNoCollide));
    EXPECT_EQ((std::vector<int>{0, 0, 0, 35, 55}), values);
    EXPECT_TRUE(Posted().empty());
    // At 650 ms, past t1, it shows 60 and posts once; it dies in the frame after.
    Tick(100);
    EXPECT_EQ(60, counter.GetValue());
    EXPECT_EQ((std::vector<Command>{{4321, 7}}), Posted());
    Tick(100);
    EXPECT_FALSE(Alive(dwSerial));
    EXPECT_TRUE(Posted().empty());

    // Without a counter it dies in its first call.
    const DWORD dwBare = Make("ScoreCounterLogic")->GetSerial();
    Tick(0);
    EXPECT_FALSE(Alive(dwBare));
}

TEST_F(GenericLogicsTest, TheScoreTextAndSplashCreatorsPlaceTheirSprites)
{
    // Sprites of an id in creation order, as (x, y, frame).
    auto placed = [&](int nId) {
        std::vector<std::vector<int>> out;
        CDynamicMgr* pDynamics = m_pOrv->GetDynamicMgr();
        for (CDynamic* p = pDynamics->GetFirstObject(); p; p = pDynamics->GetNextObject())
            if (p->GetID() == nId)
                out.push_back({p->GetX(), p->GetY(), ((CSprite*)p)->GetFrame()});
        return out;
    };
    // With no set made, the text fails and returns false.
    EXPECT_FALSE(ShowScoreText(400, 300, 10, "SCORE", 25, 250, kStartClock, kStartClock + 500, true));
    MakeSet("SCORE", 0, 4);
    MakeSet("SCORE", 12, 13);
    // "$25" of a negative value: the negative dollar sign, then 2; 5 has no frame and is
    // skipped. Frames 10 wide: from 400 - 30 / 2 + 5, each 11 px on.
    EXPECT_TRUE(ShowScoreText(400, 300, 10, "SCORE", -25, 250, kStartClock, kStartClock + 500, true));
    EXPECT_EQ((std::vector<std::vector<int>>{{390, 300, 13}, {401, 300, 2}}), placed(kScoreCharId));
    m_pOrv->GetDynamicMgr()->Clear();

    // Six points, row by row, from both corners of the inclusive rectangle: x 100, 150, 199 and y
    // 100, 149.
    RECT rc = {100, 100, 199, 149};
    CreateSplashGrid(rc, 2, 3);
    std::vector<std::vector<int>> grid = placed(kSplashId);
    ASSERT_EQ(6u, grid.size());
    const int kPoints[][2] = {{100, 100}, {150, 100}, {199, 100}, {100, 149}, {150, 149}, {199, 149}};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(kPoints[i][0], grid[i][0]) << i;
        EXPECT_EQ(kPoints[i][1], grid[i][1]) << i;
    }
    m_pOrv->GetDynamicMgr()->Clear();
    CreateSplashGrid(rc, 1, 1);
    // One row and one column put the single splash at the centre (150, 125).
    EXPECT_EQ(150, placed(kSplashId).at(0)[0]);
    EXPECT_EQ(125, placed(kSplashId).at(0)[1]);
    // Zero rows add nothing: the one splash from before is still the only one.
    CreateSplashGrid(rc, 0, 3);
    EXPECT_EQ(1u, placed(kSplashId).size());
}
