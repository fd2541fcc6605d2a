// The back end's device and buffer records: the ring Lock, pan packing, status bits, the
// rate in Hz, shared sample data, and one real device through the host's audio driver.
#include "SoundTestSupport.h"

namespace
{
class SoundDevice : public SoundTest
{
protected:
    // Creates a device buffer of dwBytes bytes (mono 16-bit at kTestRate by default). A failed
    // creation is recorded as a test failure and returns null.
    IDirectSoundBuffer* Make(DWORD dwBytes, WAVEFORMATEX f = PcmFormat(1, kTestRate, 16))
    {
        // DSBUFFERDESC fields in order: struct size, flags, buffer bytes, reserved, format.
        DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), DSB_SOUND_FLAGS, dwBytes, 0, &f};
        IDirectSoundBuffer* p = nullptr;
        EXPECT_EQ(DS_OK, m_mgr.GetDevice()->CreateSoundBuffer(&desc, &p, nullptr));
        return p;
    }
};

TEST_F(SoundDevice, LockTreatsTheDataAsARing)
{
    IDirectSoundBuffer* p = Make(100);
    ASSERT_NE(nullptr, p);
    // Each row gives the offset and length asked, then each returned region's start relative to
    // the data (-1 for null) and its size. On the 100-byte ring, 90 + 30 splits into 10 bytes at
    // 90 and 20 from 0, while offset 100 gives an empty region at 99 and all 30 bytes from 0.
    struct Case
    {
        DWORD offset, bytes;
        long start1; // -1: null
        DWORD size1;
        long start2;
        DWORD size2;
    } cases[] = {
        {0, 100, 0, 100, -1, 0},  {10, 20, 10, 20, -1, 0}, {90, 10, 90, 10, -1, 0},
        {90, 30, 90, 10, 0, 20}, {100, 30, 99, 0, 0, 30},  {0, 0, 0, 0, -1, 0},
    };
    const BYTE* pBase = p->GetSamples()->m_pBytes;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.offset << "+" << c.bytes);
        void* p1 = nullptr;
        // The second pointer and both sizes start non-null and non-zero, so the test sees whether
        // Lock cleared them.
        void* p2 = (void*)1;
        DWORD s1 = 7, s2 = 7;
        ASSERT_EQ(DS_OK, p->Lock(c.offset, c.bytes, &p1, &s1, &p2, &s2, 0));
        EXPECT_EQ(c.start1, p1 ? (const BYTE*)p1 - pBase : -1);
        EXPECT_EQ(c.size1, s1);
        EXPECT_EQ(c.start2, p2 ? (const BYTE*)p2 - pBase : -1);
        EXPECT_EQ(c.size2, s2);
    }
    void* p1 = nullptr;
    DWORD s1 = 0;
    // Asking for more bytes than the buffer holds fails, even with no second region requested.
    EXPECT_EQ(DSERR_INVALIDPARAM, p->Lock(0, 101, &p1, &s1, nullptr, nullptr, 0));
    p->Release();
}

TEST_F(SoundDevice, PanIsKeptOnTheChannelScale)
{
    IDirectSoundBuffer* p = Make(4);
    ASSERT_NE(nullptr, p);
    struct Case
    {
        // The pan is quantised when stored, so -514 comes back as -546, while both ends, ±10000,
        // survive exactly.
        LONG set, get;
    } cases[] = {{0, 0}, {-514, -546}, {-10000, -10000}, {10000, 10000}};
    for (const Case& c : cases)
    {
        LONG l = 1;
        EXPECT_EQ(DS_OK, p->SetPan(c.set));
        EXPECT_EQ(DS_OK, p->GetPan(&l));
        EXPECT_EQ(c.get, l) << c.set;
    }
    p->Release();
}

