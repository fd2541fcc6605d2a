// The option settings over the harness: a fresh store, the values that every run starts
// afresh, the e-mail keys and the build switch, the engine-dependent keys, the installation
// GUID, the 64-bit values and local boards, volumes, and a termination signal on the title
// that runs the shutdown save.
#include "tests/game/shell/ShellHarness.h"

#include "data/ZorEnc.h"
#include "game/shell/core/CBuildParams.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellGlobals.h"
#include "game/shell/core/ShellHighScores.h"
#include "game/shell/core/ShellServerPost.h"
#include "game/shell/player/CUserList.h"
#include "game/shell/player/ShellOptions.h"
#include "game/shell/core/ShellContentUpdate.h"
#include "game/shell/util/GameGuid.h"
#include "online/CZorLeaderboardPost.h"
#include "orv32/CSoundMgr.h"
#include "platform/WinEvents.h"
#include "platform/WinProfile.h"
#include "tests/online/ScriptedTransport.h"

#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Fixture over the shell harness. It uses the harness's preference store (m_prefs) and options
// manager (m_mgr), and gives each test an empty store of its own. It also puts back the build
// parameters and sound volume that some tests change, since these are globals the next test would
// otherwise inherit.
class OptionsTest : public ShellTest
{
protected:
    void SetUp() override
    {
        // The harness set-up runs first. The store is then pointed at a subfolder of the harness's
        // preference path, so LoadOptions sees nothing the harness wrote.
        ShellTest::SetUp();
        // The harness stores a few values for its own screens; these tests start empty.
        SetPreferencesPath((m_prefs.Path() + "/fresh").c_str());
    }
    void TearDown() override
    {
        // Tests such as the e-mail ones flip m_bDoEmailCapture on the global build parameters;
        // restoring the defaults here keeps that switch from reaching later tests.
        g_BuildParams.SetDefaults();
        // Some tests set the effects volume to 30 or 90, so 100 is put back before the harness
        // tears down.
        CSoundMgr::SetVolume(100);
        ShellTest::TearDown();
    }
    // A new run reading the store: the options back at their initial values, then loaded.
    void NewRun()
    {
        // Order matters here. Globals and the manager first go back to their initial values, so a
        // key absent from the store yields the default rather than whatever the previous run left
        // in memory. Only then does LoadOptions read the store.
        ResetShellOptions();
        m_mgr.Reset();
        m_mgr.LoadOptions();
    }
    // Reads a key in section form through the profile call with no file name, the form SaveOptions
    // writes most keys in. An absent key comes back as the text "<absent>", which lets tests tell
    // a missing key from an empty one.
    std::string Stored(const char* pszSection, const char* pszKey)
    {
        // Room for a stored board.
        std::vector<char> value(kLbStoredBoardSize);
        GetPrivateProfileString(pszSection, pszKey, "<absent>", value.data(), (DWORD)value.size(), nullptr);
        return value.data();
    }
    // Reads a key by its combined name, such as "Misc,LastGetContentTime", the form the 64-bit and
    // update values are kept under. The 256-byte buffer cuts longer values.
    std::string StoredRaw(const char* pszKey)
    {
        char szValue[256];
        GetPreferenceString(pszKey, "<absent>", szValue, sizeof(szValue));
        return szValue;
    }
};

