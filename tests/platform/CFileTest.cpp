#include "platform/CFile.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <vector>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/AsOrdinaryUser.h"
#include "tests/SkipOutsideCi.h"
#include "tests/platform/FsTestDir.h"

namespace
{
class CFileTest : public FsTestDir
{
};

// What each open-flag combination does to an existing file "old" and to a missing one.
TEST_F(CFileTest, OpenModeTable)
{
    struct Case
    {
        UINT nFlags;
        bool bOpensMissing;     // Open of a missing file succeeds (and creates it)
        const char* pszAfter;   // the existing file "old" after writing "new" and closing
    } cases[] = {
        {0x0000, false, "old"},
        {0x8000, false, "old"},
        {0x1001, true, "new"},
        {0x9001, true, "new"},
        {0x0001, true, "new"},
        {0x2001, true, "oldnew"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nFlags);
        CFile missing;
        EXPECT_EQ(c.bOpensMissing, missing.Open(Path("missing").c_str(), c.nFlags) != FALSE);
        EXPECT_TRUE(missing.Close());
        EXPECT_EQ(c.bOpensMissing, Exists("missing"));
        std::remove(Path("missing").c_str());

        WriteFile("file", "old");
        CFile file;
        ASSERT_TRUE(file.Open(Path("file").c_str(), c.nFlags));
        if (c.nFlags & CFile::modeNoTruncate)
        {
            EXPECT_EQ(3, file.Seek(0, CFile::end));
        }
        bool bWriting = (c.nFlags & CFile::modeWrite) != 0;
        EXPECT_EQ(bWriting, file.Write("new", 3) != FALSE);
        EXPECT_EQ(bWriting, file.Close() != FALSE); // a refused write shows in Close too
        EXPECT_EQ(c.pszAfter, ReadFile("file"));
        EXPECT_EQ(1, CountItems()); // no temporary file left behind
    }
}

TEST_F(CFileTest, ClosedFileReadsNothing)
{
    CFile file;
    EXPECT_FALSE(file.Open(Path("missing").c_str(), 0));
    EXPECT_EQ(0, file.GetLength());
    char buffer[4];
    EXPECT_EQ(0u, file.Read(buffer, sizeof(buffer)));
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_EQ(-1, file.Seek(0, CFile::begin));
    EXPECT_EQ(-1, file.GetPosition());
    EXPECT_TRUE(file.Close());
    EXPECT_STREQ(Path("missing").c_str(), file.GetFilePath());
}

TEST_F(CFileTest, ReadSeekAndLengthKeepPosition)
{
    WriteFile("data", "0123456789");
    CFile file;
    ASSERT_TRUE(file.Open(Path("data").c_str(), CFile::typeBinary));
    EXPECT_FALSE(file.Open(Path("data").c_str(), 0)); // already open
    EXPECT_EQ(4, file.Seek(4, CFile::begin));
    EXPECT_EQ(10, file.GetLength());
    EXPECT_EQ(4, file.GetPosition());
    char buffer[16] = {};
    EXPECT_EQ(3u, file.Read(buffer, 3));
    EXPECT_STREQ("456", buffer);
    EXPECT_EQ(9, file.Seek(-1, CFile::end));
    EXPECT_EQ(1u, file.Read(buffer, sizeof(buffer))); // a short read shows in the count
    EXPECT_EQ(8, file.Seek(-2, CFile::current));
}

TEST_F(CFileTest, ReplacementAppearsOnlyOnClose)
{
    WriteFile("save", "previous");
    ASSERT_EQ(0, chmod(Path("save").c_str(), 0640));
    CFile file;
    ASSERT_TRUE(file.Open(Path("save").c_str(), 0x1001));
    EXPECT_TRUE(file.Write("next", 4));
    EXPECT_EQ("previous", ReadFile("save"));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ("next", ReadFile("save"));

    // The replacement keeps the old file's permissions; a new file gets the usual ones.
    struct stat st;
    ASSERT_EQ(0, stat(Path("save").c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 07777);
    mode_t mask = umask(022);
    CFile fresh;
    ASSERT_TRUE(fresh.Open(Path("fresh").c_str(), 0x1001));
    EXPECT_TRUE(fresh.Close());
    umask(mask);
    ASSERT_EQ(0, stat(Path("fresh").c_str(), &st));
    EXPECT_EQ(0644u, st.st_mode & 07777);
}

// A replacing write goes to the file a link names, and never replaces a read-only file.
TEST_F(CFileTest, ReplacementFollowsLinksAndRespectsReadOnlyFiles)
{
    MakeFolder("real");
    WriteFile("real/save", "old");
    ASSERT_EQ(0, symlink(Path("real/save").c_str(), Path("link").c_str()));
    CFile viaLink;
    ASSERT_TRUE(viaLink.Open(Path("link").c_str(), 0x1001));
    EXPECT_TRUE(viaLink.Write("new", 3));
    EXPECT_TRUE(viaLink.Close());
    EXPECT_EQ("new", ReadFile("real/save"));
    struct stat st;
    ASSERT_EQ(0, lstat(Path("link").c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(1, CountItems("real"));

    WriteFile("locked", "keep");
    ASSERT_EQ(0, chmod(Path("locked").c_str(), 0444));
    RunAsOrdinaryUser(m_strDir, [&]() {
        ASSERT_NE(0, access(Path("locked").c_str(), W_OK)) << "permissions are not enforced";
        CFile locked;
        EXPECT_FALSE(locked.Open(Path("locked").c_str(), 0x1001));
        EXPECT_EQ("keep", ReadFile("locked"));
    });
}

// Positions past what a signed 32-bit value holds are reported as -1, never cut.
TEST_F(CFileTest, HugeFileLengthIsNotTruncated)
{
    WriteFile("huge", "");
    if (truncate(Path("huge").c_str(), 0x80000010LL) != 0)
        SKIP_OUTSIDE_CI() << "no sparse files here";
    CFile file;
    ASSERT_TRUE(file.Open(Path("huge").c_str(), 0));
    EXPECT_EQ(-1, file.GetLength());
    EXPECT_EQ(-1, file.Seek(0, CFile::end));
    EXPECT_EQ(16, file.Seek(16, CFile::begin));
}

// A write that the device refuses is reported by Write or Close, never taken for success.
TEST_F(CFileTest, WriteToFullDeviceIsReported)
{
    CFile small;
    ASSERT_TRUE(small.Open("/dev/full", 0x1001));
    EXPECT_TRUE(small.Write("x", 1)); // still in the stream's buffer
    EXPECT_FALSE(small.Close());

    std::string big(1 << 16, 'x');
    CFile large;
    ASSERT_TRUE(large.Open("/dev/full", 0x1001));
    EXPECT_FALSE(large.Write(big.data(), (UINT)big.size()));
    EXPECT_FALSE(large.Close());
}

// A replacing write that fails part way leaves the previous file whole and nothing else.
TEST_F(CFileTest, FailedReplacementKeepsOldFile)
{
    WriteFile("save", "previous contents");
    struct rlimit old;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &old));
    void (*pOldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = old;
    limit.rlim_cur = 4096;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &limit));

    std::string big(100000, 'y');
    CFile file;
    bool bOpened = file.Open(Path("save").c_str(), 0x1001);
    bool bWritten = bOpened && file.Write(big.data(), (UINT)big.size());
    bool bClosed = file.Close();

    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, pOldHandler);
    ASSERT_TRUE(bOpened);
    EXPECT_FALSE(bWritten);
    EXPECT_FALSE(bClosed);
    EXPECT_EQ("previous contents", ReadFile("save"));
    EXPECT_EQ(1, CountItems());
}

