// Engine sounds: the play throttle, the screen-position play's pan and volume, groups,
// decoders, directory loads with their names, and a manager without a device. Plays are
// checked through the device's rendered samples or its buffers' settings.
#include "orv32/CDynamicMgr.h"
#include "orv32/CLogicMgr.h"
#include "orv32/CPlane.h"
#include "orv32/CSprite.h"
#include "orv32/CWorldMgr.h"
#include "orv32/libs/DSndMgr/CSoundDecoderBase.h"
#include "orv32/libs/DSndMgr/IDirectSoundBuffer.h"
#include "rez/CRezDir.h"
#include "rez/CRezMgr.h"
#include "tests/orv32/EngineTestSupport.h"
#include "tools/rezpack/CRezWriter.h"

#include <string>

namespace
{
// Decodes any item into eight samples of 16-bit mono PCM; counts its calls.
class FakeOggDecoder : public CSoundDecoderBase
{
public:
    // Registers the decoder through the base class for items ending in .OGG, which is how the
    // directory load finds THEME.OGG once the decoder is added.
    FakeOggDecoder() { SetHandled(0x4F4747, ".OGG"); }
    // Ignores the input bytes and length and always succeeds, so every item handed to it becomes a
    // sound. The format and the PCM are new allocations handed to the caller.
    bool Decode(const BYTE*, DWORD, WAVEFORMATEX** ppFormat, BYTE** ppPcm, DWORD* pdwPcmBytes) override
    {
        WAVEFORMATEX* pFormat = new WAVEFORMATEX;
        memset(pFormat, 0, sizeof(*pFormat));
        pFormat->wFormatTag = WAVE_FORMAT_PCM;
        pFormat->nChannels = 1;
        pFormat->nSamplesPerSec = kEngineTestRate;
        pFormat->wBitsPerSample = 16;
        // Block align is one channel times 16 bits, 2 bytes, and the byte rate is 44100 times 2,
        // or 88200, matching the sounds MakeSound builds.
        pFormat->nBlockAlign = 2;
        pFormat->nAvgBytesPerSec = kEngineTestRate * 2;
        *ppFormat = pFormat;
        *ppPcm = new BYTE[16]();
        *pdwPcmBytes = 16;
        return true;
    }
};

// A complete WAV file kept as a constant byte array, written into archives under .WAV item names.
std::vector<BYTE> TinyWav()
{
    const BYTE image[] = {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                          1,   0,   1,   0,   0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0, 2, 0, 16, 0,
                          'd', 'a', 't', 'a', 4,   0,   0,   0,   1,   0,   2,   0};
    return std::vector<BYTE>(image, image + sizeof(image));
}

// Adds a filed REFERENCE sound whose buffer converts pan and volume percents into device units.
// The tests compare device values through it, so they never depend on the device's scale.
class EngineSound : public EngineSoundTest
{
protected:
    LONG DevicePan(CSound* pSound)
    {
        LONG l = 0;
        // On a failed read the failure is recorded and 0 is returned.
        EXPECT_EQ(DS_OK, pSound->GetBuffer()->GetDeviceBuffer()->GetPan(&l));
        return l;
    }
    LONG DeviceVolume(CSound* pSound)
    {
        LONG l = 0;
        EXPECT_EQ(DS_OK, pSound->GetBuffer()->GetDeviceBuffer()->GetVolume(&l));
        return l;
    }
    // What the device holds for a pan or volume percent set directly.
    LONG PanOf(int nPan)
    {
        // Each call changes the reference sound's own pan. Only its device value is used, so this
        // has no effect on the sound under test.
        m_pRef->GetBuffer()->SetPan(nPan);
        return DevicePan(m_pRef);
    }
    LONG VolumeOf(int nVolume)
    {
        m_pRef->GetBuffer()->SetVolume(nVolume);
        return DeviceVolume(m_pRef);
    }
    void SetUp() override
    {
        // The base SetUp must run first, because Reinit is what sets m_pSoundMgr, and MakeSound
        // needs it.
        EngineSoundTest::SetUp();
        m_pRef = MakeSound("REFERENCE");
        ASSERT_NE(nullptr, m_pRef);
    }

