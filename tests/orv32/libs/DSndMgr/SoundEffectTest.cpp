// Volume fades and pan slides on the injected tick: values along the way, stopping at the
// end, replacement rules, sounds that end on their own, finishing, and deletion.
#include "orv32/libs/DSndMgr/CDirectSoundMgrEffect.h"
#include "platform/WinClock.h"
#include "tests/orv32/libs/DSndMgr/SoundTestSupport.h"

namespace
{
class TestClock : public CClockSource
{
public:
    DWORD GetMilliseconds() override { return m_dwNow; }
    DWORD m_dwNow = 1000;
};

class SoundEffect : public SoundTest
{
protected:
    void SetUp() override
    {
        SetClockSource(&m_clock);
        SoundTest::SetUp();
    }
    void TearDown() override
    {
        SoundTest::TearDown();
        SetClockSource(nullptr);
    }

    // A sound playing in a loop at full volume, centred.
    CDirectSoundBuffer* LoopingSound()
    {
        CDirectSoundBuffer* pSound = Sound16(std::vector<int16_t>(4410, 1000));
        EXPECT_NE(pSound, nullptr);
        if (pSound)
        {
            EXPECT_TRUE(pSound->PlayWith(100, 0, 0, TRUE));
        }
        return pSound;
    }
    // Updates at the given time; true while effects remain.
    bool UpdateAt(DWORD dwNow)
    {
        m_mgr.UpdateEffects(dwNow);
        return m_mgr.UpdateEffects(dwNow) != 0; // a repeat changes nothing; 0 once none is left
    }

    TestClock m_clock;
};
} // namespace

TEST_F(SoundEffect, FadeOutReachesHalfwayThenStopsAndEnds)
{
    CDirectSoundBuffer* pSound = LoopingSound();
    ASSERT_TRUE(pSound->FadeVolume(0, 1000, TRUE));

    EXPECT_TRUE(UpdateAt(1500));
    EXPECT_EQ(pSound->GetVolume(), 50);
    // A second update at the same time moves nothing.
    pSound->SetVolume(25);
    EXPECT_TRUE(m_mgr.UpdateEffects(1500));
    EXPECT_EQ(pSound->GetVolume(), 25);

    EXPECT_TRUE(UpdateAt(1999));
    EXPECT_TRUE(pSound->IsPlaying());
    EXPECT_FALSE(UpdateAt(2000));
    EXPECT_EQ(pSound->GetVolume(), 0);
    EXPECT_FALSE(pSound->IsPlaying());
}

TEST_F(SoundEffect, PanSlidesAcrossAndEndsWithoutStopping)
{
    CDirectSoundBuffer* pSound = LoopingSound();
    ASSERT_TRUE(pSound->SlidePan(-100, 100, 2000, FALSE));
    EXPECT_EQ(pSound->GetPan(), -100);
    const struct {
        DWORD now;
        int pan;
        bool running;
    } steps[] = {{1200, -80, true}, {2000, 0, true}, {3000, 100, false}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.now);
        EXPECT_EQ(UpdateAt(step.now), step.running);
        EXPECT_EQ(pSound->GetPan(), step.pan);
    }
    EXPECT_TRUE(pSound->IsPlaying());
}

TEST_F(SoundEffect, ANewFadeReplacesTheOldOneAndLeavesTheSlide)
{
    CDirectSoundBuffer* pSound = LoopingSound();
    ASSERT_TRUE(pSound->FadeVolume(0, 1000, TRUE));
    ASSERT_TRUE(pSound->SlidePan(-100, 100, 2000, FALSE));
    UpdateAt(1200);
    EXPECT_EQ(pSound->GetPan(), -80);

    m_clock.m_dwNow = 1200;
    ASSERT_TRUE(pSound->FadeVolume(100, 800, FALSE));
    EXPECT_TRUE(UpdateAt(2000));
    // The old fade would have stopped the sound now; the new one ends at full volume.
    EXPECT_TRUE(pSound->IsPlaying());
    EXPECT_EQ(pSound->GetVolume(), 100);
    EXPECT_EQ(pSound->GetPan(), 0);
    EXPECT_FALSE(UpdateAt(3000));
    EXPECT_EQ(pSound->GetPan(), 100);
}

