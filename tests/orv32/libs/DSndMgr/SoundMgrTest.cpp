// The sound manager: the volume table and pan rule, instance reuse, frequency refusals, the
// primary buffer, deletion while copies play, and a manager that is not initialised.
#include "SoundTestSupport.h"

#include "orv32/libs/DSndMgr/DSVolumeTable.h"

namespace
{
class SoundMgr : public SoundTest
{
protected:
    // Walks the sound's instance links from the first and collects each link's instance in list
    // order.
    std::vector<CDirectSoundBufferInst*> Instances(CDirectSoundBuffer* pSound)
    {
        std::vector<CDirectSoundBufferInst*> v;
        for (CDirectSoundInstLink* p = pSound->GetFirstInstanceLink(); p; p = (CDirectSoundInstLink*)p->GetNext())
            v.push_back(p->m_pInstance);
        return v;
    }
};

TEST_F(SoundMgr, VolumeTableAndReadBack)
{
    // Each row gives the percent asked, the hundredths of a dB sent and the percent read back.
    // Read back is not always the value set: 19 returns 20, 33 returns 35, 66 returns 70, 90
    // returns 93, 99 returns 100.
    struct Case
    {
        int percent;
        LONG db;
        int readBack;
    } cases[] = {
        {0, -10000, 0}, {1, -6643, 1},   {10, -3321, 10}, {19, -2395, 20}, {25, -2000, 25}, {33, -1599, 35},
        {50, -1000, 50}, {66, -599, 70}, {75, -415, 75},  {90, -152, 93},  {99, -14, 100},  {100, 0, 100},
        {-5, -10000, 0}, {150, 0, 100}, // outside the table: its nearest end
    };
    CDirectSoundBuffer* pSound = Sound16({0});
    ASSERT_NE(nullptr, pSound);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(c.db, VolumePercentToDb(c.percent));
        EXPECT_TRUE(pSound->SetVolume(c.percent));
        EXPECT_EQ(c.db, pSound->GetVolumeDb());
        EXPECT_EQ(c.readBack, pSound->GetVolume());
    }
}

TEST_F(SoundMgr, PanSendsTheTableOnEachSide)
{
    // Pan sends the volume table's value as a signed pan: 50 sends 1000, matching the 50% volume
    // entry of -1000, and ±100 send ±10000, as 0% does.
    struct Case
    {
        int pan;
        LONG sent;
        int readBack;
    } cases[] = {{-100, -10000, -100}, {-50, -1000, -50}, {0, 0, 0}, {50, 1000, 47}, {100, 10000, 100}};
    CDirectSoundBuffer* pSound = Sound16({0});
    ASSERT_NE(nullptr, pSound);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pan);
        EXPECT_TRUE(pSound->SetPan(c.pan));
        LONG lDevice = 1;
        ASSERT_EQ(DS_OK, pSound->GetDeviceBuffer()->GetPan(&lDevice));
        EXPECT_NEAR(c.sent, lDevice, 80); // the device keeps pan on a 0..256 scale, so
                                          // reading back is not exact off the ends
        EXPECT_EQ(c.readBack, pSound->GetPan());
    }
}