// A fresh store yields the default levels in both modes, full volumes, full screen and a first
// run. The installation GUID is made at load but only written by SaveOptions; the next run then
// reads the same GUID back and counts a second run.
TEST_F(OptionsTest, FreshStoreGivesTheDefaultsAndAnAppGuidKeptAcrossRuns)
{
    NewRun();
    // Modes 0 and 1 are the two the options keep levels for.
    for (int nMode = 0; nMode < 2; ++nMode)
    {
        EXPECT_EQ(kDefaultLevel, m_mgr.GetLastLevel(nMode));
        EXPECT_EQ(kDefaultLevel, m_mgr.GetMaxLevel(nMode));
    }
    EXPECT_EQ(100, g_nMusicVolume);
    EXPECT_EQ(100, g_nEffectsVolume);
    EXPECT_TRUE(m_mgr.IsFullScreen());
    EXPECT_TRUE(g_bFullScreen32Bit);
    // The run count includes the loading run itself, so an empty store reads as 1.
    EXPECT_EQ(1, m_mgr.GetNumRuns());
    EXPECT_EQ(kDefaultLastUpdateProcessed, g_ContentUpdater.GetLastUpdateProcessed());
    std::string strGuid = g_szAppGuid;
    EXPECT_TRUE(IsValidGuidString(strGuid.c_str())) << strGuid;
    EXPECT_EQ("<absent>", Stored("Misc", "AppGuid")) << "a new GUID waits for the shutdown save";

    // The first save writes the new GUID and the game entry that the missing-key check above did
    // not find.
    m_mgr.SaveOptions();
    EXPECT_EQ(strGuid, Stored("Misc", "AppGuid"));
    EXPECT_EQ("Quorvel", Stored("Info", "Game"));
    // The update number is kept under its combined key name, so it is read with StoredRaw rather
    // than Stored.
    EXPECT_EQ("99", StoredRaw("Misc,LastUpdateProcessed"));
    NewRun();
    EXPECT_EQ(strGuid, g_szAppGuid);
    // The stored 1 plus this loading run gives 2.
    EXPECT_EQ(2, m_mgr.GetNumRuns());
}

// Per mode, the last level can be set to any value, while the highest level only rises. Levels for
// modes other than 0 and 1 are ignored, and both values survive a save and reload.
TEST_F(OptionsTest, LastAndHighestLevelsPerModeAreKeptAcrossRuns)
{
    NewRun();
    // Above the fresh store's default in both modes.
    const int nHigh0 = kDefaultLevel + 12, nHigh1 = kDefaultLevel + 3;
    m_mgr.SetLastLevel(nHigh0, 0);
    m_mgr.RaiseMaxLevel(nHigh0, 0);
    m_mgr.SetLastLevel(nHigh1, 1);
    m_mgr.RaiseMaxLevel(nHigh1, 1);
    // The last level follows the player down; the highest only goes up.
    m_mgr.SetLastLevel(4, 0);
    // 4 is below nHigh0, so the highest level for mode 0 stays at kDefaultLevel + 12 while the
    // last level drops to 4.
    m_mgr.RaiseMaxLevel(4, 0);
    // Other modes change nothing.
    m_mgr.SetLastLevel(40, 2);
    // A raise to 400 would exceed both highest levels, so any effect from mode -1 would show in
    // the checks below.
    m_mgr.RaiseMaxLevel(400, -1);
    // The first pass checks the values in memory and the second checks them after one save and
    // reload; the final save and reload go unchecked.
    for (int nRun = 0; nRun < 2; ++nRun)
    {
        SCOPED_TRACE(nRun);
        EXPECT_EQ(4, m_mgr.GetLastLevel(0));
        EXPECT_EQ(nHigh0, m_mgr.GetMaxLevel(0));
        EXPECT_EQ(nHigh1, m_mgr.GetLastLevel(1));
        EXPECT_EQ(nHigh1, m_mgr.GetMaxLevel(1));
        m_mgr.SaveOptions();
        NewRun();
    }
}

// The music track and the get-updates time are not carried over between runs even when stored,
// while the content time and the processed update number are.
TEST_F(OptionsTest, TrackAndUpdateTimeStartAfreshEachRun)
{
    // The stored track 3 is ignored; the run starts on track 1.
    SetPreference("Audio", "MusicTrack", "3");
    // A 12-digit stored time is dropped to 0 on load, and the next save writes that 0 over it.
    WritePreferenceString("Misc,LastGetUpdatesTime", "123456789012");
    WritePreferenceString("Misc,LastGetContentTime", "9000000000");
    WritePreferenceString("Misc,LastUpdateProcessed", "7");
    NewRun();
    EXPECT_EQ(1, g_nMusicTrack);
    EXPECT_EQ(0, g_ContentUpdater.GetLastGetUpdatesTime());
    // This value is above the 32-bit range, so the check covers the 64-bit read of the content
    // time.
    EXPECT_EQ(9000000000LL, g_nLastGetContentTime);
    EXPECT_EQ(7, g_ContentUpdater.GetLastUpdateProcessed());

    m_mgr.SaveOptions();
    EXPECT_EQ("0", StoredRaw("Misc,LastGetUpdatesTime"));
    EXPECT_EQ("9000000000", StoredRaw("Misc,LastGetContentTime"));
    NewRun();
    EXPECT_EQ(1, g_nMusicTrack);
    EXPECT_EQ(0, g_ContentUpdater.GetLastGetUpdatesTime());
}

