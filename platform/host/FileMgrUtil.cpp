// File-system utility routines over POSIX: stat, opendir, rename(2) and renameat2,
// unlink, rmdir, statvfs, /proc/self/mountinfo, extended attributes and the account
// database.
#include "platform/FileMgrUtil.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "platform/GlobalMemory.h"
#include "platform/PathUtil.h"
#include "platform/host/HostFileIo.h"
#include "platform/host/HostFsUtil.h"

namespace
{
// Name of the extended attribute that holds an item's StoredFinderInfo as one block of bytes.
const char kFinderAttr[] = "user.quorvel.finderinfo";
// Where MoveAndRename's and SwapFileContents' temporary names start.
const uint32_t kUniqueSeed = 0x51560000;

// A live item: the path its reference holds and its lstat.
struct Item
{
    // The path copied from the reference, used for every later system call on the item.
    std::string strPath;
    // From lstat, or, for a link accepted by FolderPath, from stat of the link's target.
    struct stat st;
};

// Opens a reference's item (RefPath or FolderPath).
typedef short (*ItemOpener)(const FSRef* ref, Item& item);

// The item of a live reference. kFsErrParam for null, kFsErrItemMissing when the item is
// gone.
short RefPath(const FSRef* ref, Item& item)
{
    // A null reference or an empty path is a bad parameter; the copy is bounded by the buffer so
    // an unterminated path still yields a string.
    if (!ref || !ref->szPath[0])
        return kFsErrParam;
    item.strPath.assign(ref->szPath, strnlen(ref->szPath, sizeof(ref->szPath)));
    if (lstat(item.strPath.c_str(), &item.st) != 0)
        return FsStatusFromErrno(errno);
    return kFsOk;
}

// The same for a reference that must be a folder (a link to a folder counts; st is then
// the folder's).
short FolderPath(const FSRef* ref, Item& item)
{
    short nErr = RefPath(ref, item);
    if (nErr != kFsOk)
        return nErr;
    // Only a non-folder is stat'ed again: a link to a folder passes with its target's stat,
    // anything else gives kFsErrNotAFolder.
    if (!S_ISDIR(item.st.st_mode) && (stat(item.strPath.c_str(), &item.st) != 0 || !S_ISDIR(item.st.st_mode)))
        return kFsErrNotAFolder;
    return kFsOk;
}

// fn (Item&) on the item that pOpen opens for ref, or pOpen's status when it fails.
template <class FN>
short WithItem(const FSRef* ref, FN fn, ItemOpener pOpen = RefPath)
{
    // The item exists only for this call; fn takes it by reference and may refresh item.st, as the
    // size routines do.
    Item item;
    short nErr = pOpen(ref, item);
    return nErr != kFsOk ? nErr : fn(item);
}

// WithItem opened through FolderPath, so fn only ever sees folders, links to folders included.
template <class FN>
short WithFolder(const FSRef* folder, FN fn)
{
    return WithItem(folder, fn, FolderPath);
}

// Opens the items of two references, the first failure winning.
short OpenPair(const FSRef* refA, Item& itemA, const FSRef* refB, Item& itemB, ItemOpener pOpenB)
{
    // refA is opened first; when it fails refB is not opened and itemB stays untouched.
    short nErr = RefPath(refA, itemA);
    return nErr != kFsOk ? nErr : pOpenB(refB, itemB);
}

// Makes the current folder the item's folder.
short EnterFolder(const Item& item)
{
    // chdir changes the process's current folder, which every later relative path then uses.
    return chdir(item.strPath.c_str()) == 0 ? kFsOk : FsStatusFromErrno(errno);
}

// Gives the owner full access to a folder that lacks some, so that it can be emptied.
void OpenToOwner(const std::string& strPath, const struct stat& st)
{
    // chmod runs only when an owner bit is missing, e.g. 0555 becomes 0755; its result is not
    // passed back.
    if ((st.st_mode & 0700) != 0700)
        chmod(strPath.c_str(), (st.st_mode & 07777) | 0700);
}

std::string LastComponent(const std::string& strPath)
{
    if (strPath == "/")
        return strPath;
    // "/a/b" gives "b"; a path without a slash comes back whole, since npos + 1 wraps to 0.
    return strPath.substr(strPath.rfind('/') + 1);
}

short MakeRef(const std::string& strPath, FSRef* ref)
{
    struct stat st;
    if (lstat(strPath.c_str(), &st) != 0)
        return FsStatusFromErrno(errno);
    // lstat supplies the device stored in the reference; a path that FsFillRef rejects gives
    // kFsErrBadName.
    return FsFillRef(ref, st.st_dev, strPath) ? kFsOk : kFsErrBadName;
}

// The names in a folder, "." and ".." left out, in byte order.
short ListNames(const std::string& strFolder, std::vector<std::string>& names)
{
    names.clear();
    DIR* pDir = opendir(strFolder.c_str());
    if (!pDir)
        return FsStatusFromErrno(errno);
    // readdir returns null at the end of the folder, ending the loop.
    while (struct dirent* pEntry = readdir(pDir))
    {
        if (strcmp(pEntry->d_name, ".") != 0 && strcmp(pEntry->d_name, "..") != 0)
            names.push_back(pEntry->d_name);
    }
    closedir(pDir);
    // std::sort on strings compares bytes, so "B" comes before "a"; the listing order does not
    // depend on the directory's.
    std::sort(names.begin(), names.end());
    return kFsOk;
}

// fn (strPath, strName, st) on each item of a folder, in name order, with the item's lstat;
// items gone by then are skipped. The first status other than kFsOk that fn returns stops
// the walk and is returned, and so is ListNames' failure.
template <class FN>
short ForEachItem(const std::string& strFolder, FN fn)
{
    std::vector<std::string> names;
    short nErr = ListNames(strFolder, names);
    if (nErr != kFsOk)
        return nErr;
    for (const std::string& strName : names)
    {
        std::string strPath = FsJoin(strFolder, strName);
        struct stat st;
        // An item removed between the listing and its lstat is skipped, not reported.
        if (lstat(strPath.c_str(), &st) != 0)
            continue;
        nErr = fn(strPath, strName, st);
        if (nErr != kFsOk)
            return nErr;
    }
    return kFsOk;
}

// A movable block of nItems references, of which makeRef (index, FSRef*) fills those it
// can (true); the filled ones are packed at the start and counted in *count.
template <class MAKE>
short NewRefBlock(size_t nItems, MAKE makeRef, HGLOBAL* refs, uint32_t* count)
{
    // The block's size must fit the allocator's 32-bit byte count.
    if (nItems > 0xFFFFFFFFu / sizeof(FSRef))
        return kFsErrNoMemory;
    // A request for no items still allocates one FSRef, so a handle comes back with a count of
    // zero; the size check above keeps the product within the 32-bit byte count.
    HGLOBAL hRefs = GlobalAlloc(GHND, (DWORD)(std::max<size_t>(nItems, 1) * sizeof(FSRef)));
    if (!hRefs)
        return kFsErrNoMemory;
    FSRef* pRefs = static_cast<FSRef*>(GlobalLock(hRefs));
    uint32_t nCount = 0;
    for (size_t n = 0; n < nItems; ++n)
    {
        // Refs are packed: a slot whose make fails is reused by the next item, so with items 0 and
        // 2 made and 1 failing, slots 0 and 1 hold items 0 and 2 and *count is 2.
        if (makeRef(n, &pRefs[nCount]))
            ++nCount;
    }
    *refs = hRefs;
    *count = nCount;
    return kFsOk;
}

// Rename that never replaces an existing item.
short RenameNoReplace(const std::string& strFrom, const std::string& strTo)
{
    // With RENAME_NOREPLACE the kernel refuses an existing target in the same step as the rename.
    if (renameat2(AT_FDCWD, strFrom.c_str(), AT_FDCWD, strTo.c_str(), RENAME_NOREPLACE) == 0)
        return kFsOk;
    // EINVAL or ENOSYS mean the flag cannot be used on this kernel or file system; any other error
    // is the result.
    if (errno != EINVAL && errno != ENOSYS)
        return FsStatusFromErrno(errno);
    struct stat st;
    // lstat also finds a dangling link, which counts as taken.
    if (lstat(strTo.c_str(), &st) == 0)
        return kFsErrDuplicate;
    return rename(strFrom.c_str(), strTo.c_str()) == 0 ? kFsOk : FsStatusFromErrno(errno);
}

// --- volumes -------------------------------------------------------------------------

struct Mount
{
    // Device number composed from the table's major:minor, comparable to st_dev.
    uint64_t nVolume;
    // Mount point with the table's escapes decoded.
    std::string strPath;
};

// The mount table's octal escapes (\040 for a blank) decoded.
std::string Unescape(const std::string& str)
{
    std::string strOut;
    for (size_t n = 0; n < str.size(); ++n)
    {
        // An escape needs a backslash, a digit and two more characters: "my\040disk" becomes "my
        // disk".
        if (str[n] == '\\' && n + 3 < str.size() && isdigit((unsigned char)str[n + 1]))
        {
            // The three characters are read as one octal byte, and the loop steps past them.
            strOut += (char)strtol(str.substr(n + 1, 3).c_str(), nullptr, 8);
            n += 3;
        }
        else
            strOut += str[n];
    }
    return strOut;
}

std::vector<Mount> ReadMounts()
{
    std::vector<Mount> mounts;
    // An unreadable mount table gives an empty list.
    FILE* pFile = fopen("/proc/self/mountinfo", "r");
    if (!pFile)
        return mounts;
    char szLine[4096];
    while (fgets(szLine, sizeof(szLine), pFile))
    {
        // id parent major:minor root mountpoint ...
        unsigned int nMajor = 0, nMinor = 0;
        char szRoot[2048], szPoint[2048];
        // Skips the two ids, then reads the device, the root and the mount point; lines that do
        // not match are dropped.
        if (sscanf(szLine, "%*u %*u %u:%u %2047s %2047s", &nMajor, &nMinor, szRoot, szPoint) == 4)
            mounts.push_back(Mount{(uint64_t)makedev(nMajor, nMinor), Unescape(szPoint)});
    }
    fclose(pFile);
    return mounts;
}

// The mount point of a volume number. kFsErrNoVolume when none has it.
short FindVolume(uint64_t nVolume, std::string& strMount)
{
    // First pass: the device number from the table; second pass: stat of each mount point.
    std::vector<Mount> mounts = ReadMounts();
    for (const Mount& mount : mounts)
    {
        if (mount.nVolume == nVolume)
        {
            strMount = mount.strPath;
            return kFsOk;
        }
    }
    // Some file systems report other device numbers than their mount table entry.
    for (const Mount& mount : mounts)
    {
        struct stat st;
        // The first mount whose stat device matches is taken.
        if (stat(mount.strPath.c_str(), &st) == 0 && (uint64_t)st.st_dev == nVolume)
        {
            strMount = mount.strPath;
            return kFsOk;
        }
    }
    return kFsErrNoVolume;
}

// --- Finder information --------------------------------------------------------------

struct StoredFinderInfo
{
    FinderInfo info;
    ExtendedFinderInfo extended;
};

short LoadFinderInfo(const std::string& strPath, StoredFinderInfo* pStored)
{
    // Zeroed first, so a missing attribute or one that cannot be kept reads as all zero.
    memset(pStored, 0, sizeof(*pStored));
    // getxattr follows links, so a link's information is its target's.
    ssize_t n = getxattr(strPath.c_str(), kFinderAttr, pStored, sizeof(*pStored));
    if (n >= 0 || errno == ENODATA || errno == ENOTSUP)
    {
        // An attribute of any other size is not used: the result is all zero.
        if (n >= 0 && n != (ssize_t)sizeof(*pStored))
            memset(pStored, 0, sizeof(*pStored));
        return kFsOk;
    }
    return FsStatusFromErrno(errno);
}

short StoreFinderInfo(const std::string& strPath, const StoredFinderInfo& stored)
{
    // Flags 0 create the attribute or replace an existing one.
    if (setxattr(strPath.c_str(), kFinderAttr, &stored, sizeof(stored), 0) == 0)
        return kFsOk;
    // ENOTSUP gets its own status so callers such as ApplySettable can let it pass.
    return errno == ENOTSUP ? kFsErrNotSupported : FsStatusFromErrno(errno);
}

// The folder whose date changes with an item's Finder information.
short UpdateContainerDate(const std::string& strPath, const struct stat& st)
{
    FSRef ref;
    // A folder or the root is its own container; otherwise the parent, so "/a/b.txt" gives "/a"
    // and "/b.txt" gives "/", since the slash at 0 is kept by the max with 1.
    std::string strFolder = S_ISDIR(st.st_mode) || strPath == "/" ? strPath : strPath.substr(0, std::max<size_t>(strPath.rfind('/'), 1));
    // A container that cannot be referenced still gives kFsOk; the date update's status is not
    // returned either.
    if (MakeRef(strFolder, &ref) != kFsOk)
        return kFsOk;
    UpdateModDate(&ref);
    return kFsOk;
}

// Loads an item's Finder information, lets edit (StoredFinderInfo&) change it and stores
// it; with bDated the folder whose date goes with it is updated once it is stored.
template <class EDIT>
short EditFinderInfo(const Item& item, bool bDated, EDIT edit)
{
    StoredFinderInfo stored;
    // When loading fails nothing is edited or stored.
    short nErr = LoadFinderInfo(item.strPath, &stored);
    if (nErr != kFsOk)
        return nErr;
    edit(stored);
    nErr = StoreFinderInfo(item.strPath, stored);
    // The container's date changes only after the store succeeded.
    if (nErr == kFsOk && bDated)
        UpdateContainerDate(item.strPath, item.st);
    return nErr;
}

// --- UTF-8 and UTF-16 ----------------------------------------------------------------

void AppendUtf8(std::string& str, uint32_t nCode)
{
    // U+00A3 gives C2 A3; U+1F600 gives F0 9F 98 80.
    if (nCode < 0x80)
        str += (char)nCode;
    else if (nCode < 0x800)
    {
        str += (char)(0xC0 | (nCode >> 6));
        str += (char)(0x80 | (nCode & 0x3F));
    }
    else if (nCode < 0x10000)
    {
        str += (char)(0xE0 | (nCode >> 12));
        str += (char)(0x80 | ((nCode >> 6) & 0x3F));
        str += (char)(0x80 | (nCode & 0x3F));
    }
    else
    {
        str += (char)(0xF0 | (nCode >> 18));
        str += (char)(0x80 | ((nCode >> 12) & 0x3F));
        str += (char)(0x80 | ((nCode >> 6) & 0x3F));
        str += (char)(0x80 | (nCode & 0x3F));
    }
}

// The path an item of strSource gets in strFolder under an optional UTF-16 name; without
// one it keeps its own name.
short TargetPath(const std::string& strSource, const std::string& strFolder, uint32_t nLength,
                 const uint16_t* pName, std::string& strTarget)
{
    std::string strName = LastComponent(strSource);
    // Without a name (null or zero length) the source's own last component is used.
    if (pName && nLength != 0)
    {
        char szName[kFsNameSize];
        short nErr = UnicodeToName(nLength, pName, 0xFFFF, false, szName);
        if (nErr != kFsOk)
            return nErr;
        strName = szName;
        // The converted name must also pass FsIsPlainName.
        if (!FsIsPlainName(strName))
            return kFsErrBadName;
    }
    strTarget = FsJoin(strFolder, strName);
    return kFsOk;
}

// --- deleting ------------------------------------------------------------------------

short DeleteBelow(const std::string& strFolder)
{
    // Depth first: each subfolder is emptied and removed before the walk moves to the next name,
    // and the first failure stops everything. Links, to folders too, are unlinked, since the lstat
    // here never reports a link as a folder.
    return ForEachItem(strFolder, [](const std::string& strPath, const std::string&, const struct stat& st) {
        if (S_ISDIR(st.st_mode))
        {
            // The folder is opened to its owner first, so it can be listed and its entries
            // removed.
            OpenToOwner(strPath, st);
            short nErr = DeleteBelow(strPath);
            if (nErr != kFsOk)
                return nErr;
            // A folder is removed only after its contents are gone.
            if (rmdir(strPath.c_str()) != 0)
                return FsStatusFromErrno(errno);
        }
        else if (unlink(strPath.c_str()) != 0)
            return FsStatusFromErrno(errno);
        return kFsOk;
    });
}

// --- walking -------------------------------------------------------------------------

struct Walk
{
    // Deepest level entered; 0 means no limit.
    uint32_t nMaxDepth;
    // Nonzero asks for catalog information for the filter.
    uint32_t nWanted;
    // The filter gets a spec for each item.
    bool bWantSpec;
    // The filter gets the item's UTF-16 name.
    bool bWantName;
    // Called for each item; true stops the whole walk.
    WalkFolderFilter pFilter;
    void* pUserData;
};

// What WalkBelow's walk returns when the filter asked to stop (no status has this value).
const short kWalkStopped = 1;

// true when the filter asked to stop.
bool WalkBelow(const Walk& walk, const std::string& strFolder, uint32_t nDepth)
{
    // Returns kFsOk to go on with the next item, or kWalkStopped, which ForEachItem passes back up
    // as the first status other than kFsOk.
    auto visit = [&](const std::string& strPath, const std::string& strName, const struct stat& st) {
        // kFsOk goes on with the next item: an item that does not fit the records is skipped.
        FSRef ref;
        // An item whose path does not fit a reference is skipped silently.
        if (!FsFillRef(&ref, st.st_dev, strPath))
            return kFsOk;
        CInfoPBRec info;
        struct stat stTarget = st;
        // For a link the catalog information describes the target, while st keeps the link's own
        // stat for the folder test below.
        if (S_ISLNK(st.st_mode))
            stat(strPath.c_str(), &stTarget);
        FsFillCatalog(&info, stTarget);
        FSSpec spec;
        // The folder part is given with a trailing slash, except for the root, which already ends
        // in one.
        if (walk.bWantSpec && !FsFillSpec(&spec, st.st_dev, strFolder == "/" ? strFolder : strFolder + "/", strName))
            return kFsOk;
        UniStr255 name;
        // A name that does not convert is passed as empty rather than skipping the item.
        if (walk.bWantName && NameToUnicode(strName.c_str(), 0xFFFF, &name) != kFsOk)
            name.length = 0;
        // The filter sees the item before anything below it.
        if (walk.pFilter(false, nDepth, walk.nWanted ? &info : nullptr, &ref, walk.bWantSpec ? &spec : nullptr,
                         walk.bWantName ? &name : nullptr, walk.pUserData))
            return kWalkStopped;
        // Only real folders are entered, not links to them; with nMaxDepth 2, items at depth 1 are
        // visited, their subfolders' items at depth 2, and folders at depth 2 are not entered.
        if (S_ISDIR(st.st_mode) && (walk.nMaxDepth == 0 || nDepth < walk.nMaxDepth)
            && WalkBelow(walk, strPath, nDepth + 1))
            return kWalkStopped;
        return kFsOk;
    };
    // A subfolder that cannot be listed ends only its own part of the walk, since such a failure
    // is not kWalkStopped.
    return ForEachItem(strFolder, visit) == kWalkStopped;
}

// Dates, permissions and Finder information of one item, to put back on another.
struct Settable
{
    struct stat st;
    StoredFinderInfo finder;
};

short ReadSettable(const std::string& strPath, Settable* pSettable)
{
    // stat follows links, so a link's settable information is its target's.
    if (stat(strPath.c_str(), &pSettable->st) != 0)
        return FsStatusFromErrno(errno);
    // A missing or unkept attribute loads as zeros and still gives kFsOk.
    return LoadFinderInfo(strPath, &pSettable->finder);
}

short ApplySettable(const std::string& strPath, const Settable& settable, mode_t mode)
{
    // Mode first, then the dates, then the Finder information; the first failure stops the rest.
    if (chmod(strPath.c_str(), mode) != 0)
        return FsStatusFromErrno(errno);
    // Access and modification times come from the saved stat; the other item's dates are put back
    // unchanged.
    struct timespec times[2] = {settable.st.st_atim, settable.st.st_mtim};
    if (utimensat(AT_FDCWD, strPath.c_str(), times, 0) != 0)
        return FsStatusFromErrno(errno);
    StoredFinderInfo stored;
    // LoadFinderInfo zeroes stored first, so on failure the comparison is against zeros.
    LoadFinderInfo(strPath, &stored);
    // The attribute is written only when it differs, so zeros saved on a file system without
    // attributes cause no write.
    if (memcmp(&stored, &settable.finder, sizeof(stored)) != 0)
    {
        short nErr = StoreFinderInfo(strPath, settable.finder);
        // kFsErrNotSupported is let pass: the mode and dates are already set.
        if (nErr != kFsOk && nErr != kFsErrNotSupported)
            return nErr;
    }
    return kFsOk;
}

// Moves a file into a folder under a name, in one step, never replacing.
short MoveInto(const FSRef* source, const FSRef* destFolder, uint32_t nameLength, const uint16_t* name,
               bool bFileOnly, FSRef* newRef)
{
    Item itemSource, itemFolder;
    // The source is opened with lstat and the folder with FolderPath, which accepts a link to a
    // folder.
    short nErr = OpenPair(source, itemSource, destFolder, itemFolder, FolderPath);
    if (nErr != kFsOk)
        return nErr;
    // Only MoveFileToFolder refuses folders.
    if (bFileOnly && S_ISDIR(itemSource.st.st_mode))
        return kFsErrNotAFile;
    // A rename cannot cross devices, so items on different volumes are refused before any change.
    if (itemSource.st.st_dev != itemFolder.st.st_dev)
        return kFsErrDifferentVolumes;
    std::string strTarget;
    nErr = TargetPath(itemSource.strPath, itemFolder.strPath, nameLength, name, strTarget);
    if (nErr != kFsOk)
        return nErr;
    // Moving an item to its own path is not a rename; it succeeds and still gives the reference.
    if (strTarget != itemSource.strPath)
    {
        nErr = RenameNoReplace(itemSource.strPath, strTarget);
        if (nErr != kFsOk)
            return nErr;
    }
    // The reference is filled after the move; its status does not change the kFsOk result.
    if (newRef)
        MakeRef(strTarget, newRef);
    return kFsOk;
}
} // namespace

