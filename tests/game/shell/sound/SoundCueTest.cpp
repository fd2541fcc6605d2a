// Sound cues and the music loader over the started game, with a sound device that renders
// only on request, so a sound started stays playing until stopped. A cue is judged by the
// sounds it leaves playing: their names, volume, pan and frequency.
#include "tests/game/shell/ShellHarness.h"

#include "game/shell/core/GameEngine.h"
#include "game/shell/player/ShellOptions.h"
#include "game/shell/sound/CMusicLoader.h"
#include "game/shell/sound/GameSounds.h"
#include "orv32/CSound.h"
#include "orv32/CSoundMgr.h"
#include "orv32/libs/DSndMgr/CDirectSoundBuffer.h"
#include "orv32/libs/DSndMgr/IDirectSound.h"
#include "tools/rezpack/CRezWriter.h"

#include <functional>

namespace
{
// The sample rate of the pulled output and of every sound Make creates, so one second of 16-bit
// mono is kRate * 2 = 44100 bytes.
const DWORD kRate = 22050;

// The size classes as the piece catalogue gives them: 3 from type 13 on.
int TestSizeClass(int nPieceType)
{
    // SetUp installs this as the piece size-class source, so the pick-up cue picks its sound by
    // this rule: type 12 gives 1 and the plain pick-up sound, while type 13 gives
    // kSpecialPieceSizeClass and the special sound.
    return nPieceType >= 13 ? kSpecialPieceSizeClass : 1;
}

// One playing instance as the device reports it. Both the current and the base frequency are kept,
// so a cue's pitch shift can be checked against the base it started from.
struct Played
{
    std::string strName;
    int nVolume;
    int nPan;
    DWORD dwFrequency;
    DWORD dwBaseFrequency;
};

class SoundCueTest : public ShellTest
{
protected:
    void SetUp() override
    {
        // Set before the base setup and Start, which bring up the game and its sound device. It is
        // cleared only after the base teardown, so the whole test runs on the pulled output.
        IDirectSound::SetPulledOutput(kRate);
        ShellTest::SetUp();
        WriteMusicArchive();
        ASSERT_TRUE(Start());
        ASSERT_NE(nullptr, Sounds()->GetDevice());
        // Sounds loaded by start-up are dropped, so Playing lists only the sounds a test makes
        // itself, and a cue can be held to exactly one playing instance.
        Sounds()->DeleteAllSounds();
        g_MusicLoader.Init();
        // Cue timers are cleared so that nothing timed during start-up holds back a test's first
        // cue.
        ResetSoundCueTimers();
        SetPieceSizeClassSource(TestSizeClass);
        // Made last and never played, so it shows up in no Playing list. VolumeAsRead and
        // PanAsRead use its buffer only to turn a percentage or pan into the device's units.
        m_pReference = Make("REFERENCE");
    }
    void TearDown() override
    {
        // Undoes every global a test may change: the layout and size-class sources that cases
        // install, and the current and playing music tracks.
        CSoundMgr::ResetEngineSoundState();
        SetTrackLayoutSource(nullptr);
        SetPieceSizeClassSource(nullptr);
        g_nCurrentMusicTrack = g_nPlayingMusicTrack = 0;
        ShellTest::TearDown();
        IDirectSound::SetPulledOutput(0);
    }

    static CSoundMgr* Sounds() { return g_pOrv->GetSoundMgr(); }

    // An optional archive with a music folder: a WAV track, a track in both formats (the
    // Ogg one not decodable) and an Ogg track that does not decode.
    void WriteMusicArchive()
    {
        // A short WAV file, stored twice: as the WAV-only track and as the WAV half of the
        // two-format track.
        const BYTE wav[] = {'R', 'I', 'F', 'F', 40,  0,   0,   0,   'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                            16,  0,   0,   0,   1,   0,   1,   0,   0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0,
                            2,   0,   16,  0,   'd', 'a', 't', 'a', 4,   0,   0,   0,   1,   0,   2,   0};
        // Four bytes that are no Ogg stream, so an Ogg item made of them never decodes.
        const BYTE junk[] = {1, 2, 3, 4};
        CRezWriter writer;
        ASSERT_TRUE(writer.AddFile("MUSIC", "TESTWAV.WAV", wav, sizeof(wav)));
        ASSERT_TRUE(writer.AddFile("MUSIC", "TESTBOTH.WAV", wav, sizeof(wav)));
        ASSERT_TRUE(writer.AddFile("MUSIC", "TESTBOTH.OGG", junk, sizeof(junk)));
        ASSERT_TRUE(writer.AddFile("MUSIC", "TESTOGG.OGG", junk, sizeof(junk)));
        std::vector<BYTE> archive;
        std::string strError;
        ASSERT_TRUE(writer.Write(archive, strError)) << strError;
        // Written under the name EXTRA.REZ; SetUp calls this before Start.
        WriteResource("EXTRA.REZ", archive);
    }

