// The option settings over the harness: a fresh store, the values that every run starts
// afresh, the e-mail keys and the build switch, the engine-dependent keys, the installation
// GUID, the 64-bit values and local boards, volumes, and a termination signal on the title
// that runs the shutdown save.
#include "ShellHarness.h"

#include "game/shell/core/CBuildParams.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/player/CUserList.h"
#include "game/shell/player/ShellOptions.h"
#include "game/shell/standins/OnlineStandIns.h"
#include "game/shell/util/GameGuid.h"
#include "orv32/CSoundMgr.h"
#include "platform/WinEvents.h"
#include "platform/WinProfile.h"

#include <csignal>
#include <cstring>
#include <string>

namespace
{
// Every test starts with the preference store in an empty folder. The build parameters and the
// effects volume are process-wide, so TearDown puts them back for the next test.
class OptionsTest : public ShellTest
{
protected:
    // ShellTest::SetUp runs first, so the harness's own values are written before the path changes
    // and stay out of the store these tests read.
    void SetUp() override
    {
        ShellTest::SetUp();
        // The harness stores a few values for its own screens; these tests start empty.
        SetPreferencesPath((m_prefs.Path() + "/fresh").c_str());
    }
    void TearDown() override
    {
        // Tests here change the email-capture switch and the volume, and those globals outlive the
        // fixture; without this reset a later test would start with them changed.
        g_BuildParams.SetDefaults();
        CSoundMgr::SetVolume(100);
        ShellTest::TearDown();
    }
    // A new run reading the store: the options back at their initial values, then loaded.
    void NewRun()
    {
        // Resetting before loading means a key missing from the store reads as its initial value,
        // not a value left over from an earlier step of the same test.
        ResetShellOptions();
        m_mgr.Reset();
        m_mgr.LoadOptions();
    }
    // Reads one key of a section from the current store. The "<absent>" default tells a missing
    // key from an empty one; values are cut to the 256-byte buffer.
    std::string Stored(const char* pszSection, const char* pszKey)
    {
        char szValue[256];
        GetPrivateProfileString(pszSection, pszKey, "<absent>", szValue, sizeof(szValue), nullptr);
        return szValue;
    }
    // Reads a key by its full "Section,Key" name, the form the tests also use to write keys with
    // WritePreferenceString.
    std::string StoredRaw(const char* pszKey)
    {
        char szValue[256];
        GetPreferenceString(pszKey, "<absent>", szValue, sizeof(szValue));
        return szValue;
    }
};

// Checks both modes on an empty store. The GUID is made at load but is only written by
// SaveOptions, and each load counts one run, so the count goes from 1 to 2.
TEST_F(OptionsTest, FreshStoreGivesTheDefaultsAndAnAppGuidKeptAcrossRuns)
{
    NewRun();
    for (int nMode = 0; nMode < 2; ++nMode)
    {
        EXPECT_EQ(kDefaultLevel, m_mgr.GetLastLevel(nMode));
        EXPECT_EQ(kDefaultLevel, m_mgr.GetMaxLevel(nMode));
    }
    EXPECT_EQ(100, g_nMusicVolume);
    EXPECT_EQ(100, g_nEffectsVolume);
    EXPECT_TRUE(m_mgr.IsFullScreen());
    EXPECT_TRUE(g_bFullScreen32Bit);
    EXPECT_EQ(1, m_mgr.GetNumRuns());
    EXPECT_EQ(kDefaultLastUpdateProcessed, g_ContentUpdater.GetLastUpdateProcessed());
    std::string strGuid = g_szAppGuid;
    EXPECT_TRUE(IsValidGuidString(strGuid.c_str())) << strGuid;
    EXPECT_EQ("<absent>", Stored("Misc", "AppGuid")) << "a new GUID waits for the shutdown save";

    m_mgr.SaveOptions();
    EXPECT_EQ(strGuid, Stored("Misc", "AppGuid"));
    EXPECT_EQ("Quorvel", Stored("Info", "Game"));
    EXPECT_EQ("99", StoredRaw("Misc,LastUpdateProcessed"));
    NewRun();
    EXPECT_EQ(strGuid, g_szAppGuid);
    EXPECT_EQ(2, m_mgr.GetNumRuns());
}

TEST_F(OptionsTest, LastAndHighestLevelsPerModeAreKeptAcrossRuns)
{
    NewRun();
    // Mode 0 trace: last level 12 then 4, giving 4. RaiseMaxLevel(4) cannot lower 12, so the
    // highest stays 12. Mode 1 gets 3 for both.
    m_mgr.SetLastLevel(12, 0);
    m_mgr.RaiseMaxLevel(12, 0);
    m_mgr.SetLastLevel(3, 1);
    m_mgr.RaiseMaxLevel(3, 1);
    // The last level follows the player down; the highest only goes up.
    m_mgr.SetLastLevel(4, 0);
    m_mgr.RaiseMaxLevel(4, 0);
    // Other modes change nothing.
    m_mgr.SetLastLevel(40, 2);
    // Mode 2 and mode -1 are outside the two counted modes, so these calls leave modes 0 and 1 as
    // they are.
    m_mgr.RaiseMaxLevel(40, -1);
    EXPECT_EQ(4, m_mgr.GetLastLevel(0));
    EXPECT_EQ(12, m_mgr.GetMaxLevel(0));
    EXPECT_EQ(3, m_mgr.GetLastLevel(1));
    EXPECT_EQ(3, m_mgr.GetMaxLevel(1));
    m_mgr.SaveOptions();
    NewRun();
    EXPECT_EQ(4, m_mgr.GetLastLevel(0));
    EXPECT_EQ(12, m_mgr.GetMaxLevel(0));
    EXPECT_EQ(3, m_mgr.GetLastLevel(1));
    EXPECT_EQ(3, m_mgr.GetMaxLevel(1));
}

// The stored track 3 and update time are not used: the next run reads track 1 and time 0. The
// content time and update number are kept; 9000000000 needs more than 32 bits, so it tests a
// 64-bit read.
TEST_F(OptionsTest, TrackUpdateTimeAndWaterEffectsStartAfreshEachRun)
{
    SetPreference("Audio", "MusicTrack", "3");
    WritePreferenceString("Misc,LastGetUpdatesTime", "123456789012");
    WritePreferenceString("Misc,LastGetContentTime", "9000000000");
    WritePreferenceString("Misc,LastUpdateProcessed", "7");
    NewRun();
    EXPECT_EQ(1, g_nMusicTrack);
    EXPECT_EQ(0, g_ContentUpdater.GetLastGetUpdatesTime());
    EXPECT_EQ(9000000000LL, g_nLastGetContentTime);
    EXPECT_EQ(7, g_ContentUpdater.GetLastUpdateProcessed());

    // Saving writes 0, yet the next load gives true again, so the setting lasts only one run.
    g_bDisableWaterEffects = false; // turned on in the options box
    m_mgr.SaveOptions();
    EXPECT_EQ("0", Stored("Display", "DisableWaterEffects"));
    EXPECT_EQ("0", StoredRaw("Misc,LastGetUpdatesTime"));
    EXPECT_EQ("9000000000", StoredRaw("Misc,LastGetContentTime"));
    NewRun();
    EXPECT_TRUE(g_bDisableWaterEffects);
}

TEST_F(OptionsTest, EmailKeysOnlyWithTheBuildSwitch)
{
    SetPreference("Misc", "Email", "ada@example.org");
    SetPreference("Misc", "EmailPosted", "1");
    // Without the build switch the stored address is not read and the save leaves it as it was.
    // With the switch it is read, together with the posted flag, and the save overwrites it.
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
        strcpy(g_szEmail, "new@example.org");
        m_mgr.SaveOptions();
        EXPECT_EQ(std::string(c.pszStoredAfter), Stored("Misc", "Email")) << c.bCapture;
    }
}