void MoveBytes(const void* source, void* dest, long count)
{
    // memmove allows the ranges to overlap; a count of zero or less, or a null pointer, does
    // nothing.
    if (count > 0 && source && dest)
        memmove(dest, source, (size_t)count);
}

short CopyForkData(FSForkRef source, FSForkRef dest, void* buffer, uint32_t bufferSize)
{
    if (!buffer || bufferSize == 0)
        return kFsErrParam;
    struct stat st;
    // The destination is cut or grown to the source's size before copying, so no old bytes remain
    // past the copied data.
    if (fstat(source, &st) != 0 || ftruncate(dest, st.st_size) != 0)
        return FsStatusFromErrno(errno);
    // Both descriptors are rewound, so the copy starts at offset 0 whatever position they had.
    if (lseek(source, 0, SEEK_SET) < 0 || lseek(dest, 0, SEEK_SET) < 0)
        return FsStatusFromErrno(errno);
    // Buffers of 4096 bytes or more are rounded down to whole 4096-byte units: 10000 becomes 8192.
    if (bufferSize >= 4096)
        bufferSize &= ~4095u;
    for (;;)
    {
        ssize_t nRead = read(source, buffer, bufferSize);
        if (nRead == 0)
            return kFsOk;
        if (nRead < 0)
        {
            if (errno == EINTR)
                continue;
            return FsStatusFromErrno(errno);
        }
        // A short write is continued from where it stopped; writes interrupted by a signal are
        // retried, as reads are.
        for (ssize_t nDone = 0; nDone < nRead;)
        {
            ssize_t nWritten = write(dest, static_cast<char*>(buffer) + nDone, (size_t)(nRead - nDone));
            if (nWritten < 0)
            {
                if (errno == EINTR)
                    continue;
                return FsStatusFromErrno(errno);
            }
            nDone += nWritten;
        }
    }
}

