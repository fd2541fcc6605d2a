/*
 * Tests the profile functions that stand in for Win32 INI access using a single preference file,
 * whose path SetPreferencesPath sets. Section and key are joined as "Section:Key", and the
 * file-name argument does not choose the file, as reads through other names show. The fixture
 * points the store at a fresh temporary folder and deletes that folder afterwards; Reopen drops
 * cached state, and separate CHostProfileStore objects on the same path stand for other running
 * copies. Cases cover value parsing and buffer limits, the escaped file format, failure on a full
 * disk or an unwritable folder, concurrent writers, batches written once at commit, and file
 * permissions.
 */
#include "platform/WinProfile.h"
#include "platform/host/CHostProfileStore.h"
#include "tests/AsOrdinaryUser.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Reads the file byte for byte so tests can check that a failed write left it unchanged.
std::string ReadWholeFile(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's with a unique name and creates the folder; the preference file
        // lies in a subfolder that does not exist yet, so the first write must create it.
        char szTemplate[] = "/tmp/quorvel-settings-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(szTemplate));
        m_strDir = szTemplate;
        m_strPath = m_strDir + "/Quorvel/preferences";
        SetPreferencesPath(m_strPath.c_str());
    }
    void TearDown() override
    {
        SetPreferencesPath(nullptr);
        std::filesystem::remove_all(m_strDir);
    }
    // Forgets what the store has cached, as a new run of the program would.
    void Reopen() { SetPreferencesPath(m_strPath.c_str()); }

    // Reads through GetPrivateProfileString with the default "none" into a buffer of exactly
    // nBuffer bytes prefilled with '?'. It returns the text up to the NUL the call writes and, if
    // asked, the length the call reported.
    std::string ReadString(const char* pszSection, const char* pszKey, size_t nBuffer,
                           DWORD* pdwLength = nullptr)
    {
        std::vector<char> buffer(nBuffer, '?');
        DWORD dwLength = GetPrivateProfileString(pszSection, pszKey, "none", buffer.data(),
                                                 (DWORD)nBuffer, "Quorvel.ini");
        if (pdwLength)
            *pdwLength = dwLength;
        return std::string(buffer.data());
    }

    std::string m_strDir;
    std::string m_strPath;
};
}

TEST_F(SettingsTest, WrittenValuesReadBackAcrossAFreshStore)
{
    EXPECT_EQ(1, WritePrivateProfileString("Display", "FullScreen", "1", "Quorvel.ini"));
    // Written under a different file name yet read back through the helper's name: every name
    // reaches the same file.
    EXPECT_EQ(1, WritePrivateProfileString("Misc", "DefaultUserGuid", "abc-123", "other.ini"));
    EXPECT_EQ(1, GetPrivateProfileInt("Display", "FullScreen", 0, "Quorvel.ini"));
    EXPECT_EQ("abc-123", ReadString("Misc", "DefaultUserGuid", 64));

    Reopen();
    // After Reopen the value comes from disk, not from the cache.
    EXPECT_EQ(1, GetPrivateProfileInt("Display", "FullScreen", 0, "another.ini"));
    CHostProfileStore fresh(m_strPath);
    std::string strValue;
    // The raw store sees the entry as section and key joined by a colon.
    ASSERT_TRUE(fresh.Get("Misc:DefaultUserGuid", strValue));
    EXPECT_EQ("abc-123", strValue);

    // Rewriting replaces the value.
    EXPECT_EQ(1, WritePrivateProfileString("Display", "FullScreen", "0", nullptr));
    Reopen();
    EXPECT_EQ(0, GetPrivateProfileInt("Display", "FullScreen", 1, nullptr));
}