    // A second of 16-bit mono silence under the name, never held back by a throttle.
    CSound* Make(const char* pszName)
    {
        // Zeroed first, so fields not set below are 0. The block align is 1 channel times 2 bytes,
        // and the byte rate is 22050 * 2 = 44100, which matches a buffer of kRate * 2 bytes.
        WAVEFORMATEX f;
        memset(&f, 0, sizeof(f));
        f.wFormatTag = WAVE_FORMAT_PCM;
        f.nChannels = 1;
        f.nSamplesPerSec = kRate;
        f.wBitsPerSample = 16;
        f.nBlockAlign = 2;
        f.nAvgBytesPerSec = kRate * 2;
        CSound* pSound = Sounds()->CreateSound(pszName, &f, kRate * 2, kSoundBufferFlags);
        EXPECT_NE(nullptr, pSound) << pszName;
        // Cases replay a sound right after stopping it, so any minimum interval would make the
        // later plays fail.
        if (pSound)
            pSound->SetMinInterval(0);
        return pSound;
    }

    // Every instance playing now, over all sounds.
    std::vector<Played> Playing()
    {
        std::vector<Played> out;
        // Visits each instance link of each sound's buffer. The device renders only on request, so
        // an instance a cue started stays playing until it is stopped, and the list holds every
        // sound the cue started.
        for (CSound* p = Sounds()->GetFirstSound(); p; p = Sounds()->GetNextSound(p))
            for (auto* pLink = (CDirectSoundInstLink*)p->GetBuffer()->GetFirstInstanceLink(); pLink;
                 pLink = (CDirectSoundInstLink*)pLink->GetNext())
            {
                CDirectSoundBufferInst* pInst = pLink->m_pInstance;
                if (pInst->IsPlaying())
                    out.push_back({(const char*)Sounds()->GetSoundName(p), pInst->GetVolume(), pInst->GetPan(),
                                   pInst->GetCurrentFrequency(), pInst->GetBaseFrequency()});
            }
        return out;
    }
    // The volume and pan a buffer reports after they were set to these (the device keeps
    // them in its own units).
    int VolumeAsRead(int nPercent)
    {
        // Reading the value back through the reference buffer gives it in the device's own units.
        // A test then compares like with like, whatever rounding the device applies to a
        // percentage.
        m_pReference->GetBuffer()->SetVolume(nPercent);
        return m_pReference->GetBuffer()->GetVolume();
    }
    int PanAsRead(int nPan)
    {
        m_pReference->GetBuffer()->SetPan(nPan);
        return m_pReference->GetBuffer()->GetPan();
    }

