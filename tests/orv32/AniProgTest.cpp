// The animation program on a scripted sprite: frame timing in milliseconds and updates,
// every flow, image and position command, one-shot codes, frame sounds and when they are
// skipped, the random pick, and the saved record.
#include "orv32/AniFormat.h"
#include "orv32/CAniFrame.h"
#include "orv32/CAniProg.h"
#include "orv32/CAniTarget.h"
#include "orv32/OrvRand.h"
#include "tests/orv32/EngineTestSupport.h"

#include <memory>
#include <string>

namespace
{
// A sprite over an image set of frames m_nFirst..m_nLast, all present.
class FakeSprite : public CAniTarget
{
public:
    BOOL HasImageSet() override { return m_bHasSet; }
    int GetFrame() override { return m_nFrame; }
    int GetSetFirstFrame() override { return m_nFirst; }
    int GetSetLastFrame() override { return m_nLast; }
    void SetFrame(int n) override { m_nFrame = n; }
    void NextFrame() override { m_nFrame = m_nFrame + 1 > m_nLast ? m_nFirst : m_nFrame + 1; }
    void PrevFrame() override { m_nFrame = m_nFrame <= m_nFirst ? m_nLast : m_nFrame - 1; }
    void FirstFrame() override { m_nFrame = m_nFirst; }
    void LastFrame() override { m_nFrame = m_nLast; }
    void AdvanceFrames(int n) override { m_nFrame = m_nFrame + n > m_nLast ? m_nLast : m_nFrame + n; }
    void RewindFrames(int n) override { m_nFrame = m_nFrame - n < m_nFirst ? m_nFirst : m_nFrame - n; }
    void SetDrawOffset(int x, int y) override
    {
        m_nOffX = x;
        m_nOffY = y;
    }
    void MoveBy(int dx, int dy) override
    {
        m_nX += dx;
        m_nY += dy;
    }
    void SetPosition(int x, int y) override
    {
        m_nX = x;
        m_nY = y;
    }
    int GetPosX() override { return m_nX; }
    BOOL IsDrawnMirrored() override { return m_bMirrored; }
    DWORD GetObjectFlags() override { return m_dwFlags; }
    int GetDrawState() override { return m_nDrawState; }

    bool m_bHasSet = true;
    int m_nFrame = 3;
    int m_nFirst = 1;
    int m_nLast = 5;
    int m_nOffX = 9, m_nOffY = 9;
    int m_nX = 100, m_nY = 50;
    bool m_bMirrored = false;
    DWORD m_dwFlags = 0;
    int m_nDrawState = 0;
};

class AniProg : public EngineSoundTest
{
protected:
    // A new program on the sprite playing the description, filed as "TEST_ANI". Engine flags
    // other than the current ones restart the engine (its sounds and animations go).
    void Start(const char* pszDescription, DWORD dwEngineFlags = 0)
    {
        if (m_pOrv->TestFlags(ORVF_ANIPROG) != dwEngineFlags)
            Reinit(dwEngineFlags);
        m_pAni = Compile(pszDescription, m_pSoundMgr);
        m_pAniMgr->Add("TEST_ANI", m_pAni);
        // reset destroys any previous program before the new one is bound to the sprite and the
        // animation.
        m_pProg.reset(new CAniProg(m_pOrv, 0, 0));
        m_pProg->Init(&m_sprite);
        m_pProg->SetAnimation(m_pAni);
    }