TEST_F(SoundMgr, InstancesAreTheSoundThenDuplicatesThenReusedInTheSameOrder)
{
    CDirectSoundBuffer* pSound = Sound16(std::vector<int16_t>(10, 100));
    ASSERT_NE(nullptr, pSound);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pSound->Play(100, 0, 0, FALSE));
    std::vector<CDirectSoundBufferInst*> first = Instances(pSound);
    ASSERT_EQ(3u, first.size());
    EXPECT_EQ(pSound, first[0]);
    for (CDirectSoundBufferInst* p : first)
        EXPECT_TRUE(p->IsPlaying());
    // One frame mixes three instances of 100 each, giving 300 on both output channels.
    EXPECT_EQ(std::vector<int16_t>(2, 300), Render(1));

    // 10 frames is the whole sound, so all three instances finish.
    Render(10); // all three end
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(pSound->Play(100, 0, 0, FALSE));
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(j <= i, (bool)first[j]->IsPlaying()) << "play " << i << ", instance " << j;
    }
    EXPECT_EQ(first, Instances(pSound)); // nothing duplicated again

    // A busy instance refuses to play again; the refusal is reported.
    m_reports.clear();
    // With every instance busy, Play with its defaults returns false and sends exactly one
    // DSERR_GENERIC to the collected reports.
    EXPECT_FALSE(pSound->Play());
    EXPECT_EQ(std::vector<HRESULT>({DSERR_GENERIC}), m_reports);
    // A non-reusable duplicate is never handed out.
    m_mgr.StopAll();
    // Duplicate(FALSE) makes an instance kept out of reuse. After StopAll, three plays take the
    // three reusable instances and leave this one idle.
    CDirectSoundBufferInst* pPrivate = pSound->Duplicate(FALSE);
    ASSERT_NE(nullptr, pPrivate);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pSound->Play(100, 0, 0, FALSE));
    EXPECT_FALSE(pPrivate->IsPlaying());
}

TEST_F(SoundMgr, DeletingASoundWhoseCopiesPlayStopsThemAndFreesTheDataOnce)
{
    CDirectSoundBuffer* pSound = Sound16(std::vector<int16_t>(64, 500));
    CDirectSoundBuffer* pOther = Sound16(std::vector<int16_t>(64, 7));
    ASSERT_TRUE(pSound && pOther);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pSound->Play(100, 0, 0, TRUE));
    EXPECT_TRUE(pOther->Play(100, 0, 0, FALSE));
    // Deleting stops the three looping instances and unlinks the sound, leaving pOther as the
    // manager's only sound.
    m_mgr.DeleteBuffer(pSound);
    EXPECT_EQ(pOther, m_mgr.GetFirstSound());
    EXPECT_EQ(nullptr, pOther->GetNext());
    // 7, 7 shows that none of the 500-valued copies still mix.
    EXPECT_EQ(std::vector<int16_t>({7, 7}), Render(1)); // only the other sound is left
}

TEST_F(SoundMgr, FrequencyChangesAreRefusedWhenSwitchedOffYetPlayingAtTheBaseRateSucceeds)
{
    // Mono 16-bit at half the test rate, so the byte rate is that frequency times 2 bytes, which
    // equals kTestRate.
    CDirectSoundBuffer* pSound = Sound16(std::vector<int16_t>(4410, 1), 1, kTestRate / 2);
    ASSERT_NE(nullptr, pSound);
    m_mgr.SetNoFrequencyChange(TRUE);
    // With frequency changes switched off, both the percent and the absolute setter fail, and the
    // rate stays at the base rate.
    EXPECT_FALSE(pSound->SetFrequencyPercent(0));
    EXPECT_FALSE(pSound->SetFrequency(kTestRate));
    EXPECT_EQ(kTestRate / 2, pSound->GetCurrentFrequency());
    EXPECT_EQ(kTestRate, pSound->GetByteRate());
    EXPECT_EQ(200u, pSound->GetDuration());

    EXPECT_TRUE(pSound->Play(100, 0, 0, FALSE));   // no change asked: it plays and says so
    EXPECT_FALSE(pSound->Play(100, 0, 50, FALSE)); // the change was refused (the copy plays)
    EXPECT_TRUE(pSound->GetFreeInstance() != nullptr);
}