    CSound* m_pReference = nullptr;
};

TEST_F(SoundCueTest, EachCuePlaysItsSoundWithItsVolumePanAndFrequency)
{
    // Every sound any case may pick is created first. A cue whose sound is not loaded plays
    // nothing and returns 0, as the last case checks.
    const char* const kNames[] = {"GAME_BADCLICK", "GAME_PLAYCASUAL", "GAME_BARGETIMERUP", "GAME_MATCHZOOMIN",
                                  "GAME_MATCHZOOMOUT", "GAME_ROWPACK1", "GAME_ROWPACK4", "GAME_LEVELENDSIGNBOUNCE",
                                  "GAME_TRAINWHISTLE", "GAME_TRAINSTARTING", "GAME_TRAINSTARTINGHORZ",
                                  "GAME_TOKENADD", "GAME_PIECEPICKUP", "GAME_PIECEPICKUPSPECIAL", "GAME_TICTOC",
                                  "GAME_TRAINARRIVING1", "GAME_TRAINARRIVING2", "GAME_TRAINARRIVING3"};
    for (const char* pszName : kNames)
        Make(pszName);
    // Effects at half volume, so that full and scaled volumes differ.
    CSoundMgr::SetVolume(50);
    // nFreqPercent is how far above its base frequency the instance must run; 0 means the base
    // frequency itself.
    struct Case
    {
        const char* pszCue;
        std::function<int()> cue;
        const char* pszSound; // null: nothing plays
        int nVolume;
        int nPan;
        int nFreqPercent;
    };
    const Case cases[] = {
        {"bad click", [] { return PlaySoundBadClick(); }, "GAME_BADCLICK", 50, 0, 0},
        {"play casual", [] { return PlaySoundPlayCasual(); }, "GAME_PLAYCASUAL", 50, 0, 0},
        {"zoom in 12", [] { return PlaySoundMatchZoomIn(12); }, "GAME_BARGETIMERUP", 50, 0, 0},
        {"zoom in 7", [] { return PlaySoundMatchZoomIn(7); }, "GAME_MATCHZOOMIN", 50, 0, 70},
        {"zoom in 0", [] { return PlaySoundMatchZoomIn(0); }, nullptr, 0, 0, 0},
        {"zoom out 3", [] { return PlaySoundMatchZoomOut(3); }, "GAME_MATCHZOOMOUT", 50, 0, 30},
        {"row pack 9", [] { return PlaySoundRowPack(9); }, "GAME_ROWPACK4", 50, 0, 0},
        {"row pack 1", [] { return PlaySoundRowPack(1); }, "GAME_ROWPACK1", 50, 0, 0},
        {"row pack 0", [] { return PlaySoundRowPack(0); }, nullptr, 0, 0, 0},
        {"sign bounce 5", [] { return PlaySoundLevelEndSignBounce(5); }, nullptr, 0, 0, 0},
        {"sign bounce 0", [] { return PlaySoundLevelEndSignBounce(0); }, "GAME_LEVELENDSIGNBOUNCE", 50, 0, 0},
        // 30 percent of the effects: 1 + 29 * 49 / 99.
        {"sign bounce 4", [] { return PlaySoundLevelEndSignBounce(4); }, "GAME_LEVELENDSIGNBOUNCE", 15, 0, 0},
        {"whistle left", [] { return PlaySoundTrainWhistle(1); }, "GAME_TRAINWHISTLE", 50, -80, 0},
        {"whistle centre", [] { return PlaySoundTrainWhistle(2); }, "GAME_TRAINWHISTLE", 50, 0, 0},
        {"whistle right", [] { return PlaySoundTrainWhistle(3); }, "GAME_TRAINWHISTLE", 50, 80, 0},
        {"starting, layout 1", [] { return PlaySoundTrainStarting(3); }, "GAME_TRAINSTARTING", 50, 80, 0},
        {"starting, layout 2",
         [] {
             // The layout source stays installed for the remaining cases; TearDown clears it.
             SetTrackLayoutSource([] { return 2; });
             return PlaySoundTrainStarting(3);
         },
         "GAME_TRAINSTARTINGHORZ", 50, 0, 0},
        {"token add", [] { return PlaySoundTokenAdd(); }, "GAME_TOKENADD", 50, -80, 0},
        {"pick up type 12", [] { return PlaySoundPiecePickUp(12); }, "GAME_PIECEPICKUP", 50, 0, 0},
        {"pick up type 13", [] { return PlaySoundPiecePickUp(13); }, "GAME_PIECEPICKUPSPECIAL", 50, 0, 0},
        {"pick up type 13 before the catalogue is installed",
         [] {
             // With no source installed, the pick-up cue falls back to the plain sound even for
             // type 13. The test source is put back at once so the later cases see it again.
             SetPieceSizeClassSource(nullptr);
             int nResult = PlaySoundPiecePickUp(13);
             SetPieceSizeClassSource(TestSizeClass);
             return nResult;
         },
         "GAME_PIECEPICKUP", 50, 0, 0},
        {"tic-toc above 100", [] { return PlaySoundTicToc(150); }, "GAME_TICTOC", 50, 0, 0},
        // 25 percent of the effects: 1 + 24 * 49 / 99.
        {"timer tic-toc 10", [] { return PlaySoundTimerTicToc(10); }, "GAME_TICTOC", 12, 0, 0},
        // Arriving trains start quietly and fade up from there.
        {"arriving, track 1", [] { return PlaySoundTrainArriving(1); }, "GAME_TRAINARRIVING1", 10, -80, 0},
        {"arriving, track 2", [] { return PlaySoundTrainArriving(2); }, "GAME_TRAINARRIVING2", 10, 0, 0},
        {"arriving, track 3", [] { return PlaySoundTrainArriving(3); }, "GAME_TRAINARRIVING3", 10, 80, 0},
        {"a sound that is not loaded", [] { return PlaySoundGood(); }, nullptr, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszCue);
        // Every sound is stopped before each cue, so the single instance found afterwards can only
        // come from that cue.
        Sounds()->StopAllSounds();
        int nResult = c.cue();
        std::vector<Played> played = Playing();
        // A case with no sound expects a zero result and nothing playing.
        if (!c.pszSound)
        {
            EXPECT_EQ(0, nResult);
            EXPECT_TRUE(played.empty());
            continue;
        }
        EXPECT_NE(0, nResult);
        ASSERT_EQ(1u, played.size());
        EXPECT_EQ(c.pszSound, played[0].strName);
        // The expected volume and pan go through the reference buffer, so 50 here means half
        // volume in device units.
        EXPECT_EQ(VolumeAsRead(c.nVolume), played[0].nVolume);
        EXPECT_EQ(PanAsRead(c.nPan), played[0].nPan);
        // For a base of 22050 and 70 percent, this expects 22050 + 22050 * 70 / 100 = 37485. With
        // 0 percent, the frequency must equal the base.
        EXPECT_EQ(played[0].dwBaseFrequency + played[0].dwBaseFrequency * c.nFreqPercent / 100,
                  played[0].dwFrequency);
    }
    // Arriving-train sounds are also stopped through their own call, not only with the rest.
    Sounds()->StopAllSounds();
    StopAllTrainArrivingSounds();
}

TEST_F(SoundCueTest, EffectsVolumePercentMapsOntoTheEffectsVolume)
{
    // With effects at 50, the cases follow 1 + (p - 1) * 49 / 99. So 100 gives 50 and 50 gives 1 +
    // 2401 / 99 = 25, while 0, negatives and 1 all give 1, and 250 gives no more than 50.
    CSoundMgr::SetVolume(50);
    const int cases[][2] = {{100, 50}, {1, 1}, {0, 1}, {-5, 1}, {250, 50}, {50, 25}};
    for (const auto& c : cases)
        EXPECT_EQ(c[1], EffectsVolumePercent(c[0])) << c[0];
    // At full effects volume, a full cue stays at 100.
    CSoundMgr::SetVolume(100);
    EXPECT_EQ(100, EffectsVolumePercent(100));
}

TEST_F(SoundCueTest, TheBeltWarningCalledEveryFramePlaysOncePer3501MsAlsoAcrossTheClocksWrap)
{
    Make("GAME_BELTFULLWARNING");
    // The second start lies 1000 ms below the top of the 32-bit clock, so the clock wraps about a
    // second in, before the second play is due.
    for (DWORD dwStart : {100000u, 0xFFFFFFFFu - 1000u})
    {
        SCOPED_TRACE(dwStart);
        // Timers are reset for each start, so the call at 0 ms plays.
        ResetSoundCueTimers();
        m_clock.m_dwNow = dwStart;
        std::vector<DWORD> plays;
        // Called every 25 ms for 10 s, like a frame loop. The first call at least 3501 ms after a
        // play falls at 3525, and another 3525 later is 7050, so three plays are expected for
        // either start.
        for (DWORD dw = 0; dw <= 10000; dw += 25)
        {
            m_clock.m_dwNow = dwStart + dw;
            if (PlaySoundBeltFullWarning())
                plays.push_back(dw);
        }
        EXPECT_EQ((std::vector<DWORD>{0, 3525, 7050}), plays);
    }
}

TEST_F(SoundCueTest, TheLoaderTakesTheWavThenTheOggItemIntoTheMusicGroupOnce)
{
    struct Case
    {
        const char* pszPath;
        bool bLoads;
    };
    // TESTBOTH loads even though its Ogg item is junk, because the WAV item is taken. TESTOGG has
    // only the undecodable Ogg item and MUSIC_NONE has nothing, so both fail.
    const Case cases[] = {{"MUSIC_TESTWAV", true}, {"MUSIC_TESTBOTH", true}, {"MUSIC_TESTOGG", false},
                          {"MUSIC_NONE", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszPath);
        // The same string is passed as both path and name, so FindSound below can look the sound
        // up by the path.
        CSound* pSound = g_MusicLoader.Load(c.pszPath, c.pszPath);
        ASSERT_EQ(c.bLoads, pSound != nullptr);
        if (!pSound)
            continue;
        // A loaded track joins the music group and no other.
        EXPECT_EQ(kSoundGroupMusic, pSound->GetGroupMask());
        EXPECT_EQ(pSound, Sounds()->FindSound(c.pszPath));
        // A second Load returns the sound already made instead of creating another.
        EXPECT_EQ(pSound, g_MusicLoader.Load(c.pszPath, c.pszPath)) << "loaded once";
    }
    // A null path or a null name gives null.
    EXPECT_EQ(nullptr, g_MusicLoader.Load(nullptr, "MUSIC_TESTWAV"));
    EXPECT_EQ(nullptr, g_MusicLoader.Load("MUSIC_TESTWAV", nullptr));
}

TEST_F(SoundCueTest, TheNextPlayTrackIsTrackOneFromTheTitleAndFromItself)
{
    CSound* pTrack = Make("MUSIC_PLAY1");
    Make("MUSIC_TITLE");
    g_nMusicVolume = 80;
    // The title plays first, so the first pass moves on from the title and the second pass moves
    // on from track 1 itself.
    PlayMusicTrack(kTitleMusicTrack, 0);
    ASSERT_EQ(kTitleMusicTrack, GetCurrentMusicTrack());
    for (int nFrom : {0, 1})
    {
        SCOPED_TRACE(nFrom);
        PlayNextMusicTrack(4000);
        EXPECT_EQ(1, GetCurrentMusicTrack());
        EXPECT_EQ(1, g_nPlayingMusicTrack);
        EXPECT_TRUE(pTrack->IsPlaying());
        // The new track begins at 1 percent, as read through the reference buffer, although the
        // music volume is 80.
        EXPECT_EQ(VolumeAsRead(1), pTrack->GetBuffer()->GetVolume()) << "starts quiet and fades up";
    }
}

TEST_F(SoundCueTest, TheUnloadQueueHoldsTenWaitsForTheStopAndFreesStaleSlots)
{
    char szName[32];
    // One more track than there are slots is made and queued; only the last one is refused.
    for (int i = 1; i <= kMusicUnloadSlots + 1; ++i)
    {
        snprintf(szName, sizeof(szName), "TRACK%i", i);
        Make(szName);
        EXPECT_EQ(i <= kMusicUnloadSlots, g_MusicLoader.QueueUnload(szName)) << szName;
    }
    // Queuing a name that is already queued returns true but takes no second slot, so the count
    // stays at kMusicUnloadSlots.
    EXPECT_TRUE(g_MusicLoader.QueueUnload("TRACK1")) << "a queued name is accepted once more";
    EXPECT_EQ(kMusicUnloadSlots, g_MusicLoader.GetPendingCount());
    // Names of no loaded sound, empty names and null are all refused.
    EXPECT_FALSE(g_MusicLoader.QueueUnload("NOT_LOADED"));
    EXPECT_FALSE(g_MusicLoader.QueueUnload(""));
    EXPECT_FALSE(g_MusicLoader.QueueUnload(nullptr));

    // TRACK1 still plays; TRACK2 went away by other means; the rest have stopped.
    Sounds()->FindSound("TRACK1")->PlayOnBuffer(50, 0, 0, TRUE);
    Sounds()->DeleteSoundByName("TRACK2");
    // Update deletes the stopped sounds, frees the slot whose sound is gone, and leaves only the
    // playing TRACK1 queued.
    g_MusicLoader.Update();
    EXPECT_EQ(1, g_MusicLoader.GetPendingCount());
    EXPECT_STREQ("TRACK1", g_MusicLoader.GetPendingName(0));
    EXPECT_FALSE(Sounds()->HasSound("TRACK3"));
    EXPECT_TRUE(Sounds()->HasSound("TRACK11")) << "refused, so it stays";

    // Once TRACK1 stops, the next Update deletes it and empties the queue.
    Sounds()->FindSound("TRACK1")->Stop();
    g_MusicLoader.Update();
    EXPECT_EQ(0, g_MusicLoader.GetPendingCount());
    EXPECT_FALSE(Sounds()->HasSound("TRACK1"));
}

TEST_F(SoundCueTest, StoppingATrackTwiceAndRestartingItReusesItsSoundAndItsOneSlot)
{
    CSound* pTitle = Make("MUSIC_TITLE");
    PlayMusicTrack(kTitleMusicTrack, 0);
    // The second stop queues nothing new, since the title already holds its slot.
    StopMusic(3000);
    StopMusic(3000);
    EXPECT_EQ(1, g_MusicLoader.GetPendingCount());
    // Restarting takes the same sound rather than loading a new one.
    PlayMusicTrack(kTitleMusicTrack, 1000);
    EXPECT_EQ(pTitle, Sounds()->FindSound("MUSIC_TITLE"));
    // Ten steps of 1000 pass, more than the 3000 given to StopMusic, so a fade-out still running
    // would have ended the track by now.
    for (int i = 0; i < 10; ++i)
        Step(1000);
    EXPECT_TRUE(pTitle->IsPlaying()) << "the new fade replaced the fade-out";
    EXPECT_EQ(1, g_MusicLoader.GetPendingCount()) << "the unload waits while it plays";
}
} // namespace