    FakeSprite m_sprite;
    std::unique_ptr<CAniProg> m_pProg;
    CAni* m_pAni = nullptr;
};

// The first Update applies frame 0 and starts its 100 ms without taking anything off. Later
// updates subtract 40 each: 100, 60, 20. At 20, an update of 40 uses up the time and applies frame
// 1, whose hold starts at a full 100, not 80.
TEST_F(AniProg, MillisecondFrameHoldsUntilItsTimeIsUsedUp)
{
    Start("frame ms=100 code=1\nframe ms=100 code=2\n");
    EXPECT_EQ(1, m_pProg->Update(40)); // applies frame 0
    EXPECT_EQ(100u, m_pProg->GetRemaining());
    EXPECT_EQ(1, m_pProg->Update(40));
    EXPECT_EQ(60u, m_pProg->GetRemaining());
    EXPECT_EQ(1, m_pProg->Update(40));
    EXPECT_EQ(20u, m_pProg->GetRemaining());
    EXPECT_EQ(2, m_pProg->Update(40)); // applies frame 1
    EXPECT_EQ(100u, m_pProg->GetRemaining());
    EXPECT_EQ(0, m_pProg->GetFrameIndex()); // frame 0 comes next: the last frame wraps
}

// Counted frames ignore the elapsed milliseconds. Frame 0 applies at the first Update (3 to 4),
// holds through two more, and gives way at the third.
TEST_F(AniProg, UpdateCountedFrameHoldsForItsUpdates)
{
    Start("frame updates=2 image=next\nframe ms=0 image=next\n");
    m_pProg->Update(1000);
    EXPECT_EQ(4, m_sprite.m_nFrame);
    m_pProg->Update(1000);
    m_pProg->Update(1000);
    EXPECT_EQ(4, m_sprite.m_nFrame);
    m_pProg->Update(0); // the third update after it
    EXPECT_EQ(5, m_sprite.m_nFrame);
}

TEST_F(AniProg, NegativeAndZeroDurationsLetTheNextFrameComeAtOnce)
{
    Start("frame ms=0 image=next\nframe ms=1 image=next\nframe ms=1000 image=next\n");
    // Write -1 over frame 1's duration: a hold of 0, not of 2^32 - 1 ms.
    m_pAni->GetFrame(1)->m_nDuration = -1;
    // Each Update(0) moves on once the current hold is zero: frame 0 (ms 0), then frame 1
    // (duration -1 treated as 0), then frame 2.
    m_pProg->Update(0);
    m_pProg->Update(0);
    m_pProg->Update(0);
    EXPECT_EQ(1, m_sprite.m_nFrame); // 3, 4, 5, then 1 after the set's last
    EXPECT_EQ(1000u, m_pProg->GetRemaining());
}

// Frame 0 carries the arg 3 that IF_FRAME compares against. The IF flows go on to frame 1 only
// when the sprite's frame is 3, the set's first (1), last (5), second (2) or one before last (4).
// Otherwise frame 0 repeats. GOTO_1 goes to index 1, RESTART to 0, and STOP halts at 0.
TEST_F(AniProg, FlowCommands)
{
    // Frame 0 carries the flow command and image argument 3; the sprite shows frame 3 of
    // the set 1..5 and frame 0 does not change it. Which frame follows frame 0?
    struct Case
    {
        int flow;
        int spriteFrame;
        int nextIndex;
        bool stopped;
    } cases[] = {
        {ANI_FLOW_NEXT, 3, 1, false},
        {ANI_FLOW_IF_FRAME, 3, 1, false},
        {ANI_FLOW_IF_FRAME, 2, 0, false},
        {ANI_FLOW_IF_FIRST, 1, 1, false},
        {ANI_FLOW_IF_FIRST, 3, 0, false},
        {ANI_FLOW_IF_LAST, 5, 1, false},
        {ANI_FLOW_IF_LAST, 4, 0, false},
        {ANI_FLOW_IF_SECOND, 2, 1, false},
        {ANI_FLOW_IF_SECOND, 1, 0, false},
        {ANI_FLOW_IF_BEFORE_LAST, 4, 1, false},
        {ANI_FLOW_IF_BEFORE_LAST, 5, 0, false},
        {ANI_FLOW_REPEAT, 3, 0, false},
        {ANI_FLOW_GOTO_1, 3, 1, false},
        {ANI_FLOW_RESTART, 3, 0, false},
        {ANI_FLOW_STOP, 3, 0, true},
        {42, 3, 0, false}, // unknown: repeat
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "flow " << c.flow << " on frame " << c.spriteFrame);
        std::string strDescription =
            "frame ms=50 code=10 arg=3 flow=" + std::to_string(c.flow) + "\nframe ms=50 code=11 image=next\n";
        Start(strDescription.c_str());
        m_sprite.m_nFrame = c.spriteFrame;
        m_pProg->Update(0);
        EXPECT_EQ(c.nextIndex, m_pProg->GetFrameIndex());
        // When frame 0's time is up the frame found above is applied (a stopped program
        // applies nothing more and keeps reporting frame 0's code).
        EXPECT_EQ(c.nextIndex == 1 ? 11 : 10, m_pProg->Update(50));
        // When frame 1 applies, its image=next moves the sprite on one with a wrap. For example, 3
        // becomes 3 % 5 + 1 = 4, and 5 becomes 1.
        EXPECT_EQ(c.nextIndex == 1 ? c.spriteFrame % 5 + 1 : c.spriteFrame, m_sprite.m_nFrame);
        EXPECT_EQ(c.stopped, m_pProg->IsFinished());
    }
}

