/*
 * Tests the shell helpers. OpenURLOrDocument must hand only web or mail addresses and existing
 * absolute file paths to the installed URL launcher. LoadString must copy string resources into
 * caller buffers only when they fit. A recording launcher, installed around each OpenURL test,
 * captures what would have opened. A temporary folder supplies real files. The string table is
 * cleared before and after each LoadString test so entries never carry over.
 */
#include "platform/WinShell.h"
#include "platform/WinStringTable.h"
#include "platform/host/CHostFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// Stores each target instead of opening it and reports success, so a test can compare exactly what
// was passed.
class CRecordingLauncher : public CUrlLauncher
{
public:
    bool Launch(const char* pszTarget) override
    {
        m_launched.push_back(pszTarget);
        return true;
    }
    std::vector<std::string> m_launched;
};

class TempFolder
{
public:
    TempFolder()
    {
        // mkdtemp replaces the trailing XXXXXX in place and creates the folder; on failure the
        // path stays empty, which every test asserts.
        char szTemplate[] = "/tmp/quorvel-shell-XXXXXX";
        if (mkdtemp(szTemplate))
            m_strPath = szTemplate;
    }
    ~TempFolder()
    {
        if (!m_strPath.empty())
            std::filesystem::remove_all(m_strPath);
    }
    std::string m_strPath;
};

class OpenURLTest : public ::testing::Test
{
protected:
    // The launcher is installed per test and reset to null afterwards so no global pointer
    // outlives this fixture's member.
    void SetUp() override { SetUrlLauncher(&m_launcher); }
    void TearDown() override { SetUrlLauncher(nullptr); }
    CRecordingLauncher m_launcher;
};
}

TEST_F(OpenURLTest, OnlyWebAddressesAndExistingFilesAreLaunched)
{
    TempFolder folder;
    ASSERT_FALSE(folder.m_strPath.empty());
    std::string strFile = folder.m_strPath + "/manual.html";
    std::ofstream(strFile) << "<html></html>";

    // Rejected texts cover a scheme not at the start, other schemes, whitespace or control
    // characters, a shell separator, folders, missing files and relative paths.
    const struct { std::string strText; bool bLaunched; } cases[] = {
        {"http://www.example.com/", true},
        {"https://www.example.com/a?b=c&d=e", true},
        {"HTTPS://WWW.EXAMPLE.COM", true},
        {"mailto:support@example.com", true},
        {strFile, true},
        {"Visit http://www.example.com", false},
        {"xhttp://www.example.com", false},
        {"ftp://www.example.com", false},
        {"file:///etc/passwd", false},
        {"http://", false},
        {"http://a b", false},
        {"http://a\nb", false},
        {"http://a\tb", false},
        {"mailto:a@b.c;rm -rf /", false},
        {"", false},
        {folder.m_strPath, false},                 // a folder, not a file
        {folder.m_strPath + "/missing.html", false},
        {"manual.html", false},                    // not an absolute path
        {"-h", false},
    };
    for (const auto& c : cases)
    {
        // Cleared per case so each check sees only that case's launch.
        m_launcher.m_launched.clear();
        EXPECT_EQ(c.bLaunched ? TRUE : FALSE, OpenURLOrDocument(c.strText.c_str())) << c.strText;
        if (c.bLaunched)
        {
            ASSERT_EQ(1u, m_launcher.m_launched.size()) << c.strText;
            EXPECT_EQ(c.strText, m_launcher.m_launched[0]);
        }
        else
            EXPECT_TRUE(m_launcher.m_launched.empty()) << c.strText;
    }
    EXPECT_FALSE(OpenURLOrDocument(nullptr));
    EXPECT_TRUE(m_launcher.m_launched.empty());
}

TEST(LoadString, CopiesOnlyWhenTheTextFits)
{
    ClearStringResources();
    SetStringResource(1000, "Hello");
    char buffer[8];
    memset(buffer, '#', sizeof(buffer));
    // A size of 6 holds five characters plus the NUL, so the text is copied and its length
    // returned.
    EXPECT_EQ(5, LoadString(nullptr, 1000, buffer, 6));
    EXPECT_STREQ("Hello", buffer);

    memset(buffer, '#', sizeof(buffer));
    // A size of 5 leaves no room for the NUL: the result is 0 and the buffer stays untouched.
    EXPECT_EQ(0, LoadString(nullptr, 1000, buffer, 5));
    EXPECT_EQ('#', buffer[0]);
    EXPECT_EQ(0, LoadString(nullptr, 1001, buffer, 8));
    EXPECT_EQ(0, LoadString(nullptr, 1000, nullptr, 8));
    // 1000 + 65536 reduces to 1000 in 16 bits, so it finds the same string.
    EXPECT_EQ(5, LoadString(nullptr, 1000 + 65536, buffer, 8));  // ids are 16-bit
    ClearStringResources();
}

TEST(LoadString, StartUpReadsTheStringFileOfTheResourcesFolder)
{
    TempFolder folder;
    ASSERT_FALSE(folder.m_strPath.empty());
    // Binary mode keeps the CRLF ending, which must be stripped along with LF.
    std::ofstream(folder.m_strPath + "/strings.txt", std::ios::binary)
        << "# strings\n"
           "100=http://www.example.com/\n"
           "101=Two\\nlines, a \\\\ and \\x41\r\n"
           "-5=negative id\n"
           "abc=not an id\n"
           "70000=out of range\n"
           "102=bad \\q escape\n";
    ClearStringResources();
    CHostFolders::SetResourcesFolder(folder.m_strPath.c_str());
    // The loader reads the folder while it is set; clearing it right after restores the default
    // for later tests.
    InitNibResources();
    CHostFolders::SetResourcesFolder(nullptr);

    char buffer[128];
    EXPECT_EQ(23, LoadString(nullptr, 100, buffer, sizeof(buffer)));
    EXPECT_STREQ("http://www.example.com/", buffer);
    LoadString(nullptr, 101, buffer, sizeof(buffer));
    EXPECT_STREQ("Two\nlines, a \\ and A", buffer);
    LoadString(nullptr, -5, buffer, sizeof(buffer));
    EXPECT_STREQ("negative id", buffer);
    // An unknown escape drops the whole line, and an id above 16 bits is dropped rather than
    // wrapped.
    EXPECT_EQ(0, LoadString(nullptr, 102, buffer, sizeof(buffer)));
    EXPECT_EQ(0, LoadString(nullptr, 70000, buffer, sizeof(buffer)));
    EXPECT_FALSE(LoadStringFile((folder.m_strPath + "/missing.txt").c_str()));
    ClearStringResources();
}
