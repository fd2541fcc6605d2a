// The game manager's start-up and shutdown over the harness: archives, picture database,
// window mode question, engine retries, build overrides, the log's step order and Term.
#include "tests/game/shell/ShellHarness.h"

#include "framework/CZorLog.h"
#include "framework/CZorText.h"
#include "game/puzzles/CPictureDatabases.h"
#include "game/shell/boxes/CMessageBoxState.h"
#include "game/shell/core/CBuildParams.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/GameEngine.h"
#include "lib/ImageKit/CKitImage.h"
#include "rez/CZorRezWrapRezMgr.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/ShellGlobals.h"
#include "game/shell/player/CUserList.h"
#include "game/shell/player/ShellOptions.h"
#include "game/shell/util/GameUtil.h"
#include "platform/PathUtil.h"
#include "platform/WinProfile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

namespace
{
// Matches whole lines only, not substrings, so each expected log text must equal a logged line
// exactly.
bool Contains(const std::vector<std::string>& lines, const std::string& strLine)
{
    return std::find(lines.begin(), lines.end(), strLine) != lines.end();
}

class StartupTest : public ShellTest
{
protected:
    // Holds the bytes of MAIN.REZ, so the loop in AFailedStartLeavesThePreferenceFileAsItWas can
    // put the archive back after the kNoArchive case removes it.
    std::vector<unsigned char> m_mainArchive;
};

TEST_F(StartupTest, MissingMainArchiveEndsStartUpAndSaysWhichFile)
{
    RemoveResource("MAIN.REZ");
    EXPECT_FALSE(Start());
    // The path is built from the harness's own resource folder, so a message naming only the file
    // name, or another folder, fails the find below.
    const std::string strArchive = m_pOwnResources->Path() + "/MAIN.REZ";
    ASSERT_EQ(1u, m_boxes.m_boxes.size());
    EXPECT_EQ((UINT)MB_ICONSTOP, m_boxes.m_boxes[0].uType);
    EXPECT_NE(std::string::npos, m_boxes.m_boxes[0].strText.find(strArchive)) << m_boxes.m_boxes[0].strText;
    EXPECT_NE(std::string::npos, std::string(m_mgr.GetStartupError()).find(strArchive)) << m_mgr.GetStartupError();
    // Nothing of start-up after the archive; the framework's clean-up runs Term.
    std::vector<std::string> lines = LogLines();
    auto it = std::find(lines.begin(), lines.end(), "Initializing RezMgr by opening the main rez file...");
    ASSERT_NE(lines.end(), it);
    EXPECT_EQ("Start-up failed: " + std::string(m_mgr.GetStartupError()), *(it + 1));
    EXPECT_EQ("CGameMgr::Term() - Enter", *(it + 2));
}

// A window that the host cannot open.
class CNoWindow : public CGameWnd
{
public:
    // Fails for any parameters, so the application's Create stops before the manager's start-up
    // runs at all.
    bool Create(const CZorGameWndParams*, CZorGameApp*, bool) override { return false; }
};

// However start-up fails (before or after the options and players were read), the
// player's settings and picture database stay as they were, byte for byte.
TEST_F(StartupTest, AFailedStartLeavesThePreferenceFileAsItWas)
{
    const std::string strPrefs = m_prefs.Path() + "/preferences";
    SetPreference("Levels", "MaxLevel1", "37");
    SetPreference("Misc", "NumRuns", "12");
    SetPreference("Audio", "MusicVolume", "23");
    SetPreference("Misc", "AppGuid", "A-2-3-4-5-6-7-8-9-A-B");
    SetPreference("Misc", "NumUsers", "1");
    SetPreference("Misc", "DefaultUserGuid", "A-2-3-4-5-6-7-8-9-A-B");
    SetPreference("User0", "Name", "Ada");
    SetPreference("User0", "Guid", "A-2-3-4-5-6-7-8-9-A-B");
    // The snapshot is of the raw file, so any rewrite fails the comparison later, even one that
    // keeps every value but changes the order or spacing.
    const std::string strBefore = TestTempDir::ReadFile(strPrefs);
    // The database's reserved header bytes are ours to fill: a write would put zeros there.
    std::vector<unsigned char> database = PictureDb(7);
    std::fill(database.begin() + 12, database.begin() + 32, 0xAB);
    const std::string strDatabase = m_data.Path() + "/Quorvel.dat";
    // Written into the data folder, which start-up reads before the shipped database, so the cases
    // that get past the archive load this file.
    std::ofstream(strDatabase.c_str(), std::ios::binary)
        .write((const char*)database.data(), (std::streamsize)database.size());
    const std::string strDatabaseBefore = TestTempDir::ReadFile(strDatabase);
    const std::string strMain = TestTempDir::ReadFile(m_pOwnResources->Path() + "/MAIN.REZ");
    // Read before the loop, because the kNoArchive case deletes the file and the kNoDisplay case
    // needs it back.
    m_mainArchive.assign(strMain.begin(), strMain.end());
    enum EFailure
    {
        kNoWindow,
        kNoArchive,
        kNoDisplay
    };
    // Order matters: kNoWindow runs with everything in place, kNoArchive removes MAIN.REZ and
    // leaves it removed, and kNoDisplay restores it and scripts the engine to refuse, so that case
    // reads the options and players before failing.
    for (EFailure eFailure : {kNoWindow, kNoArchive, kNoDisplay})
    {
        SCOPED_TRACE(eFailure);
        if (eFailure == kNoArchive)
            RemoveResource("MAIN.REZ");
        if (eFailure == kNoDisplay)
        {
            WriteResource("MAIN.REZ", m_mainArchive);
            // One scripted result of 0: the engine refuses its first start, after the options and
            // players have been loaded.
            m_mgr.m_engineScript = {0};
        }
        CNoWindow noWindow;
        const bool bWindow = eFailure != kNoWindow;
        CGameApp app(bWindow ? &m_wnd : &noWindow, &m_mgr);
        EXPECT_FALSE(app.Create(0, "Quorvel", "QUORVEL", nullptr, 277, 800, 600));
        app.Term();
        // Both Terms run before the files are compared, so anything the shutdown path would write
        // is caught too.
        m_mgr.Term();
        EXPECT_EQ(strBefore, TestTempDir::ReadFile(strPrefs));
        EXPECT_EQ(strDatabaseBefore, TestTempDir::ReadFile(strDatabase));
        // Without a window the manager never ran: the window's failure is the reason.
        EXPECT_EQ(bWindow, *m_mgr.GetStartupError() != 0) << m_mgr.GetStartupError();
    }
}

TEST_F(StartupTest, MissingOptionalArchivesAreLoggedAndStartUpGoesOn)
{
    // The harness provides none of the three optional archives; each absence must be logged with
    // exactly this text while start-up still reaches STATE_LOGO with no box.
    ASSERT_TRUE(Start());
    std::vector<std::string> lines = LogLines();
    for (const char* psz : {"PARTNER", "LOCALIZE", "EXTRA"})
        EXPECT_TRUE(Contains(lines, std::string(psz) + " rez file not found")) << psz;
    EXPECT_EQ(STATE_LOGO, CurrentStateId());
    EXPECT_TRUE(m_boxes.m_boxes.empty());
}

TEST_F(StartupTest, UnreadablePictureDatabaseShowsTheErrorBoxAndWritesNothingNearby)
{
    RemoveResource("Quorvel.dat");
    std::vector<std::string> before;
    for (auto& entry : std::filesystem::directory_iterator("."))
        before.push_back(entry.path().filename().string());
    EXPECT_FALSE(Start());
    ASSERT_EQ(1u, m_boxes.m_boxes.size());
    EXPECT_EQ((UINT)48, m_boxes.m_boxes[0].uType);
    EXPECT_EQ("Quorvel", m_boxes.m_boxes[0].strCaption);
    EXPECT_FALSE(m_boxes.m_boxes[0].strText.empty());
    std::vector<std::string> after;
    for (auto& entry : std::filesystem::directory_iterator("."))
        after.push_back(entry.path().filename().string());
    EXPECT_EQ(before.size(), after.size());
    // On a POSIX file system this name is a single relative file name in the current folder.
    EXPECT_FALSE(std::filesystem::exists("c:\\Quorvel.dat"));
}

TEST_F(StartupTest, ShippedDatabaseIsCopiedIntoTheDataFolderAndWrittenBackAtShutdown)
{
    ASSERT_TRUE(Start());
    const std::string strPath = m_data.Path() + "/Quorvel.dat";
    ASSERT_TRUE(std::filesystem::exists(strPath));
    // The shipped database has 40 pictures; after start-up its copy must exist in the data folder.
    EXPECT_EQ(40, GetPictureDatabases()->GetNumPictures());
    // A picture dealt in this run is saved with its use count.
    CPicture* pDealt = g_PictureMgr.GetRandomPicture();
    ASSERT_NE(nullptr, pDealt);
    const int nId = pDealt->GetId();
    m_mgr.Term();
    // Term writes the database back and unloads the global manager, so the reload below reads only
    // what reached the file.
    EXPECT_FALSE(g_PictureMgr.IsLoaded());
    // A separate manager reads the saved file, independent of the global one that Term has just
    // unloaded.
    auto saved = std::make_unique<CPictureMgr>();
    ASSERT_TRUE(saved->LoadFromFile(strPath.c_str()));
    EXPECT_EQ(40, saved->GetNumPictures());
    EXPECT_EQ(1, saved->GetNumUsedPictures());
    EXPECT_EQ(1, saved->GetPictureById(nId)->GetUseCount());
}

TEST_F(StartupTest, TheDataFoldersDatabaseIsReadBeforeTheShippedOne)
{
    const std::vector<unsigned char> own = PictureDb(7);
    std::ofstream((m_data.Path() + "/Quorvel.dat").c_str(), std::ios::binary)
        .write((const char*)own.data(), (std::streamsize)own.size());
    ASSERT_TRUE(Start());
    // Seven pictures, not the shipped 40: the data folder's file was read and the shipped one was
    // not.
    EXPECT_EQ(7, GetPictureDatabases()->GetNumPictures());
}

// nHeight is the desktop height given with a width of 1024, bStarts the expected result of Start,
// and nBoxes the number of boxes expected.
struct DesktopCase
{
    int nHeight;
    int nAnswer; // 0: no answer scripted
    bool bStarts;
    size_t nBoxes;
};

class SmallDesktopTest : public ShellTest, public ::testing::WithParamInterface<DesktopCase>
{
};

TEST_P(SmallDesktopTest, AsksBeforeAWindowedStart)
{
    const DesktopCase& c = GetParam();
    m_mgr.SetDesktopOverride(1024, c.nHeight);
    // With nAnswer 0 the harness's answer list is left unscripted; only the asking case needs an
    // answer.
    if (c.nAnswer)
        m_boxes.m_answers = {c.nAnswer};
    EXPECT_EQ(c.bStarts, Start());
    ASSERT_EQ(c.nBoxes, m_boxes.m_boxes.size());
    if (c.nBoxes)
    {
        EXPECT_EQ((UINT)36, m_boxes.m_boxes[0].uType);
    }
    // No means no engine at all.
    EXPECT_EQ(c.bStarts ? 1u : 0u, m_mgr.m_engineCalls.size());
}

// The two cases sit on either side of 768: a 767-high desktop asks once and, answered with 2, does
// not start, while 768 asks nothing and starts.
INSTANTIATE_TEST_SUITE_P(Heights, SmallDesktopTest,
                         ::testing::Values(DesktopCase{767, 2, false, 1}, DesktopCase{768, 0, true, 0}),
                         [](const ::testing::TestParamInfo<DesktopCase>& info) {
                             // Gives the test names Height767 and Height768; the heights must stay
                             // distinct for the names to be unique.
                             return "Height" + std::to_string(info.param.nHeight);
                         });

TEST_F(StartupTest, YesToTheQuestionStartsFullScreen)
{
    m_mgr.SetDesktopOverride(1024, 767);
    m_boxes.m_answers = {1};
    m_mgr.m_engineScript = {0};
    g_bFullScreen32Bit = false;
    EXPECT_FALSE(Start()); // the scripted engine refuses, after the question
    ASSERT_EQ(1u, m_mgr.m_engineCalls.size());
    EXPECT_EQ(0u, m_mgr.m_engineCalls[0].second & kOrvFlagWindowed);
    // The windowed flag is absent from the only engine call, and the manager still reports full
    // screen after the engine refused.
    EXPECT_TRUE(m_mgr.IsFullScreen());
}

TEST_F(StartupTest, EngineRetriesFullScreenAt16BitsThenWindowedThenGivesUp)
{
    SetPreference("Display", "FullScreen", "1");
    // Three refusals in a row, one for each attempt in the expected list below.
    m_mgr.m_engineScript = {0, 0, 0};
    EXPECT_FALSE(Start());
    const DWORD dwFull = 5248;
    // Trace: full screen at 32 bits fails, then the same flags at 16 bits, then 16 bits with
    // kOrvFlagWindowed added; after the third refusal start-up gives up with one box.
    std::vector<std::pair<int, DWORD>> expected = {{32, dwFull}, {16, dwFull}, {16, dwFull | kOrvFlagWindowed}};
    EXPECT_EQ(expected, m_mgr.m_engineCalls);
    ASSERT_EQ(1u, m_boxes.m_boxes.size());
    EXPECT_EQ((UINT)16, m_boxes.m_boxes[0].uType);
    EXPECT_TRUE(Contains(LogLines(), "ERROR - Can't initialize ORV32!"));
}

TEST_F(StartupTest, WindowedEngineIsTriedOnce)
{
    m_mgr.m_engineScript = {0};
    EXPECT_FALSE(Start());
    // Without a FullScreen preference start-up goes windowed at 32 bits with flags 5760, the value
    // the log test also expects, and a refusal there is not retried at 16 bits.
    std::vector<std::pair<int, DWORD>> expected = {{32, 5760}};
    EXPECT_EQ(expected, m_mgr.m_engineCalls);
    EXPECT_EQ(1u, m_boxes.m_boxes.size());
}

TEST_F(StartupTest, BuildOverridesComeFromTheExecutableFolder)
{
    // SKIP_LOGO_1 moves the starting state from 1 to 3, the empty VERSION_SUFFIX leaves "v1.0" in
    // place of the default "v1.0.mac.kwr" the log test shows, and REGION sets the build region.
    WriteExeFile("build.zif", "[BUILD]\nSKIP_LOGO_1=true\nVERSION_SUFFIX=\nREGION=europe\n");
    // A file in the current folder is never read.
    std::ofstream("build.zif") << "[BUILD]\nVERSION_SUFFIX=stray\nREGION=stray\n";
    ASSERT_TRUE(Start());
    // Removed before the expectations so the stray file does not stay in the current folder for
    // later tests.
    std::filesystem::remove("build.zif");
    EXPECT_TRUE(Contains(LogLines(), "Setting starting state (3)..."));
    EXPECT_EQ(STATE_TITLE, CurrentStateId());
    EXPECT_STREQ("v1.0", g_szVersion);
    EXPECT_STREQ("europe", g_BuildParams.m_szRegion);
}

TEST_F(StartupTest, AnUnusableLanguageNameFallsBackToEnglish)
{
    // A name that leaves the folder must not be used as a file name; start-up falls back to
    // english and loads lang-english.zif.
    WriteExeFile("language.zif", "[language]\ndefault=../../etc/x\n");
    ASSERT_TRUE(Start());
    EXPECT_STREQ("english", g_szLanguage);
    EXPECT_TRUE(Contains(LogLines(), "loaded lang-english.zif"));
}

TEST_F(StartupTest, TheLogShowsTheStepsInOrder)
{
    ASSERT_TRUE(Start());
    const char* const steps[] = {
        "Application started.",
        "CGameMgr::Init() - Enter",
        "Initializing RezMgr by opening the main rez file...",
        "Added MAIN rez file",
        "Initializing FreeType library...",
        "Loading zif files...",
        "loaded info\\language.zif",
        "Loading build parameter overrides...",
        "Looking for a custom channel id...",
        "Custom channel id not found",
        "Loading build parameter overrides from the registry...",
        "Version string is v1.0.mac.kwr...",
        "Initializing ZorText...",
        "Performing version adjustments...",
        "Loading picture database...",
        "Initializing network communications...",
        "Initializing the Updater manager...",
        "Loading option settings...",
        "Initializing and loading the user manager...",
        "Checking for valid window mode settings...",
        "Initializing ORV with Flags value = 5760",
        "StartFullScreen = false",
        "ORV has been successfully initialized.",
        "Adding OggVorbis sound decoder...",
        "Adding Zim decoder...",
        "Adding logics...",
        "Initializing the State manager...",
        "Loading global images...",
        "Loading global sounds...",
        "Loading global animations...",
        "Initializing message box draw statics...",
        "Initializing the music loader...",
        "Setting starting state (1)...",
        "CGameMgr::Init() - Exit",
    };
    std::vector<std::string> lines = LogLines();
    size_t nAt = 0;
    for (const char* pszStep : steps)
    {
        // Each search starts just after the previous step's match, so other lines may sit between
        // steps, but the steps must appear in this order.
        auto it = std::find(lines.begin() + (long)nAt, lines.end(), pszStep);
        ASSERT_NE(lines.end(), it) << "missing or out of order: " << pszStep;
        // Moving one past the match keeps a line from matching two consecutive steps.
        nAt = (size_t)(it - lines.begin()) + 1;
    }
}

TEST_F(StartupTest, ASecondTermWritesOnlyTheOneShotLine)
{
    ASSERT_TRUE(Start());
    m_mgr.Term();
    size_t nAfterFirst = LogLines().size();
    // After the first Term the log's last line is the close message, so the second Term's output
    // can be counted only once the log is opened again.
    EXPECT_EQ("Terminating the log system - END", LogLines().back());
    // The log is closed after the first Term; open it again to see what the second writes.
    g_bLoggingOn = true;
    g_GameLog.Open((m_data.Path() + "/QUORVEL.log").c_str(), true);
    m_mgr.Term();
    g_GameLog.Close();
    g_bLoggingOn = false;
    std::vector<std::string> lines = LogLines();
    // Exactly one more line: the second Term returns at once and writes only its early-return
    // line.
    ASSERT_EQ(nAfterFirst + 1, lines.size());
    EXPECT_EQ("CGameMgr::Term() - Exit (one-shot early return)", lines.back());
}

TEST_F(StartupTest, TheCurrentPlayerIsWrittenBackAtShutdown)
{
    SetPreference("Misc", "NumUsers", "2");
    // The default guid picks User1, so Bo becomes the current player even though User0 comes
    // first.
    SetPreference("Misc", "DefaultUserGuid", "B-2-3-4-5-6-7-8-9-A-B");
    SetPreference("User0", "Name", "Ada");
    SetPreference("User0", "Guid", "A-2-3-4-5-6-7-8-9-A-B");
    SetPreference("User1", "Name", "Bo");
    SetPreference("User1", "Guid", "B-2-3-4-5-6-7-8-9-A-B");
    ASSERT_TRUE(Start());
    ASSERT_STREQ("Bo", g_CurrentUser.GetName());
    // The change is made only in memory; Term must write it under User1 and leave the player count
    // and default guid as they were.
    g_CurrentUser.NumPlays = 3;
    m_mgr.Term();
    EXPECT_EQ(0, g_UserList.GetNumUsers());
    char sz[64];
    GetPrivateProfileString("User1", "NumPlays", "", sz, sizeof(sz), "");
    EXPECT_STREQ("3", sz);
    GetPrivateProfileString("Misc", "NumUsers", "", sz, sizeof(sz), "");
    EXPECT_STREQ("2", sz);
    GetPrivateProfileString("Misc", "DefaultUserGuid", "", sz, sizeof(sz), "");
    EXPECT_STREQ("B-2-3-4-5-6-7-8-9-A-B", sz);
}

// The archive source outlives start-up: the text renderer loads a font from the archives
// after Init.
TEST_F(StartupTest, FontsReadThroughTheGlobalArchiveSource)
{
    ASSERT_TRUE(Start());
    // The text renderer keeps the global archive source after Init rather than a source that ends
    // with start-up.
    EXPECT_EQ(&g_InfoRezSource, g_ZorText.GetFontSource());
    // A font added after start-up is still found, read through that source.
    EXPECT_NE(nullptr, g_ZorText.AddFont("DejaVuSans.ttf", "Loaded later", false, 0, false, false, 3000));
}

// A screen that plays: its end changes the current player, as the play screen's end does
// (counts, levels reached, the saved game).
class CEndingPlayState : public CPlayStateBase
{
public:
    bool Init(int nId, DWORD p1, DWORD p2, DWORD dwFlags) override
    {
        g_pPlayState = this;
        return CBaseState::Init(nId, p1, p2, dwFlags | kStateNoResources);
    }
    void Term() override
    {
        // These are the only changes this screen's end makes, so the stored NumPlays of 41 and the
        // log marker show whether shutdown ended it before saving.
        g_CurrentUser.NumPlays = 41;
        LogPrintf("The play screen ends\n");
        CBaseState::Term();
    }
    BYTE* SaveGameData(BYTE*, int) override { return nullptr; }
    bool LoadGameData(const BYTE*, int) override { return false; }
};

CZorGameState* EndingPlayFactory(int nId)
{
    // Only STATE_PLAY is made here; every other id gets nullptr from this hook.
    return nId == STATE_PLAY ? new CEndingPlayState : nullptr;
}

// Shutdown ends the play screen before anything is saved, so what its end changes is kept.
TEST_F(StartupTest, ShutdownEndsThePlayScreenBeforeItSaves)
{
    // The hook is set before Start and cleared right after Term, so other tests build their
    // screens without it.
    CStateMgr::SetFactoryHook(EndingPlayFactory);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(g_StateMgr.ChangeState(STATE_PLAY, 0, 0, 0));
    ASSERT_NE(nullptr, g_pPlayState);
    // A box over the play screen does not hide it from the shutdown.
    ASSERT_TRUE(g_StateMgr.PushState(STATE_MESSAGEBOX, 0, 0, 0));
    m_mgr.Term();
    CStateMgr::SetFactoryHook(nullptr);
    // CEndingPlayState never clears g_pPlayState itself, so the shutdown did.
    EXPECT_EQ(nullptr, g_pPlayState);
    char sz[32];
    GetPrivateProfileString("User0", "NumPlays", "", sz, sizeof(sz), "");
    // 41 comes only from CEndingPlayState::Term, so finding it under User0 proves the save ran
    // after that end.
    EXPECT_STREQ("41", sz);
    std::vector<std::string> lines = LogLines();
    auto itPlay = std::find(lines.begin(), lines.end(), "Terminating the play state...");
    auto itEnds = std::find(lines.begin(), lines.end(), "The play screen ends");
    auto itSave = std::find(lines.begin(), lines.end(), "Saving options...");
    ASSERT_NE(lines.end(), itPlay);
    // Log order check: the play state is terminated, then its end runs, then the options are
    // saved.
    EXPECT_LT(itPlay, itEnds);
    EXPECT_LT(itEnds, itSave);
}

// Settings that cannot be kept (a preference folder that cannot be made, even by root):
// the player is told once, on the title, in the game's own box naming the preference
// file, and shutdown says nothing more.
TEST_F(StartupTest, UnwritableSettingsAreToldOnceOnTheTitle)
{
    WriteExeFile("build.zif", "[BUILD]\nSKIP_LOGO_1=true\n");
    std::ofstream(m_prefs.Path() + "/plainfile") << "x";
    // The path runs through a plain file, so the preference folder can never be made.
    const std::string strPrefs = m_prefs.Path() + "/plainfile/Quorvel/preferences";
    SetPreferencesPath(strPrefs.c_str());
    ASSERT_TRUE(Start());
    ASSERT_EQ(STATE_TITLE, CurrentStateId());
    // One step on the title is enough to show the box naming the preference file.
    Step();
    ASSERT_EQ(STATE_MESSAGEBOX, CurrentStateId());
    EXPECT_NE(std::string::npos, std::string(g_BoxParams.szBody).find(strPrefs)) << g_BoxParams.szBody;
    // This key closes the box; five more steps must leave the title showing, so the box does not
    // come back.
    m_mgr.OnKeyDown(13, 0);
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_EQ(STATE_TITLE, CurrentStateId()) << "told once";
    m_mgr.Term();
    // The player was already told on the title, so Term adds no platform box.
    EXPECT_TRUE(m_boxes.m_boxes.empty());
}

// Settings that stop being writable while the game runs: the shutdown save fails, is
// logged, and (no screen being left) the platform's box tells the player once.
TEST_F(StartupTest, SettingsThatCannotBeSavedAtShutdownAreLoggedAndTold)
{
    ASSERT_TRUE(Start());
    // The path is made unwritable only after a successful start, so the shutdown save is the only
    // write that fails.
    std::ofstream(m_prefs.Path() + "/plainfile") << "x";
    const std::string strPrefs = m_prefs.Path() + "/plainfile/Quorvel/preferences";
    SetPreferencesPath(strPrefs.c_str());
    m_mgr.Term();
    // With no screen left, the one message goes through the platform box that the harness records.
    ASSERT_EQ(1u, m_boxes.m_boxes.size());
    EXPECT_EQ((UINT)MB_ICONEXCLAMATION, m_boxes.m_boxes[0].uType);
    EXPECT_NE(std::string::npos, m_boxes.m_boxes[0].strText.find(strPrefs)) << m_boxes.m_boxes[0].strText;
    std::vector<std::string> lines = LogLines();
    EXPECT_TRUE(Contains(lines, "CGameMgr::Term() - the options and users could not be written"));
    EXPECT_TRUE(Contains(lines, "The preference file " + strPrefs +
                                    " cannot be written: settings and players are not kept"));
}
} // namespace