TEST_F(OptionsTest, WithoutAnEngineTheEngineKeysKeepTheirStoredValues)
{
    SetPreference("Display", "FullScreen", "0");
    SetPreference("Audio", "MuteSound", "1");
    SetPreference("Audio", "EffectsVolume", "40");
    NewRun();
    ASSERT_FALSE(IsEngineValid());
    // The volume changes, but with no valid engine the save leaves the full-screen, mute and
    // effects-volume keys as they were stored.
    CSoundMgr::SetVolume(90);
    m_mgr.SaveOptions();
    EXPECT_EQ("0", Stored("Display", "FullScreen"));
    EXPECT_EQ("1", Stored("Audio", "MuteSound"));
    EXPECT_EQ("40", Stored("Audio", "EffectsVolume"));
}

TEST_F(OptionsTest, AppGuidThatDoesNotFitIsReplaced)
{
    const struct
    {
        int nLength;
        bool bKept;
    } cases[] = {{62, true}, {63, false}};
    for (const auto& c : cases)
    {
        std::string strStored(c.nLength, 'A');
        SetPreference("Misc", "AppGuid", strStored.c_str());
        NewRun();
        EXPECT_EQ(c.bKept, strStored == g_szAppGuid) << c.nLength;
        if (!c.bKept)
            EXPECT_TRUE(IsValidGuidString(g_szAppGuid)) << g_szAppGuid;
    }
}