    // Filed under REFERENCE, so it counts in GetCount and GetFirstSound along with each test's own
    // sounds.
    CSound* m_pRef = nullptr;
};

TEST_F(EngineSound, ThrottleHoldsAReplayForTheMinimumInterval)
{
    CSound* pSound = MakeSound("TICK");
    ASSERT_NE(nullptr, pSound);
    // With a 333 ms interval, the replay at 10200 is 200 ms after the play at 10000 and is
    // refused. The one at 10333 is exactly 333 ms after and is accepted, so the interval bound is
    // inclusive.
    pSound->SetMinInterval(333);
    SetEngineLastTick(10000);
    EXPECT_EQ(1, pSound->Play());
    EXPECT_TRUE(Heard());
    // Rendering past the 64-sample sound silences it, so the next Heard reflects only the new
    // play.
    Render(100); // the sound ends

    SetEngineLastTick(10200);
    EXPECT_EQ(0, pSound->Play());
    EXPECT_FALSE(Heard());

    SetEngineLastTick(10333);
    EXPECT_EQ(1, pSound->Play());
    EXPECT_TRUE(Heard());
}

// Reinit leaves the last tick at 0. This checks that a first play is not measured against that
// zero tick, while the second play at the same tick is still held.
TEST_F(EngineSound, FirstPlayBeforeAnyLogicPassIsNotHeldBack)
{
    CSound* pSound = MakeSound("TITLE");
    pSound->SetMinInterval(333);
    EXPECT_EQ(1, pSound->Play()); // the last tick is still 0
    EXPECT_TRUE(Heard());
    Render(100);
    EXPECT_EQ(0, pSound->Play()); // the second one is throttled as usual
}

TEST_F(EngineSound, PlayAtPansByDistanceWithinTheSmallerRange)
{
    struct Case
    {
        int x, ref, volumeRange, panRange, pan;
    } cases[] = {
        {500, 400, 3200, 266, 37},  // 100 * 100 / 266
        {300, 400, 3200, 266, -37}, // truncated toward zero
        {533, 400, 0, 0, 50},       // default ranges of an 800-pixel view: 3200 and 266
        {400 - 1000, 400, 0, 0, -100},
        {533, 0, 0, 0, 50},         // default reference without a world: the view's middle
        {700, 400, 200, 266, 75},   // the volume range is the smaller: d stops at 200
        {400, 400, 3200, 266, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        // A zero range or reference in a case means the default that PlayAt picks itself. The
        // direct call is given those defaults by hand: 3200, 266, and 400, the middle of the
        // 800-pixel view.
        int nVolumeRange = c.volumeRange > 0 ? c.volumeRange : 3200;
        int nPanRange = c.panRange > 0 ? c.panRange : 266;
        int nRef = c.ref > 0 ? c.ref : 400;
        // For the default-reference case, x 533 is 133 from 400, and 100 * 133 / 266 gives 50.
        EXPECT_EQ(c.pan, CSound::PositionPan(c.x, nRef, nVolumeRange, nPanRange));
        // The play sends that pan (the device keeps it on a coarser scale).
        CSound* pSound = MakeSound("PANNED");
        // PlayAt gets the raw zeros, so this also checks that it picks the same defaults as the
        // direct call.
        ASSERT_EQ(1, pSound->PlayAt(c.x, c.ref, c.volumeRange, c.panRange));
        EXPECT_EQ(PanOf(c.pan), DevicePan(pSound));
    }
    // A zero pan range gives a centred pan rather than a division.
    EXPECT_EQ(0, CSound::PositionPan(500, 400, 3200, 0));
}

TEST_F(EngineSound, PlayAtVolumeIsTheEngineVolumeInSinglePrecision)
{
    struct Case
    {
        int engine, played;
    } cases[] = {{100, 100}, {53, 52}, {59, 58}, {50, 50}, {1, 1}, {0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.engine);
        // The single-precision step loses one point for 53 and 59, while 100, 50, 1 and 0 come
        // through unchanged.
        EXPECT_EQ(c.played, CSound::PositionVolume(c.engine));
        CSoundMgr::SetVolume(c.engine);
        CSound* pSound = MakeSound("LEVELLED");
        ASSERT_EQ(1, pSound->PlayAt(400, 400, 3200, 266));
        EXPECT_EQ(VolumeOf(c.played), DeviceVolume(pSound));
    }
    // Neighbouring percents map to different device volumes, so the per-case comparison can tell a
    // rounded volume from an unrounded one.
    EXPECT_NE(VolumeOf(52), VolumeOf(53));
}

// A logic callback that does nothing, so sprites can be created by the logic name "Idle".
int Idle(CDynamic*)
{
    return 1;
}

TEST_F(EngineSound, WithAMainPlaneSoundsPanByTheirDistanceFromTheCamera)
{
    CWorldMgr* pWorld = m_pOrv->GetWorldMgr();
    ASSERT_NE(nullptr, pWorld->AddPlane(100, 10, 32, 32, 100, 100, "main"));
    pWorld->SetMainPlane(0);
    pWorld->SetPosition(1000, 100); // the camera: 1000 in the world, the middle of the view
    CSound* pSound = MakeSound("PANNED");
    // With a main plane, a zero reference means the camera's x, 1000. So 1133 is 133 to the right,
    // and 100 * 133 / 266 gives 50.
    ASSERT_EQ(1, pSound->PlayAt(1133, 0, 0, 0)); // default ranges of an 800-pixel view
    EXPECT_EQ(PanOf(50), DevicePan(pSound));
    Render(100); // the sound ends, so that the next play takes the same buffer
    // Played by name at the camera's own x, the distance is 0, so the pan is 0.
    EXPECT_EQ(1, m_pSoundMgr->PlaySoundAt("PANNED", 1000, 0, 0));
    EXPECT_EQ(PanOf(0), DevicePan(pSound));
    Render(100);

    // A world sprite's frame sound at its x: fully left, 266 pixels left of the camera.
    m_pOrv->GetLogicMgr()->AddLogic(Idle, "Idle", 0);
    // Placed at 734, 266 pixels left of the camera. DYNF_WORLD makes that a world x, and -266 over
    // the 266 pan range gives -100.
    CSprite* pSprite = m_pOrv->GetDynamicMgr()->CreateByLogicName(1, 1000 - 266, 100, 0, "Idle", 0);
    ASSERT_NE(nullptr, pSprite);
    pSprite->AddFlags(DYNF_WORLD);
    // The first frame's sound plays when SetAni starts the animation, so the pan can be read right
    // after it.
    m_pAniMgr->Add("STEP", Compile("frame ms=10 sound=PANNED at-x\n", m_pSoundMgr));
    ASSERT_EQ(1, pSprite->SetAni("STEP", TRUE));
    EXPECT_EQ(PanOf(-100), DevicePan(pSound));
}

TEST_F(EngineSound, ASpriteLetsGoOfItsSoundWhenTheSoundGoes)
{
    m_pOrv->GetLogicMgr()->AddLogic(Idle, "Idle", 0);
    CSprite* pSprite = m_pOrv->GetDynamicMgr()->CreateByLogicName(1, 0, 0, 0, "Idle", 0);
    ASSERT_NE(nullptr, pSprite);
    MakeSound("TITLE_DOOR");
    ASSERT_EQ(1, pSprite->SetSound("TITLE_DOOR"));
    // Deleting by the prefix TITLE and separator "_" removes TITLE_DOOR, and the sprite's pointer
    // to it must be cleared rather than left dangling.
    EXPECT_EQ(1, m_pSoundMgr->DeleteByPrefix("TITLE", "_"));
    EXPECT_EQ(nullptr, pSprite->GetSound());
}

TEST_F(EngineSound, TenDecoderSlots)
{
    FakeOggDecoder decoders[11];
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(1, m_pSoundMgr->AddDecoder(&decoders[i]));
    // The eleventh decoder finds no free slot and is refused with 0.
    EXPECT_EQ(0, m_pSoundMgr->AddDecoder(&decoders[10]));
}

TEST_F(EngineSound, GroupsStopAndLevelTheirSounds)
{
    CSound* pNone = MakeSound("NONE");
    CSound* pEffects = MakeSound("EFFECTS");
    CSound* pMusic = MakeSound("MUSIC");
    CSound* pBoth = MakeSound("BOTH");
    // Gives the reference sound group 4, so it belongs to neither group tested here.
    m_pRef->SetGroupMask(4);
    ASSERT_EQ(1, m_pSoundMgr->SetSoundGroup("EFFECTS", 1));
    ASSERT_EQ(1, m_pSoundMgr->SetSoundGroup("MUSIC", kSoundGroupMusic));
    ASSERT_EQ(1, m_pSoundMgr->SetSoundGroup("BOTH", 1 | kSoundGroupMusic));
    EXPECT_EQ(0, m_pSoundMgr->SetSoundGroup("ABSENT", 1));
    for (CSound* p : {pNone, pEffects, pMusic, pBoth})
        ASSERT_EQ(1, p->Play());

    // A zero mask stops nothing and reports 0.
    EXPECT_EQ(0, m_pSoundMgr->StopAllExceptGroup(0));
    // A sound survives if any of its group bits is in the mask, so BOTH is kept along with MUSIC.
    EXPECT_EQ(1, m_pSoundMgr->StopAllExceptGroup(kSoundGroupMusic));
    EXPECT_FALSE(pNone->IsPlaying());
    EXPECT_FALSE(pEffects->IsPlaying());
    EXPECT_TRUE(pMusic->IsPlaying());
    EXPECT_TRUE(pBoth->IsPlaying());

    EXPECT_EQ(1, m_pSoundMgr->SetGroupVolume(kSoundGroupMusic, 40));
    EXPECT_EQ(VolumeOf(40), DeviceVolume(pMusic));
    // StopGroup stops BOTH, because it has bit 1, even though it is also in the music group.
    EXPECT_EQ(1, m_pSoundMgr->StopGroup(1));
    EXPECT_TRUE(pMusic->IsPlaying());
    EXPECT_FALSE(pBoth->IsPlaying());
}

TEST_F(EngineSound, NothingPlaysWithSoundDisabledOrWithoutADevice)
{
    CSound* pSound = MakeSound("CLICK");
    // Sound is disabled for the whole engine state, so the direct play, the positioned play and
    // the play by name are all refused.
    CSoundMgr::DisableSound();
    EXPECT_EQ(0, pSound->Play());
    EXPECT_EQ(0, pSound->PlayAt(500, 400, 3200, 266));
    EXPECT_EQ(0, m_pSoundMgr->PlayByName("CLICK"));
    EXPECT_FALSE(Heard());

    // Re-enables sound before the managers below are built, so their state comes only from their
    // own init.
    CSoundMgr::ResetEngineSoundState();
    CSoundMgr disabled(m_pOrv, 0, 0);
    // Without a device, init succeeds only when running disabled is allowed. The resulting manager
    // is valid but never creates or files a sound.
    EXPECT_EQ(0, disabled.InitWithDevice(nullptr, FALSE));
    ASSERT_EQ(1, disabled.InitWithDevice(nullptr, TRUE));
    EXPECT_TRUE(disabled.IsDisabled());
    EXPECT_TRUE(disabled.IsValid());
    WAVEFORMATEX f;
    ASSERT_TRUE(pSound->GetBuffer()->GetFormat(&f, sizeof(f)));
    EXPECT_EQ(nullptr, disabled.CreateSound("CLICK", &f, 64, 0x100EA));
    EXPECT_EQ(0, disabled.PlayByName("CLICK"));
    EXPECT_EQ(nullptr, disabled.GetFirstSound());

    // An engine started without sound runs its sound manager disabled.
    Reinit(ORVF_NOSOUND);
    EXPECT_TRUE(m_pOrv->GetSoundMgr()->IsDisabled());
    EXPECT_EQ(0, m_pOrv->GetSoundMgr()->UpdateEffects());

    CSoundMgr rootless(nullptr, 0, 0);
    // A manager with no engine root refuses to init even when given a working device.
    EXPECT_EQ(0, rootless.InitWithDevice(m_pSoundMgr->GetDevice(), TRUE));
}

TEST_F(EngineSound, PrimaryFormatNeedsThePrimaryBufferAndAFiledSound)
{
    // At the normal cooperative level there is no primary buffer to set.
    MakeSound("MONO");
    EXPECT_EQ(0, m_pSoundMgr->SetPrimaryFormatFromSounds(TRUE, TRUE));
    // Reinit gives new managers, so the REFERENCE and MONO sounds made earlier are no longer
    // filed.
    Reinit(ORVF_SOUNDPRIORITY);
    EXPECT_EQ(0, m_pSoundMgr->SetPrimaryFormatFromSounds(TRUE, TRUE)); // no sound filed
    MakeSound("MONO");
    EXPECT_EQ(1, m_pSoundMgr->SetPrimaryFormatFromSounds(TRUE, TRUE));
    EXPECT_EQ(1, m_pSoundMgr->SetPrimaryFormatFromSounds(FALSE, FALSE));
}

TEST_F(EngineSound, SoundsListInMapOrderAndCountTheirBytes)
{
    MakeSound("GAME_A", 1000, 10);
    MakeSound("GAME_B", 1000, 20);
    MakeSound("GAMEX", 1000, 40);
    // Three sounds plus REFERENCE make four.
    EXPECT_EQ(4, m_pSoundMgr->GetCount());
    int nSeen = 0;
    for (CSound* p = m_pSoundMgr->GetFirstSound(); p; p = m_pSoundMgr->GetNextSound(p))
    {
        EXPECT_EQ(p, m_pSoundMgr->FindSound(m_pSoundMgr->GetSoundName(p)));
        ++nSeen;
    }
    EXPECT_EQ(4, nSeen);
    // The size is samples times 2 bytes: GAME_A and GAME_B give 20 + 40 = 60, and GAMEX adds 80 to
    // make 140.
    EXPECT_EQ(60u, m_pSoundMgr->GetTotalSize("GAME_"));
    EXPECT_EQ(140u, m_pSoundMgr->GetTotalSize("GAME"));
    EXPECT_TRUE(m_pSoundMgr->HasSoundWithPrefix("GAMEX"));
    EXPECT_FALSE(m_pSoundMgr->HasSoundWithPrefix("GAMEY"));

    // Only names starting with prefix plus separator are deleted, so GAMEX stays.
    EXPECT_EQ(2, m_pSoundMgr->DeleteByPrefix("GAME", "_"));
    EXPECT_TRUE(m_pSoundMgr->HasSound("GAMEX"));
    EXPECT_EQ(0, m_pSoundMgr->DeleteSoundByName("GAME_A"));
    EXPECT_EQ(1, m_pSoundMgr->DeleteSoundByName("GAMEX"));
}

class EngineSoundDir : public EngineSound
{
protected:
    CRezDir* Open(CRezWriter& writer)
    {
        std::string strError;
        // The archive bytes stay in the fixture, and the manager opens them from memory.
        EXPECT_TRUE(writer.Write(m_archive, strError)) << strError;
        EXPECT_EQ(1, m_rez.OpenFromMemory(m_archive.data(), (DWORD)m_archive.size()));
        return m_rez.GetDirFromPath("SOUNDS");
    }
    void TearDown() override
    {
        EngineSound::TearDown();
        // Open may never have run, so the archive is closed only if it is open.
        if (m_rez.IsOpen())
            m_rez.Close();
    }
    // Counts load progress calls. It is static because the callback receives only the engine root.
    static void CountProgress(COrv*) { ++s_nProgress; }

    std::vector<BYTE> m_archive;
    CRezMgr m_rez;
    static int s_nProgress;
};
int EngineSoundDir::s_nProgress = 0;

TEST_F(EngineSoundDir, LoadsWavAndDecodedItemsOfATreeOnce)
{
    CRezWriter writer;
    std::vector<BYTE> wav = TinyWav();
    const BYTE other[] = {1, 2, 3};
    ASSERT_TRUE(writer.AddFile("SOUNDS", "TICK.WAV", wav.data(), wav.size()));
    ASSERT_TRUE(writer.AddFile("SOUNDS", "NOTES.TXT", other, sizeof(other)));
    ASSERT_TRUE(writer.AddFile("SOUNDS/MUSIC", "THEME.OGG", other, sizeof(other)));
    ASSERT_TRUE(writer.AddFile("SOUNDS/MUSIC", "LOOP.WAV", wav.data(), wav.size()));
    CRezDir* pDir = Open(writer);
    ASSERT_NE(nullptr, pDir);

    // Without a decoder the Ogg item yields no sound.
    EXPECT_EQ(2, m_pSoundMgr->LoadFromRezDir(pDir, "GAME", "_"));
    EXPECT_TRUE(m_pSoundMgr->HasSound("GAME_TICK"));
    EXPECT_TRUE(m_pSoundMgr->HasSound("GAME_MUSIC_LOOP"));
    EXPECT_FALSE(m_pSoundMgr->HasSound("GAME_MUSIC_THEME"));

    FakeOggDecoder decoder;
    ASSERT_EQ(1, m_pSoundMgr->AddDecoder(&decoder));
    s_nProgress = 0;
    m_pOrv->SetLoadProgressCallback(&CountProgress);
    // Only the newly decodable THEME is loaded and counted, and progress is reported once for it.
    // Items already filed are skipped, so the third load returns 0.
    EXPECT_EQ(1, m_pSoundMgr->LoadFromRezDir(pDir, "GAME", "_"));
    EXPECT_EQ(1, s_nProgress);
    EXPECT_TRUE(m_pSoundMgr->HasSound("GAME_MUSIC_THEME"));
    EXPECT_EQ(0, m_pSoundMgr->LoadFromRezDir(pDir, "GAME", "_"));
    EXPECT_EQ(nullptr, m_pSoundMgr->LoadSoundFromRezItem("NOTES", m_rez.GetItemFromPath("SOUNDS\\NOTES.TXT")));

    // An empty prefix gives bare names. THEME and LOOP are new under those names, so both load.
    EXPECT_EQ(2, m_pSoundMgr->LoadFromRezDir(pDir->GetSubDir("MUSIC"), "", "_")); // bare item names
    EXPECT_TRUE(m_pSoundMgr->HasSound("THEME"));
}

TEST_F(EngineSoundDir, NamesPastTheBufferAreRefusedNotCut)
{
    CRezWriter writer;
    std::vector<BYTE> wav = TinyWav();
    ASSERT_TRUE(writer.AddFile("SOUNDS", "TICK.WAV", wav.data(), wav.size()));
    ASSERT_TRUE(writer.AddFile("SOUNDS", "TICKS.WAV", wav.data(), wav.size()));
    CRezDir* pDir = Open(writer);
    ASSERT_NE(nullptr, pDir);
    // prefix + "_" + "TICK" is 255 characters, the most the name buffer holds.
    std::string strPrefix(255 - 5, 'P');
    EXPECT_EQ(1, m_pSoundMgr->LoadFromRezDir(pDir, strPrefix.c_str(), "_"));
    EXPECT_TRUE(m_pSoundMgr->HasSound((strPrefix + "_TICK").c_str()));
    EXPECT_FALSE(m_pSoundMgr->HasSound((strPrefix + "_TICKS").c_str()));
}
} // namespace