TEST_F(SettingsTest, IntegersReadOnlyFromWholeDecimalText)
{
    // Only whole decimal text with an optional sign that fits a 32-bit int parses. Spaces,
    // trailing letters, decimals, hex, a lone sign and out-of-range values all give -1, the
    // default passed in; 2147483648 is one past the maximum.
    const struct { const char* pszStored; INT nExpected; } cases[] = {
        {"42", 42},       {"-17", -17},        {"+8", 8},         {"2147483647", 2147483647},
        {"12abc", -1},    {"", -1},            {" 7", -1},        {"7 ", -1},
        {"1.5", -1},      {"0x10", -1},        {"-", -1},         {"2147483648", -1},
        {"-2147483649", -1},
    };
    for (const auto& c : cases)
    {
        ASSERT_EQ(1, WritePrivateProfileString("Levels", "Level", c.pszStored, nullptr));
        EXPECT_EQ(c.nExpected, GetPrivateProfileInt("Levels", "Level", -1, nullptr))
            << '"' << c.pszStored << '"';
    }
    // A key that was never written also gives the default.
    EXPECT_EQ(5, GetPrivateProfileInt("Levels", "Missing", 5, nullptr));
}

TEST_F(SettingsTest, StringDefaultsForMissingAndTooLongValues)
{
    DWORD dwLength = 0;
    EXPECT_EQ("none", ReadString("Misc", "DefaultUserGuid", 16, &dwLength));
    // A missing key copies the default and returns its length, 4.
    EXPECT_EQ(4u, dwLength);

    ASSERT_EQ(1, WritePrivateProfileString("Misc", "Name", "abcdef", nullptr));
    // A 7-byte buffer holds the six letters and the NUL, and the call returns 6.
    EXPECT_EQ("abcdef", ReadString("Misc", "Name", 7, &dwLength));
    EXPECT_EQ(6u, dwLength);
    EXPECT_EQ("none", ReadString("Misc", "Name", 6, &dwLength));  // no room for the NUL
    EXPECT_EQ(4u, dwLength);
    // Even the default is cut to the buffer rather than overrunning it.
    EXPECT_EQ("no", ReadString("Misc", "Name", 3, &dwLength));
    EXPECT_EQ(2u, dwLength);
}

TEST_F(SettingsTest, KeysLongerThan63CharactersAreRefused)
{
    std::string strKey63(63 - 5, 'k');  // "Misc:" + 58
    std::string strKey64(64 - 5, 'k');
    // "Misc:" plus 58 k's makes 63 characters, the longest accepted; one more character makes the
    // write fail and the read return the default 0.
    EXPECT_EQ(1, WritePrivateProfileString("Misc", strKey63.c_str(), "3", nullptr));
    EXPECT_EQ(3, GetPrivateProfileInt("Misc", strKey63.c_str(), 0, nullptr));
    EXPECT_EQ(0, WritePrivateProfileString("Misc", strKey64.c_str(), "4", nullptr));
    EXPECT_EQ(0, GetPrivateProfileInt("Misc", strKey64.c_str(), 0, nullptr));
    // A null value is refused too.
    EXPECT_EQ(0, WritePrivateProfileString("Misc", "Null", nullptr, nullptr));
}

TEST_F(SettingsTest, AnyTextRoundTripsThroughTheFile)
{
    std::string strBytes;
    // Every byte value except NUL, which cannot be passed in a C string.
    for (int i = 1; i < 256; i++)
        strBytes += (char)i;
    // Newlines, backslashes that look like escapes, '=' signs, an empty value, and a section and
    // key holding '#', '=' and a newline must all survive the file's escaping across Reopen. The
    // empty value must read back empty rather than as the default.
    const struct { const char* pszSection; const char* pszKey; std::string strValue; } cases[] = {
        {"Scores", "Lines", "first\nsecond\r\nthird\n"},
        {"Scores", "Escapes", "back\\slash \\n not a newline \\x41"},
        {"Scores", "Equals", "a=b==c"},
        {"Scores", "Empty", ""},
        {"Scores", "Bytes", strBytes},
        {"#Odd=Section", "key=with\nnewline", "v"},
    };
    for (const auto& c : cases)
        ASSERT_EQ(1, WritePrivateProfileString(c.pszSection, c.pszKey, c.strValue.c_str(), nullptr));
    Reopen();
    for (const auto& c : cases)
        EXPECT_EQ(c.strValue, ReadString(c.pszSection, c.pszKey, 1024)) << c.pszKey;
}

