// GUID texts, player profiles and the user list with its users file.
#include "data/CZorInfo.h"
#include "game/shell/core/ShellGlobals.h"
#include "game/shell/player/CUserList.h"
#include "game/shell/util/GameGuid.h"
#include "game/shell/util/GameUtil.h"
#include "platform/WinAccount.h"
#include "platform/WinGuid.h"
#include "platform/WinProfile.h"

#include "tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace
{
// Hands out the identifier 00 01 .. 0F.
class CCountingUuid : public CUuidSource
{
public:
    // Fills byte i with i, so every GUID made while this source is set has the same known value.
    void Generate(BYTE abUuid[kUuidBytes]) override
    {
        for (int i = 0; i < kUuidBytes; ++i)
            abUuid[i] = (BYTE)i;
    }
};

// The first three groups print as little-endian numbers with leading zeros dropped: bytes 00 01 02
// 03 give "3020100". Each later byte prints alone, "8" rather than "08".
TEST(GuidTest, BytesPrintLittleEndianGroupsWithoutLeadingZeros)
{
    CCountingUuid source;
    SetUuidSource(&source);
    char sz[kGuidTextSize];
    // true gives the bare form and false the braced form.
    EXPECT_TRUE(MakeGuidString(sz, true));
    EXPECT_STREQ("3020100-504-706-8-9-A-B-C-D-E-F", sz);
    EXPECT_TRUE(MakeGuidString(sz, false));
    EXPECT_STREQ("{3020100-504-706-8-9-A-B-C-D-E-F}", sz);
    SetUuidSource(nullptr);
    EXPECT_FALSE(MakeGuidString(nullptr, true));

    // All bytes 0xFF give the most digits in every group.
    const BYTE abAllOnes[kUuidBytes] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_TRUE(FormatGuidString(abAllOnes, sz, false)); // the longest text fits
    EXPECT_STREQ("{FFFFFFFF-FFFF-FFFF-FF-FF-FF-FF-FF-FF-FF-FF}", sz);
    // The braced longest text fills kGuidTextSize exactly, terminator included.
    EXPECT_EQ((size_t)kGuidTextSize - 1, strlen(sz));
}

TEST(GuidTest, NewGuidsHaveTheAcceptedShape)
{
    char sz[kGuidTextSize];
    // A thousand GUIDs from the default source, each checked against the shape test.
    for (int i = 0; i < 1000; ++i)
    {
        ASSERT_TRUE(MakeGuidString(sz, true));
        ASSERT_TRUE(IsValidGuidString(sz)) << sz;
    }
}

TEST(GuidTest, ShapeCheck)
{
    // The accepted shape is eleven upper-case hex groups joined by hyphens: the first group up to
    // eight digits, the second up to four, byte groups up to two. Empty groups, braces and
    // trailing characters are rejected.
    const struct
    {
        const char* pszText;
        bool bValid;
    } aCases[] = {
        {"3020100-504-706-8-9-A-B-C-D-E-F", true},
        {"FFFFFFFF-FFFF-FFFF-FF-FF-FF-FF-FF-FF-FF-FF", true},
        {"0-0-0-0-0-0-0-0-0-0-0", true},
        {"3020100-504-706-8-9-A-B-C-D-E", false},        // ten groups
        {"3020100-504-706-8-9-A-B-C-D-E-F-1", false},    // twelve groups
        {"123456789-504-706-8-9-A-B-C-D-E-F", false},    // first group too long
        {"3020100-12345-706-8-9-A-B-C-D-E-F", false},    // second group too long
        {"3020100-504-706-123-9-A-B-C-D-E-F", false},    // byte group too long
        {"3020100-504-706-8-9-a-B-C-D-E-F", false},      // lower case
        {"{3020100-504-706-8-9-A-B-C-D-E-F}", false},    // braces
        {"3020100--706-8-9-A-B-C-D-E-F", false},         // empty group
        {"3020100-504-706-8-9-A-B-C-D-E-F ", false},     // trailing blank
        {"../x", false},
        {"", false},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(c.bValid, IsValidGuidString(c.pszText)) << c.pszText;
    EXPECT_FALSE(IsValidGuidString(nullptr));
}

// The account the profile tests run under.
class CScriptedAccount : public CAccountSource
{
public:
    // Hands the scripted names to the profile code; returning false stands for an account that
    // cannot be read, which the guest case uses.
    bool GetAccount(CString& strFullName, CString& strLogin) override
    {
        strFullName = m_strFullName.c_str();
        strLogin = m_strLogin.c_str();
        return m_bKnown;
    }
    bool m_bKnown = true;
    std::string m_strFullName;
    // The login the profile falls back to when the full name is empty.
    std::string m_strLogin = "player";
};

// Each test works in a temp folder. There it gets a texts file giving the guest name, a numbered
// preference store, a settings file name, a data folder for save files and a scripted account. The
// global user list and current profile are reset on both set-up and tear-down.
class ProfileTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        g_ZorInfo.Clear();
        std::string strTexts = m_dir.Path() + "/texts.zif";
        // One text entry: the guest name used when the account is unknown.
        std::ofstream(strTexts) << "[string]\nid=ZIS_USER_GUEST\nval=Guest\n";
        ASSERT_TRUE(g_ZorInfo.Load(strTexts.c_str(), nullptr));
        FreshStore();
        snprintf(g_szSettingsFile, sizeof(g_szSettingsFile), "Quorvel.ini");
        snprintf(g_szDataFolder, sizeof(g_szDataFolder), "%s/data/", m_dir.Path().c_str());
        // The account goes back to its defaults, so a name set by one case does not reach the
        // next.
        m_account = CScriptedAccount();
        SetAccountSource(&m_account);
        g_UserList.Init();
        g_CurrentUser.Clear();
    }
    void TearDown() override
    {
        g_UserList.Term();
        g_CurrentUser.Clear();
        SetAccountSource(nullptr);
        SetPreferencesPath(nullptr);
        g_ZorInfo.Clear();
        g_szDataFolder[0] = 0;
        g_szSettingsFile[0] = 0;
    }
    // An empty preference file of its own.
    void FreshStore()
    {
        // A new number on each call gives each store its own file, so a case can start over
        // partway through.
        SetPreferencesPath((m_dir.Path() + "/preferences" + std::to_string(++m_nStore)).c_str());
    }
    // A start-up: load the users file and make sure someone is current.
    void StartUp()
    {
        g_UserList.Init();
        g_UserList.Load(g_szSettingsFile);
        // Makes sure there is a current profile, creating one from the account when the list is
        // empty.
        g_UserList.EnsureCurrentUser();
    }
    // A shutdown: the current profile back into the list, the list to the users file.
    void ShutDown()
    {
        // StoreCurrentUser runs first so the current profile's changes are part of what
        // SaveUsersFile writes.
        g_UserList.StoreCurrentUser();
        g_UserList.SaveUsersFile();
        g_UserList.Term();
        g_CurrentUser.Clear();
    }
    static std::string Stored(const char* pszSection, const char* pszKey)
    {
        char sz[128];
        // Reads the settings file by the name SetUp gives it, returning "<absent>" for a missing
        // key.
        GetPrivateProfileString(pszSection, pszKey, "<absent>", sz, sizeof(sz), "Quorvel.ini");
        return sz;
    }

    TestTempDir m_dir{"profiles"};
    CScriptedAccount m_account;
    int m_nStore = 0;
};

