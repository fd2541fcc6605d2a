/*
 * Exercises the file-manager helpers on real files in the fixture's folder. Items are named by
 * FSRef values built from a parent path and a leaf name, and names travel between UTF-8 and
 * UniStr255. The tests cover volumes, folder listings, fork sizes, name conversions, deletes that
 * must not follow symbolic links, folder walks, unique names, moves, content swaps, copied
 * permissions, Finder data kept in extended attributes, fork copies, the current folder and
 * account lookups. Every routine reports a short status such as kFsOk or one of the kFsErr codes.
 */
#include "platform/FileMgrUtil.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/GlobalMemory.h"
#include "tests/AsOrdinaryUser.h"
#include "tests/SkipOutsideCi.h"
#include "tests/platform/FsTestDir.h"

namespace
{
class FileMgrUtilTest : public FsTestDir
{
protected:
    // Splits the fixture path at its last slash into parent and leaf and asks RefFromParts for a
    // ref with volume 0; the ref is zeroed first, so a failed lookup hands back a zeroed ref.
    FSRef Ref(const std::string& strName)
    {
        FSRef ref;
        memset(&ref, 0, sizeof(ref));
        std::string strPath = Path(strName);
        size_t nSlash = strPath.rfind('/');
        EXPECT_EQ(kFsOk, RefFromParts(0, strPath.substr(0, nSlash).c_str(), strPath.substr(nSlash + 1).c_str(), &ref))
            << strName;
        return ref;
    }