TEST_F(SettingsTest, LeaderboardSizedValue)
{
    std::string strBoard;
    // Builds a value of at least 400 KiB from numbered name=value pairs.
    for (int i = 0; strBoard.size() < 400 * 1024; i++)
        strBoard += "name" + std::to_string(i) + "=" + std::to_string(i * 7919) + "&";
    ASSERT_EQ(1, WritePrivateProfileString("Online", "expert_alltime", strBoard.c_str(), nullptr));
    Reopen();
    EXPECT_EQ(strBoard, ReadString("Online", "expert_alltime", strBoard.size() + 1));
    // A 384 KiB buffer, smaller than the value, gets the default rather than a cut value.
    EXPECT_EQ("none", ReadString("Online", "expert_alltime", 393216));
}

TEST_F(SettingsTest, FailedWritesReportFailureAndKeepTheOldFile)
{
    ASSERT_EQ(1, WritePrivateProfileString("Display", "FullScreen", "1", nullptr));
    std::string strBefore = ReadWholeFile(m_strPath);

    // A full disk, even for root: files may not grow past 4 KB while the limit holds.
    {
        struct rlimit oldLimit;
        ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &oldLimit));
        struct rlimit smallLimit = oldLimit;
        // Only the soft limit drops to 4096 bytes; the hard limit stays, so the old limit can be
        // restored.
        smallLimit.rlim_cur = 4096;
        // Past the limit the kernel sends SIGXFSZ, which ends the process by default; with the
        // signal ignored, the write just fails.
        void (*pfnOldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &smallLimit));
        std::string strBig(64 * 1024, 'b');
        int nResult = WritePrivateProfileString("Online", "Board", strBig.c_str(), nullptr);
        int nSmallResult = WritePrivateProfileString("Display", "FullScreen", "0", nullptr);
        // Limit and handler are restored before the checks, so Reopen and the later writes in this
        // test run unlimited.
        setrlimit(RLIMIT_FSIZE, &oldLimit);
        signal(SIGXFSZ, pfnOldHandler);
        EXPECT_EQ(0, nResult);
        EXPECT_EQ(1, nSmallResult);  // a write that fits still goes through
        // The failed write is not kept in memory either.
        EXPECT_EQ("none", ReadString("Online", "Board", 128 * 1024));
        Reopen();
        EXPECT_EQ(0, GetPrivateProfileInt("Display", "FullScreen", 7, nullptr));
        EXPECT_EQ("none", ReadString("Online", "Board", 128 * 1024));
        // Sets FullScreen back to 1 so the file should again match its earlier bytes.
        ASSERT_EQ(1, WritePrivateProfileString("Display", "FullScreen", "1", nullptr));
    }
    EXPECT_EQ(strBefore, ReadWholeFile(m_strPath));
    // A failed write must not leave extra files beside the preference file.
    std::vector<std::string> leftovers;
    for (const auto& entry : std::filesystem::directory_iterator(m_strDir + "/Quorvel"))
        leftovers.push_back(entry.path().filename().string());
    EXPECT_EQ(std::vector<std::string>{"preferences"}, leftovers) << "temporary files left";

    // A read-only folder (as an ordinary user: root writes anyway).
    std::filesystem::permissions(m_strDir + "/Quorvel", std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_exec);
    RunAsOrdinaryUser(m_strDir, []() {
        // The write fails even though the file itself is still writable, so writing needs to
        // create entries in the folder; the old value stays.
        EXPECT_EQ(0, WritePrivateProfileString("Display", "FullScreen", "0", nullptr));
        EXPECT_EQ(1, GetPrivateProfileInt("Display", "FullScreen", 7, nullptr));
    });
    std::filesystem::permissions(m_strDir + "/Quorvel", std::filesystem::perms::owner_all);
    EXPECT_EQ(strBefore, ReadWholeFile(m_strPath));

    // A preference folder whose parent is a regular file cannot be made.
    std::string strBlocked = m_strDir + "/plainfile";
    std::ofstream(strBlocked) << "x";
    std::string strUnder = strBlocked + "/Quorvel/preferences";
    SetPreferencesPath(strUnder.c_str());
    // No folder can be made under a regular file, so the write fails and the read falls back to 7.
    EXPECT_EQ(0, WritePrivateProfileString("Display", "FullScreen", "1", nullptr));
    EXPECT_EQ(7, GetPrivateProfileInt("Display", "FullScreen", 7, nullptr));
}

