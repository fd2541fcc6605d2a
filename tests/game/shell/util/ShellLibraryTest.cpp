// The shell's library: texts and info values, the log line writer, registry values, the
// build values and version, the state table, the loading arithmetic and the engine flags.
#include "data/CZorInfo.h"
#include "framework/CZorLog.h"
#include "game/shell/core/CBuildParams.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/ShellGlobals.h"
#include "game/shell/screens/CLoadingState.h"
#include "game/shell/util/GameDialogs.h"
#include "game/shell/util/GameUtil.h"
#include "orv32/libs/DDrawMgr/DDDisplayFormat.h"
#include "platform/WinMessageBox.h"
#include "platform/WinProfile.h"

#include "tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{
class ShellLibraryTest : public ::testing::Test
{
protected:
    // A fresh info file for each test, holding a string, a BUILD section with an empty
    // VERSION_SUFFIX and two logo values, and a default language.
    void SetUp() override
    {
        g_ZorInfo.Clear();
        std::string strPath = m_dir.Path() + "/texts.zif";
        std::ofstream(strPath) << "[string]\nid=GREETING\nval=Hello there\n"
                               << "[BUILD]\nVERSION_SUFFIX=\nDO_LOGO_2=true\nTITLE_LOGO2_X=12\n"
                               << "[language]\ndefault=english\n";
        ASSERT_TRUE(g_ZorInfo.Load(strPath.c_str(), nullptr));
        // Preferences go under the temporary directory, so registry writes land there.
        SetPreferencesPath((m_dir.Path() + "/preferences").c_str());
        snprintf(g_szSettingsFile, sizeof(g_szSettingsFile), "Quorvel.ini");
    }
    void TearDown() override
    {
        g_ZorInfo.Clear();
        // Build values go back to their defaults and logging is switched off, since both are
        // globals that later tests read.
        g_BuildParams.SetDefaults();
        SetPreferencesPath(nullptr);
        if (g_GameLog.IsOpen())
            g_GameLog.Close();
        g_bLoggingOn = false;
    }
    std::string ReadFile(const std::string& strPath)
    {
        std::ifstream in(strPath);
        // Reads the whole file into one string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    TestTempDir m_dir{"shell-lib"};
};

TEST_F(ShellLibraryTest, GetTextFindsIdsIgnoringCaseAndKeepsTheDefaultOtherwise)
{
    char sz[8];
    // The id matches in a different case. Seven characters fit an 8-byte buffer along with the
    // terminator, and 7 is returned.
    EXPECT_EQ(7, GetText("greeting", sz, sizeof(sz), "none"));
    EXPECT_STREQ("Hello t", sz); // cut to the buffer
    // A missing or null id returns 0 and copies the default instead.
    EXPECT_EQ(0, GetText("MISSING", sz, sizeof(sz), "none"));
    EXPECT_STREQ("none", sz);
    EXPECT_EQ(0, GetText(nullptr, sz, sizeof(sz), "dflt"));
    EXPECT_STREQ("dflt", sz);
    // A zero size or a null buffer returns 0.
    EXPECT_EQ(0, GetText("GREETING", sz, 0, "x"));
    EXPECT_EQ(0, GetText("GREETING", nullptr, 8, "x"));
}

TEST_F(ShellLibraryTest, BuildValuesOverrideTheirDefaultsOnlyWhenPresent)
{
    // Keys present in the file override their defaults, while the logo Y, the more-games button,
    // the registry folder and the region keep theirs.
    g_BuildParams.Load();
    EXPECT_TRUE(g_BuildParams.m_bDoLogo2);
    EXPECT_EQ(12, g_BuildParams.m_nTitleLogo2X);
    EXPECT_EQ(491, g_BuildParams.m_nTitleLogo2Y);
    EXPECT_TRUE(g_BuildParams.m_bMoreGamesButton);
    EXPECT_STREQ("Software\\Zorvane\\Quorvel", g_BuildParams.m_szRegistryFolder);
    // A key that is present with an empty value still overrides, giving an empty string.
    EXPECT_STREQ("", g_BuildParams.m_szVersionSuffix); // present and empty
    EXPECT_STREQ("northamerica", g_BuildParams.m_szRegion); // absent
    char sz[64];
    // Section and key names match in any case; a null buffer gives null.
    EXPECT_STREQ("english", CopyInfoString(sz, sizeof(sz), "LANGUAGE", "DEFAULT", "x"));
    EXPECT_EQ(nullptr, CopyInfoString(nullptr, 4, "language", "default", "x"));
}

TEST_F(ShellLibraryTest, VersionAppendsANonEmptySuffix)
{
    char sz[64];
    // An empty suffix adds nothing, and a non-empty one is joined with a dot.
    CGameMgr::BuildVersion("", sz, sizeof(sz));
    EXPECT_STREQ("v1.0", sz);
    CGameMgr::BuildVersion("mac.kwr", sz, sizeof(sz));
    EXPECT_STREQ("v1.0.mac.kwr", sz);
}

TEST_F(ShellLibraryTest, LogPrintfWritesOnlyWhileLoggingAndCutsLongLines)
{
    std::string strLog = m_dir.Path() + "/test.log";
    ASSERT_TRUE(g_GameLog.Open(strLog.c_str(), true));
    // This line is dropped, since logging is not yet on even though the log is open.
    LogPrintf("off %i\n", 1);
    g_bLoggingOn = true;
    LogPrintf("on %i\n", 2);
    std::string strLong(600, 'x');
    // The 600-character line is cut to kLogLineSize - 1 characters. The format has no newline, so
    // none follows it.
    LogPrintf("%s", strLong.c_str());
    g_GameLog.Close();
    EXPECT_EQ("on 2\n" + std::string(kLogLineSize - 1, 'x'), ReadFile(strLog));
}

TEST_F(ShellLibraryTest, RegistryStringsLiveInTheFolderSection)
{
    char sz[16] = "junk";
    // A value that was never written reads as empty and still returns true.
    EXPECT_TRUE(ReadRegistryString("ChannelID", "Software\\Q", sz, sizeof(sz)));
    EXPECT_STREQ("", sz); // absent reads as empty, and is no failure
    EXPECT_TRUE(WriteRegistryString("ChannelID", "Software\\Q", "chan-7"));
    EXPECT_TRUE(ReadRegistryString("ChannelID", "Software\\Q", sz, sizeof(sz)));
    EXPECT_STREQ("chan-7", sz);
    // A null name or a null value fails.
    EXPECT_FALSE(ReadRegistryString(nullptr, "Software\\Q", sz, sizeof(sz)));
    EXPECT_FALSE(WriteRegistryString("ChannelID", "Software\\Q", nullptr));
    EXPECT_FALSE(CustomChannelIdLookup());
    EXPECT_TRUE(ExportResourceToFile(nullptr, "CONTENT", "ZORDB", "/nonexistent/x"));
}

TEST_F(ShellLibraryTest, LanguageNamesUsableInFileNamesOnly)
{
    const struct
    {
        const char* pszName;
        bool bValid;
    } cases[] = {{"english", true},  {"pt-BR_2", true}, {"", false},        {"../x", false},
                 {"a b", false}, {"de\\x", false}};
    // Letters, digits, hyphens and underscores pass. Empty names, dots, slashes, spaces and
    // backslashes fail.
    for (const auto& c : cases)
        EXPECT_EQ(c.bValid, IsValidLanguageName(c.pszName)) << c.pszName;
    // 32 characters is the longest name accepted.
    EXPECT_TRUE(IsValidLanguageName(std::string(32, 'a').c_str()));
    EXPECT_FALSE(IsValidLanguageName(std::string(33, 'a').c_str()));
}

TEST_F(ShellLibraryTest, StateNamesAndTheFactoryFollowTheTable)
{
    const struct
    {
        int nId;
        const char* pszName;
    } names[] = {{1, "LOGO"}, {16, "SELECT"}, {17, "Unknown"}, {32, "SUBMITPUZZLE"}, {-1, "Unknown"}};
    for (const auto& c : names)
        EXPECT_STREQ(c.pszName, CStateMgr::GetStateName(c.nId)) << c.nId;
    // Classes exist for the screens built so far, and for nothing else.
    for (int nId = -1; nId <= 40; ++nId)
    {
        // MakeState returns null for every id outside the list below, and deleting that null does
        // nothing.
        CZorGameState* pState = CStateMgr::MakeState(nId);
        bool bBuilt = nId == STATE_LOGO || nId == STATE_LOGO2 || nId == STATE_TITLE || nId == STATE_LOADING ||
                      nId == STATE_MESSAGEBOX || nId == STATE_MODE || nId == STATE_MENU || nId == STATE_QUIT ||
                      nId == STATE_OPTIONS || nId == STATE_GAMEPLAY ||
                      nId == STATE_POPUPTIP || nId == STATE_SCORENAME || nId == STATE_SCORES ||
                      nId == STATE_EMAILCAPTURE || nId == STATE_NETCHECK || nId == STATE_NONET ||
                      nId == STATE_NOCOMM || nId == STATE_USERNAME || nId == STATE_USERLIST;
        EXPECT_EQ(bBuilt, pState != nullptr) << nId;
        delete pState;
    }
}

// A screen of a layer above the shell, as its registration makes it.
class CUpperScreen : public CZorGameState
{
};

// Makes a new screen on each call; callers here either delete it or hand it to the manager.
CZorGameState* MakeUpperScreen()
{
    return new CUpperScreen;
}

TEST_F(ShellLibraryTest, RegisteredCreatorsMakeTheirTableNumbersFirst)
{
    CStateMgr mgr;
    // Without a creator, STATE_PLAY has no class, so ChangeState refuses it.
    ASSERT_TRUE(mgr.Init(nullptr));
    EXPECT_FALSE(mgr.ChangeState(STATE_PLAY, 0, 0, 0));
    // Registrations are process-wide, so the test removes each one it makes before it ends.
    ASSERT_TRUE(CStateMgr::RegisterStateCreator(STATE_PLAY, MakeUpperScreen));
    ASSERT_TRUE(mgr.ChangeState(STATE_PLAY, 0, 0, 0));
    EXPECT_EQ(STATE_PLAY, mgr.GetCurrentStateId());
    EXPECT_NE(nullptr, dynamic_cast<CUpperScreen*>(mgr.GetCurrentState()));

    // A registration comes before the shell's own class; removing it brings that back.
    ASSERT_TRUE(CStateMgr::RegisterStateCreator(STATE_OPTIONS, MakeUpperScreen));
    CZorGameState* pState = CStateMgr::MakeState(STATE_OPTIONS);
    EXPECT_NE(nullptr, dynamic_cast<CUpperScreen*>(pState));
    delete pState;
    // Registering null removes the creator, and MakeState gives the shell's own class again.
    ASSERT_TRUE(CStateMgr::RegisterStateCreator(STATE_OPTIONS, nullptr));
    pState = CStateMgr::MakeState(STATE_OPTIONS);
    EXPECT_NE(nullptr, pState);
    EXPECT_EQ(nullptr, dynamic_cast<CUpperScreen*>(pState));
    delete pState;

    // Only numbers of the table take a creator.
    for (int nId : {-1, 0, 17, 33, 1000})
    {
        // -1 and 0 lie below the table, 17 has no name in it, and 33 and 1000 lie above it. None
        // takes a creator or makes a state.
        EXPECT_FALSE(CStateMgr::RegisterStateCreator(nId, MakeUpperScreen)) << nId;
        EXPECT_EQ(nullptr, CStateMgr::MakeState(nId)) << nId;
    }

    // Without its registration the play screen is refused again; the current one stays.
    ASSERT_TRUE(CStateMgr::RegisterStateCreator(STATE_PLAY, nullptr));
    // The refused change keeps the current screen, which Term then ends.
    EXPECT_FALSE(mgr.ChangeState(STATE_PLAY, 0, 0, 0));
    EXPECT_NE(nullptr, dynamic_cast<CUpperScreen*>(mgr.GetCurrentState()));
    mgr.Term();
}

TEST_F(ShellLibraryTest, LoadingBarArithmetic)
{
    // The percentage is not capped: a count of 400 gives 132.
    const int counts[][2] = {{3, 0}, {150, 49}, {300, 99}, {301, 100}, {400, 132}};
    for (const auto& c : counts)
        EXPECT_EQ(c[1], CLoadingState::PercentOf(c[0])) << c[0];
    // The bar's right edge starts at 241 and stops at 560 from 100 percent on, 132 included.
    const int rights[][2] = {{0, 241}, {50, 401}, {99, 557}, {100, 560}, {132, 560}};
    for (const auto& c : rights)
        EXPECT_EQ(c[1], CLoadingState::BarRightFor(c[0])) << c[0];
    // Each display depth gets its own colour form: a packed 16-bit pixel, a 0xRRGGBB value at 32
    // bits, and 100 at 8 bits.
    EXPECT_EQ((DWORD)MakePixel16(255, 0, 0), CLoadingState::BarColourFor(16));
    EXPECT_EQ(0xFF0000u, CLoadingState::BarColourFor(32));
    EXPECT_EQ(100u, CLoadingState::BarColourFor(8));
}

TEST_F(ShellLibraryTest, EngineFlagsFollowTheDisplayOptions)
{
    const struct
    {
        bool bFull, bNoSysMem, bPreload;
        DWORD dwFlags;
    } cases[] = {{true, false, false, 5248}, {false, false, false, 5760}, {true, true, false, 4224},
                 {false, true, true, 6784}};
    // Each case gives the whole flag word for one combination of full screen, no system memory and
    // preload.
    for (const auto& c : cases)
        EXPECT_EQ(c.dwFlags, CGameMgr::ComputeEngineFlags(c.bFull, c.bNoSysMem, c.bPreload));
}

class AnswerOk : public CMessageBoxAnswerer
{
public:
    // Records the last request and answers 1 every time.
    int Answer(const MESSAGEBOXREQUEST& r) override
    {
        strText = r.pszText;
        strCaption = r.pszTitle;
        uType = r.uType;
        return 1;
    }
    std::string strText, strCaption;
    UINT uType = 0;
};

TEST_F(ShellLibraryTest, MessageBoxByTextIdsTakesTextsFromIds)
{
    AnswerOk answer;
    SetMessageBoxAnswerer(&answer);
    // The caption id is unknown, so the game name fills the caption, and answer 1 comes back as
    // IDOK.
    EXPECT_EQ(IDOK, MessageBoxByTextIds("GREETING", "NO_SUCH_CAPTION", nullptr, MB_ICONSTOP));
    SetMessageBoxAnswerer(nullptr);
    EXPECT_EQ("Hello there", answer.strText);
    EXPECT_EQ("Quorvel", answer.strCaption);
    EXPECT_EQ((UINT)MB_ICONSTOP, answer.uType);
}
} // namespace