    // Turns a UniStr255 back into a UTF-8 name so results can be compared with plain strings.
    static std::string Utf8(const UniStr255& name)
    {
        char sz[kFsNameSize];
        EXPECT_EQ(kFsOk, UnicodeToName(name.length, name.unicode, 0xFFFF, false, sz));
        return sz;
    }
};

TEST_F(FileMgrUtilTest, Volumes)
{
    FSRef folder = Ref("");
    uint64_t nVolume = 0;
    ASSERT_EQ(kFsOk, GetItemVolume(&folder, &nVolume));
    uint64_t nFree = 0, nTotal = 0;
    UniStr255 name;
    ASSERT_EQ(kFsOk, GetVolumeSizes(nVolume, &name, &nFree, &nTotal));
    EXPECT_GT(nTotal, 0u);
    EXPECT_LE(nFree, nTotal);
    VolumeParms parms;
    uint32_t nActual = 0;
    // Only 2 bytes of parameters are asked for; 2 bytes are reported as copied and nVersion still
    // reads 3.
    ASSERT_EQ(kFsOk, ReadVolumeParms(nVolume, 2, &parms, &nActual));
    EXPECT_EQ(2u, nActual);
    EXPECT_EQ(3, parms.nVersion);

    // A volume number no mounted volume is expected to have; every volume query on it fails with
    // kFsErrNoVolume.
    const uint64_t kNoVolume = 0xFFFFFFFFFFFFull;
    EXPECT_EQ(kFsErrNoVolume, GetVolumeSizes(kNoVolume, nullptr, &nFree, &nTotal));
    EXPECT_EQ(kFsErrNoVolume, ReadVolumeParms(kNoVolume, sizeof(parms), &parms, &nActual));
    EXPECT_EQ(kFsErrNoVolume, GetVolumeFsId(kNoVolume, nullptr, nullptr));

    HGLOBAL hRefs = nullptr;
    uint32_t nCount = 0;
    // The refs come back in a global memory block that the caller locks to read and frees with
    // GlobalFree.
    ASSERT_EQ(kFsOk, ListVolumes(&hRefs, &nCount));
    const FSRef* pRefs = static_cast<const FSRef*>(GlobalLock(hRefs));
    bool bRoot = false;
    for (uint32_t i = 0; i < nCount; ++i)
        bRoot = bRoot || strcmp(pRefs[i].szPath, "/") == 0;
    EXPECT_TRUE(bRoot);
    GlobalFree(hRefs);
}

TEST_F(FileMgrUtilTest, ItemsNamesAndSizes)
{
    MakeFolder("sub");
    WriteFile("sub/b", "bb");
    WriteFile("sub/a", "aaaa");
    FSRef sub = Ref("sub"), file = Ref("sub/a");

    HGLOBAL hRefs = nullptr;
    uint32_t nCount = 0;
    // The listing returns a and b in name order although b was written first.
    ASSERT_EQ(kFsOk, ListFolderItems(&sub, &hRefs, &nCount, nullptr));
    ASSERT_EQ(2u, nCount);
    const FSRef* pRefs = static_cast<const FSRef*>(GlobalLock(hRefs));
    EXPECT_EQ(std::string(sub.szPath) + "/a", pRefs[0].szPath);
    EXPECT_EQ(std::string(sub.szPath) + "/b", pRefs[1].szPath);
    GlobalFree(hRefs);
    // A failed listing sets the handle to null and the count to 0.
    EXPECT_EQ(kFsErrNotAFolder, ListFolderItems(&file, &hRefs, &nCount, nullptr));
    EXPECT_EQ(nullptr, hRefs);
    EXPECT_EQ(0u, nCount);

    // nResource starts at 1 so that the 0 read back shows it was written.
    uint64_t nData = 0, nResource = 1;
    EXPECT_EQ(kFsOk, GetFileForkSizes(&file, &nData, &nResource));
    EXPECT_EQ(4u, nData);
    EXPECT_EQ(0u, nResource);
    EXPECT_EQ(kFsErrNotAFile, GetFileForkSizes(&sub, &nData, &nResource));
    // nForks starts at 9 so that the 0 read back shows the call wrote it.
    uint32_t nForks = 9;
    EXPECT_EQ(kFsOk, SumForkSizes(&sub, &nData, nullptr, &nForks));
    EXPECT_EQ(0u, nForks);

    UniStr255 name;
    ASSERT_EQ(kFsOk, GetItemName(&file, &name));
    EXPECT_EQ("a", Utf8(name));
    FSRef parent;
    ASSERT_EQ(kFsOk, GetParentFolder(&file, &parent));
    EXPECT_STREQ(sub.szPath, parent.szPath);
    FSRef root, rootParent;
    ASSERT_EQ(kFsOk, RefFromParts(0, "/", "", &root));
    ASSERT_EQ(kFsOk, GetParentFolder(&root, &rootParent));
    // The root folder's parent comes back with an empty path.
    EXPECT_STREQ("", rootParent.szPath);

    FSSpec spec;
    bool bDir = false;
    EXPECT_EQ(kFsOk, SpecFromPosixPath(Path("sub").c_str(), &spec, &bDir));
    EXPECT_TRUE(bDir);
    EXPECT_EQ(kFsErrItemMissing, SpecFromPosixPath(Path("sub/none").c_str(), &spec, &bDir));
    char szPath[8];
    // An 8-byte buffer cannot hold the full joined path, so the call fails with kFsErrBadName.
    EXPECT_EQ(kFsErrBadName, PosixPathFromParts(0, Path("sub").c_str(), "a", szPath, sizeof(szPath)));

    // Once the file is gone, the old ref no longer names a live item and name lookups fail.
    std::remove(Path("sub/a").c_str());
    EXPECT_FALSE(IsLiveRef(&file));
    EXPECT_EQ(kFsErrItemMissing, GetItemName(&file, &name));
}

TEST_F(FileMgrUtilTest, NameConversions)
{
    // "é", a character outside the basic plane, and an ASCII tail.
    const char* pszName = "caf\xC3\xA9-\xF0\x9F\x9A\x82.dat";
    UniStr255 name;
    ASSERT_EQ(kFsOk, NameToUnicode(pszName, 0xFFFF, &name));
    // 4 letters, the hyphen, two units for the character outside the basic plane and 4 for ".dat"
    // make 11 UTF-16 units.
    EXPECT_EQ(11, name.length);
    EXPECT_EQ(0xE9, name.unicode[3]);
    EXPECT_EQ(pszName, Utf8(name));
    ASSERT_EQ(kFsOk, NameToUnicode("a\xFF", 0xFFFF, &name));
    // A byte that is not valid UTF-8 becomes the replacement character U+FFFD.
    EXPECT_EQ(0xFFFD, name.unicode[1]);
    const uint16_t slash[] = {'a', '/', 'b'};
    char sz[kFsNameSize];
    EXPECT_EQ(kFsErrBadName, UnicodeToName(3, slash, 0xFFFF, false, sz));
    std::vector<uint16_t> longName(200, 0xE9); // 400 bytes of UTF-8
    // Names whose UTF-8 form is too long, like names containing a slash, are refused with
    // kFsErrBadName.
    EXPECT_EQ(kFsErrBadName, UnicodeToName(200, longName.data(), 0xFFFF, false, sz));
}

TEST_F(FileMgrUtilTest, DeleteFolderNeverFollowsLinks)
{
    MakeFolder("keep");
    WriteFile("keep/precious", "x");
    MakeFolder("tree/a/b");
    WriteFile("tree/a/b/f", "1");
    WriteFile("tree/g", "2");
    // A symbolic link inside the tree points at keep, whose file must survive the delete.
    ASSERT_EQ(0, symlink(Path("keep").c_str(), Path("tree/a/link").c_str()));
    // Mode 0500 removes write rights from tree/a/b, so its entries can only be deleted after the
    // rights are changed.
    ASSERT_EQ(0, chmod(Path("tree/a/b").c_str(), 0500));
    FSRef tree = Ref("tree"), file = Ref("tree/g");

    // As an ordinary user, so that the folder without write rights must be opened first.
    RunAsOrdinaryUser(m_strDir, [&]() {
        EXPECT_EQ(kFsErrNotAFolder, DeleteFolder(&file));
        // Empties the tree but keeps the tree folder itself, so CountItems is 0 before
        // DeleteFolder removes the folder.
        EXPECT_EQ(kFsOk, DeleteFolderContents(&tree));
        EXPECT_EQ(0, CountItems("tree"));
        EXPECT_EQ(kFsOk, DeleteFolder(&tree));
    });
    EXPECT_FALSE(Exists("tree"));
    // The file reached through the link is untouched, so the delete removed the link and not its
    // target.
    EXPECT_EQ("x", ReadFile("keep/precious"));
}

struct Visit
{
    std::vector<std::string> items;
    std::string strStopAt;
};

// Walk callback: records each item as depth, colon and name, with a slash added for folders, and
// returns true to stop the walk once the name equals strStopAt.
bool Record(bool, uint32_t depth, const CInfoPBRec* info, const FSRef*, const FSSpec* spec, const UniStr255* name,
            void* userData)
{
    Visit* pVisit = static_cast<Visit*>(userData);
    std::string strItem = std::to_string(depth) + ":" + spec->szName;
    if (info && (info->nAttributes & kFsAttrFolder))
        strItem += "/";
    EXPECT_EQ(strlen(spec->szName), name->length);
    pVisit->items.push_back(strItem);
    return pVisit->strStopAt == spec->szName;
}

TEST_F(FileMgrUtilTest, WalkFolder)
{
    MakeFolder("w/b/c");
    WriteFile("w/a", "");
    WriteFile("w/b/c/d", "");
    WriteFile("w/e", "");
    FSRef w = Ref("w");
    Visit all;
    // Folders are reported before their contents, siblings in name order, and the depth counts
    // from 1 for direct children.
    ASSERT_EQ(kFsOk, WalkFolder(&w, 0, 1, true, true, Record, &all));
    EXPECT_EQ((std::vector<std::string>{"1:a", "1:b/", "2:c/", "3:d", "1:e"}), all.items);
    Visit shallow;
    // A limit of 2 leaves out d at depth 3, while 0 above imposed no limit.
    ASSERT_EQ(kFsOk, WalkFolder(&w, 2, 1, true, true, Record, &shallow));
    EXPECT_EQ((std::vector<std::string>{"1:a", "1:b/", "2:c/", "1:e"}), shallow.items);
    Visit stop;
    stop.strStopAt = "c";
    // Stopping at c ends the whole walk, so e is never visited, and the walk still reports kFsOk.
    ASSERT_EQ(kFsOk, WalkFolder(&w, 0, 1, true, true, Record, &stop));
    EXPECT_EQ((std::vector<std::string>{"1:a", "1:b/", "2:c/"}), stop.items);
    EXPECT_EQ(kFsErrParam, WalkFolder(&w, 0, 1, true, true, nullptr, nullptr));
}

TEST_F(FileMgrUtilTest, UniqueNamesMovesAndRenames)
{
    MakeFolder("one");
    MakeFolder("two");
    WriteFile("one/00000000", "");
    WriteFile("two/00000001", "");
    FSRef one = Ref("one"), two = Ref("two");
    uint32_t nSeed = 0;
    UniStr255 name;
    // 00000000 exists in one and 00000001 in two, so the first free name in both folders is
    // 00000002 and the seed moves to 3, past the name returned.
    ASSERT_EQ(kFsOk, MakeUniqueName(&nSeed, &one, &two, &name));
    EXPECT_EQ("00000002", Utf8(name));
    EXPECT_EQ(3u, nSeed);

    WriteFile("item", "data");
    WriteFile("two/taken", "other");
    FSRef item = Ref("item"), moved;
    const uint16_t taken[] = {'t', 'a', 'k', 'e', 'n'};
    const uint16_t fresh[] = {'f', 'r', 'e', 's', 'h'};
    // A null output ref is refused even though the name is free.
    EXPECT_EQ(kFsErrParam, MoveAndRename(&item, &two, 5, fresh, 0xFFFF, nullptr));
    // A name already taken in the target gives kFsErrDuplicate and leaves both files as they were.
    EXPECT_EQ(kFsErrDuplicate, MoveAndRename(&item, &two, 5, taken, 0xFFFF, &moved));
    EXPECT_EQ("data", ReadFile("item"));
    EXPECT_EQ("other", ReadFile("two/taken"));
    ASSERT_EQ(kFsOk, MoveAndRename(&item, &two, 5, fresh, 0xFFFF, &moved));
    EXPECT_EQ("data", ReadFile("two/fresh"));
    EXPECT_FALSE(Exists("item"));
    EXPECT_STREQ((std::string(two.szPath) + "/fresh").c_str(), moved.szPath);

    // A folder is refused; in the next call a name length of 0 keeps the file's own name.
    EXPECT_EQ(kFsErrNotAFile, MoveFileToFolder(&one, &two, 0, nullptr, 0xFFFF, nullptr));
    ASSERT_EQ(kFsOk, MoveFileToFolder(&moved, &one, 0, nullptr, 0xFFFF, nullptr));
    EXPECT_EQ("data", ReadFile("one/fresh"));

    // Another volume, when the machine has one at hand.
    struct stat stShm, stHere;
    // /dev/shm is used only when it lies on a different device from the fixture's folder.
    if (stat("/dev/shm", &stShm) == 0 && stat(m_strDir.c_str(), &stHere) == 0 && stShm.st_dev != stHere.st_dev)
    {
        FSRef shm, fresh2 = Ref("one/fresh");
        ASSERT_EQ(kFsOk, RefFromParts(0, "/dev/shm", "", &shm));
        // Moving across volumes is refused and the source stays where it was.
        EXPECT_EQ(kFsErrDifferentVolumes, MoveAndRename(&fresh2, &shm, 0, nullptr, 0xFFFF, &moved));
        EXPECT_TRUE(IsLiveRef(&fresh2));
    }
}

TEST_F(FileMgrUtilTest, SwapFileContentsKeepsEachNamesInfo)
{
    WriteFile("a", "contents of a");
    WriteFile("b", "b");
    ASSERT_EQ(0, chmod(Path("a").c_str(), 0600));
    ASSERT_EQ(0, chmod(Path("b").c_str(), 0644));
    MakeFolder("dir");
    FSRef a = Ref("a"), b = Ref("b"), dir = Ref("dir");
    EXPECT_EQ(kFsErrNotAFile, SwapFileContents(&a, &dir, nullptr, nullptr));
    FSRef newA, newB;
    ASSERT_EQ(kFsOk, SwapFileContents(&a, &b, &newA, &newB));
    // Only the contents are exchanged: each name keeps its own mode, and the ref returned for a
    // keeps a's path.
    EXPECT_EQ("b", ReadFile("a"));
    EXPECT_EQ("contents of a", ReadFile("b"));
    struct stat st;
    ASSERT_EQ(0, stat(Path("a").c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 07777);
    EXPECT_STREQ(a.szPath, newA.szPath);
}

TEST_F(FileMgrUtilTest, CopySettableInfoClearsLockUnlessAsked)
{
    WriteFile("src", "");
    WriteFile("dst", "");
    // Mode 0444 has no write bits; with the third argument false the copy gives dst 0644 instead.
    ASSERT_EQ(0, chmod(Path("src").c_str(), 0444));
    struct timespec times[2] = {{5000, 0}, {6000, 0}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, Path("src").c_str(), times, 0));
    FSRef src = Ref("src"), dst = Ref("dst");
    struct stat st;
    ASSERT_EQ(kFsOk, CopySettableInfo(&src, &dst, false));
    ASSERT_EQ(0, stat(Path("dst").c_str(), &st));
    EXPECT_EQ(0644u, st.st_mode & 07777);
    // utimensat's second time is the modification time, so 6000 shows it was copied.
    EXPECT_EQ(6000, st.st_mtime);
    ASSERT_EQ(kFsOk, CopySettableInfo(&src, &dst, true));
    ASSERT_EQ(0, stat(Path("dst").c_str(), &st));
    EXPECT_EQ(0444u, st.st_mode & 07777);
}

TEST_F(FileMgrUtilTest, FinderInformationInExtendedAttributes)
{
    WriteFile("doc", "");
    MakeFolder("dir");
    FSRef doc = Ref("doc"), dir = Ref("dir");
    FinderInfo info;
    bool bDir = true;
    // bDir starts true so that false proves it was written; a file with no stored Finder data
    // reads type 0.
    ASSERT_EQ(kFsOk, ReadFinderInfo(&doc, &info, nullptr, &bDir));
    EXPECT_EQ(0u, info.nType);
    EXPECT_FALSE(bDir);
    EXPECT_EQ(kFsErrNotAFile, SetCreatorAndType(&dir, 1, 2));
    short nErr = SetCreatorAndType(&doc, 0x51524C56, 0x44415441);
    // Volumes without extended attributes report kFsErrNotSupported, and the rest of the test is
    // skipped there.
    if (nErr == kFsErrNotSupported)
        SKIP_OUTSIDE_CI() << "no extended attributes on this volume";
    ASSERT_EQ(kFsOk, nErr);
    ASSERT_EQ(kFsOk, MakeInvisible(&doc));
    ASSERT_EQ(kFsOk, SetCreatorAndType(&doc, 0, 0x54455854)); // 0 keeps the creator
    ASSERT_EQ(kFsOk, ReadFinderInfo(&doc, &info, nullptr, nullptr));
    EXPECT_EQ(0x51524C56u, info.nCreator);
    EXPECT_EQ(0x54455854u, info.nType);
    // MakeInvisible leaves kFinderInvisible as the only flag, and MakeVisible clears it back to 0.
    EXPECT_EQ(kFinderInvisible, info.nFlags);
    ASSERT_EQ(kFsOk, MakeVisible(&doc));
    ASSERT_EQ(kFsOk, ReadFinderInfo(&doc, &info, nullptr, nullptr));
    EXPECT_EQ(0, info.nFlags);
}

TEST_F(FileMgrUtilTest, ForksDatesAndDefaultFolder)
{
    WriteFile("src", std::string(10000, 's'));
    WriteFile("dst", std::string(20000, 'd'));
    int fdSrc = open(Path("src").c_str(), O_RDONLY);
    int fdDst = open(Path("dst").c_str(), O_RDWR);
    char buffer[5000];
    // 10000 bytes pass through a 5000-byte buffer into a 20000-byte file, which ends up holding
    // exactly the copied 10000 bytes.
    EXPECT_EQ(kFsOk, CopyForkData(fdSrc, fdDst, buffer, sizeof(buffer)));
    FSRef fromFork;
    // The ref made from the open descriptor names the same path as one built from the name.
    EXPECT_EQ(kFsOk, RefFromFork(fdDst, &fromFork));
    close(fdSrc);
    close(fdDst);
    EXPECT_EQ(std::string(10000, 's'), ReadFile("dst"));
    FSRef dst = Ref("dst");
    EXPECT_STREQ(dst.szPath, fromFork.szPath);

    struct timespec old[2] = {{1000, 0}, {1000, 0}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, Path("dst").c_str(), old, 0));
    // UpdateModDate moves the modification time past the old value of 1000.
    EXPECT_EQ(kFsOk, UpdateModDate(&dst));
    struct stat st;
    ASSERT_EQ(0, stat(Path("dst").c_str(), &st));
    EXPECT_GT(st.st_mtime, 1000);

