// The mixer through the manager, sample for sample: gains from decibels, pan, 8- and 16-bit
// sources, looping, resampling and the end of a sound.
#include "SoundTestSupport.h"

namespace
{
class SoundMixer : public SoundTest
{
};

// Volume 50 scales by about 0.3162, which is minus ten decibels: 10000 becomes 3162 and 32767
// becomes 10362. Pan -100 leaves the right channel at zero. Six frames are rendered from four
// source frames, so the last two are silent and the sound has ended by then.
TEST_F(SoundMixer, HalfVolumeFullLeftGivesMinusTenDecibelsOnTheLeftOnly)
{
    CDirectSoundBuffer* pSound = Sound16({10000, -20000, 32767, -32768});
    ASSERT_NE(nullptr, pSound);
    EXPECT_TRUE(pSound->Play(50, -100, 0, FALSE)); // the sound plays, and says so
    std::vector<int16_t> out = Render(6);
    const std::vector<int16_t> expected = {3162, 0, -6324, 0, 10362, 0, -10362, 0, 0, 0, 0, 0};
    EXPECT_EQ(expected, out);
    EXPECT_FALSE(pSound->IsPlaying());
}

// Each 8-bit sample becomes (value - 128) * 256, so 255 gives 32512, 0 gives -32768 and 192 gives
// 16384. A centred mono sound writes the same value to both channels.
TEST_F(SoundMixer, EightBitSourcesCentreOn128AndStereoPansRight)
{
    WAVEFORMATEX f8 = PcmFormat(1, kTestRate, 8);
    const BYTE pcm8[] = {128, 255, 0, 192};
    CDirectSoundBuffer* p8 = m_mgr.CreateBufferFromPcm(&f8, pcm8, sizeof(pcm8), DSB_SOUND_FLAGS, 0);
    ASSERT_NE(nullptr, p8);
    EXPECT_TRUE(p8->Play(100, 0, 0, FALSE));
    const std::vector<int16_t> expected8 = {0, 0, 32512, 32512, -32768, -32768, 16384, 16384};
    EXPECT_EQ(expected8, Render(4));

    CDirectSoundBuffer* pStereo = Sound16({1000, -1000, 2000, -2000}, 2);
    ASSERT_NE(nullptr, pStereo);
    // At pan 100 the left channel is zeroed and the right samples pass through unchanged.
    EXPECT_TRUE(pStereo->Play(100, 100, 0, FALSE));
    const std::vector<int16_t> expectedRight = {0, -1000, 0, -2000};
    EXPECT_EQ(expectedRight, Render(2));
}

// Two voices are added before clamping. 30000 + 30000 is pinned to 32767 and -60000 to -32768,
// while 1000 + 2000 stays 3000 because it is in range.
TEST_F(SoundMixer, VoicesAddAndTheSumIsClamped)
{
    CDirectSoundBuffer* pA = Sound16({30000, -30000, 1000});
    CDirectSoundBuffer* pB = Sound16({30000, -30000, 2000});
    ASSERT_TRUE(pA && pB);
    EXPECT_TRUE(pA->Play(100, 0, 0, FALSE));
    EXPECT_TRUE(pB->Play(100, 0, 0, FALSE));
    const std::vector<int16_t> expected = {32767, 32767, -32768, -32768, 3000, 3000};
    EXPECT_EQ(expected, Render(3));
}

// A looping sound at the output rate and at half of it: every source frame once per pass,
// the frame after the last interpolated towards the first, never a frame skipped or repeated.
TEST_F(SoundMixer, LoopingWrapsWithoutSkippingOrRepeatingAFrame)
{
    const std::vector<int16_t> ramp = {0, 100, 200, 300, 400};
    const size_t n = ramp.size();
    for (DWORD dwRate : {kTestRate, kTestRate / 2})
    {
        SCOPED_TRACE(dwRate);
        CDirectSoundBuffer* pSound = Sound16(ramp, 1, dwRate);
        ASSERT_NE(nullptr, pSound);
        EXPECT_TRUE(pSound->Play(100, 0, 0, TRUE));
        // This gives 1 output frame per source frame at the output rate and 2 at half of it. The
        // loop below renders three whole passes of the source either way.
        size_t perFrame = kTestRate / dwRate;
        std::vector<int16_t> left = Left(Render((DWORD)(3 * n * perFrame)));
        for (size_t k = 0; k < left.size(); ++k)
        {
            // For output frame k, i is the source frame being played. With perFrame 2, frame k = 9
            // gives i = 4, the last source frame.
            size_t i = (k / perFrame) % n;
            int expected = ramp[i];
            if (k % perFrame)
                expected = (ramp[i] + ramp[(i + 1) % n]) / 2;
            ASSERT_EQ(expected, left[k]) << "frame " << k;
        }
        EXPECT_TRUE(pSound->IsPlaying());
        m_mgr.DeleteBuffer(pSound);
    }
}

TEST_F(SoundMixer, ResamplingKeepsTheLength)
{
    const DWORD dwFrames = 100;
    for (DWORD dwRate : {kTestRate / 2, kTestRate / 4})
    {
        SCOPED_TRACE(dwRate);
        CDirectSoundBuffer* pSound = Sound16(std::vector<int16_t>(dwFrames, 1000), 1, dwRate);
        ASSERT_NE(nullptr, pSound);
        EXPECT_TRUE(pSound->Play(100, 0, 0, FALSE));
        // 100 source frames at a quarter of the rate give 400 output frames. One frame short of
        // that, the sound must still be playing.
        DWORD dwOut = dwFrames * (kTestRate / dwRate);
        std::vector<int16_t> left = Left(Render(dwOut - 1));
        EXPECT_EQ(std::vector<int16_t>(dwOut - 1, 1000), left);
        EXPECT_TRUE(pSound->IsPlaying());
        // The last output frame still carries the sample, and the sound ends with it. The frame
        // rendered after that is silent.
        EXPECT_EQ(std::vector<int16_t>({1000, 1000}), Render(1));
        EXPECT_FALSE(pSound->IsPlaying());
        EXPECT_EQ(std::vector<int16_t>({0, 0}), Render(1));
        m_mgr.DeleteBuffer(pSound);
    }
}

TEST_F(SoundMixer, StopThenRewindDoesNotRestartAndTheNextPlayStartsAtTheBeginning)
{
    CDirectSoundBuffer* pSound = Sound16({1, 2, 3, 4, 5, 6});
    ASSERT_NE(nullptr, pSound);
    EXPECT_TRUE(pSound->Play(100, 0, 0, TRUE));
    EXPECT_EQ(std::vector<int16_t>({1, 2, 3}), Left(Render(3)));
    // A stopped looping sound renders zeros, and setting its position back to 0 does not start it
    // again. The next Play, this time without looping, begins at the first sample.
    EXPECT_TRUE(pSound->Stop()); // device stop, then position 0
    EXPECT_FALSE(pSound->IsPlaying());
    EXPECT_EQ(std::vector<int16_t>(4, 0), Render(2));
    EXPECT_TRUE(pSound->SetCurrentPosition(0));
    EXPECT_FALSE(pSound->IsPlaying());
    EXPECT_TRUE(pSound->Play(100, 0, 0, FALSE));
    EXPECT_EQ(std::vector<int16_t>({1, 2}), Left(Render(2)));
}

TEST_F(SoundMixer, FrequencyPercentChangesThePitchAndTheDuration)
{
    std::vector<int16_t> ramp(4410);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = (int16_t)(i % 100 * 10);
    // 4410 samples at 22050 frames a second last 200 ms.
    CDirectSoundBuffer* pSound = Sound16(ramp, 1, kTestRate / 2); // 8820 bytes at 44100 a second
    ASSERT_NE(nullptr, pSound);
    EXPECT_EQ(kTestRate / 2, pSound->GetBaseFrequency());
    EXPECT_EQ(200u, pSound->GetDuration());
    // A frequency percent of 100 doubles the base rate to 44100. That halves the duration to 100
    // ms, and every output frame then takes the next source sample.
    EXPECT_TRUE(pSound->Play(100, 0, 100, FALSE));
    EXPECT_EQ(kTestRate, pSound->GetCurrentFrequency());
    EXPECT_EQ(kTestRate * 2, pSound->GetByteRate());
    EXPECT_EQ(100u, pSound->GetDuration());
    EXPECT_EQ(std::vector<int16_t>({0, 10, 20, 30}), Left(Render(4)));

    // A reused instance starts again at the sound's base rate.
    m_mgr.StopAll();
    EXPECT_TRUE(pSound->Play(100, 0, 0, FALSE));
    // Back at 22050, every other output frame is the midpoint of two samples, so 0 and 10 give 5.
    EXPECT_EQ(std::vector<int16_t>({0, 5, 10}), Left(Render(3)));
}
} // namespace