TEST_F(SoundDevice, StatusRateAndPositionFollowTheMixer)
{
    // 8 bytes of stereo 8-bit is 4 two-byte frames. At half the output rate, each rendered frame
    // advances half a source frame.
    IDirectSoundBuffer* p = Make(8, PcmFormat(2, kTestRate / 2, 8)); // 4 stereo frames
    ASSERT_NE(nullptr, p);
    DWORD dw = 0;
    EXPECT_EQ(DS_OK, p->GetFrequency(&dw));
    EXPECT_EQ(kTestRate / 2, dw);
    EXPECT_EQ(DSERR_INVALIDPARAM, p->SetFrequency(DSBFREQUENCY_MIN - 1));
    DSBCAPS caps;
    ASSERT_EQ(DS_OK, p->GetCaps(&caps));
    EXPECT_EQ(8u, caps.dwBufferBytes);
    EXPECT_EQ((DWORD)(DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY | DSBCAPS_LOCSOFTWARE),
              caps.dwFlags);

    ASSERT_EQ(DS_OK, p->Play(0, 0, DSBPLAY_LOOPING));
    // Play on a buffer already playing is refused.
    EXPECT_EQ(DSERR_GENERIC, p->Play(0, 0, 0));
    Render(7); // three and a half source frames
    EXPECT_EQ(DS_OK, p->GetStatus(&dw));
    EXPECT_EQ((DWORD)(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING), dw);
    DWORD dwPlay = 0, dwWrite = 0;
    EXPECT_EQ(DS_OK, p->GetCurrentPosition(&dwPlay, &dwWrite));
    EXPECT_EQ(6u, dwPlay); // frame 3 of 2 bytes each
    // The write cursor is reported equal to the play cursor.
    EXPECT_EQ(dwPlay, dwWrite);
    EXPECT_EQ(DS_OK, p->SetCurrentPosition(5)); // rounds down to frame 2
    EXPECT_EQ(DS_OK, p->GetCurrentPosition(&dwPlay, nullptr));
    EXPECT_EQ(4u, dwPlay);
    // 8 is the buffer length, one past the last valid byte.
    EXPECT_EQ(DSERR_INVALIDPARAM, p->SetCurrentPosition(8));
    EXPECT_EQ(DS_OK, p->Stop());
    EXPECT_EQ(DS_OK, p->GetStatus(&dw));
    EXPECT_EQ(0u, dw);
    p->Release();
}

TEST_F(SoundDevice, SampleDataLivesUntilItsLastPlayerIsReleased)
{
    IDirectSoundBuffer* pSource = Make(8);
    ASSERT_NE(nullptr, pSource);
    void* p1 = nullptr;
    DWORD s1 = 0;
    ASSERT_EQ(DS_OK, pSource->Lock(0, 8, &p1, &s1, nullptr, nullptr, 0));
    const int16_t samples[4] = {11, 22, 33, 44};
    memcpy(p1, samples, sizeof(samples));
    IDirectSoundBuffer* pCopy = nullptr;
    ASSERT_EQ(DS_OK, m_mgr.GetDevice()->DuplicateSoundBuffer(pSource, &pCopy));
    EXPECT_TRUE(pCopy->IsDuplicate());
    // The duplicate shares the source's sample store rather than holding a copy.
    EXPECT_EQ(pSource->GetSamples(), pCopy->GetSamples());
    ASSERT_EQ(DS_OK, pCopy->Play(0, 0, 0));
    EXPECT_EQ(std::vector<int16_t>({11, 22}), Left(Render(2)));
    // Releasing the source does not free the shared samples while the copy still plays them.
    pSource->Release();
    EXPECT_EQ(std::vector<int16_t>({33, 44}), Left(Render(2)));
    pCopy->Release();
}

// One device through the host's audio driver (the dummy driver under CTest).
TEST(SoundDeviceHost, OpensPlaysAndClosesTheRealDevice)
{
    IDirectSound::SetPulledOutput(0);
    CDirectSoundMgr mgr;
    ASSERT_TRUE(mgr.Init(nullptr, DSSCL_NORMAL, 0));
    EXPECT_TRUE(mgr.GetDevice()->HasHostOutput());
    EXPECT_GT(mgr.GetDevice()->GetMixer()->GetOutputRate(), 0u);
    WAVEFORMATEX f = PcmFormat(1, 22050, 16);
    std::vector<BYTE> pcm(4410, 0);
    CDirectSoundBuffer* pSound = mgr.CreateBufferFromPcm(&f, pcm.data(), (DWORD)pcm.size(), DSB_SOUND_FLAGS, 0);
    ASSERT_NE(nullptr, pSound);
    EXPECT_TRUE(pSound->Play(80, 0, 0, TRUE));
    EXPECT_TRUE(pSound->IsPlaying()); // looping: the audio thread never ends it
    EXPECT_TRUE(pSound->Stop());
    EXPECT_FALSE(pSound->IsPlaying());
    mgr.Shutdown();
    EXPECT_FALSE(mgr.IsInitialised());
}
} // namespace