void* NewCopyBuffer(uint32_t wanted, uint32_t* actual)
{
    if (!actual)
        return nullptr;
    // The request is rounded down to whole 4096-byte units, with 4096 the smallest: 10000 gives
    // 8192, 100 gives 4096.
    uint32_t nSize = std::max<uint32_t>(wanted & ~4095u, 4096);
    void* pBuffer = GlobalAllocPointerBlock(nSize);
    // When the first size fails, a smaller one is tried, based on the free physical memory less
    // 32768 bytes, capped at the first size and rounded down to 4096 units.
    if (!pBuffer && wanted > 4096)
    {
        long nPages = sysconf(_SC_AVPHYS_PAGES);
        long nPageSize = sysconf(_SC_PAGESIZE);
        uint64_t nFree = nPages > 0 && nPageSize > 0 ? (uint64_t)nPages * (uint64_t)nPageSize : 0;
        // Free memory of 32768 bytes or less leaves nothing to try, and the 4096 minimum below is
        // used.
        uint64_t nTry = nFree > 32768 ? std::min<uint64_t>(nFree - 32768, nSize) : 0;
        nSize = (uint32_t)(nTry & ~(uint64_t)4095);
        if (nSize == 0)
            nSize = 4096;
        // *actual is 0 when both allocations fail; a null actual gives null without allocating.
        pBuffer = GlobalAllocPointerBlock(nSize);
    }
    *actual = pBuffer ? nSize : 0;
    return pBuffer;
}