TEST_F(OptionsTest, LocalBoardsAreMadeLoadedAndWrittenBack)
{
    SetPreference("Scores", "expert", "Ada=1200&Bo=900");
    NewRun();
    EXPECT_STREQ("expert", g_HighScores[0].GetName());
    EXPECT_EQ(0, g_HighScores[0].GetModeFlag());
    EXPECT_STREQ("easy", g_HighScores[1].GetName());
    EXPECT_EQ(1, g_HighScores[1].GetModeFlag());
    EXPECT_EQ(kLocalBoardCapacity, g_HighScores[1].GetCapacity());
    // The store is changed after loading, and the save writes back the loaded board over that
    // change. The "easy" board, which was never stored, is not written.
    SetPreference("Scores", "expert", "changed behind the game's back");
    m_mgr.SaveOptions();
    EXPECT_EQ("Ada=1200&Bo=900", Stored("Scores", "expert"));
    EXPECT_EQ("<absent>", Stored("Scores", "easy")) << "no board is made up";
}

TEST_F(OptionsTest, VolumesAreClampedAndOnlyTwoModesCount)
{
    // Trace: -5 becomes an effects volume of 0 and 250 becomes a music volume of 100.
    m_mgr.SetVolumes(-5, 250);
    EXPECT_EQ(0, CSoundMgr::GetVolume());
    EXPECT_EQ(100, g_nMusicVolume);
    m_mgr.SetVolumes(30, 70);
    EXPECT_EQ(30, CSoundMgr::GetVolume());
    EXPECT_EQ(70, g_nMusicVolume);

    SetPreference("Misc", "NumModeRuns1", "4");
    NewRun();
    EXPECT_EQ(4, m_mgr.GetNumModeRuns(1));
    // Only modes 0 and 1 keep a run count, so mode 2 and mode -1 read 0 even though they are in
    // range for the key format.
    EXPECT_EQ(0, m_mgr.GetNumModeRuns(2));
    EXPECT_EQ(0, m_mgr.GetNumModeRuns(-1));
    m_mgr.IncNumScoreSubmits();
    m_mgr.SaveOptions();
    EXPECT_EQ("1", Stored("Misc", "NumScoreSubmits"));
}

TEST_F(OptionsTest, TerminationSignalOnTheTitleRunsTheShutdownSave)
{
    // The build file skips the logo so that Start reaches the title; windowed mode keeps the
    // engine's FullScreen value at 0.
    WriteExeFile("build.zif", "[BUILD]\nSKIP_LOGO_1=true\n");
    SetPreference("Display", "FullScreen", "0");
    ASSERT_TRUE(Start());
    ASSERT_EQ(STATE_TITLE, CurrentStateId());
    InstallCloseSignals(true);
    raise(SIGTERM);
    // A step of the application and then a pump deliver the signal's close. The handlers are
    // removed before the checks so that no later signal in the process reaches them.
    m_pApp->PumpStep();
    Pump();
    InstallCloseSignals(false);
    EXPECT_TRUE(m_wnd.IsClosing());
    // The shutdown save ran, with the engine's own values.
    EXPECT_EQ("Quorvel", Stored("Info", "Game"));
    EXPECT_EQ("0", Stored("Display", "FullScreen"));
    EXPECT_NE("<absent>", Stored("Misc", "AppGuid"));
}
} // namespace

namespace
{
TEST_F(OptionsTest, ScoreNameBelongsToTheCurrentPlayerMadeOnDemand)
{
    // The user list and current user are globals. They are emptied here to begin with no player,
    // and again at the end so later tests do not see "Ada".
    g_UserList.Clear();
    g_CurrentUser.Clear();
    m_mgr.GetScoreName();
    EXPECT_EQ(1, g_UserList.GetNumUsers()) << "a player is made current first";
    m_mgr.SetScoreName("Ada");
    EXPECT_STREQ("Ada", m_mgr.GetScoreName());
    EXPECT_STREQ("Ada", g_CurrentUser.GetScoreName());
    std::string strLong(40, 'n');
    // 40 characters is more than the name field holds, so the name is cut to kUserScoreNameSize -
    // 1 characters and no second player is made.
    m_mgr.SetScoreName(strLong.c_str());
    EXPECT_EQ(std::string(kUserScoreNameSize - 1, 'n'), m_mgr.GetScoreName());
    EXPECT_EQ(1, g_UserList.GetNumUsers());
    g_UserList.Clear();
    g_CurrentUser.Clear();
}
} // namespace
