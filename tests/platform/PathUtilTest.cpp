/*
 * Tests the host versions of the path, byte-order and memory helpers: splitting paths into parts,
 * little-endian swaps, GlobalAlloc handles and copy buffers, resource and data folders set through
 * CHostFolders, the current directory and full path names, the temp and system folders, and
 * copying a file into a folder by FSRef. Fixture tests work in a scratch directory from FsTestDir.
 * TearDown clears the resource and data folders so that no later test sees them.
 * CurrentDirectoryAndFullPathName changes the process directory and restores it at the end.
 */
#include "platform/PathUtil.h"

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileMgrUtil.h"
#include "platform/GlobalMemory.h"
#include "platform/host/CHostFolders.h"
#include "tests/platform/FsTestDir.h"

namespace
{
TEST(PathUtilSplit, Table)
{
    // Each case gives a path and the drive, directory, name and extension it must split into.
    struct Case
    {
        const char* pszPath;
        const char *pszDrive, *pszDir, *pszName, *pszExt;
    } cases[] = {
        {"Disk:Folder:File.txt", "Disk:", "Folder:", "File", ".txt"},
        {"/a/b/c.d", "", "/a/b/", "c", ".d"},
        {"a.b/c", "a.b/", "", "c", ""},
        {"file", "", "", "file", ""},
        {"/a.dir/name", "", "/a.dir/", "name", ""},
        {"/x/archive.tar.gz", "", "/x/", "archive.tar", ".gz"},
        {"C:\\games\\main.rez", "C:\\", "games\\", "main", ".rez"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszPath);
        char szDrive[256], szDir[256], szName[256], szExt[256];
        // Only a dot after the last separator starts the extension: "/x/archive.tar.gz" gives the
        // name archive.tar with .gz, and "/a.dir/name" has none, because its dot sits in the
        // directory.
        _splitpath(c.pszPath, szDrive, szDir, szName, szExt);
        EXPECT_STREQ(c.pszDrive, szDrive);
        EXPECT_STREQ(c.pszDir, szDir);
        EXPECT_STREQ(c.pszName, szName);
        EXPECT_STREQ(c.pszExt, szExt);
    }
}

TEST(PathUtilSplit, LongPartsAreCutAndNullOutputsSkipped)
{
    // Each part is 300 characters long and each output buffer is 256 bytes, so each part is cut to
    // 255 characters plus the terminator; the extension keeps its dot and so holds 254 e's, and
    // the null drive output is skipped.
    std::string strPath = "/" + std::string(300, 'd') + "/" + std::string(300, 'n') + "." + std::string(300, 'e');
    char szDir[256], szName[256], szExt[256];
    _splitpath(strPath.c_str(), nullptr, szDir, szName, szExt);
    EXPECT_EQ(255u, strlen(szDir));
    EXPECT_EQ(std::string(255, 'n'), szName);
    EXPECT_EQ("." + std::string(254, 'e'), szExt);
}

TEST(PathUtilSwap, StoredLittleEndianValues)
{
    const unsigned char bytes[4] = {0x01, 0x02, 0x03, 0x04};
    uint32_t n32;
    uint16_t n16;
    memcpy(&n32, bytes, 4);
    memcpy(&n16, bytes, 2);
    // The expected values are the stored bytes read least significant first, so 01 02 gives 0x0201
    // whatever the host's byte order.
    EXPECT_EQ(0x04030201u, SwapLE32(n32));
    EXPECT_EQ(0x0201u, SwapLE16(n16));
}

TEST(PathUtilGlobal, HandlesAndPointers)
{
    // Zero flags are refused with null, while the flags used next give a zero-filled block of 16
    // bytes.
    EXPECT_EQ(nullptr, GlobalAlloc(0, 16));
    HGLOBAL h = GlobalAlloc(0x42, 16);
    ASSERT_NE(nullptr, h);
    const unsigned char* p = static_cast<const unsigned char*>(GlobalLock(h));
    ASSERT_NE(nullptr, p);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(0, p[i]);
    EXPECT_EQ(nullptr, GlobalFree(h));
    EXPECT_EQ(nullptr, GlobalLock(h)); // freed handles are recognised
    EXPECT_EQ(nullptr, GlobalFree(h));
    int nLocal = 0;
    // A pointer to a stack variable is no handle, so locking it yields null.
    EXPECT_EQ(nullptr, GlobalLock(&nLocal));

    uint32_t nActual = 0;
    void* pBuffer = NewCopyBuffer(10000, &nActual);
    ASSERT_NE(nullptr, pBuffer);
    // A request for 10000 bytes is granted 8192, and the granted size comes back through nActual;
    // without a place to report it, the call returns null.
    EXPECT_EQ(8192u, nActual);
    EXPECT_EQ(pBuffer, GlobalLock(pBuffer)); // a pointer block comes back unchanged
    GlobalFree(pBuffer);
    EXPECT_EQ(nullptr, NewCopyBuffer(10000, nullptr));
}

class PathUtilTest : public FsTestDir
{
protected:
    void TearDown() override
    {
        // Both folders are reset before the scratch directory goes away, so no later test resolves
        // paths into it.
        CHostFolders::SetResourcesFolder(nullptr);
        CHostFolders::SetDataFolder(nullptr);
        FsTestDir::TearDown();
    }
};

TEST_F(PathUtilTest, ResourcePath)
{
    MakeFolder("res");
    WriteFile("res/MAIN.REZ", "x");
    CHostFolders::SetResourcesFolder(Path("res").c_str());
    char szPath[1024];
    ASSERT_TRUE(GetResourcePath(nullptr, szPath, sizeof(szPath)));
    EXPECT_EQ(Path("res/"), szPath);
    ASSERT_TRUE(GetResourcePath("MAIN.REZ", szPath, sizeof(szPath)));
    // A named resource comes back with "/" appended, the same as the bare folder.
    EXPECT_EQ(Path("res/MAIN.REZ/"), szPath);
    // A missing file and a name that climbs out with ".." are both refused.
    EXPECT_FALSE(GetResourcePath("PARTNER.REZ", szPath, sizeof(szPath)));
    EXPECT_FALSE(GetResourcePath("../res", szPath, sizeof(szPath)));

    // The path, the "/" and the terminator must all fit: never a byte past the buffer.
    std::string strWant = Path("res/");
    std::string strBuffer(strWant.size() + 8, '#');
    // With a buffer only as large as the path, there is no room for the terminator, so the call
    // fails and the byte at that index keeps its '#'.
    EXPECT_FALSE(GetResourcePath(nullptr, &strBuffer[0], (int)strWant.size()));
    EXPECT_EQ('#', strBuffer[strWant.size()]);
    EXPECT_TRUE(GetResourcePath(nullptr, &strBuffer[0], (int)strWant.size() + 1));
    EXPECT_EQ(strWant, strBuffer.c_str());
}

TEST_F(PathUtilTest, DataFolderIsCreated)
{
    CHostFolders::SetDataFolder(Path("data/Quorvel").c_str());
    // Setting the data folder creates it and stores it with a trailing "/"; a path under a regular
    // file cannot be created, so the folder is left empty.
    EXPECT_EQ(Path("data/Quorvel/"), (const char*)CHostFolders::GetDataFolder());
    EXPECT_TRUE(Exists("data/Quorvel"));
    WriteFile("blocker", "");
    CHostFolders::SetDataFolder(Path("blocker/Quorvel").c_str());
    EXPECT_TRUE(CHostFolders::GetDataFolder().IsEmpty());
}

TEST_F(PathUtilTest, CurrentDirectoryAndFullPathName)
{
    char szOld[1024];
    ASSERT_NE(nullptr, getcwd(szOld, sizeof(szOld)));
    ASSERT_EQ(0, chdir(m_strDir.c_str()));
    char szReal[1024];
    // The expected directory is taken from realpath, because the current directory is reported in
    // its resolved form.
    ASSERT_NE(nullptr, realpath(m_strDir.c_str(), szReal));
    std::string strDir = szReal;

    char szBuffer[1024];
    EXPECT_EQ(strDir.size(), GetCurrentDirectory(sizeof(szBuffer), szBuffer));
    EXPECT_EQ(strDir, szBuffer);
    char szSmall[4];
    // The return is the full length even when the text is cut: a 4-byte buffer gets the first 3
    // characters and a terminator.
    EXPECT_EQ(strDir.size(), GetCurrentDirectory(sizeof(szSmall), szSmall)); // cut, terminated
    EXPECT_EQ(strDir.substr(0, 3), szSmall);

    char* pName = nullptr;
    // The 9 extra characters are "/file.txt", and pName points at the name part inside the buffer.
    EXPECT_EQ(strDir.size() + 9, GetFullPathName("file.txt", sizeof(szBuffer), szBuffer, &pName));
    EXPECT_EQ(strDir + "/file.txt", szBuffer);
    EXPECT_STREQ("file.txt", pName);
    // Too small for the directory and two more characters: the size needed, no name.
    DWORD nSize = (DWORD)strDir.size() + 2;
    pName = nullptr;
    // Here the size needed counts the terminator: directory plus "/entry.txt" plus 1 is
    // strDir.size() + 11, which is nSize + 9; nothing is written and pName stays null.
    EXPECT_EQ(nSize + 9, GetFullPathName("entry.txt", nSize, szBuffer, &pName));
    EXPECT_EQ(nullptr, pName);
    EXPECT_EQ(std::string::npos, std::string(szBuffer).find("entry"));
    // An absolute path is kept as it is, so the length is that of "/abs/x.y", which is 8.
    EXPECT_EQ(8u, GetFullPathName("/abs/x.y", sizeof(szBuffer), szBuffer, &pName));
    EXPECT_STREQ("x.y", pName);

    ASSERT_EQ(0, chdir(szOld));
}

TEST(PathUtilFolders, TempAndSystemFolders)
{
    char szBuffer[1024];
    DWORD n = GetTempPath(sizeof(szBuffer), szBuffer);
    ASSERT_GT(n, 0u);
    EXPECT_EQ('/', szBuffer[n - 1]);
    // A buffer of exactly n bytes has no room for the terminator, so the call returns 0.
    EXPECT_EQ(0u, GetTempPath(n, szBuffer)); // no room for the terminator
    EXPECT_EQ(5u, GetWindowsDirectory(szBuffer, sizeof(szBuffer)));
}

TEST_F(PathUtilTest, CopyFileToFolder)
{
    WriteFile("Quorvel.dat", "pictures");
    ASSERT_EQ(0, chmod(Path("Quorvel.dat").c_str(), 0444));
    MakeFolder("data");
    FSRef source, folder, copy;
    ASSERT_EQ(kFsOk, RefFromParts(0, m_strDir.c_str(), "Quorvel.dat", &source));
    ASSERT_EQ(kFsOk, RefFromParts(0, m_strDir.c_str(), "data", &folder));
    EXPECT_EQ(kFsOk, CopyFileToFolder(&source, &folder, 0, nullptr, 0xFFFF, &copy));
    EXPECT_EQ("pictures", ReadFile("data/Quorvel.dat"));
    EXPECT_TRUE(IsLiveRef(&copy));
    EXPECT_EQ(1, CountItems("data"));
    struct stat st;
    ASSERT_EQ(0, stat(Path("data/Quorvel.dat").c_str(), &st));
    EXPECT_EQ(0644u, st.st_mode & 07777); // the player's copy may be written

    ASSERT_EQ(0, chmod(Path("Quorvel.dat").c_str(), 0644));
    WriteFile("Quorvel.dat", "newer");
    // A copy under an existing name is refused, and the earlier copy keeps its content.
    EXPECT_EQ(kFsErrDuplicate, CopyFileToFolder(&source, &folder, 0, nullptr, 0xFFFF, nullptr));
    EXPECT_EQ("pictures", ReadFile("data/Quorvel.dat"));

    // The new name is passed as 4 UTF-16 units with no terminator.
    const uint16_t szName[] = {'c', 'o', 'p', 'y'};
    EXPECT_EQ(kFsOk, CopyFileToFolder(&source, &folder, 4, szName, 0xFFFF, nullptr));
    EXPECT_EQ("newer", ReadFile("data/copy"));
    const uint16_t szBad[] = {'.', '.'};
    // A ".." name, a folder as the source, a file as the destination and a null source each give
    // their own error.
    EXPECT_EQ(kFsErrBadName, CopyFileToFolder(&source, &folder, 2, szBad, 0xFFFF, nullptr));
    EXPECT_EQ(kFsErrNotAFile, CopyFileToFolder(&folder, &folder, 0, nullptr, 0xFFFF, nullptr));
    EXPECT_EQ(kFsErrNotAFolder, CopyFileToFolder(&source, &source, 0, nullptr, 0xFFFF, nullptr));
    EXPECT_EQ(kFsErrParam, CopyFileToFolder(nullptr, &folder, 0, nullptr, 0xFFFF, nullptr));
}
} // namespace