TEST_F(SoundMgr, PrimaryBufferOnlyAbovePriorityNormal)
{
    IDirectSoundBuffer* pPrimary = m_mgr.GetPrimaryBuffer();
    ASSERT_NE(nullptr, pPrimary);
    // A second call returns the same object, so the primary buffer is created once and then kept.
    EXPECT_EQ(pPrimary, m_mgr.GetPrimaryBuffer());
    EXPECT_TRUE(m_mgr.PlayPrimaryBuffer());
    WAVEFORMATEX f;
    ASSERT_EQ(DS_OK, pPrimary->GetFormat(&f, sizeof(f), nullptr));
    EXPECT_EQ(2, f.nChannels);
    EXPECT_EQ(16, f.wBitsPerSample);
    EXPECT_EQ(kTestRate, f.nSamplesPerSec);

    // A manager at DSSCL_NORMAL gets no primary buffer and cannot play one.
    CDirectSoundMgr normal;
    ASSERT_TRUE(normal.Init(nullptr, DSSCL_NORMAL, 0));
    EXPECT_EQ(nullptr, normal.GetPrimaryBuffer());
    EXPECT_FALSE(normal.PlayPrimaryBuffer());
    EXPECT_STREQ("", normal.GetDeviceName());
    // The callback returns 1 to keep enumerating while the driver name is empty. It returns 0 to
    // stop once it records a non-empty one, which GetDeviceName then reports.
    EXPECT_EQ(1, CDirectSoundMgr::EnumDeviceCallback(nullptr, "x", "", &normal));
    EXPECT_EQ(0, CDirectSoundMgr::EnumDeviceCallback(nullptr, "x", "card.sys", &normal));
    EXPECT_STREQ("card.sys", normal.GetDeviceName());
}

TEST_F(SoundMgr, BadCreationArgumentsAndAnUninitialisedManagerGiveNothing)
{
    WAVEFORMATEX f = PcmFormat(1, kTestRate, 16);
    WAVEFORMATEX adpcm = f;
    // Any tag other than WAVE_FORMAT_PCM is refused.
    adpcm.wFormatTag = 2;
    const BYTE pcm[4] = {};
    m_reports.clear();
    EXPECT_EQ(nullptr, m_mgr.CreateBuffer(nullptr, 4, DSB_SOUND_FLAGS));
    EXPECT_EQ(nullptr, m_mgr.CreateBuffer(&f, 0, DSB_SOUND_FLAGS));
    EXPECT_EQ(nullptr, m_mgr.CreateBuffer(&adpcm, 4, DSB_SOUND_FLAGS));
    EXPECT_EQ(nullptr, m_mgr.CreateBufferFromPcm(&adpcm, pcm, 4, DSB_SOUND_FLAGS, 0));
    // These argument errors are refused before reaching the device, so nothing is reported.
    EXPECT_TRUE(m_reports.empty());

    // Formats the mixer cannot play are refused by the device, and reported.
    WAVEFORMATEX threeChannels = PcmFormat(3, kTestRate, 16);
    WAVEFORMATEX bits24 = PcmFormat(1, kTestRate, 24);
    WAVEFORMATEX rate0 = PcmFormat(1, 0, 16);
    for (const WAVEFORMATEX* p : {&threeChannels, &bits24, &rate0})
        EXPECT_EQ(nullptr, m_mgr.CreateBuffer(p, 12, DSB_SOUND_FLAGS));
    // Each format the mixer cannot play is reported once as DSERR_BADFORMAT.
    EXPECT_EQ(std::vector<HRESULT>(3, DSERR_BADFORMAT), m_reports);

    CDirectSoundMgr idle;
    EXPECT_FALSE(idle.IsInitialised());
    EXPECT_EQ(nullptr, idle.CreateBuffer(&f, 4, DSB_SOUND_FLAGS));
    EXPECT_EQ(nullptr, idle.CreateBufferFromPcm(&f, pcm, 4, DSB_SOUND_FLAGS, 0));
    EXPECT_EQ(nullptr, idle.GetPrimaryBuffer());
    EXPECT_FALSE(idle.Compact());

    // After Shutdown the manager is idle again and can start anew.
    m_mgr.Shutdown();
    // Shutdown drops the device, so creation fails until Init is called again.
    EXPECT_EQ(nullptr, m_mgr.GetDevice());
    EXPECT_EQ(nullptr, m_mgr.CreateBuffer(&f, 4, DSB_SOUND_FLAGS));
    EXPECT_TRUE(m_mgr.Init(nullptr, DSSCL_NORMAL, 0));
}
} // namespace