// Every key the save writes is read back by the next run: first the values a fresh store
// gives, then every one changed. Only the play track and the update time start afresh.
TEST_F(OptionsTest, EveryOptionKeyRoundTripsThroughSaveAndLoad)
{
    // With e-mail capture on, the Email and EmailPosted keys take part in the round trip; with it
    // off, the e-mail keys are not read and Email is not written.
    g_BuildParams.m_bDoEmailCapture = true;
    // Each option: its key, its value as the game holds it, and a change (in memory, as the
    // game makes it, or stored before the run for values only the play screen changes).
    struct Option
    {
        const char* pszKey;
        std::function<long long()> get;
        std::function<void()> change;
        const char* pszStoredChange;
    };
    // Stored-change keys are named "Section:Key" and written with SetPreference; the comma-named
    // keys are only ever changed in memory.
    const std::vector<Option> options = {
        {"Levels:LastLevel0", [&] { return m_mgr.GetLastLevel(0); }, nullptr, "3"},
        {"Levels:LastLevel1", [&] { return m_mgr.GetLastLevel(1); }, nullptr, "4"},
        {"Levels:MaxLevel0", [&] { return m_mgr.GetMaxLevel(0); }, nullptr, "31"},
        {"Levels:MaxLevel1", [&] { return m_mgr.GetMaxLevel(1); }, nullptr, "32"},
        {"Content:AlwaysDownload", [] { return g_bAlwaysDownload; }, [] { g_bAlwaysDownload = true; }, nullptr},
        {"Content:NeverDownload", [] { return g_bNeverDownload; }, [] { g_bNeverDownload = true; }, nullptr},
        {"Audio:MusicVolume", [] { return g_nMusicVolume; }, [] { g_nMusicVolume = 61; }, nullptr},
        {"Display:DisableWaterEffects", [] { return g_bDisableWaterEffects; },
         [] { g_bDisableWaterEffects = false; }, nullptr},
        {"Display:DidSlowFps", [] { return g_bDidSlowFps; }, [] { g_bDidSlowFps = true; }, nullptr},
        {"Net:AlwaysConnected", [] { return g_bAlwaysConnected; }, [] { g_bAlwaysConnected = true; }, nullptr},
        {"Misc:NumModeRuns0", [&] { return m_mgr.GetNumModeRuns(0); }, nullptr, "5"},
        {"Misc:NumModeRuns1", [&] { return m_mgr.GetNumModeRuns(1); }, nullptr, "6"},
        {"Misc:NumScoreSubmits", [&] { return m_mgr.GetNumScoreSubmits(); }, [&] { m_mgr.IncNumScoreSubmits(); },
         nullptr},
        {"Misc:DisableWorldRecords", [] { return g_bDisableWorldRecords; }, [] { g_bDisableWorldRecords = true; },
         nullptr},
        {"Misc:EmailPosted", [] { return g_bEmailPosted; }, [] { g_bEmailPosted = true; }, nullptr},
        {"Misc:DidEmailDlg", [] { return g_bDidEmailDlg; }, [] { g_bDidEmailDlg = true; }, nullptr},
        {"Misc:Email", [] { return (long long)std::hash<std::string>()(g_szEmail); },
         [] { strcpy(g_szEmail, "ada@example.org"); }, nullptr},
        {"Misc:AppGuid", [] { return (long long)std::hash<std::string>()(g_szAppGuid); },
         [] { strcpy(g_szAppGuid, "1-2-3-4-5-6-7-8-9-A-B"); }, nullptr},
        {"Misc,LastGetContentTime", [] { return g_nLastGetContentTime; },
         [] { g_nLastGetContentTime = 1234567890123LL; }, nullptr},
        {"Misc,LastUpdateProcessed", [] { return g_ContentUpdater.GetLastUpdateProcessed(); },
         [] { g_ContentUpdater.SetLastUpdateProcessed(120); }, nullptr},
    };
    // The second pass does not get a fresh store. It starts from what the first pass saved, then
    // changes every option.
    for (bool bChange : {false, true})
    {
        SCOPED_TRACE(bChange ? "changed values" : "fresh store");
        for (const Option& option : options)
            if (bChange && option.pszStoredChange)
            {
                // Splits at the colon, e.g. "Levels:MaxLevel0" becomes section "Levels" and key
                // "MaxLevel0", stored as "31" before the run loads it.
                std::string strKey = option.pszKey;
                size_t nColon = strKey.find(':');
                SetPreference(strKey.substr(0, nColon).c_str(), strKey.substr(nColon + 1).c_str(),
                              option.pszStoredChange);
            }
        NewRun();
        for (const Option& option : options)
            if (bChange && option.change)
                option.change();
        // The values are snapshotted after the changes and before saving, so the reload is
        // compared with exactly what was saved.
        std::vector<long long> saved;
        for (const Option& option : options)
            saved.push_back(option.get());
        const int nRuns = m_mgr.GetNumRuns();
        m_mgr.SaveOptions();
        NewRun();
        for (size_t i = 0; i < options.size(); ++i)
            EXPECT_EQ(saved[i], options[i].get()) << options[i].pszKey;
        // The run count counts the loading run too.
        EXPECT_EQ(nRuns + 1, m_mgr.GetNumRuns());
        // The track and update time come back as 1 and 0 in both passes, even after the pass that
        // changed everything.
        EXPECT_EQ(1, g_nMusicTrack);
        EXPECT_EQ(0, g_ContentUpdater.GetLastGetUpdatesTime());
    }
    // The start-up options' keys, which the options box does not change, are read as well.
    for (const char* pszKey : {"DisableSysMemToVid", "FullScreen32Bit", "DisableOptiBlits"})
        SetPreference("Display", pszKey, strcmp(pszKey, "FullScreen32Bit") == 0 ? "0" : "1");
    for (const char* pszKey : {"DisableAllAudio", "DisableLowMemDS", "DisableFreqControl", "ForceAudioDS"})
        SetPreference("Audio", pszKey, "1");
    SetPreference("Internal", "PreLoadAllImages", "1");
    NewRun();
    // g_bConvertSoundsTo8Bit has no key of its own written above; it is expected on as a result of
    // the audio keys set here.
    EXPECT_TRUE(g_bDisableSysMemToVid && !g_bFullScreen32Bit && g_bDisableOptiBlits && g_bDisableAllAudio &&
                g_bDisableLowMemDS && g_bDisableFreqControl && g_bForceAudioDS && g_bConvertSoundsTo8Bit &&
                g_bPreLoadAllImages);
}