// The cases run one after another on the same fixture, each after a TearDown and SetUp of its own.
TEST_F(ProfileTest, ProfilesAndTheUserList)
{
    const struct
    {
        const char* pszCase;
        std::function<void(ProfileTest&)> run;
    } aCases[] = {
        {"first run names the profile after the account and saves it at shutdown",
         [](ProfileTest& t) {
             // Only the text before the first comma becomes the name, so "Player One,,," yields
             // "Player One".
             t.m_account.m_strFullName = "Player One,,,";
             t.StartUp();
             ASSERT_EQ(1, g_UserList.GetNumUsers());
             EXPECT_STREQ("Player One", g_CurrentUser.Name);
             EXPECT_STREQ("Player One", g_CurrentUser.ScoreName);
             EXPECT_STREQ("Player One", g_CurrentUser.SubmitName);
             EXPECT_TRUE(IsValidGuidString(g_CurrentUser.Guid));
             std::string strGuid = g_CurrentUser.Guid;
             g_CurrentUser.NumPlays = 7;
             t.ShutDown();
             EXPECT_EQ("1", Stored("Misc", "NumUsers"));
             EXPECT_EQ(strGuid, Stored("Misc", "DefaultUserGuid"));
             EXPECT_EQ("7", Stored("User0", "NumPlays"));
             // Every one of the kMaxUsers slots gets all these keys, unused slots included; only
             // the first and last tip and city keys are checked.
             const char* aKeys[] = {"Name", "ScoreName", "SubmitName", "Guid", "NumPlays", "DisableTips",
                                    "CreateHelpDisplayed", "Tip0", "Tip19", "City0", "City19"};
             for (int i = 0; i < kMaxUsers; ++i)
                 for (const char* pszKey : aKeys)
                     EXPECT_NE("<absent>", Stored(("User" + std::to_string(i)).c_str(), pszKey)) << i << pszKey;
             // StartUp calls Init, so this reads the saved file as a new run would.
             t.StartUp(); // the next run finds the same player current
             EXPECT_EQ(1, g_UserList.GetNumUsers());
             EXPECT_EQ(strGuid, g_CurrentUser.Guid);
             EXPECT_EQ(7, g_CurrentUser.NumPlays);
         }},
        {"a long name is cut to 24 characters, never inside a character",
         [](ProfileTest& t) {
             // 30 letters are cut to 24.
             t.m_account.m_strFullName = std::string(30, 'n');
             t.StartUp();
             EXPECT_EQ(std::string(24, 'n'), g_CurrentUser.Name);
             t.FreshStore();
             g_UserList.Init();
             g_CurrentUser.Clear();
             // 2-byte characters: 12 of them fill the 25 bytes a name may hold, with one
             // byte left over that cannot take half a character.
             std::string strWide;
             for (int i = 0; i < 20; ++i)
                 strWide += "\xC3\xA9";
             t.m_account.m_strFullName = strWide;
             t.StartUp();
             EXPECT_EQ(strWide.substr(0, 24), g_CurrentUser.Name);
         }},
        {"without a name the guest text is used and the score name stays empty",
         [](ProfileTest& t) {
             // An unreadable account gives the guest text from the texts file as the name, with an
             // empty score name, both in the current profile and in the list.
             t.m_account.m_bKnown = false;
             t.StartUp();
             EXPECT_STREQ("Guest", g_CurrentUser.Name);
             EXPECT_STREQ("", g_CurrentUser.ScoreName);
             EXPECT_STREQ("", g_UserList.GetUser(0)->ScoreName);
         }},
        {"an empty full name falls back to the login name",
         [](ProfileTest& t) {
             // The first comma field is empty, so the login "player" is used.
             t.m_account.m_strFullName = ",room 7,,";
             t.StartUp();
             EXPECT_STREQ("player", g_CurrentUser.Name);
         }},
        {"names are found ignoring case, GUIDs exactly",
         [](ProfileTest&) {
             ASSERT_TRUE(g_UserList.AddUser("Ada", false));
             EXPECT_EQ(g_UserList.GetUser(0), g_UserList.FindByName("aDA"));
             EXPECT_TRUE(g_UserList.HasUserNamed("ADA"));
             EXPECT_FALSE(g_UserList.HasUserNamed("Ad"));
             std::string strGuid = g_UserList.GetUser(0)->Guid;
             EXPECT_EQ(g_UserList.GetUser(0), g_UserList.FindByGuid(strGuid.c_str()));
             // Lower-casing the upper-case hex letters changes the GUID, so the exact-match lookup
             // fails.
             for (char& c : strGuid)
                 c = (char)tolower(c);
             EXPECT_EQ(nullptr, g_UserList.FindByGuid(strGuid.c_str()));
             EXPECT_EQ(nullptr, g_UserList.FindByName(nullptr));
             // Indexes outside 0..count-1 give null.
             EXPECT_EQ(nullptr, g_UserList.GetUser(1));
             EXPECT_EQ(nullptr, g_UserList.GetUser(-1));
         }},
        {"removing the middle of three moves the third down",
         [](ProfileTest&) {
             ASSERT_TRUE(g_UserList.AddUser("A", false));
             ASSERT_TRUE(g_UserList.AddUser("B", false));
             ASSERT_TRUE(g_UserList.AddUser("C", false));
             std::string strGuidC = g_UserList.GetUser(2)->Guid;
             // Removing "B" from slot 1 moves "C" into slot 1 with its GUID unchanged.
             EXPECT_TRUE(g_UserList.RemoveByGuid(g_UserList.GetUser(1)->Guid));
             EXPECT_EQ(2, g_UserList.GetNumUsers());
             EXPECT_STREQ("C", g_UserList.GetUser(1)->Name);
             EXPECT_EQ(strGuidC, g_UserList.GetUser(1)->Guid);
             // A well-shaped GUID that no profile has.
             EXPECT_FALSE(g_UserList.RemoveByGuid("1-2-3-4-5-6-7-8-9-A-B"));
             EXPECT_FALSE(g_UserList.RemoveByGuid(nullptr));
         }},
        {"a sixth profile is refused, as is an empty name",
         [](ProfileTest&) {
             for (int i = 0; i < kMaxUsers; ++i)
                 ASSERT_TRUE(g_UserList.AddUser(("P" + std::to_string(i)).c_str(), false));
             EXPECT_TRUE(g_UserList.IsFull());
             // The list is full, so the add fails and no current profile gets a name.
             EXPECT_FALSE(g_UserList.AddUser("Sixth", true));
             EXPECT_EQ(kMaxUsers, g_UserList.GetNumUsers());
             EXPECT_FALSE(g_CurrentUser.HasName());
             // Init empties the list, so the empty-name refusals below are not just the full list
             // refusing.
             g_UserList.Init();
             EXPECT_FALSE(g_UserList.AddUser("", false));
             EXPECT_FALSE(g_UserList.AddUser(nullptr, false));
         }},
        {"a stored count above five reads five profiles",
         [](ProfileTest& t) {
             // Nine profiles are stored with a count of 9. Loading stops at kMaxUsers, and the
             // default GUID points at profile 8, which was not loaded.
             for (int i = 0; i < 9; ++i)
             {
                 std::string strSection = "User" + std::to_string(i);
                 WritePrivateProfileString(strSection.c_str(), "Name", ("P" + std::to_string(i)).c_str(), "");
                 WritePrivateProfileString(strSection.c_str(), "Guid", ("1-2-3-4-5-6-7-8-9-A-" + std::to_string(i)).c_str(), "");
             }
             WritePrivateProfileString("Misc", "NumUsers", "9", "");
             WritePrivateProfileString("Misc", "DefaultUserGuid", "1-2-3-4-5-6-7-8-9-A-8", "");
             EXPECT_EQ(kMaxUsers, g_UserList.Load("Quorvel.ini"));
             EXPECT_STREQ("P4", g_UserList.GetUser(4)->Name);
             EXPECT_FALSE(g_CurrentUser.HasName()); // the default names a profile past the five
             g_UserList.EnsureCurrentUser();
             // With the default not loaded, EnsureCurrentUser takes the first profile; its score
             // name is empty because none was stored.
             EXPECT_STREQ("P0", g_CurrentUser.Name);
             EXPECT_STREQ("", g_CurrentUser.ScoreName);
             (void)t;
         }},
        {"a GUID that is no GUID is replaced and names no file outside the data folder",
         [](ProfileTest& t) {
             WritePrivateProfileString("Misc", "NumUsers", "1", "");
             WritePrivateProfileString("User0", "Name", "Mallory", "");
             // A path-like GUID that fails the shape check; the load swaps it for a fresh one.
             WritePrivateProfileString("User0", "Guid", "../x", "");
             ASSERT_EQ(1, g_UserList.Load("Quorvel.ini"));
             CUserProfile* pUser = g_UserList.GetUser(0);
             EXPECT_TRUE(IsValidGuidString(pUser->Guid)) << pUser->Guid;
             char szPath[kProfilePathSize];
             ASSERT_TRUE(pUser->GetSaveFileName(szPath));
             // A file name is the data folder, a fixed prefix, the GUID and ".sav", so a valid
             // GUID keeps it inside the data folder.
             EXPECT_EQ(std::string(g_szDataFolder) + "Quorvel_" + pUser->Guid + ".sav", szPath);
             ASSERT_TRUE(pUser->GetFileBaseName(szPath));
             EXPECT_EQ(std::string(g_szDataFolder) + "Quorvel_" + pUser->Guid, szPath);
             // Setting the GUID directly skips the load's check, so the name builder checks it
             // again and returns an empty path.
             strcpy(pUser->Guid, "../x"); // a GUID set behind the list's back names nothing
             EXPECT_FALSE(pUser->GetSaveFileName(szPath));
             EXPECT_STREQ("", szPath);
             EXPECT_FALSE(std::filesystem::exists(t.m_dir.Path() + "/x.sav"));
         }},
        {"switching A to B and back keeps A's changes",
         [](ProfileTest& t) {
             t.m_account.m_strFullName = "A";
             t.StartUp();
             ASSERT_TRUE(g_UserList.AddUser("B", false));
             // Changes made to A through the current profile before the switch.
             g_CurrentUser.SetDisableTips(true);
             g_CurrentUser.SetScoreName("Ace");
             g_CurrentUser.SetTipShown(3);
             // Switching to B stores A's changes into the list, and switching back brings them
             // back.
             ASSERT_TRUE(g_UserList.MakeCurrent(g_UserList.FindByName("B")));
             EXPECT_STREQ("B", g_CurrentUser.Name);
             EXPECT_FALSE(g_CurrentUser.GetDisableTips());
             // Written at once: a crash now loses nothing.
             EXPECT_EQ(std::string(g_CurrentUser.Guid), Stored("Misc", "DefaultUserGuid"));
             EXPECT_EQ("1", Stored("User0", "DisableTips"));
             ASSERT_TRUE(g_UserList.MakeCurrent(g_UserList.FindByName("A")));
             EXPECT_TRUE(g_CurrentUser.GetDisableTips());
             EXPECT_STREQ("Ace", g_CurrentUser.GetScoreName());
             EXPECT_TRUE(g_CurrentUser.IsTipShown(3));
         }},
        {"the submit name and the editor's help flag are kept in the users file",
         [](ProfileTest& t) {
             t.m_account.m_strFullName = "Ada";
             t.StartUp();
             EXPECT_STREQ("Ada", g_CurrentUser.GetSubmitName());
             EXPECT_FALSE(g_CurrentUser.IsCreateHelpDisplayed());
             std::string strWide;
             for (int i = 0; i < 20; ++i)
                 strWide += "\xC3\xA9";
             g_CurrentUser.SetSubmitName(strWide.c_str()); // 31 bytes cannot take half of one
             // 15 two-byte characters make 30 bytes.
             EXPECT_EQ(strWide.substr(0, 30), g_CurrentUser.GetSubmitName());
             g_CurrentUser.SetSubmitName(std::string(40, 's').c_str());
             // 40 letters are cut to kUserSubmitNameSize - 1.
             EXPECT_EQ(std::string(kUserSubmitNameSize - 1, 's'), g_CurrentUser.GetSubmitName());
             g_CurrentUser.SetCreateHelpDisplayed(true);
             t.ShutDown();
             EXPECT_EQ(std::string(kUserSubmitNameSize - 1, 's'), Stored("User0", "SubmitName"));
             EXPECT_EQ("1", Stored("User0", "CreateHelpDisplayed"));
             t.StartUp();
             EXPECT_EQ(std::string(kUserSubmitNameSize - 1, 's'), g_CurrentUser.GetSubmitName());
             EXPECT_TRUE(g_CurrentUser.IsCreateHelpDisplayed());
             // A null name clears the submit name.
             g_CurrentUser.SetSubmitName(nullptr);
             EXPECT_STREQ("", g_CurrentUser.GetSubmitName());
         }},
        {"adding and removing write the users file at once",
         [](ProfileTest& t) {
             t.StartUp();
             // The add writes the file with a count of 2 straight away, without a ShutDown.
             ASSERT_TRUE(g_UserList.AddUser("Bea", false));
             EXPECT_EQ("2", Stored("Misc", "NumUsers"));
             EXPECT_EQ("Bea", Stored("User1", "Name"));
             // Removing slot 0 moves Bea down, and the file follows at once.
             ASSERT_TRUE(g_UserList.RemoveByGuid(g_UserList.GetUser(0)->Guid));
             EXPECT_EQ("1", Stored("Misc", "NumUsers"));
             EXPECT_EQ("Bea", Stored("User0", "Name"));
         }},
        {"a list never loaded does not replace the stored profiles",
         [](ProfileTest&) {
             // The stored count is 3 but Load never ran, so SaveUsersFile refuses and the one
             // added profile does not replace the three stored ones.
             WritePrivateProfileString("Misc", "NumUsers", "3", "");
             EXPECT_TRUE(g_UserList.AddUser("Early", true));
             EXPECT_FALSE(g_UserList.SaveUsersFile());
             EXPECT_EQ("3", Stored("Misc", "NumUsers"));
         }},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszCase);
        // The fixture's SetUp has already run; TearDown then SetUp gives every case, the first
        // included, a fresh store, account and list.
        TearDown();
        SetUp();
        c.run(*this);
    }
}