TEST_F(SoundEffect, AFadeOfASoundThatEndedOnItsOwnStopsWhereItIs)
{
    CDirectSoundBuffer* pSound = Sound16(std::vector<int16_t>(100, 1000));
    ASSERT_TRUE(pSound->PlayWith(100, 0, 0, FALSE));
    ASSERT_TRUE(pSound->FadeVolume(0, 1000, FALSE));
    Render(200); // plays the 100 frames to their end
    EXPECT_FALSE(pSound->IsPlaying());
    EXPECT_FALSE(UpdateAt(1500));
    EXPECT_EQ(pSound->GetVolume(), 100);
}

TEST_F(SoundEffect, FinishAllStopsOrJumpsToTheTarget)
{
    for (BOOL bStop : {TRUE, FALSE})
    {
        SCOPED_TRACE(bStop);
        CDirectSoundBuffer* pSound = LoopingSound();
        ASSERT_TRUE(pSound->FadeVolume(10, 1000, bStop));
        EXPECT_TRUE(m_mgr.FinishAllEffects());
        EXPECT_EQ(pSound->IsPlaying(), !bStop);
        if (!bStop)
        {
            EXPECT_EQ(pSound->GetVolume(), 10);
        }
        EXPECT_FALSE(m_mgr.UpdateEffects(5000)); // none left
        m_mgr.DeleteBuffer(pSound);
    }
}

TEST_F(SoundEffect, DeletingASoundDropsItsEffects)
{
    CDirectSoundBuffer* pSound = LoopingSound();
    CDirectSoundBuffer* pOther = LoopingSound();
    ASSERT_TRUE(pSound->FadeVolume(0, 1000, TRUE));
    ASSERT_TRUE(pSound->SlidePan(0, 100, 1000, FALSE));
    ASSERT_TRUE(pOther->FadeVolume(0, 1000, FALSE));
    m_mgr.DeleteBuffer(pSound);
    EXPECT_TRUE(UpdateAt(1500)); // only the other sound's fade runs
    EXPECT_EQ(pOther->GetVolume(), 50);
}

TEST_F(SoundEffect, EffectsKeepRunningAcrossTheWrapOfTheTick)
{
    m_clock.m_dwNow = 0xFFFFFF00;
    CDirectSoundBuffer* pSound = LoopingSound();
    ASSERT_TRUE(pSound->FadeVolume(0, 1000, TRUE));
    EXPECT_TRUE(UpdateAt(0xFFFFFFF0));
    EXPECT_TRUE(UpdateAt(0x1F4)); // 756 ms after the start
    EXPECT_EQ(pSound->GetVolume(), 25);
    EXPECT_FALSE(UpdateAt(0x2E8)); // 1000 ms
    EXPECT_FALSE(pSound->IsPlaying());
}

TEST_F(SoundEffect, ZeroDurationSetsAtOnceAndAnIdleManagerDoesNothing)
{
    CDirectSoundBuffer* pSound = LoopingSound();
    EXPECT_TRUE(pSound->FadeVolume(50, 0, TRUE));
    EXPECT_TRUE(pSound->SlidePan(-100, 100, 0, TRUE));
    EXPECT_EQ(pSound->GetVolume(), 50);
    EXPECT_EQ(pSound->GetPan(), 100);
    EXPECT_TRUE(pSound->IsPlaying());
    EXPECT_FALSE(m_mgr.UpdateEffects(2000)); // nothing was queued

    CDirectSoundMgr idle;
    EXPECT_FALSE(idle.UpdateEffects(2000));
    EXPECT_FALSE(idle.FinishAllEffects());
}