// Two copies of the game: the one that ends last writes only what it changed itself, so
// the other's changes stay.
TEST_F(OptionsTest, TwoCopiesKeepEachOthersChanges)
{
    // The values this copy loads: volume 23 and not always connected.
    SetPreference("Audio", "MusicVolume", "23");
    SetPreference("Net", "AlwaysConnected", "0");
    NewRun();
    // The other copy, ending first, stored its own music volume.
    SetPreference("Audio", "MusicVolume", "97");
    // This copy's own change, which the save must write.
    g_bAlwaysConnected = true;
    // The loaded volume 23 is unchanged in memory, so the save leaves the other copy's 97 in place
    // while still writing this copy's AlwaysConnected.
    m_mgr.SaveOptions();
    EXPECT_EQ("97", Stored("Audio", "MusicVolume"));
    EXPECT_EQ("1", Stored("Net", "AlwaysConnected"));
    // A value this copy changed is written, whatever the other stored.
    NewRun();
    // The other copy's 50 is now in the store, but this copy changed its loaded 97 to 64, so 64 is
    // written.
    SetPreference("Audio", "MusicVolume", "50");
    g_nMusicVolume = 64;
    m_mgr.SaveOptions();
    EXPECT_EQ("64", Stored("Audio", "MusicVolume"));
}

