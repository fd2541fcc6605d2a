/*
 * Tests how host paths become FSSpec records (a folder plus a name), how specs turn back into full
 * paths, and how catalog info is read, each inside a fresh temporary folder. The fixture first
 * resolves that folder's real path, since the expected folders are all built on it, then creates
 * folder/file.txt holding five bytes. Table-driven cases check the status code and the folder/name
 * split for each path. Later tests build specs from a volume, folder and name, and map specs back
 * to text. The last test checks FsParentFolder and FsSplit on plain strings, including the root
 * and a bare name.
 */
#include "platform/FileSpec.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "platform/GlobalMemory.h"
#include "platform/host/HostFsUtil.h"
#include "tests/platform/FsTestDir.h"

namespace
{
class FileSpecTest : public FsTestDir
{
protected:
    void SetUp() override
    {
        FsTestDir::SetUp();
        char szReal[PATH_MAX];
        // realpath resolves symbolic links in the temporary folder's path; every expected folder
        // below starts with this resolved form, so comparing against m_strDir would fail wherever
        // the folder sits behind a link.
        ASSERT_NE(nullptr, realpath(m_strDir.c_str(), szReal));
        m_strReal = szReal;
        MakeFolder("folder");
        WriteFile("folder/file.txt", "12345");
    }

    // The length goes in as a short and is passed next to the text, not found from a terminator;
    // the 300-character name case still fits easily.
    short Spec(const std::string& strPath, FSSpec* spec)
    {
        return MakeSpecFromFullPath((short)strPath.size(), strPath.c_str(), spec);
    }

    // nLength starts at -1 and hPath at null, so a failed call leaves nothing to copy. The text is
    // copied by nLength rather than up to a terminator, and the handle is freed so the returned
    // string holds the only copy.
    std::string FullPath(const FSSpec& spec, short* pErr)
    {
        short nLength = -1;
        HGLOBAL hPath = nullptr;
        *pErr = GetFullPathFromSpec(&spec, &nLength, &hPath);
        std::string str;
        if (hPath)
            str.assign(static_cast<const char*>(GlobalLock(hPath)), (size_t)nLength);
        GlobalFree(hPath);
        return str;
    }

    std::string m_strReal; // the folder's path with symbolic links resolved
};

// Status codes and the file spec each path gives.
TEST_F(FileSpecTest, PathToSpecTable)
{
    // A missing item still fills the spec with the names it would have. A missing or non-folder
    // parent, and an overlong name, are expected to leave both fields empty. For "folder/.." the
    // parent of the test folder is split at its last slash, so /a/b gives folder "/a/" and name
    // "b".
    struct Case
    {
        std::string strPath;
        short nErr;
        std::string strFolder, strName;
    } cases[] = {
        {Path("folder/file.txt"), kFsOk, m_strReal + "/folder/", "file.txt"},
        {Path("folder/missing"), kFsErrItemMissing, m_strReal + "/folder/", "missing"},
        {Path("folder/"), kFsOk, m_strReal + "/", "folder"},
        {Path("folder/./file.txt"), kFsOk, m_strReal + "/folder/", "file.txt"},
        {Path("folder/.."), kFsOk, m_strReal.substr(0, m_strReal.rfind('/') + 1), m_strReal.substr(m_strReal.rfind('/') + 1)},
        {Path("nofolder/file"), kFsErrNotAFolder, "", ""},
        {Path("folder/file.txt/x"), kFsErrNotAFolder, "", ""},
        {Path("folder/" + std::string(300, 'n')), kFsErrBadName, "", ""},
        {"/", kFsOk, "/", ""},
    };
    // The root is the one path whose name comes back empty, with "/" as its folder.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.strPath);
        FSSpec spec;
        EXPECT_EQ(c.nErr, Spec(c.strPath, &spec));
        EXPECT_EQ(c.strFolder, spec.szFolder);
        EXPECT_EQ(c.strName, spec.szName);
    }
    FSSpec spec;
    // A zero length or a null output spec is rejected as a parameter error before any lookup.
    EXPECT_EQ(kFsErrParam, MakeSpecFromFullPath(0, "", &spec));
    EXPECT_EQ(kFsErrParam, MakeSpecFromFullPath(4, "/tmp", nullptr));
    // MakeSpecFromPath takes a NUL-terminated path. A missing parent folder is expected as -1
    // here, while a missing last item still gives kFsErrItemMissing.
    EXPECT_EQ(-1, MakeSpecFromPath(Path("nofolder/file").c_str(), &spec));
    EXPECT_EQ(kFsErrItemMissing, MakeSpecFromPath(Path("folder/missing").c_str(), &spec));
}