// Tests a bare profile record. Create cuts the name to each of the three name fields' own sizes,
// tip indexes outside 0..kUserNumTips-1 are ignored, and ResetTips clears both tip and city flags.
TEST(ProfileRecordTest, CreateCutsTheNamesAndTipFlagsStayInRange)
{
    CUserProfile profile;
    EXPECT_FALSE(profile.Create(nullptr));
    std::string strLong(40, 'z');
    ASSERT_TRUE(profile.Create(strLong.c_str()));
    EXPECT_EQ(std::string(kUserNameSize - 1, 'z'), profile.Name);
    EXPECT_EQ(std::string(kUserScoreNameSize - 1, 'z'), profile.ScoreName);
    EXPECT_EQ(std::string(kUserSubmitNameSize - 1, 'z'), profile.SubmitName);
    // Both indexes are out of range, so only the last valid one is marked, as checked next.
    profile.SetTipShown(-1);
    profile.SetTipShown(kUserNumTips);
    profile.SetTipShown(kUserNumTips - 1);
    EXPECT_TRUE(profile.IsTipShown(kUserNumTips - 1));
    EXPECT_FALSE(profile.IsTipShown(0));
    profile.SetCityShown(2);
    profile.ResetTips();
    EXPECT_FALSE(profile.IsTipShown(kUserNumTips - 1));
    EXPECT_FALSE(profile.IsCityShown(2));
    // A null section or file name makes the write and the read fail.
    EXPECT_FALSE(profile.WriteProfile(nullptr, "f"));
    EXPECT_FALSE(profile.ReadProfile("s", nullptr));
}
} // namespace