TEST_F(OptionsTest, EmailKeysOnlyWithTheBuildSwitch)
{
    SetPreference("Misc", "Email", "ada@example.org");
    SetPreference("Misc", "EmailPosted", "1");
    // With the switch off, the stored address is neither loaded (it reads empty) nor overwritten,
    // and EmailPosted reads false. With the switch on, the stored address is loaded and the new
    // one saved.
    const struct
    {
        bool bCapture;
        const char* pszRead;
        const char* pszStoredAfter;
    } cases[] = {
        {false, "", "ada@example.org"},
        {true, "ada@example.org", "new@example.org"},
    };
    for (const auto& c : cases)
    {
        g_BuildParams.m_bDoEmailCapture = c.bCapture;
        NewRun();
        EXPECT_EQ(std::string(c.pszRead), g_szEmail) << c.bCapture;
        EXPECT_EQ(c.bCapture, g_bEmailPosted) << c.bCapture;
        // Both cases change the address in memory the same way, so only the switch decides whether
        // the save writes it.
        strcpy(g_szEmail, "new@example.org");
        m_mgr.SaveOptions();
        EXPECT_EQ(std::string(c.pszStoredAfter), Stored("Misc", "Email")) << c.bCapture;
    }
}

// Full screen, mute and effects volume are engine-dependent keys. With no engine running, their
// stored values are written back as they were, and an effects volume set on the sound manager does
// not reach the store.
TEST_F(OptionsTest, WithoutAnEngineTheEngineKeysKeepTheirStoredValues)
{
    SetPreference("Display", "FullScreen", "0");
    SetPreference("Audio", "MuteSound", "1");
    SetPreference("Audio", "EffectsVolume", "40");
    NewRun();
    ASSERT_FALSE(IsEngineValid());
    // 90 differs from the stored 40, which must still be what the save leaves.
    CSoundMgr::SetVolume(90);
    m_mgr.SaveOptions();
    EXPECT_EQ("0", Stored("Display", "FullScreen"));
    EXPECT_EQ("1", Stored("Audio", "MuteSound"));
    EXPECT_EQ("40", Stored("Audio", "EffectsVolume"));
}

// A stored GUID text that fits is kept as it is, even though 62 letters are not GUID-shaped; one
// character more and the load makes a new, valid GUID instead.
TEST_F(OptionsTest, AppGuidThatDoesNotFitIsReplaced)
{
    const struct
    {
        int nLength;
        bool bKept;
    } cases[] = {{62, true}, {63, false}};
    for (const auto& c : cases)
    {
        // Lengths 62 and 63 sit on either side of the longest text that is kept.
        std::string strStored(c.nLength, 'A');
        SetPreference("Misc", "AppGuid", strStored.c_str());
        NewRun();
        EXPECT_EQ(c.bKept, strStored == g_szAppGuid) << c.nLength;
        if (!c.bKept)
        {
            EXPECT_TRUE(IsValidGuidString(g_szAppGuid)) << g_szAppGuid;
        }
    }
}