short ReadVolumeParms(uint64_t volume, uint32_t bufferSize, VolumeParms* buffer, uint32_t* actual)
{
    if (!buffer || !actual)
        return kFsErrParam;
    std::string strMount;
    // The volume must be found in the mount table, though the values below do not depend on it.
    short nErr = FindVolume(volume, strMount);
    if (nErr != kFsOk)
        return nErr;
    VolumeParms parms;
    memset(&parms, 0, sizeof(parms));
    // Every found volume reports the same fixed attributes.
    parms.nVersion = 3;
    parms.nAttributes = kVolCopiesFiles | kVolMovesAndRenames;
    parms.nExtendedAttributes = kVolExchangesFiles;
    *actual = std::min<uint32_t>(bufferSize, sizeof(parms));
    // Only as many bytes as both the buffer and the structure hold are copied, and *actual says
    // how many.
    memcpy(buffer, &parms, *actual);
    return kFsOk;
}

short GetItemVolume(const FSRef* ref, uint64_t* volume)
{
    if (!volume)
        return kFsErrParam;
    // The device comes from lstat, the number FindVolume and ListVolumes compare against.
    return WithItem(ref, [&](const Item& item) {
        *volume = item.st.st_dev;
        return kFsOk;
    });
}

short GetVolumeSizes(uint64_t volume, UniStr255* name, uint64_t* freeBytes, uint64_t* totalBytes)
{
    std::string strMount;
    short nErr = FindVolume(volume, strMount);
    if (nErr != kFsOk)
        return nErr;
    // The name is the mount point's last component, "/" for the root; a name that does not convert
    // is passed as empty, not as a failure.
    if (name && NameToUnicode(LastComponent(strMount).c_str(), 0xFFFF, name) != kFsOk)
        name->length = 0;
    if (freeBytes || totalBytes)
    {
        struct statvfs vfs;
        if (statvfs(strMount.c_str(), &vfs) != 0)
            return FsStatusFromErrno(errno);
        // f_bavail counts the blocks available to unprivileged users; 1000 blocks of 4096 bytes
        // give 4096000.
        if (freeBytes)
            *freeBytes = (uint64_t)vfs.f_bavail * vfs.f_frsize;
        if (totalBytes)
            *totalBytes = (uint64_t)vfs.f_blocks * vfs.f_frsize;
    }
    return kFsOk;
}

short GetVolumeFsId(uint64_t volume, uint32_t* fsId, uint16_t* signature)
{
    std::string strMount;
    short nErr = FindVolume(volume, strMount);
    if (nErr != kFsOk)
        return nErr;
    struct statfs fs;
    if (statfs(strMount.c_str(), &fs) != 0)
        return FsStatusFromErrno(errno);
    // f_type is the file system's type number reported by statfs; no signature is kept, so 0 is
    // passed.
    if (fsId)
        *fsId = (uint32_t)fs.f_type;
    if (signature)
        *signature = 0;
    return kFsOk;
}

short ListVolumes(HGLOBAL* refs, uint32_t* count)
{
    if (!refs || !count)
        return kFsErrParam;
    *refs = nullptr;
    *count = 0;
    std::vector<Mount> mounts = ReadMounts();
    // A mount table that cannot be read, or is empty, gives kFsErrIo with *refs null and *count 0.
    if (mounts.empty())
        return kFsErrIo;
    // Mounts whose point FsFillRef rejects are left out of both the block and the count.
    return NewRefBlock(
        mounts.size(),
        [&](size_t n, FSRef* pRef) { return FsFillRef(pRef, mounts[n].nVolume, mounts[n].strPath); },
        refs, count);
}

short SpecFromRef(const FSRef* ref, FSSpec* spec)
{
    if (!spec)
        return kFsErrParam;
    // The spec is built from the reference's full path; the item must exist.
    return WithItem(ref, [&](const Item& item) {
        return MakeSpecFromFullPath((short)item.strPath.size(), item.strPath.c_str(), spec);
    });
}

short RefFromParts(uint64_t volume, const char* folder, const char* name, FSRef* ref)
{
    if (!ref)
        return kFsErrParam;
    FSSpec spec;
    short nErr = MakeSpecFromParts(volume, folder, name, &spec);
    if (nErr != kFsOk)
        return nErr;
    // MakeRef needs the named item to exist, not only its folder.
    return MakeRef(FsSpecPath(spec), ref);
}