// The check a game makes at start-up, before it trusts that its settings will be kept.
TEST_F(SettingsTest, CanWriteTellsWhetherTheFileCouldBeReplaced)
{
    char szPath[512];
    // GetPreferencesPath returns the path's length, not counting the NUL.
    EXPECT_EQ(m_strPath.size(), GetPreferencesPath(szPath, sizeof(szPath)));
    EXPECT_EQ(m_strPath, szPath);
    // A buffer exactly the path's length leaves no room for the NUL, so the call returns 0 and an
    // empty string.
    EXPECT_EQ(0u, GetPreferencesPath(szPath, (DWORD)m_strPath.size()));
    EXPECT_STREQ("", szPath);

    // Neither the file nor its folder exists yet: the folder above may be written.
    EXPECT_TRUE(CanWritePreferences());
    EXPECT_FALSE(std::filesystem::exists(m_strDir + "/Quorvel")) << "the check made the folder";
    ASSERT_EQ(1, WritePrivateProfileString("Display", "FullScreen", "1", nullptr));
    EXPECT_TRUE(CanWritePreferences());

    // Read-only file, read-only folder (as an ordinary user: root writes anyway).
    std::filesystem::permissions(m_strPath, std::filesystem::perms::owner_read);
    // A read-only file makes the check fail.
    RunAsOrdinaryUser(m_strDir, []() { EXPECT_FALSE(CanWritePreferences()); });
    std::filesystem::permissions(m_strPath, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::permissions(m_strDir + "/Quorvel", std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_exec);
    // A writable file in a read-only folder fails as well, since the file could not be replaced.
    RunAsOrdinaryUser(m_strDir, []() { EXPECT_FALSE(CanWritePreferences()); });
    std::filesystem::permissions(m_strDir + "/Quorvel", std::filesystem::perms::owner_all);

    // Under a regular file no folder can be made, whoever asks.
    std::string strBlocked = m_strDir + "/plainfile";
    std::ofstream(strBlocked) << "x";
    SetPreferencesPath((strBlocked + "/Quorvel/preferences").c_str());
    EXPECT_FALSE(CanWritePreferences());
}

TEST_F(SettingsTest, DamagedLinesAreSkipped)
{
    std::filesystem::create_directories(m_strDir + "/Quorvel");
    // The lines cover a comment, a line without '=', an empty key, a value ending in a lone
    // backslash, a short hex escape, an unknown escape, and a last line with no newline.
    std::ofstream(m_strPath, std::ios::binary)
        << "# comment\n"
           "no equals sign\n"
           "=no key\n"
           "Bad:Escape=ends in \\\n"
           "Bad:Hex=\\x4\n"
           "Bad:Unknown=\\q\n"
           "Good:One=1\n"
           "Good:Two=2";  // no final newline
    // Bad lines are skipped one at a time: good lines after them still load.
    EXPECT_EQ(1, GetPrivateProfileInt("Good", "One", 0, nullptr));
    EXPECT_EQ(2, GetPrivateProfileInt("Good", "Two", 0, nullptr));
    EXPECT_EQ("none", ReadString("Bad", "Escape", 64));
    EXPECT_EQ("none", ReadString("Bad", "Hex", 64));
    EXPECT_EQ("none", ReadString("Bad", "Unknown", 64));
}

TEST_F(SettingsTest, DefaultLocationFollowsXdgConfigHome)
{
    // The variable is saved here and restored at the end so other tests see the environment
    // unchanged.
    const char* pszOld = getenv("XDG_CONFIG_HOME");
    std::string strOld = pszOld ? pszOld : "";
    setenv("XDG_CONFIG_HOME", m_strDir.c_str(), 1);
    EXPECT_EQ(m_strDir + "/Quorvel/preferences", CHostProfileStore::GetDefaultPath());
    setenv("XDG_CONFIG_HOME", "relative/path", 1);  // ignored: not absolute
    std::string strHome = getenv("HOME") ? getenv("HOME") : "";
    // Without HOME the fallback is not checked.
    if (!strHome.empty())
    {
        EXPECT_EQ(strHome + "/.config/Quorvel/preferences", CHostProfileStore::GetDefaultPath());
    }
    if (pszOld)
        setenv("XDG_CONFIG_HOME", strOld.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST_F(SettingsTest, ConcurrentWritersLoseNothing)
{
    // Threads of one process, each writing its own keys.
    std::vector<std::thread> writers;
    // Four threads of one process each write 10 keys; every write must keep the keys the other
    // threads wrote.
    for (int t = 0; t < 4; t++)
        writers.emplace_back([t]() {
            for (int i = 0; i < 10; i++)
            {
                std::string strKey = "T" + std::to_string(t) + "K" + std::to_string(i);
                EXPECT_EQ(1, WritePrivateProfileString("Race", strKey.c_str(),
                                                       std::to_string(t * 100 + i).c_str(), nullptr));
            }
        });
    for (std::thread& writer : writers)
        writer.join();

    // A second store on the same file, as a second running copy of the program has.
    CHostProfileStore other(m_strPath);
    // Each side must see the other's write, so a write merges with what the file holds and a read
    // does not rely on a stale copy.
    ASSERT_TRUE(other.Set("Misc:Other", "from the other copy"));
    ASSERT_EQ(1, WritePrivateProfileString("Misc", "Mine", "from this copy", nullptr));
    EXPECT_EQ("from the other copy", ReadString("Misc", "Other", 64));
    std::string strValue;
    ASSERT_TRUE(other.Get("Misc:Mine", strValue));
    EXPECT_EQ("from this copy", strValue);

    // A second process writing at the same time.
    pid_t child = fork();
    ASSERT_NE(-1, child);
    // The child uses its own store and leaves through _exit, which skips the atexit handlers and
    // test-framework teardown it inherited from the parent; its exit code reports whether all 20
    // writes succeeded.
    if (child == 0)
    {
        CHostProfileStore store(m_strPath);
        bool bOk = true;
        for (int i = 0; i < 20; i++)
            bOk = store.Set("Child:K" + std::to_string(i), std::to_string(i)) && bOk;
        _exit(bOk ? 0 : 1);
    }
    // The parent writes its 20 keys while the child may still be writing.
    for (int i = 0; i < 20; i++)
        EXPECT_EQ(1, WritePrivateProfileString("Parent", ("K" + std::to_string(i)).c_str(),
                                               std::to_string(i).c_str(), nullptr));
    int nStatus = 0;
    ASSERT_EQ(child, waitpid(child, &nStatus, 0));
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);

    // Read back from disk, the child's keys, the parent's keys, the threads' keys and both copies'
    // Misc keys must all be present.
    Reopen();
    for (int i = 0; i < 20; i++)
    {
        std::string strKey = "K" + std::to_string(i);
        EXPECT_EQ(i, GetPrivateProfileInt("Child", strKey.c_str(), -1, nullptr)) << strKey;
        EXPECT_EQ(i, GetPrivateProfileInt("Parent", strKey.c_str(), -1, nullptr)) << strKey;
    }
    for (int t = 0; t < 4; t++)
        for (int i = 0; i < 10; i++)
        {
            std::string strKey = "T" + std::to_string(t) + "K" + std::to_string(i);
            EXPECT_EQ(t * 100 + i, GetPrivateProfileInt("Race", strKey.c_str(), -1, nullptr)) << strKey;
        }
    EXPECT_EQ("from the other copy", ReadString("Misc", "Other", 64));
    EXPECT_EQ("from this copy", ReadString("Misc", "Mine", 64));
}

TEST_F(SettingsTest, BatchWritesTheFileOnceAtCommit)
{
    ASSERT_EQ(1, WritePrivateProfileString("Display", "FullScreen", "1", nullptr));
    std::string strBefore = ReadWholeFile(m_strPath);

    // Writes inside a batch are kept in memory; the file is written once, when the outermost batch
    // commits.
    BeginProfileBatch();
    EXPECT_EQ(1, WritePrivateProfileString("Display", "FullScreen", "0", nullptr));
    BeginProfileBatch();  // a nested batch commits with the outer one
    EXPECT_EQ(1, WritePrivateProfileString("User0", "Name", "Ada", nullptr));
    // A null key is still refused inside a batch.
    EXPECT_EQ(0, WritePrivateProfileString("Misc", nullptr, "x", nullptr));
    // Closing the inner batch reports success without writing.
    EXPECT_EQ(1, CommitProfileBatch());
    EXPECT_EQ(strBefore, ReadWholeFile(m_strPath)) << "written before the outer commit";
    // Reads see the batch, and another store on the file does not yet.
    EXPECT_EQ(0, GetPrivateProfileInt("Display", "FullScreen", 7, nullptr));
    EXPECT_EQ("Ada", ReadString("User0", "Name", 16));
    CHostProfileStore other(m_strPath);
    // Written to the file by another store while the batch is open; the outer commit must keep it,
    // so the commit merges with the file instead of overwriting it.
    ASSERT_TRUE(other.Set("Misc:Other", "kept"));
    EXPECT_EQ(1, CommitProfileBatch());

    Reopen();
    EXPECT_EQ(0, GetPrivateProfileInt("Display", "FullScreen", 7, nullptr));
    EXPECT_EQ("Ada", ReadString("User0", "Name", 16));
    EXPECT_EQ("kept", ReadString("Misc", "Other", 16));
    EXPECT_EQ(0, CommitProfileBatch()) << "no batch open";
    // Outside a batch, writes reach the disk at once again.
    ASSERT_EQ(1, WritePrivateProfileString("Display", "FullScreen", "1", nullptr));
    CHostProfileStore fresh(m_strPath);
    std::string strValue;
    ASSERT_TRUE(fresh.Get("Display:FullScreen", strValue));
    EXPECT_EQ("1", strValue);
}

TEST_F(SettingsTest, FailedCommitKeepsThePreviousFileByteForByte)
{
    ASSERT_EQ(1, WritePrivateProfileString("Display", "FullScreen", "1", nullptr));
    std::string strBefore = ReadWholeFile(m_strPath);
    std::filesystem::permissions(m_strDir + "/Quorvel", std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_exec);
    // Writes inside the batch succeed because they only change memory; the commit is what fails in
    // the read-only folder.
    RunAsOrdinaryUser(m_strDir, [this, &strBefore]() {
        BeginProfileBatch();
        for (int i = 0; i < 50; i++)
            EXPECT_EQ(1, WritePrivateProfileString("User1", ("Key" + std::to_string(i)).c_str(),
                                                   "v", nullptr));
        EXPECT_EQ(1, WritePrivateProfileString("Display", "FullScreen", "0", nullptr));
        EXPECT_EQ(0, CommitProfileBatch());
        // The batch is dropped: reads give what the file holds.
        EXPECT_EQ(1, GetPrivateProfileInt("Display", "FullScreen", 7, nullptr));
        EXPECT_EQ("none", ReadString("User1", "Key0", 16));
        EXPECT_EQ(strBefore, ReadWholeFile(m_strPath));
    });
    std::filesystem::permissions(m_strDir + "/Quorvel", std::filesystem::perms::owner_all);
    EXPECT_EQ(strBefore, ReadWholeFile(m_strPath));
    // Exactly one entry, the preference file, remains in the folder.
    EXPECT_EQ(1u, (size_t)std::distance(std::filesystem::directory_iterator(m_strDir + "/Quorvel"),
                                        std::filesystem::directory_iterator()))
        << "temporary files left";
}

TEST_F(SettingsTest, PreferenceFileIsForItsOwnerOnly)
{
    ASSERT_EQ(1, WritePrivateProfileString("Display", "FullScreen", "1", nullptr));
    struct stat st;
    ASSERT_EQ(0, stat(m_strPath.c_str(), &st));
    // Masking with 07777 compares only the permission bits: owner read and write, nothing for
    // anyone else.
    EXPECT_EQ(0600u, st.st_mode & 07777);
    // A file that others could read is narrowed at the next write.
    ASSERT_EQ(0, chmod(m_strPath.c_str(), 0644));
    BeginProfileBatch();
    ASSERT_EQ(1, WritePrivateProfileString("Display", "FullScreen", "0", nullptr));
    // Committing the batch rewrites the file, which sets the mode back to 0600.
    ASSERT_EQ(1, CommitProfileBatch());
    ASSERT_EQ(0, stat(m_strPath.c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 07777);
}