// Local high-score boards are written to the "Scores" section in scrambled form at save and read
// back on the next run. A board is written only when the run changed it.
TEST_F(OptionsTest, LocalBoardsSurviveARestartThroughTheSettingsStore)
{
    SetUpHighScoreBoards();
    NewRun();
    EXPECT_STREQ("expert", g_HighScores[0].GetName());
    EXPECT_EQ(0, g_HighScores[0].GetModeFlag());
    EXPECT_STREQ("easy", g_HighScores[1].GetName());
    EXPECT_EQ(1, g_HighScores[1].GetModeFlag());
    EXPECT_EQ(kLocalBoardCapacity, g_HighScores[1].GetCapacity());
    // The last two arguments, 1 and 2, come back as the daily and all-time post counts checked
    // after the reload.
    ASSERT_EQ(1, g_HighScores[0].AddEntry("Ada", 1200, 5, 2, 70000, nullptr, "G1", "I1", 1, 2, 3, false, 1, 2));
    ASSERT_EQ(1, g_HighScores[1].AddEntry("Bo", 900, 4, 1, 60000, nullptr, "G2", "I1", 1, 2, 3, false, 0, 0));
    m_mgr.SaveOptions();
    // The saved expert text is kept so the checks below can show that a save with no change leaves
    // it exactly as it was.
    const std::string strExpert = Stored("Scores", "expert");
    EXPECT_EQ(0u, strExpert.find("action=decrypt&type=zorenc1&key=0&data=")) << "stored scrambled";

    NewRun();
    ASSERT_EQ(1, g_HighScores[0].GetNumEntries());
    const CHighScoreEntry* pAda = g_HighScores[0].GetEntry(0);
    EXPECT_STREQ("Ada", pAda->GetName());
    EXPECT_EQ(1200, pAda->GetScore());
    EXPECT_EQ(1, pAda->GetPostsDaily());
    EXPECT_EQ(2, pAda->GetPostsAllTime());
    ASSERT_EQ(1, g_HighScores[1].GetNumEntries());
    EXPECT_STREQ("Bo", g_HighScores[1].GetEntry(0)->GetName());

    // Another copy of the game stored its board meanwhile; this run changed nothing on it.
    SetPreference("Scores", "easy", "another copy's board");
    // Neither board changed in this run, so the other copy's text for "easy" stays and "expert" is
    // not rewritten.
    m_mgr.SaveOptions();
    EXPECT_EQ("another copy's board", Stored("Scores", "easy"));
    EXPECT_EQ(strExpert, Stored("Scores", "expert"));

    // A value that is not a stored board reads as an empty board; emptied in a run, a board
    // is written empty.
    SetPreference("Scores", "expert", "Ada=1200&Bo=900");
    NewRun();
    EXPECT_EQ(0, g_HighScores[0].GetNumEntries());
    // Emptying the easy board counts as a change, so the save writes it over the other copy's
    // text. The expert board was read as empty but not changed, so it keeps its text.
    g_HighScores[1].RemoveAll();
    m_mgr.SaveOptions();
    EXPECT_EQ("Ada=1200&Bo=900", Stored("Scores", "expert"));
    NewRun();
    EXPECT_EQ(0, g_HighScores[1].GetNumEntries());
    EXPECT_NE("another copy's board", Stored("Scores", "easy"));
}

namespace
{
// Clock the post queue reads through SetSecondsClock; the queue's time moves only when a test
// advances it.
int64_t g_nQueueSeconds = 0;
int64_t QueueSeconds()
{
    return g_nQueueSeconds;
}
} // namespace