short PosixPathFromParts(uint64_t volume, const char* folder, const char* name, char* path, uint32_t maxSize)
{
    if (!path || maxSize == 0)
        return kFsErrParam;
    path[0] = 0;
    FSRef ref;
    short nErr = RefFromParts(volume, folder, name, &ref);
    if (nErr != kFsOk)
        return nErr;
    size_t nLength = strlen(ref.szPath);
    // maxSize counts the terminator: a path of six bytes needs at least 7.
    if (nLength + 1 > maxSize)
        return kFsErrBadName;
    memcpy(path, ref.szPath, nLength + 1);
    return kFsOk;
}

short SpecFromPosixPath(const char* path, FSSpec* spec, bool* isDir)
{
    if (!path || !spec)
        return kFsErrParam;
    // Lengths beyond SHRT_MAX are clamped to fit the short length.
    short nErr = MakeSpecFromFullPath((short)std::min<size_t>(strlen(path), SHRT_MAX), path, spec);
    if (nErr != kFsOk)
        return nErr;
    if (isDir)
    {
        // stat follows links; isDir is false when nothing is found.
        struct stat st;
        *isDir = stat(FsSpecPath(*spec).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    return kFsOk;
}

short UnicodeToName(uint32_t length, const uint16_t* name, uint32_t /*hint*/, bool /*isVolume*/, char* out)
{
    // hint and isVolume are ignored; out is emptied before the length check, so failures leave it
    // empty.
    if (!out || (!name && length))
        return kFsErrParam;
    out[0] = 0;
    // Every unit takes a byte at least: more than 255 never fits.
    if (length >= (uint32_t)kFsNameSize)
        return kFsErrBadName;
    std::string str;
    for (uint32_t n = 0; n < length; ++n)
    {
        uint32_t nCode = name[n];
        // A high surrogate followed by a low one joins: D83D DE00 gives U+1F600; a lone surrogate
        // becomes U+FFFD.
        if (nCode >= 0xD800 && nCode < 0xDC00 && n + 1 < length && name[n + 1] >= 0xDC00 && name[n + 1] < 0xE000)
            nCode = 0x10000 + ((nCode - 0xD800) << 10) + (name[++n] - 0xDC00);
        else if (nCode >= 0xD800 && nCode < 0xE000)
            nCode = 0xFFFD;
        // NUL and '/' cannot be part of a host name component.
        if (nCode == 0 || nCode == '/')
            return kFsErrBadName;
        AppendUtf8(str, nCode);
    }
    // The unit count was checked, but the UTF-8 bytes can exceed it, so the encoded size is
    // checked again.
    if (str.size() >= (size_t)kFsNameSize)
        return kFsErrBadName;
    memcpy(out, str.c_str(), str.size() + 1);
    return kFsOk;
}

short NameToUnicode(const char* name, uint32_t /*hint*/, UniStr255* out)
{
    if (!name || !out)
        return kFsErrParam;
    out->length = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(name);
    uint32_t nUnits = 0;
    while (*p)
    {
        uint32_t nCode = 0xFFFD;
        int nMore = 0;
        if (*p < 0x80)
            nCode = *p;
        else if ((*p & 0xE0) == 0xC0)
            nCode = *p & 0x1F, nMore = 1;
        else if ((*p & 0xF0) == 0xE0)
            nCode = *p & 0x0F, nMore = 2;
        else if ((*p & 0xF8) == 0xF0)
            nCode = *p & 0x07, nMore = 3;
        ++p;
        for (int n = 0; n < nMore; ++n)
        {
            // The terminating NUL fails this test too, so a sequence cut short at the end stops
            // there and the NUL ends the loop.
            if ((*p & 0xC0) != 0x80)
            {
                nCode = 0xFFFD;
                break;
            }
            nCode = (nCode << 6) | (*p++ & 0x3F);
        }
        if (nCode > 0x10FFFF)
            nCode = 0xFFFD;
        if (nCode >= 0x10000)
        {
            // A name needing more than 255 units fails as a whole, with out->length left at 0.
            if (nUnits + 2 > 255)
                return kFsErrBadName;
            out->unicode[nUnits++] = (uint16_t)(0xD800 + ((nCode - 0x10000) >> 10));
            out->unicode[nUnits++] = (uint16_t)(0xDC00 + ((nCode - 0x10000) & 0x3FF));
        }
        else
        {
            if (nUnits + 1 > 255)
                return kFsErrBadName;
            out->unicode[nUnits++] = (uint16_t)nCode;
        }
    }
    out->length = (uint16_t)nUnits;
    return kFsOk;
}

// True only when the path is non-empty and lstat finds something, a dangling link included.
bool IsLiveRef(const FSRef* ref)
{
    Item item;
    return RefPath(ref, item) == kFsOk;
}

short GetParentFolder(const FSRef* ref, FSRef* parent)
{
    if (!parent)
        return kFsErrParam;
    return WithItem(ref, [&](const Item& item) {
        // The root has no parent: parent is zeroed and the call succeeds.
        if (item.strPath == "/")
        {
            memset(parent, 0, sizeof(*parent));
            return kFsOk;
        }
        size_t nSlash = item.strPath.rfind('/');
        // A slash at position 0 means the parent is the root: "/a" gives "/", "/a/b" gives "/a".
        return MakeRef(nSlash == 0 ? "/" : item.strPath.substr(0, nSlash), parent);
    });
}

short GetItemName(const FSRef* ref, UniStr255* name)
{
    if (!name)
        return kFsErrParam;
    return WithItem(ref, [&](const Item& item) {
        // The root's name is "/".
        return NameToUnicode(LastComponent(item.strPath).c_str(), 0xFFFF, name);
    });
}

short GetItemId(const FSRef* ref, uint64_t* nodeId, bool* isDir)
{
    if (!nodeId)
        return kFsErrParam;
    // The inode is lstat's, so a link reports its own, and isDir is false for a link to a folder.
    return WithItem(ref, [&](const Item& item) {
        *nodeId = item.st.st_ino;
        if (isDir)
            *isDir = S_ISDIR(item.st.st_mode);
        return kFsOk;
    });
}

short GetAccessInfo(const FSRef*, uint8_t*, uint8_t*)
{
    // Access information is not kept here.
    return kFsErrNotSupported;
}

short CheckWritable(const FSRef* ref)
{
    return WithItem(ref, [](const Item& item) {
        // access checks with the process's real user and group ids.
        if (access(item.strPath.c_str(), W_OK) == 0)
            return kFsOk;
        // A read-only file system means the whole volume is locked; denied permission means the
        // item itself is locked.
        if (errno == EROFS)
            return kFsErrVolumeLocked;
        if (errno == EACCES || errno == EPERM)
            return kFsErrLocked;
        return FsStatusFromErrno(errno);
    });
}

short GetFileForkSizes(const FSRef* ref, uint64_t* dataSize, uint64_t* resourceSize)
{
    return WithItem(ref, [&](Item& item) {
        // stat follows a link, so a link reports its target's size.
        stat(item.strPath.c_str(), &item.st);
        if (S_ISDIR(item.st.st_mode))
            return kFsErrNotAFile;
        if (dataSize)
            *dataSize = (uint64_t)item.st.st_size;
        if (resourceSize)
            *resourceSize = 0;
        return kFsOk;
    });
}

short SumForkSizes(const FSRef* ref, uint64_t* logical, uint64_t* physical, uint32_t* forkCount)
{
    return WithItem(ref, [&](Item& item) {
        // Folders give zeros; files have one fork, with a physical size of st_blocks times 512, so
        // 3 blocks give 1536.
        stat(item.strPath.c_str(), &item.st);
        bool bFolder = S_ISDIR(item.st.st_mode);
        if (logical)
            *logical = bFolder ? 0 : (uint64_t)item.st.st_size;
        if (physical)
            *physical = bFolder ? 0 : (uint64_t)item.st.st_blocks * 512;
        if (forkCount)
            *forkCount = bFolder ? 0 : 1;
        return kFsOk;
    });
}

short UpdateModDate(const FSRef* ref)
{
    return WithItem(ref, [](const Item& item) {
        // The modification date is set to the current second.
        time_t now = time(nullptr);
        if (now == (time_t)-1)
            return kFsErrIo;
        // If the item was already modified in this second, the date moves one second on, so mtime
        // 1000 with now 1000 becomes 1001 and the change still reads as newer.
        if (now == item.st.st_mtime)
            ++now;
        struct timespec times[2];
        times[0].tv_sec = 0;
        // UTIME_OMIT leaves the access time as it is.
        times[0].tv_nsec = UTIME_OMIT;
        times[1].tv_sec = now;
        times[1].tv_nsec = 0;
        // AT_SYMLINK_NOFOLLOW sets the dates of a link itself, matching the lstat that opened the
        // item.
        utimensat(AT_FDCWD, item.strPath.c_str(), times, AT_SYMLINK_NOFOLLOW);
        return kFsOk;
    });
}

short ReadFinderInfo(const FSRef* ref, FinderInfo* info, ExtendedFinderInfo* extended, bool* isDir)
{
    return WithItem(ref, [&](const Item& item) {
        StoredFinderInfo stored;
        // A missing attribute reads as zeros; isDir comes from lstat.
        short nErr = LoadFinderInfo(item.strPath, &stored);
        if (nErr != kFsOk)
            return nErr;
        if (info)
            *info = stored.info;
        if (extended)
            *extended = stored.extended;
        if (isDir)
            *isDir = S_ISDIR(item.st.st_mode);
        return kFsOk;
    });
}

short WriteFinderInfo(const FSRef* ref, const FinderInfo* info, const ExtendedFinderInfo* extended)
{
    return WithItem(ref, [&](const Item& item) {
        // A null info or extended keeps that part as stored; the container's date is not touched.
        return EditFinderInfo(item, false, [&](StoredFinderInfo& stored) {
            if (info)
                stored.info = *info;
            if (extended)
                stored.extended = *extended;
        });
    });
}

short SetCreatorAndType(const FSRef* ref, uint32_t creator, uint32_t type)
{
    return WithItem(ref, [&](const Item& item) {
        // Folders are refused before any attribute is read.
        if (S_ISDIR(item.st.st_mode))
            return kFsErrNotAFile;
        return EditFinderInfo(item, true, [&](StoredFinderInfo& stored) {
            // A zero creator or type leaves that field as it was.
            if (creator)
                stored.info.nCreator = creator;
            if (type)
                stored.info.nType = type;
        });
    });
}

short ChangeFinderFlagBits(const FSRef* ref, bool set, uint16_t bits)
{
    return WithItem(ref, [&](const Item& item) {
        return EditFinderInfo(item, true, [&](StoredFinderInfo& stored) {
            // Setting ORs the bits in, clearing masks them out: flags 0x0041 with bits 0x0040
            // cleared give 0x0001.
            stored.info.nFlags =
                set ? (uint16_t)(stored.info.nFlags | bits) : (uint16_t)(stored.info.nFlags & ~bits);
        });
    });
}

// Each of these calls edits one flag bit and updates the container's date.
short MakeInvisible(const FSRef* ref) { return ChangeFinderFlagBits(ref, true, kFinderInvisible); }
short MakeVisible(const FSRef* ref) { return ChangeFinderFlagBits(ref, false, kFinderInvisible); }
short LockName(const FSRef* ref) { return ChangeFinderFlagBits(ref, true, kFinderNameLocked); }
short UnlockName(const FSRef* ref) { return ChangeFinderFlagBits(ref, false, kFinderNameLocked); }
short SetStationery(const FSRef* ref) { return ChangeFinderFlagBits(ref, true, kFinderStationery); }
short ClearStationery(const FSRef* ref) { return ChangeFinderFlagBits(ref, false, kFinderStationery); }
short SetCustomIconFlag(const FSRef* ref) { return ChangeFinderFlagBits(ref, true, kFinderCustomIcon); }
short ClearCustomIconFlag(const FSRef* ref) { return ChangeFinderFlagBits(ref, false, kFinderCustomIcon); }
short ClearInitedFlag(const FSRef* ref) { return ChangeFinderFlagBits(ref, false, kFinderInited); }

short CopySettableInfo(const FSRef* source, const FSRef* dest, bool copyLock)
{
    Item itemSource, itemDest;
    short nErr = OpenPair(source, itemSource, dest, itemDest, RefPath);
    if (nErr != kFsOk)
        return nErr;
    Settable settable;
    nErr = ReadSettable(itemSource.strPath, &settable);
    if (nErr != kFsOk)
        return nErr;
    // The copy never carries the inited flag to the destination.
    settable.finder.info.nFlags &= (uint16_t)~kFinderInited;
    mode_t mode = settable.st.st_mode & 07777;
    // Without copyLock the owner may always write the destination: mode 0444 becomes 0644.
    if (!copyLock)
        mode |= S_IWUSR;
    // The mode, dates and Finder information are read from the source and applied to the
    // destination in that order.
    return ApplySettable(itemDest.strPath, settable, mode);
}

namespace
{
// Empties a folder (never a link to one) and, with bSelf, removes it too.
short DeleteFolderItem(const FSRef* folder, bool bSelf)
{
    return WithItem(folder, [bSelf](const Item& item) {
        // The item was opened with lstat, so a link to a folder is refused here rather than
        // followed.
        if (!S_ISDIR(item.st.st_mode))
            return kFsErrNotAFolder;
        // The top folder is opened to its owner as each subfolder is, so its entries can be
        // removed.
        OpenToOwner(item.strPath, item.st);
        short nErr = DeleteBelow(item.strPath);
        // Without bSelf the emptied folder stays; a failure while emptying leaves the folder in
        // place.
        if (nErr != kFsOk || !bSelf)
            return nErr;
        return rmdir(item.strPath.c_str()) == 0 ? kFsOk : FsStatusFromErrno(errno);
    });
}
} // namespace

short DeleteFolderContents(const FSRef* folder)
{
    return DeleteFolderItem(folder, false);
}

short DeleteFolder(const FSRef* folder)
{
    return DeleteFolderItem(folder, true);
}

short WalkFolder(const FSRef* folder, uint32_t maxDepth, uint32_t wantedFields, bool wantSpec, bool wantName,
                 WalkFolderFilter filter, void* userData)
{
    if (!filter)
        return kFsErrParam;
    // The folder's own items are at depth 1.
    return WithFolder(folder, [&](const Item& item) {
        Walk walk = {maxDepth, wantedFields, wantSpec, wantName, filter, userData};
        // The result is kFsOk whether the filter stopped the walk or not.
        WalkBelow(walk, item.strPath, 1);
        return kFsOk;
    });
}

short ListFolderItems(const FSRef* folder, HGLOBAL* refs, uint32_t* count, bool* changed)
{
    if (!refs || !count)
        return kFsErrParam;
    *refs = nullptr;
    *count = 0;
    // The outputs are reset before the folder is opened, so every failure leaves an empty result;
    // changed is never set true here.
    if (changed)
        *changed = false;
    return WithFolder(folder, [&](const Item& item) {
        std::vector<std::string> names;
        short nErr = ListNames(item.strPath, names);
        if (nErr != kFsOk)
            return nErr;
        // Items that vanish between listing and MakeRef are dropped, and the count shrinks to
        // match.
        return NewRefBlock(
            names.size(),
            [&](size_t n, FSRef* pRef) { return MakeRef(FsJoin(item.strPath, names[n]), pRef) == kFsOk; },
            refs, count);
    });
}

short MakeUniqueName(uint32_t* seed, const FSRef* folder1, const FSRef* folder2, UniStr255* name)
{
    if (!seed || !name)
        return kFsErrParam;
    Item itemFolder1, itemFolder2;
    short nErr = FolderPath(folder1, itemFolder1);
    if (nErr == kFsOk && folder2)
        nErr = FolderPath(folder2, itemFolder2);
    if (nErr != kFsOk)
        return nErr;
    // Seed 0x1F gives "0000001F"; the seed advances after each try, and after 100000 taken names
    // the call gives kFsErrDuplicate.
    for (int nTry = 0; nTry < 100000; ++nTry)
    {
        char szName[16];
        snprintf(szName, sizeof(szName), "%08X", *seed);
        ++*seed;
        struct stat st;
        // lstat finding anything in either folder, a dangling link included, makes the name taken.
        bool bTaken = lstat(FsJoin(itemFolder1.strPath, szName).c_str(), &st) == 0
            || (folder2 && lstat(FsJoin(itemFolder2.strPath, szName).c_str(), &st) == 0);
        if (!bTaken)
            return NameToUnicode(szName, 0xFFFF, name);
    }
    return kFsErrDuplicate;
}

short MoveAndRename(const FSRef* ref, const FSRef* destFolder, uint32_t nameLength, const uint16_t* name,
                    uint32_t /*hint*/, FSRef* newRef)
{
    // Unlike MoveFileToFolder, this call requires a place for the new reference.
    if (!newRef)
        return kFsErrParam;
    return MoveInto(ref, destFolder, nameLength, name, false, newRef);
}

short SwapFileContents(const FSRef* a, const FSRef* b, FSRef* newA, FSRef* newB)
{
    Item itemA, itemB;
    short nErr = OpenPair(a, itemA, b, itemB, RefPath);
    if (nErr != kFsOk)
        return nErr;
    // Only regular files are swapped; a link to a file is refused, since the item was opened with
    // lstat.
    if (!S_ISREG(itemA.st.st_mode) || !S_ISREG(itemB.st.st_mode))
        return kFsErrNotAFile;
    // Renames cannot cross devices, so both files must be on one volume.
    if (itemA.st.st_dev != itemB.st.st_dev)
        return kFsErrDifferentVolumes;
    const std::string& strA = itemA.strPath;
    const std::string& strB = itemB.strPath;
    Settable settableA, settableB;
    // Both files' settable information is read before any rename, so it is the state from before
    // the swap.
    nErr = ReadSettable(strA, &settableA);
    if (nErr == kFsOk)
        nErr = ReadSettable(strB, &settableB);
    if (nErr != kFsOk)
        return nErr;
    // RENAME_EXCHANGE swaps both names in one step; EINVAL or ENOSYS mean it cannot be used here.
    if (renameat2(AT_FDCWD, strA.c_str(), AT_FDCWD, strB.c_str(), RENAME_EXCHANGE) != 0)
    {
        if (errno != EINVAL && errno != ENOSYS)
            return FsStatusFromErrno(errno);
        // No atomic exchange here: three renames through a unique name, undone on failure.
        std::string strFolderA = strA.substr(0, std::max<size_t>(strA.rfind('/'), 1));
        FSRef folderA;
        UniStr255 unique;
        // Each call starts its search for a free name from the same seed.
        uint32_t nSeed = kUniqueSeed;
        char szUnique[kFsNameSize];
        nErr = MakeRef(strFolderA, &folderA);
        if (nErr == kFsOk)
            nErr = MakeUniqueName(&nSeed, &folderA, nullptr, &unique);
        if (nErr == kFsOk)
            nErr = UnicodeToName(unique.length, unique.unicode, 0xFFFF, false, szUnique);
        if (nErr != kFsOk)
            return nErr;
        std::string strTemp = FsJoin(strFolderA, szUnique);
        // A to the temporary name first; a failure here changes nothing.
        if (rename(strA.c_str(), strTemp.c_str()) != 0)
            return FsStatusFromErrno(errno);
        // B could not take A's name: the temporary is moved back to A, and the failure of the
        // second rename is returned.
        if (rename(strB.c_str(), strA.c_str()) != 0)
        {
            nErr = FsStatusFromErrno(errno);
            rename(strTemp.c_str(), strA.c_str());
            return nErr;
        }
        // The temporary could not take B's name: A's name, now B's file, goes back to B, then the
        // temporary back to A.
        if (rename(strTemp.c_str(), strB.c_str()) != 0)
        {
            nErr = FsStatusFromErrno(errno);
            rename(strA.c_str(), strB.c_str());
            rename(strTemp.c_str(), strA.c_str());
            return nErr;
        }
    }
    // Each name keeps its own information.
    nErr = ApplySettable(strA, settableA, settableA.st.st_mode & 07777);
    // After the swap each inode, with its mode, dates and Finder information, sits under the other
    // name, so each name gets its saved information put back. Both are applied even when the first
    // fails; the first failure is returned.
    short nErrB = ApplySettable(strB, settableB, settableB.st.st_mode & 07777);
    if (newA)
        MakeRef(strA, newA);
    if (newB)
        MakeRef(strB, newB);
    return nErr != kFsOk ? nErr : nErrB;
}

short GetFolderAccess(const FSRef* folder, uint32_t* owner, uint32_t* group, uint32_t* rights)
{
    // FolderPath's st is the folder's own, even when the reference is a link to it.
    return WithFolder(folder, [&](const Item& item) {
        if (owner)
            *owner = item.st.st_uid;
        if (group)
            *group = item.st.st_gid;
        // 07777 keeps the setuid, setgid and sticky bits along with the permissions.
        if (rights)
            *rights = item.st.st_mode & 07777;
        return kFsOk;
    });
}

short SetFolderAccess(const FSRef* folder, uint32_t owner, uint32_t group, uint32_t rights)
{
    return WithFolder(folder, [&](const Item& item) {
        // chown is called only when the owner or group changes.
        if ((owner != item.st.st_uid || group != item.st.st_gid) && chown(item.strPath.c_str(), owner, group) != 0)
            return FsStatusFromErrno(errno);
        // The rights are masked to 07777 before chmod, so file-type bits in the argument are
        // dropped.
        return chmod(item.strPath.c_str(), rights & 07777) == 0 ? kFsOk : FsStatusFromErrno(errno);
    });
}

short GetMountInfoSize(uint64_t, uint32_t*)
{
    // Mount information and mounting are not kept here; these three calls always give
    // kFsErrNotSupported.
    return kFsErrNotSupported;
}

short GetMountInfo(uint64_t, void*)
{
    return kFsErrNotSupported;
}

short MountVolume(const void*, uint64_t*)
{
    return kFsErrNotSupported;
}

short IdToName(uint64_t /*volume*/, uint32_t id, uint8_t objectType, char* name)
{
    // The volume is ignored; only user and group ids are looked up, and name is emptied before the
    // lookup.
    if (!name || (objectType != kIdUser && objectType != kIdGroup))
        return kFsErrParam;
    name[0] = 0;
    // The reentrant lookup keeps the entry's strings in this buffer.
    std::vector<char> buffer(16384);
    const char* pszName = nullptr;
    struct passwd pw, *pPw = nullptr;
    struct group gr, *pGr = nullptr;
    // A failed lookup and an unknown id both leave pszName null, giving kFsErrItemMissing.
    if (objectType == kIdUser && getpwuid_r(id, &pw, buffer.data(), buffer.size(), &pPw) == 0 && pPw)
        pszName = pPw->pw_name;
    if (objectType == kIdGroup && getgrgid_r(id, &gr, buffer.data(), buffer.size(), &pGr) == 0 && pGr)
        pszName = pGr->gr_name;
    if (!pszName)
        return kFsErrItemMissing;
    // The name must fit kFsNameSize with its terminator.
    if (strlen(pszName) >= (size_t)kFsNameSize)
        return kFsErrBadName;
    strcpy(name, pszName);
    return kFsOk;
}

short NameToId(uint64_t /*volume*/, const char* name, uint8_t objectType, uint32_t* id)
{
    if (!name || !id || (objectType != kIdUser && objectType != kIdGroup))
        return kFsErrParam;
    std::vector<char> buffer(16384);
    struct passwd pw, *pPw = nullptr;
    struct group gr, *pGr = nullptr;
    // A failed lookup and an unknown name both give kFsErrItemMissing.
    if (objectType == kIdUser && getpwnam_r(name, &pw, buffer.data(), buffer.size(), &pPw) == 0 && pPw)
    {
        *id = pPw->pw_uid;
        return kFsOk;
    }
    if (objectType == kIdGroup && getgrnam_r(name, &gr, buffer.data(), buffer.size(), &pGr) == 0 && pGr)
    {
        *id = pGr->gr_gid;
        return kFsOk;
    }
    return kFsErrItemMissing;
}

short MoveFileToFolder(const FSRef* source, const FSRef* destFolder, uint32_t nameLength, const uint16_t* name,
                       uint32_t /*hint*/, FSRef* newRef)
{
    // bFileOnly refuses folders; unlike MoveAndRename, newRef may be null here.
    return MoveInto(source, destFolder, nameLength, name, true, newRef);
}

short RefFromFileId(uint64_t, uint64_t, FSRef*)
{
    // File ids are not kept here; both calls always give kFsErrNotSupported.
    return kFsErrNotSupported;
}

short MakeFileId(const FSRef*, uint64_t*)
{
    return kFsErrNotSupported;
}

short RefFromFork(FSForkRef fork, FSRef* ref)
{
    if (!ref)
        return kFsErrParam;
    struct stat st;
    // A descriptor that fstat rejects is a bad parameter, not an errno status.
    if (fstat(fork, &st) != 0)
        return kFsErrParam;
    char szLink[64];
    snprintf(szLink, sizeof(szLink), "/proc/self/fd/%d", fork);
    char szPath[kFsPathSize];
    // One byte is kept for the terminator, which readlink does not write; a result filling all the
    // rest may be cut short and is refused.
    ssize_t n = readlink(szLink, szPath, sizeof(szPath) - 1);
    if (n <= 0)
        return FsStatusFromErrno(errno);
    if (n >= (ssize_t)sizeof(szPath) - 1)
        return kFsErrBadName;
    szPath[n] = 0;
    // Targets that are no absolute path, such as those of pipes or sockets, name no item.
    if (szPath[0] != '/')
        return kFsErrItemMissing;
    return MakeRef(szPath, ref);
}

short SetDefaultFolder(const FSRef* folder, FSRef* previous)
{
    if (!previous)
        return kFsErrParam;
    return WithFolder(folder, [&](const Item& item) {
        char* pCwd = getcwd(nullptr, 0);
        if (!pCwd)
            return FsStatusFromErrno(errno);
        std::string strCwd = pCwd;
        free(pCwd);
        // The reference to the old folder is made before chdir, so on failure the current folder
        // stays the same.
        short nErr = MakeRef(strCwd, previous);
        if (nErr != kFsOk)
            return nErr;
        return EnterFolder(item);
    });
}

short RestoreDefaultFolder(const FSRef* folder)
{
    // The folder must still be a folder, or a link to one, when returning to it.
    return WithFolder(folder, EnterFolder);
}

short CopyFileToFolder(const FSRef* source, const FSRef* folder, uint32_t nameLength, const uint16_t* name,
                       uint32_t /*hint*/, FSRef* newRef)
{
    Item itemSource, itemFolder;
    short nErr = OpenPair(source, itemSource, folder, itemFolder, FolderPath);
    if (nErr != kFsOk)
        return nErr;
    const std::string& strSource = itemSource.strPath;
    struct stat& stSource = itemSource.st;
    // Stat'ed again following links, so a link to a file copies the file's contents, permissions
    // and dates.
    if (stat(strSource.c_str(), &stSource) != 0)
        return FsStatusFromErrno(errno);
    // Folders, and devices or pipes that could block the read, are no files to copy.
    if (!S_ISREG(stSource.st_mode))
        return kFsErrNotAFile;
    std::string strTarget;
    nErr = TargetPath(strSource, itemFolder.strPath, nameLength, name, strTarget);
    if (nErr != kFsOk)
        return nErr;
    struct stat st;
    // An existing target, a dangling link included, gives kFsErrDuplicate before any data is read.
    if (lstat(strTarget.c_str(), &st) == 0)
        return kFsErrDuplicate;

    FILE* pIn = fopen(strSource.c_str(), "rb");
    if (!pIn)
        return FsStatusFromErrno(errno);
    CString strTemp;
    // The copy goes to a temporary file beside the target, so the target appears only once the
    // copy is complete.
    FILE* pOut = HostCreateTempBeside(strTarget.c_str(), strTemp);
    if (!pOut)
    {
        nErr = FsStatusFromErrno(errno);
        fclose(pIn);
        return nErr;
    }
    char buffer[65536];
    bool bOk = true;
    size_t nRead;
    // fread returns 0 both at the end and on error; ferror below tells them apart.
    while ((nRead = fread(buffer, 1, sizeof(buffer), pIn)) > 0)
    {
        if (fwrite(buffer, 1, nRead, pOut) != nRead)
        {
            bOk = false;
            break;
        }
    }
    // errno is saved before fclose can change it; when neither stream failed it is 0 and EIO is
    // reported.
    int nErrno = errno;
    if (ferror(pIn))
        bOk = false;
    fclose(pIn);
    if (!bOk)
    {
        // On failure the temporary file is discarded and the target never appears.
        HostDiscardTemp(pOut, strTemp);
        return FsStatusFromErrno(nErrno ? nErrno : EIO);
    }
    // The copy keeps the source's permissions and dates, but its owner may write it: a
    // file copied out of read-only resources is the player's own to update.
    fchmod(fileno(pOut), (stSource.st_mode & 07777) | S_IWUSR);
    // Buffered data is written before futimens, so no later write moves the modification date set
    // next.
    fflush(pOut);
    struct timespec times[2] = {stSource.st_atim, stSource.st_mtim};
    futimens(fileno(pOut), times);
    // The temporary file takes the target's name only here; a failure gives the errno status and
    // no reference.
    if (!HostCommitTemp(pOut, strTemp, strTarget.c_str(), false))
        return FsStatusFromErrno(errno);
    // The reference is made after the commit; its status does not change the kFsOk result.
    if (newRef)
        MakeRef(strTarget, newRef);
    return kFsOk;
}