TEST_F(FileSpecTest, RelativePathsStartAtCurrentDirectory)
{
    char szOld[PATH_MAX];
    ASSERT_NE(nullptr, getcwd(szOld, sizeof(szOld)));
    // A relative path is resolved against the process's current directory. The old directory is
    // restored before any expectation runs, so a failure here cannot leave later tests in the
    // wrong place.
    ASSERT_EQ(0, chdir(m_strDir.c_str()));
    FSSpec spec;
    short nErr = MakeSpecFromPath("folder/file.txt", &spec);
    ASSERT_EQ(0, chdir(szOld));
    EXPECT_EQ(kFsOk, nErr);
    // The folder comes back absolute and with links resolved, not as the relative text that was
    // passed.
    EXPECT_EQ(m_strReal + "/folder/", spec.szFolder);
}

TEST_F(FileSpecTest, FullPathsFromSpecs)
{
    FSSpec spec;
    short nErr;
    // A folder named without a trailing slash becomes a spec for that name in its parent; its full
    // path comes back with a trailing slash.
    ASSERT_EQ(kFsOk, Spec(Path("folder"), &spec));
    EXPECT_EQ(m_strReal + "/folder/", FullPath(spec, &nErr));
    EXPECT_EQ(kFsOk, nErr);

    // The spec of a missing item still maps to its full path, together with the same missing-item
    // status.
    ASSERT_EQ(kFsErrItemMissing, Spec(Path("folder/missing"), &spec));
    EXPECT_EQ(m_strReal + "/folder/missing", FullPath(spec, &nErr));
    EXPECT_EQ(kFsErrItemMissing, nErr);

    // An empty name is the folder itself.
    ASSERT_EQ(kFsOk, MakeSpecFromParts(0, Path("folder").c_str(), "", &spec));
    EXPECT_STREQ("folder", spec.szName);
    // Appending "folder/" to the folder and clearing the name gives a spec for the folder itself.
    // strcat relies on szFolder having room for the extra seven characters.
    FSSpec self = spec;
    strcat(self.szFolder, "folder/");
    self.szName[0] = 0;
    EXPECT_EQ(m_strReal + "/folder/", FullPath(self, &nErr));
    EXPECT_EQ(kFsOk, nErr);

    // The root round-trips to "/" alone, with no doubled slash.
    ASSERT_EQ(kFsOk, Spec("/", &spec));
    EXPECT_EQ("/", FullPath(spec, &nErr));

    ASSERT_EQ(kFsOk, Spec(Path("folder/file.txt"), &spec));
    // The folder now ends in "gone/", which does not exist, so no text is returned and the status
    // is kFsErrNotAFolder.
    strcat(spec.szFolder, "gone/");
    EXPECT_EQ("", FullPath(spec, &nErr));
    EXPECT_EQ(kFsErrNotAFolder, nErr);

    ASSERT_EQ(kFsOk, Spec(Path("folder/file.txt"), &spec));
    char szSmall[8];
    // The '#' fill shows whether anything is left unterminated. With an 8-byte buffer the result
    // is the path's first 7 characters plus a NUL.
    memset(szSmall, '#', sizeof(szSmall));
    GetPathTextFromSpec(&spec, szSmall, sizeof(szSmall));
    EXPECT_EQ(m_strReal.substr(0, 7), szSmall);
}