// A score whose posts all fail is saved together with its post counts. The next run reads the
// board back and posts the score to both the daily and all-time online boards.
TEST_F(OptionsTest, AScoreThatDidNotGoOutIsPostedAgainInTheNextRun)
{
    CScriptedTransport transport;
    g_ServerPost.SetTransport(&transport);
    g_ServerPost.SetSecondsClock(QueueSeconds);
    g_nQueueSeconds = 13000000000LL;
    // In manual mode the queue does work only when RunPass is called, which the lambda below does.
    ASSERT_TRUE(g_ServerPost.InitManual());
    SetUpHighScoreBoards();
    // The local board's post until it is no longer running: its last poll.
    auto postExpertBoard = [&]() {
        int nPoll = g_HighScores[kBoardLocalExpert].BeginPutEntriesToServer() ? kServerRunning : -1;
        for (int i = 0; i < 300 && nPoll == kServerRunning; ++i)
        {
            g_ServerPost.RunPass();
            g_nQueueSeconds++;
            nPoll = g_HighScores[kBoardLocalExpert].PollServer();
        }
        return nPoll;
    };

    // The first run: no server answers; the score is kept with both posts counted.
    NewRun();
    g_nGameMode = 1;
    // The score 4200 set here is the one checked in the posted query below.
    g_FinishedGame = {4200, 6, 2, 70000, {0}, 0};
    ASSERT_TRUE(AddCurrentHighScore("Ann"));
    // Every request fails, so both posts end failed.
    transport.SetDefault(ScriptedAnswer::Error());
    EXPECT_EQ(kServerFailed, postExpertBoard());
    m_mgr.SaveOptions();

    // The next run reads it back and posts it again to both online boards.
    NewRun();
    ASSERT_EQ(1, g_HighScores[kBoardLocalExpert].GetNumEntries());
    // Each post has one failed attempt, counted in the first run and kept across the save.
    EXPECT_EQ(1, g_HighScores[kBoardLocalExpert].GetEntry(0)->GetPostsDaily());
    EXPECT_EQ(1, g_HighScores[kBoardLocalExpert].GetEntry(0)->GetPostsAllTime());
    transport.SetDefault(ScriptedAnswer::Reply("retval=ok"));
    // Requests from the failed run are skipped; only this run's requests are decoded.
    const size_t nBefore = transport.OpenCount();
    EXPECT_EQ(kServerDone, postExpertBoard());
    std::vector<ScriptedOpen> opens = transport.Opens();
    std::string strBoards;
    for (size_t i = nBefore; i < opens.size(); ++i)
    {
        std::vector<char> query(opens[i].body.size() + 1);
        // Each body is decoded with key 0 into a buffer one byte longer than the body.
        ASSERT_EQ(1, ZorEncParseResponse(opens[i].body.c_str(), query.data(), (int)query.size(), 0));
        EXPECT_NE(nullptr, strstr(query.data(), "name[1]=Ann&score[1]=4200&"));
        // A post that does not name the daily board is counted as all-time.
        strBoards += strstr(query.data(), "&board=expert_daily&") ? "daily " : "alltime ";
    }
    EXPECT_NE(std::string::npos, strBoards.find("daily ")) << strBoards;
    EXPECT_NE(std::string::npos, strBoards.find("alltime ")) << strBoards;
    // The daily count rises from 1 to 2 after the successful post.
    EXPECT_EQ(2, g_HighScores[kBoardLocalExpert].GetEntry(0)->GetPostsDaily());

    // The queue, its transport and clock, and the game globals are shared by all tests, so they
    // are put back; the transport is a local that goes away when the test ends.
    g_nGameMode = 0;
    g_FinishedGame = {0, 0, 0, 0, {0}, 0};
    g_pLatestHighScore = nullptr;
    g_ServerPost.Term();
    g_ServerPost.SetTransport(nullptr);
    g_ServerPost.SetSecondsClock(nullptr);
}

// The content update request goes out through the shared post queue and carries the shell's
// installation GUID and version.
TEST_F(OptionsTest, TheContentUpdateClientPostsTheShellsValuesThroughTheGlobalQueue)
{
    CScriptedTransport transport;
    g_ServerPost.SetTransport(&transport);
    g_ServerPost.SetSecondsClock(QueueSeconds);
    ASSERT_TRUE(g_ServerPost.InitManual());
    SetUpContentUpdater();
    ASSERT_TRUE(g_ContentUpdater.Init());
    NewRun();
    ASSERT_TRUE(g_ContentUpdater.Request(5, true));
    g_ServerPost.RunPass();
    std::vector<ScriptedOpen> opens = transport.Opens();
    // Everything is shut down and detached before the assertions, since a failing ASSERT returns
    // early and would leave the queue pointing at the local transport.
    g_ContentUpdater.Term();
    g_ServerPost.Term();
    g_ServerPost.SetTransport(nullptr);
    g_ServerPost.SetSecondsClock(nullptr);

    ASSERT_EQ(1u, opens.size());
    EXPECT_NE(std::string::npos, opens[0].url.find("/ZorVellomirServlet/ZorVellomirServlet")) << opens[0].url;
    std::vector<char> query(opens[0].body.size() + 1);
    ASSERT_EQ(1, ZorEncParseResponse(opens[0].body.c_str(), query.data(), (int)query.size(), 0));
    // Both values sit between ampersands, so the match checks whole parameters rather than a
    // prefix.
    const std::string strExpected = std::string("&installguid=") + g_szAppGuid + "&version=" + g_szVersion + "&";
    EXPECT_NE(nullptr, strstr(query.data(), strExpected.c_str())) << query.data();
    EXPECT_NE(nullptr, strstr(query.data(), "&start=99&")) << query.data();
}