    MakeFolder("here");
    FSRef here = Ref("here"), previous;
    EXPECT_EQ(kFsErrNotAFolder, SetDefaultFolder(&dst, &previous));
    // SetDefaultFolder changes the process's working folder and returns the previous one, which
    // RestoreDefaultFolder puts back.
    ASSERT_EQ(kFsOk, SetDefaultFolder(&here, &previous));
    char szCwd[PATH_MAX];
    EXPECT_STREQ(here.szPath, getcwd(szCwd, sizeof(szCwd)));
    EXPECT_EQ(kFsOk, RestoreDefaultFolder(&previous));
    EXPECT_STREQ(previous.szPath, getcwd(szCwd, sizeof(szCwd)));
}

TEST_F(FileMgrUtilTest, AccountsAndUnsupportedRoutines)
{
    char szName[kFsNameSize];
    ASSERT_EQ(kFsOk, IdToName(0, 0, kIdUser, szName));
    EXPECT_STREQ("root", szName);
    uint32_t nId = 99;
    EXPECT_EQ(kFsOk, NameToId(0, "root", kIdUser, &nId));
    EXPECT_EQ(0u, nId);
    EXPECT_EQ(kFsErrItemMissing, NameToId(0, "no-such-user-here", kIdUser, &nId));
    // Id 0 as a user is "root", unknown names give kFsErrItemMissing and an id kind of 7 is
    // rejected as a bad parameter.
    EXPECT_EQ(kFsErrParam, IdToName(0, 0, 7, szName));

    FSRef self = Ref("");
    uint64_t nFileId = 0;
    EXPECT_EQ(kFsErrNotSupported, GetAccessInfo(&self, nullptr, nullptr));
    EXPECT_EQ(kFsErrNotSupported, MakeFileId(&self, &nFileId));
    EXPECT_EQ(kFsErrNotSupported, RefFromFileId(0, 1, &self));
    EXPECT_EQ(kFsErrNotSupported, MountVolume(nullptr, nullptr));
    uint32_t nOwner = 1, nGroup = 1, nRights = 0;
    // The fixture's folder reads with rights 0700, and the rights set below are read back
    // unchanged.
    ASSERT_EQ(kFsOk, GetFolderAccess(&self, &nOwner, &nGroup, &nRights));
    EXPECT_EQ(0700u, nRights);
    EXPECT_EQ(kFsOk, SetFolderAccess(&self, nOwner, nGroup, 0750));
    ASSERT_EQ(kFsOk, GetFolderAccess(&self, &nOwner, &nGroup, &nRights));
    EXPECT_EQ(0750u, nRights);
}
} // namespace