TEST_F(FileSpecTest, PartsAndVolumes)
{
    FSSpec spec;
    // Volume 0 is accepted as input. The volume the first call stores in spec.nVolume is then
    // accepted again, while one 12345 past it is unknown.
    ASSERT_EQ(kFsOk, MakeSpecFromParts(0, Path("folder").c_str(), "file.txt", &spec));
    EXPECT_EQ(kFsErrItemMissing, MakeSpecFromParts(spec.nVolume, Path("folder").c_str(), "none", &spec));
    EXPECT_EQ(kFsErrNoVolume, MakeSpecFromParts(spec.nVolume + 12345, Path("folder").c_str(), "file.txt", &spec));
    // A file given as the folder is reported as not a folder, not as a missing item.
    EXPECT_EQ(kFsErrNotAFolder, MakeSpecFromParts(0, Path("folder/file.txt").c_str(), "x", &spec));
    // A name never leads out of its folder.
    for (const char* pszName : {"a/b", "..", ".", "../folder"})
        EXPECT_EQ(kFsErrBadName, MakeSpecFromParts(0, Path("folder").c_str(), pszName, &spec)) << pszName;
    CInfoPBRec rec;
    // GetCatalogInfo applies the same name rule, so ".." is refused there too.
    EXPECT_EQ(kFsErrBadName, GetCatalogInfo(0, Path("folder").c_str(), "..", &rec));
}

TEST_F(FileSpecTest, CatalogInfo)
{
    CInfoPBRec rec;
    // For file.txt the folder bit is clear, the data length is the 5 bytes of "12345", and a
    // modification date is set.
    ASSERT_EQ(kFsOk, GetCatalogInfo(0, Path("folder").c_str(), "file.txt", &rec));
    EXPECT_EQ(0u, rec.nAttributes & kFsAttrFolder);
    EXPECT_EQ(5, rec.nDataLength);
    EXPECT_GT(rec.nModDate, 0);
    // A null name asks about the folder itself, which carries the folder attribute.
    ASSERT_EQ(kFsOk, GetCatalogInfo(0, Path("folder").c_str(), nullptr, &rec));
    EXPECT_NE(0u, rec.nAttributes & kFsAttrFolder);
    EXPECT_EQ(kFsErrItemMissing, GetCatalogInfo(0, Path("folder").c_str(), "none", &rec));
    // A missing folder is reported as not a folder, while a missing item inside an existing folder
    // is reported as missing.
    EXPECT_EQ(kFsErrNotAFolder, GetCatalogInfo(0, Path("none").c_str(), "x", &rec));
}
} // namespace

// Every "folder that holds this path" question has one answer, the root's included.
TEST(FsPaths, ParentFolderAndSplit)
{
    // FsParentFolder drops the trailing slash except at the root, and FsSplit keeps it on the
    // folder. So "/a/b" gives parent "/a" but split folder "/a/". A bare name has "." as its
    // parent yet "/" as its split folder.
    struct Case
    {
        const char* pszPath;
        const char* pszParent;
        const char* pszSplitFolder;
        const char* pszSplitName;
    } cases[] = {
        {"/", "/", "/", ""},
        {"/a", "/", "/", "a"},
        {"/a/b", "/a", "/a/", "b"},
        {"/a/b/c.dat", "/a/b", "/a/b/", "c.dat"},
        {"name", ".", "/", "name"},
        {"rel/name", "rel", "rel/", "name"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.pszParent, FsParentFolder(c.pszPath)) << c.pszPath;
        std::string strFolder, strName;
        FsSplit(c.pszPath, strFolder, strName);
        EXPECT_EQ(c.pszSplitFolder, strFolder) << c.pszPath;
        EXPECT_EQ(c.pszSplitName, strName) << c.pszPath;
    }
}