// With goto1, frame 0's 500 ms hold is dropped to 0, so frame 1 applies at the very next
// Update(0).
TEST_F(AniProg, GoToFrameOneIsAppliedAtTheNextUpdate)
{
    Start("frame ms=500 flow=goto1 image=next\nframe ms=500 image=next\n");
    m_pProg->Update(0);
    EXPECT_EQ(0u, m_pProg->GetRemaining());
    m_pProg->Update(0);
    EXPECT_EQ(5, m_sprite.m_nFrame); // 3, then 4, then 5 in the next update
}

// A speed of 0.5 halves the 100 ms hold to 50. The restart flow sets the speed back to 1 when
// frame 0 is applied, so the repeat after 50 ms holds for the full 100.
TEST_F(AniProg, RestartBringsTheSpeedBackToOne)
{
    Start("frame ms=100 flow=restart\n");
    m_pProg->SetSpeed(0.5f);
    m_pProg->Update(0);
    EXPECT_EQ(50u, m_pProg->GetRemaining());
    EXPECT_FLOAT_EQ(1.0f, m_pProg->GetSpeed());
    m_pProg->Update(50);
    EXPECT_EQ(100u, m_pProg->GetRemaining());
}

// After stop, later updates keep returning frame 0's code 7 and the picture stays at 4. NextFrame
// does not move the index off frame 0 either.
TEST_F(AniProg, StopFreezesThePictureAndNextFrameDoesNotPassIt)
{
    Start("frame ms=10 image=next code=7 flow=stop\nframe image=next code=8\n");
    EXPECT_EQ(7, m_pProg->Update(0));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(7, m_pProg->Update(100));
    EXPECT_EQ(4, m_sprite.m_nFrame);
    EXPECT_TRUE(m_pProg->IsFinished());
    m_pProg->NextFrame();
    EXPECT_EQ(0, m_pProg->GetFrameIndex());
}

// The program hands the arg to the sprite. The wrap of next and prev and the clamp of advance 7
// and rewind 7 to 5 and 1 come from FakeSprite's own methods.
TEST_F(AniProg, ImageCommands)
{
    struct Case
    {
        const char* image;
        int arg;
        int from;
        int to;
    } cases[] = {
        {"none", 0, 3, 3},   {"next", 0, 3, 4},    {"next", 0, 5, 1},     {"prev", 0, 3, 2},
        {"prev", 0, 1, 5},   {"set", 2, 3, 2},     {"first", 0, 3, 1},    {"last", 0, 3, 5},
        {"advance", 1, 3, 4}, {"advance", 7, 3, 5}, {"rewind", 1, 3, 2},  {"rewind", 7, 3, 1},
        {"12", 2, 3, 3}, // unknown: nothing
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.image << " " << c.arg << " from " << c.from);
        std::string strDescription = std::string("frame image=") + c.image + " arg=" + std::to_string(c.arg) + "\n";
        Start(strDescription.c_str());
        m_sprite.m_nFrame = c.from;
        m_pProg->Update(0);
        EXPECT_EQ(c.to, m_sprite.m_nFrame);
    }
    // A sprite without an image set ignores them.
    Start("frame image=set arg=2\n");
    m_sprite.m_bHasSet = false;
    m_sprite.m_nFrame = -1;
    m_pProg->Update(0);
    EXPECT_EQ(-1, m_sprite.m_nFrame);
}

// Every case except "offset" expects the draw offset at 0,0 after starting at 9,9. "move" adds
// 3,-2 to 100,50, giving 103,48, and a mirrored sprite takes the x step the other way, giving
// 97,48. "place" sets 3,-2. The unknown "7" leaves the position alone.
TEST_F(AniProg, PositionCommands)
{
    struct Case
    {
        const char* pos;
        bool mirrored;
        int offX, offY, x, y;
    } cases[] = {
        {"none", false, 0, 0, 100, 50},  {"offset", false, 3, -2, 100, 50}, {"move", false, 0, 0, 103, 48},
        {"move", true, 0, 0, 97, 48},    {"place", false, 0, 0, 3, -2},     {"7", false, 0, 0, 100, 50},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pos << (c.mirrored ? " mirrored" : ""));
        Start((std::string("frame x=3 y=-2 pos=") + c.pos + "\n").c_str());
        m_sprite = FakeSprite();
        m_sprite.m_bMirrored = c.mirrored;
        m_pProg->Update(0);
        EXPECT_EQ(c.offX, m_sprite.m_nOffX);
        EXPECT_EQ(c.offY, m_sprite.m_nOffY);
        EXPECT_EQ(c.x, m_sprite.m_nX);
        EXPECT_EQ(c.y, m_sprite.m_nY);
    }
}