// Volumes are clamped to 0..100: -5 becomes 0 and 250 becomes 100. Mode run counts exist only for
// modes 0 and 1, and the submit count is saved.
TEST_F(OptionsTest, VolumesAreClampedAndOnlyTwoModesCount)
{
    m_mgr.SetVolumes(-5, 250);
    EXPECT_EQ(0, CSoundMgr::GetVolume());
    EXPECT_EQ(100, g_nMusicVolume);
    m_mgr.SetVolumes(30, 70);
    EXPECT_EQ(30, CSoundMgr::GetVolume());
    EXPECT_EQ(70, g_nMusicVolume);

    SetPreference("Misc", "NumModeRuns1", "4");
    NewRun();
    EXPECT_EQ(4, m_mgr.GetNumModeRuns(1));
    // Modes outside 0 and 1 read as 0.
    EXPECT_EQ(0, m_mgr.GetNumModeRuns(2));
    EXPECT_EQ(0, m_mgr.GetNumModeRuns(-1));
    m_mgr.IncNumScoreSubmits();
    m_mgr.SaveOptions();
    EXPECT_EQ("1", Stored("Misc", "NumScoreSubmits"));
}

// SIGTERM while the title screen is up closes the window and runs the shutdown save. That save
// writes the engine's values and stores the version under the build's registry folder.
TEST_F(OptionsTest, TerminationSignalOnTheTitleRunsTheShutdownSave)
{
    // Skipping the first logo lets Start reach the title state.
    WriteExeFile("build.zif", "[BUILD]\nSKIP_LOGO_1=true\n");
    SetPreference("Display", "FullScreen", "0");
    ASSERT_TRUE(Start());
    ASSERT_EQ(STATE_TITLE, CurrentStateId());
    // The close-signal handlers are installed only around this raise and removed once pumping is
    // done, so other tests run without them.
    InstallCloseSignals(true);
    raise(SIGTERM);
    // A single step followed by a full pump carries the close through to the shutdown save.
    m_pApp->PumpStep();
    Pump();
    InstallCloseSignals(false);
    EXPECT_TRUE(m_wnd.IsClosing());
    // The shutdown save ran, with the engine's own values, and the registry-style version
    // with the build's time.
    EXPECT_EQ("Quorvel", Stored("Info", "Game"));
    // The windowed setting the game started with is written back as "0".
    EXPECT_EQ("0", Stored("Display", "FullScreen"));
    EXPECT_NE("<absent>", Stored("Misc", "AppGuid"));
    EXPECT_EQ(0u, std::string(g_szFullVersion).find("v1.0.mac.kwr ("));
    EXPECT_EQ(g_szFullVersion, Stored(g_BuildParams.m_szRegistryFolder, "Version"));
}
} // namespace

namespace
{
// Asking for the score name with no players makes one player and makes it current. The name
// belongs to the current player and is cut to kUserScoreNameSize - 1 characters; setting it makes
// no further player.
TEST_F(OptionsTest, ScoreNameBelongsToTheCurrentPlayerMadeOnDemand)
{
    g_UserList.Clear();
    g_CurrentUser.Clear();
    m_mgr.GetScoreName();
    EXPECT_EQ(1, g_UserList.GetNumUsers()) << "a player is made current first";
    m_mgr.SetScoreName("Ada");
    EXPECT_STREQ("Ada", m_mgr.GetScoreName());
    EXPECT_STREQ("Ada", g_CurrentUser.GetScoreName());
    std::string strLong(40, 'n');
    m_mgr.SetScoreName(strLong.c_str());
    // 40 letters are cut to the field size less the terminator.
    EXPECT_EQ(std::string(kUserScoreNameSize - 1, 'n'), m_mgr.GetScoreName());
    EXPECT_EQ(1, g_UserList.GetNumUsers());
    // The user list and current player are globals; clearing them keeps the player made here out
    // of later tests.
    g_UserList.Clear();
    g_CurrentUser.Clear();
}
} // namespace