// A write killed mid-way leaves its temporary file; the next write of the same target
// removes it, and every other leftover of that target that no live writer holds. A file
// still being written, the temporaries of other targets and files of other shapes stay.
TEST_F(CFileTest, NextWriteRemovesTheLeftoversOfKilledWrites)
{
    WriteFile("save", "previous");
    // A writer killed after it made its temporary file.
    fflush(nullptr);
    pid_t pid = fork();
    ASSERT_NE(-1, pid);
    if (pid == 0)
    {
        CFile dying;
        dying.Open(Path("save").c_str(), 0x1001);
        dying.Write("half", 4);
        _exit(0);
    }
    int nStatus = 0;
    ASSERT_EQ(pid, waitpid(pid, &nStatus, 0));
    ASSERT_EQ(2, CountItems()) << "the killed write left no temporary file";
    // Two older leftovers of "save", and what must stay.
    WriteFile(".save.Ab3dE9.tmp", "left");
    WriteFile(".save.zzzzzz.tmp", "left");
    WriteFile(".other.Ab3dE9.tmp", "another target's");
    WriteFile(".save.Ab3.tmp", "another shape");
    WriteFile("save.Ab3dE9.tmp", "not hidden");
    WriteFile(".save.QQ11zz.tmp", "being written");
    int fdBusy = open(Path(".save.QQ11zz.tmp").c_str(), O_RDONLY);
    ASSERT_GE(fdBusy, 0);
    ASSERT_EQ(0, flock(fdBusy, LOCK_EX));

    CFile next;
    ASSERT_TRUE(next.Open(Path("save").c_str(), 0x1001));
    EXPECT_TRUE(next.Write("next", 4));
    EXPECT_TRUE(next.Close());
    close(fdBusy);
    EXPECT_EQ("next", ReadFile("save"));
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(m_strDir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected = {".other.Ab3dE9.tmp", ".save.Ab3.tmp", ".save.QQ11zz.tmp", "save",
                                               "save.Ab3dE9.tmp"};
    EXPECT_EQ(expected, names);
}
} // namespace