// The updates are 0, 40, 40, 40, 40. Frame 0 applies at the first, and frame 1 at the fourth, when
// 20 ms are left. Without ORVF_ANIPROG each update reports the current frame's code; with it, only
// the update that applies a frame reports its code and the others report 0.
TEST_F(AniProg, OneShotCodesAreReportedOnce)
{
    const char* pszDescription = "frame ms=100 code=5\nframe ms=100 code=6\n";
    struct Case
    {
        DWORD engineFlags;
        std::vector<int> codes;
    } cases[] = {
        {0, {5, 5, 5, 6, 6}},
        {ORVF_ANIPROG, {5, 0, 0, 6, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.engineFlags);
        Start(pszDescription, c.engineFlags);
        std::vector<int> codes;
        for (int i = 0; i < 5; ++i)
            codes.push_back(m_pProg->Update(i == 0 ? 0 : 40));
        EXPECT_EQ(c.codes, codes);
    }
}

// With no animation, Update reports -1 while the program still counts as valid. An animation with
// a name but no frames also reports -1.
TEST_F(AniProg, NoAnimationOrNoFramesReportsMinusOne)
{
    m_pProg.reset(new CAniProg(m_pOrv, 0, 0));
    m_pProg->Init(&m_sprite);
    EXPECT_EQ(-1, m_pProg->Update(10));
    EXPECT_FALSE(m_pProg->HasAnimation());
    EXPECT_TRUE(m_pProg->IsValid());
    Start("name EMPTY\n");
    EXPECT_EQ(-1, m_pProg->Update(10));
}

// The frame's "if-drawn" flag or the object's ANI_OBJECT_SOUND_IF_DRAWN flag plays the sound only
// at draw state 0. With neither flag, draw state -1 still plays, and "at-x" does not hold the
// sound back.
TEST_F(AniProg, FrameSoundsPlayUnlessTheSpriteWasHidden)
{
    MakeSound("STEP");
    struct Case
    {
        const char* flags;
        DWORD objectFlags;
        int drawState;
        bool heard;
    } cases[] = {
        {"", 0, -1, true},
        {"if-drawn", 0, 0, true},
        {"if-drawn", 0, -1, false},
        {"", ANI_OBJECT_SOUND_IF_DRAWN, -1, false},
        {"", ANI_OBJECT_SOUND_IF_DRAWN, 0, true},
        {"at-x", 0, -1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.objectFlags << " " << c.drawState);
        Start((std::string("frame ms=10 sound=STEP ") + c.flags + "\n").c_str());
        m_sprite.m_dwFlags = c.objectFlags;
        m_sprite.m_nDrawState = c.drawState;
        m_pProg->Update(0);
        EXPECT_EQ(c.heard, Heard());
        Render(100);
    }
}

TEST_F(AniProg, AFrameSoundDeletedWithItsScreenPlaysNothing)
{
    MakeSound("TITLE_CHIME");
    Start("frame ms=10 sound=TITLE_CHIME\n");
    ASSERT_NE(nullptr, m_pAni->GetFrame(0)->GetSound(0));
    EXPECT_EQ(1, m_pSoundMgr->DeleteByPrefix("TITLE", "_"));
    // The frame keeps the sound's name, not the object, so once the sound is deleted the lookup
    // gives null and Update plays nothing.
    EXPECT_EQ(nullptr, m_pAni->GetFrame(0)->GetSound(0));
    m_pProg->Update(0);
    EXPECT_FALSE(Heard());
}

TEST_F(AniProg, AFrameFindsASoundFiledAgainUnderItsName)
{
    MakeSound("TITLE_CHIME");
    Start("frame ms=0 sound=TITLE_CHIME sound=LATER\n");
    // The screen's sounds go and come back (the screen is entered again); a sound the
    // frame named before it existed comes in too.
    EXPECT_EQ(1, m_pSoundMgr->DeleteByPrefix("TITLE", "_"));
    // Both names now resolve, including LATER, which did not exist when the frame was compiled,
    // because each GetSound looks the name up again.
    CSound* pAgain = MakeSound("TITLE_CHIME");
    CSound* pLater = MakeSound("LATER");
    EXPECT_EQ(pAgain, m_pAni->GetFrame(0)->GetSound(0));
    EXPECT_EQ(pLater, m_pAni->GetFrame(0)->GetSound(1));
    m_pProg->Update(0);
    EXPECT_TRUE(Heard());

    // Filed again in place of a live one: the frame follows the name to the new sound.
    Render(100);
    CSound* pReplaced = MakeSound("TITLE_CHIME", 2000);
    EXPECT_EQ(pReplaced, m_pAni->GetFrame(0)->GetSound(0));
}

TEST_F(AniProg, EngineRandomNumbersPickTheFrameSound)
{
    // The generator's sequence from seed 1: 41, 18467, 6334, 26500, 19169.
    OrvRandSeed(1);
    EXPECT_EQ(41, OrvRand());
    EXPECT_EQ(18467, OrvRand());
    EXPECT_EQ(6334, OrvRand());
    EXPECT_EQ(26500, OrvRand());

    CSound* pLeft = MakeSound("LEFT");
    Start("frame ms=10 sound=LEFT sound=GONE\n");
    CAniFrame* pFrame = m_pAni->GetFrame(0);
    OrvRandSeed(1); // 41 % 2 = 1, 18467 % 2 = 1, 6334 % 2 = 0
    // Index 1 is GONE, which was never filed, so the first pick is null. PlaySound then draws
    // 18467, and the third draw picks LEFT.
    EXPECT_EQ(nullptr, pFrame->PickSound());
    EXPECT_EQ(0, pFrame->PlaySound()); // the missing name is picked and plays nothing
    EXPECT_EQ(pLeft, pFrame->PickSound());
}

TEST_F(AniProg, SavedRecordRestartsTheFrameOrDropsAnAnimationNoLongerLoaded)
{
    Start("frame ms=100 code=1\nframe ms=100 code=2\nframe ms=100 code=3\n");
    m_pProg->Update(0);
    m_pProg->Update(100);
    // Frame 0 at 0 and frame 1 at 100. Then 30 ms leaves 70 on frame 1, with index 2 queued next.
    m_pProg->Update(30); // frame 1 shown, 70 left; frame 2 next
    BYTE record[kAniProgRecordBytes];
    ASSERT_EQ(1, m_pProg->SaveRecord(record));
    // The name is stored with its terminator, so 8 characters plus the zero make 9 bytes.
    EXPECT_EQ(0, memcmp(record + kAniProgNameOffset, "TEST_ANI", 9));

    CAniProg loaded(m_pOrv, 0, 0);
    loaded.Init(&m_sprite);
    loaded.LoadRecord(record);
    EXPECT_EQ(m_pAni, loaded.GetAnimation());
    EXPECT_EQ(2, loaded.GetFrameIndex());
    // The record keeps the next index and its code but not the 70 ms left, so the loaded program
    // holds nothing and applies frame 2 at once.
    EXPECT_EQ(0u, loaded.GetRemaining());
    EXPECT_EQ(3, loaded.GetCode());
    EXPECT_EQ(3, loaded.Update(0)); // frame 2 applied at once

    m_pAniMgr->Delete(m_pAni);
    m_pAni = nullptr;
    CAniProg orphan(m_pOrv, 0, 0);
    orphan.Init(&m_sprite);
    // The record names the animation, so once "TEST_ANI" is deleted, loading finds nothing and
    // Update reports -1.
    orphan.LoadRecord(record);
    EXPECT_FALSE(orphan.HasAnimation());
    EXPECT_EQ(-1, orphan.Update(10));
}

TEST_F(AniProg, SavedNameMustFitItsField)
{
    struct Case
    {
        size_t length;
        int saved;
    } cases[] = {{kAniProgNameBytes - 1, 1}, {kAniProgNameBytes, 0}, {255, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.length);
        CAni* pAni = Compile("frame ms=10\n", nullptr);
        std::string strName(c.length, 'N');
        m_pAniMgr->Add(strName.c_str(), pAni);
        m_pProg.reset(new CAniProg(m_pOrv, 0, 0));
        m_pProg->Init(&m_sprite);
        m_pProg->SetAnimation(pAni);
        BYTE record[kAniProgRecordBytes];
        EXPECT_EQ(c.saved, m_pProg->SaveRecord(record));
        m_pAniMgr->Delete(pAni);
    }
    // A field without a terminator names nothing.
    BYTE record[kAniProgRecordBytes];
    // A field filled with 'N' and no zero gives no name to look up, so the program ends with no
    // animation.
    memset(record, 'N', sizeof(record));
    m_pProg->LoadRecord(record);
    EXPECT_FALSE(m_pProg->HasAnimation());
}
} // namespace
