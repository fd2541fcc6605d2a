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
const char kFinderAttr[] = "user.quorvel.finderinfo";
// Where MoveAndRename's and SwapFileContents' temporary names start.
const uint32_t kUniqueSeed = 0x51560000;

// The path of a live reference and its lstat. kFsErrParam for null, kFsErrItemMissing
// when the item is gone.
short RefPath(const FSRef* ref, std::string& strPath, struct stat* pStat)
{
    if (!ref || !ref->szPath[0])
        return kFsErrParam;
    strPath.assign(ref->szPath, strnlen(ref->szPath, sizeof(ref->szPath)));
    if (lstat(strPath.c_str(), pStat) != 0)
        return FsStatusFromErrno(errno);
    return kFsOk;
}

// The same for a reference that must be a folder (a link to a folder counts).
short FolderPath(const FSRef* ref, std::string& strPath, struct stat* pStat)
{
    short nErr = RefPath(ref, strPath, pStat);
    if (nErr != kFsOk)
        return nErr;
    if (!S_ISDIR(pStat->st_mode) && (stat(strPath.c_str(), pStat) != 0 || !S_ISDIR(pStat->st_mode)))
        return kFsErrNotAFolder;
    return kFsOk;
}

std::string Join(const std::string& strFolder, const std::string& strName)
{
    return strFolder == "/" ? strFolder + strName : strFolder + "/" + strName;
}

std::string LastComponent(const std::string& strPath)
{
    if (strPath == "/")
        return strPath;
    return strPath.substr(strPath.rfind('/') + 1);
}

short MakeRef(const std::string& strPath, FSRef* ref)
{
    struct stat st;
    if (lstat(strPath.c_str(), &st) != 0)
        return FsStatusFromErrno(errno);
    return FsFillRef(ref, st.st_dev, strPath) ? kFsOk : kFsErrBadName;
}

// The names in a folder, "." and ".." left out, in byte order.
short ListNames(const std::string& strFolder, std::vector<std::string>& names)
{
    names.clear();
    DIR* pDir = opendir(strFolder.c_str());
    if (!pDir)
        return FsStatusFromErrno(errno);
    while (struct dirent* pEntry = readdir(pDir))
    {
        if (strcmp(pEntry->d_name, ".") != 0 && strcmp(pEntry->d_name, "..") != 0)
            names.push_back(pEntry->d_name);
    }
    closedir(pDir);
    std::sort(names.begin(), names.end());
    return kFsOk;
}

// Rename that never replaces an existing item.
short RenameNoReplace(const std::string& strFrom, const std::string& strTo)
{
    if (renameat2(AT_FDCWD, strFrom.c_str(), AT_FDCWD, strTo.c_str(), RENAME_NOREPLACE) == 0)
        return kFsOk;
    if (errno != EINVAL && errno != ENOSYS)
        return FsStatusFromErrno(errno);
    struct stat st;
    if (lstat(strTo.c_str(), &st) == 0)
        return kFsErrDuplicate;
    return rename(strFrom.c_str(), strTo.c_str()) == 0 ? kFsOk : FsStatusFromErrno(errno);
}

// --- volumes -------------------------------------------------------------------------

struct Mount
{
    uint64_t nVolume;
    std::string strPath;
};

// The mount table's octal escapes (\040 for a blank) decoded.
std::string Unescape(const std::string& str)
{
    std::string strOut;
    for (size_t n = 0; n < str.size(); ++n)
    {
        if (str[n] == '\\' && n + 3 < str.size() && isdigit((unsigned char)str[n + 1]))
        {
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
    FILE* pFile = fopen("/proc/self/mountinfo", "r");
    if (!pFile)
        return mounts;
    char szLine[4096];
    while (fgets(szLine, sizeof(szLine), pFile))
    {
        // id parent major:minor root mountpoint ...
        unsigned int nMajor = 0, nMinor = 0;
        char szRoot[2048], szPoint[2048];
        if (sscanf(szLine, "%*u %*u %u:%u %2047s %2047s", &nMajor, &nMinor, szRoot, szPoint) == 4)
            mounts.push_back(Mount{(uint64_t)makedev(nMajor, nMinor), Unescape(szPoint)});
    }
    fclose(pFile);
    return mounts;
}

// The mount point of a volume number. kFsErrNoVolume when none has it.
short FindVolume(uint64_t nVolume, std::string& strMount)
{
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
    memset(pStored, 0, sizeof(*pStored));
    ssize_t n = getxattr(strPath.c_str(), kFinderAttr, pStored, sizeof(*pStored));
    if (n >= 0 || errno == ENODATA || errno == ENOTSUP)
    {
        if (n >= 0 && n != (ssize_t)sizeof(*pStored))
            memset(pStored, 0, sizeof(*pStored));
        return kFsOk;
    }
    return FsStatusFromErrno(errno);
}

short StoreFinderInfo(const std::string& strPath, const StoredFinderInfo& stored)
{
    if (setxattr(strPath.c_str(), kFinderAttr, &stored, sizeof(stored), 0) == 0)
        return kFsOk;
    return errno == ENOTSUP ? kFsErrNotSupported : FsStatusFromErrno(errno);
}

// The folder whose date changes with an item's Finder information.
short UpdateContainerDate(const std::string& strPath, const struct stat& st)
{
    FSRef ref;
    std::string strFolder = S_ISDIR(st.st_mode) || strPath == "/" ? strPath : strPath.substr(0, std::max<size_t>(strPath.rfind('/'), 1));
    if (MakeRef(strFolder, &ref) != kFsOk)
        return kFsOk;
    UpdateModDate(&ref);
    return kFsOk;
}

// --- UTF-8 and UTF-16 ----------------------------------------------------------------

void AppendUtf8(std::string& str, uint32_t nCode)
{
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

// A plain name from an optional UTF-16 name; strDefault when none is given.
short NameFromUnicode(uint32_t nLength, const uint16_t* pName, const std::string& strDefault, std::string& strOut)
{
    if (!pName || nLength == 0)
    {
        strOut = strDefault;
        return kFsOk;
    }
    char szName[kFsNameSize];
    short nErr = UnicodeToName(nLength, pName, 0xFFFF, false, szName);
    if (nErr != kFsOk)
        return nErr;
    strOut = szName;
    return FsIsPlainName(strOut) ? kFsOk : kFsErrBadName;
}

// --- deleting ------------------------------------------------------------------------

short DeleteBelow(const std::string& strFolder)
{
    std::vector<std::string> names;
    short nErr = ListNames(strFolder, names);
    if (nErr != kFsOk)
        return nErr;
    for (const std::string& strName : names)
    {
        std::string strPath = Join(strFolder, strName);
        struct stat st;
        if (lstat(strPath.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
        {
            if ((st.st_mode & 0700) != 0700)
                chmod(strPath.c_str(), (st.st_mode & 07777) | 0700);
            nErr = DeleteBelow(strPath);
            if (nErr != kFsOk)
                return nErr;
            if (rmdir(strPath.c_str()) != 0)
                return FsStatusFromErrno(errno);
        }
        else if (unlink(strPath.c_str()) != 0)
            return FsStatusFromErrno(errno);
    }
    return kFsOk;
}

// --- walking -------------------------------------------------------------------------

struct Walk
{
    uint32_t nMaxDepth;
    uint32_t nWanted;
    bool bWantSpec;
    bool bWantName;
    WalkFolderFilter pFilter;
    void* pUserData;
};

// true when the filter asked to stop.
bool WalkBelow(const Walk& walk, const std::string& strFolder, uint32_t nDepth)
{
    std::vector<std::string> names;
    if (ListNames(strFolder, names) != kFsOk)
        return false;
    for (const std::string& strName : names)
    {
        std::string strPath = Join(strFolder, strName);
        struct stat st;
        if (lstat(strPath.c_str(), &st) != 0)
            continue;
        FSRef ref;
        if (!FsFillRef(&ref, st.st_dev, strPath))
            continue;
        CInfoPBRec info;
        struct stat stTarget = st;
        if (S_ISLNK(st.st_mode))
            stat(strPath.c_str(), &stTarget);
        FsFillCatalog(&info, stTarget);
        FSSpec spec;
        if (walk.bWantSpec && !FsFillSpec(&spec, st.st_dev, strFolder == "/" ? strFolder : strFolder + "/", strName))
            continue;
        UniStr255 name;
        if (walk.bWantName && NameToUnicode(strName.c_str(), 0xFFFF, &name) != kFsOk)
            name.length = 0;
        if (walk.pFilter(false, nDepth, walk.nWanted ? &info : nullptr, &ref, walk.bWantSpec ? &spec : nullptr,
                         walk.bWantName ? &name : nullptr, walk.pUserData))
            return true;
        if (S_ISDIR(st.st_mode) && (walk.nMaxDepth == 0 || nDepth < walk.nMaxDepth)
            && WalkBelow(walk, strPath, nDepth + 1))
            return true;
    }
    return false;
}

// Dates, permissions and Finder information of one item, to put back on another.
struct Settable
{
    struct stat st;
    StoredFinderInfo finder;
};

short ReadSettable(const std::string& strPath, Settable* pSettable)
{
    if (stat(strPath.c_str(), &pSettable->st) != 0)
        return FsStatusFromErrno(errno);
    return LoadFinderInfo(strPath, &pSettable->finder);
}

short ApplySettable(const std::string& strPath, const Settable& settable, mode_t mode)
{
    if (chmod(strPath.c_str(), mode) != 0)
        return FsStatusFromErrno(errno);
    struct timespec times[2] = {settable.st.st_atim, settable.st.st_mtim};
    if (utimensat(AT_FDCWD, strPath.c_str(), times, 0) != 0)
        return FsStatusFromErrno(errno);
    StoredFinderInfo stored;
    LoadFinderInfo(strPath, &stored);
    if (memcmp(&stored, &settable.finder, sizeof(stored)) != 0)
    {
        short nErr = StoreFinderInfo(strPath, settable.finder);
        if (nErr != kFsOk && nErr != kFsErrNotSupported)
            return nErr;
    }
    return kFsOk;
}

// Moves a file into a folder under a name, in one step, never replacing.
short MoveInto(const FSRef* source, const FSRef* destFolder, uint32_t nameLength, const uint16_t* name,
               bool bFileOnly, FSRef* newRef)
{
    std::string strSource, strFolder;
    struct stat stSource, stFolder;
    short nErr = RefPath(source, strSource, &stSource);
    if (nErr == kFsOk)
        nErr = FolderPath(destFolder, strFolder, &stFolder);
    if (nErr != kFsOk)
        return nErr;
    if (bFileOnly && S_ISDIR(stSource.st_mode))
        return kFsErrNotAFile;
    if (stSource.st_dev != stFolder.st_dev)
        return kFsErrDifferentVolumes;
    std::string strName;
    nErr = NameFromUnicode(nameLength, name, LastComponent(strSource), strName);
    if (nErr != kFsOk)
        return nErr;
    std::string strTarget = Join(strFolder, strName);
    if (strTarget != strSource)
    {
        nErr = RenameNoReplace(strSource, strTarget);
        if (nErr != kFsOk)
            return nErr;
    }
    if (newRef)
        MakeRef(strTarget, newRef);
    return kFsOk;
}
} // namespace

void MoveBytes(const void* source, void* dest, long count)
{
    if (count > 0 && source && dest)
        memmove(dest, source, (size_t)count);
}

short CopyForkData(FSForkRef source, FSForkRef dest, void* buffer, uint32_t bufferSize)
{
    if (!buffer || bufferSize == 0)
        return kFsErrParam;
    struct stat st;
    if (fstat(source, &st) != 0 || ftruncate(dest, st.st_size) != 0)
        return FsStatusFromErrno(errno);
    if (lseek(source, 0, SEEK_SET) < 0 || lseek(dest, 0, SEEK_SET) < 0)
        return FsStatusFromErrno(errno);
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
    uint32_t nSize = std::max<uint32_t>(wanted & ~4095u, 4096);
    void* pBuffer = GlobalAllocPointerBlock(nSize);
    if (!pBuffer && wanted > 4096)
    {
        long nPages = sysconf(_SC_AVPHYS_PAGES);
        long nPageSize = sysconf(_SC_PAGESIZE);
        uint64_t nFree = nPages > 0 && nPageSize > 0 ? (uint64_t)nPages * (uint64_t)nPageSize : 0;
        uint64_t nTry = nFree > 32768 ? std::min<uint64_t>(nFree - 32768, nSize) : 0;
        nSize = (uint32_t)(nTry & ~(uint64_t)4095);
        if (nSize == 0)
            nSize = 4096;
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
    short nErr = FindVolume(volume, strMount);
    if (nErr != kFsOk)
        return nErr;
    VolumeParms parms;
    memset(&parms, 0, sizeof(parms));
    parms.nVersion = 3;
    parms.nAttributes = kVolCopiesFiles | kVolMovesAndRenames;
    parms.nExtendedAttributes = kVolExchangesFiles;
    *actual = std::min<uint32_t>(bufferSize, sizeof(parms));
    memcpy(buffer, &parms, *actual);
    return kFsOk;
}

short GetItemVolume(const FSRef* ref, uint64_t* volume)
{
    if (!volume)
        return kFsErrParam;
    std::string strPath;
    struct stat st;
    short nErr = RefPath(ref, strPath, &st);
    if (nErr == kFsOk)
        *volume = st.st_dev;
    return nErr;
}

short GetVolumeSizes(uint64_t volume, UniStr255* name, uint64_t* freeBytes, uint64_t* totalBytes)
{
    std::string strMount;
    short nErr = FindVolume(volume, strMount);
    if (nErr != kFsOk)
        return nErr;
    if (name && NameToUnicode(LastComponent(strMount).c_str(), 0xFFFF, name) != kFsOk)
        name->length = 0;
    if (freeBytes || totalBytes)
    {
        struct statvfs vfs;
        if (statvfs(strMount.c_str(), &vfs) != 0)
            return FsStatusFromErrno(errno);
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
    if (mounts.empty())
        return kFsErrIo;
    HGLOBAL hRefs = GlobalAlloc(GHND, (DWORD)(mounts.size() * sizeof(FSRef)));
    if (!hRefs)
        return kFsErrNoMemory;
    FSRef* pRefs = static_cast<FSRef*>(GlobalLock(hRefs));
    uint32_t nCount = 0;
    for (const Mount& mount : mounts)
    {
        if (FsFillRef(&pRefs[nCount], mount.nVolume, mount.strPath))
            ++nCount;
    }
    *refs = hRefs;
    *count = nCount;
    return kFsOk;
}

short SpecFromRef(const FSRef* ref, FSSpec* spec)
{
    if (!spec)
        return kFsErrParam;
    std::string strPath;
    struct stat st;
    short nErr = RefPath(ref, strPath, &st);
    if (nErr != kFsOk)
        return nErr;
    return MakeSpecFromFullPath((short)strPath.size(), strPath.c_str(), spec);
}

short RefFromParts(uint64_t volume, const char* folder, const char* name, FSRef* ref)
{
    if (!ref)
        return kFsErrParam;
    FSSpec spec;
    short nErr = MakeSpecFromParts(volume, folder, name, &spec);
    if (nErr != kFsOk)
        return nErr;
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
    if (nLength + 1 > maxSize)
        return kFsErrBadName;
    memcpy(path, ref.szPath, nLength + 1);
    return kFsOk;
}

short SpecFromPosixPath(const char* path, FSSpec* spec, bool* isDir)
{
    if (!path || !spec)
        return kFsErrParam;
    short nErr = MakeSpecFromFullPath((short)std::min<size_t>(strlen(path), SHRT_MAX), path, spec);
    if (nErr != kFsOk)
        return nErr;
    if (isDir)
    {
        struct stat st;
        *isDir = stat(FsSpecPath(*spec).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    return kFsOk;
}

short UnicodeToName(uint32_t length, const uint16_t* name, uint32_t /*hint*/, bool /*isVolume*/, char* out)
{
    if (!out || (!name && length))
        return kFsErrParam;
    out[0] = 0;
    std::string str;
    for (uint32_t n = 0; n < length; ++n)
    {
        uint32_t nCode = name[n];
        if (nCode >= 0xD800 && nCode < 0xDC00 && n + 1 < length && name[n + 1] >= 0xDC00 && name[n + 1] < 0xE000)
            nCode = 0x10000 + ((nCode - 0xD800) << 10) + (name[++n] - 0xDC00);
        else if (nCode >= 0xD800 && nCode < 0xE000)
            nCode = 0xFFFD;
        if (nCode == 0 || nCode == '/')
            return kFsErrBadName;
        AppendUtf8(str, nCode);
    }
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

bool IsLiveRef(const FSRef* ref)
{
    std::string strPath;
    struct stat st;
    return RefPath(ref, strPath, &st) == kFsOk;
}

short GetParentFolder(const FSRef* ref, FSRef* parent)
{
    if (!parent)
        return kFsErrParam;
    std::string strPath;
    struct stat st;
    short nErr = RefPath(ref, strPath, &st);
    if (nErr != kFsOk)
        return nErr;
    if (strPath == "/")
    {
        memset(parent, 0, sizeof(*parent));
        return kFsOk;
    }
    size_t nSlash = strPath.rfind('/');
    return MakeRef(nSlash == 0 ? "/" : strPath.substr(0, nSlash), parent);
}

short GetItemName(const FSRef* ref, UniStr255* name)
{
    if (!name)
        return kFsErrParam;
    std::string strPath;
    struct stat st;
    short nErr = RefPath(ref, strPath, &st);
    if (nErr != kFsOk)
        return nErr;
    return NameToUnicode(LastComponent(strPath).c_str(), 0xFFFF, name);
}

short GetItemId(const FSRef* ref, uint64_t* nodeId, bool* isDir)
{
    if (!nodeId)
        return kFsErrParam;
    std::string strPath;
    struct stat st;
    short nErr = RefPath(ref, strPath, &st);
    if (nErr != kFsOk)
        return nErr;
    *nodeId = st.st_ino;
    if (isDir)
        *isDir = S_ISDIR(st.st_mode);
    return kFsOk;
}

short GetAccessInfo(const FSRef*, uint8_t*, uint8_t*)
{
    return kFsErrNotSupported;
}

short CheckWritable(const FSRef* ref)
{
    std::string strPath;
    struct stat st;
    short nErr = RefPath(ref, strPath, &st);
    if (nErr != kFsOk)
        return nErr;
    if (access(strPath.c_str(), W_OK) == 0)
        return kFsOk;
    if (errno == EROFS)
        return kFsErrVolumeLocked;
    if (errno == EACCES || errno == EPERM)
        return kFsErrLocked;
    return FsStatusFromErrno(errno);
}

short GetFileForkSizes(const FSRef* ref, uint64_t* dataSize, uint64_t* resourceSize)
{
    std::string strPath;
    struct stat st;
    short nErr = RefPath(ref, strPath, &st);
    if (nErr != kFsOk)
        return nErr;
    stat(strPath.c_str(), &st);
    if (S_ISDIR(st.st_mode))
        return kFsErrNotAFile;
    if (dataSize)
        *dataSize = (uint64_t)st.st_size;
    if (resourceSize)
        *resourceSize = 0;
    return kFsOk;
}

short SumForkSizes(const FSRef* ref, uint64_t* logical, uint64_t* physical, uint32_t* forkCount)
{
    std::string strPath;
    struct stat st;
    short nErr = RefPath(ref, strPath, &st);
    if (nErr != kFsOk)
        return nErr;
    stat(strPath.c_str(), &st);
    bool bFolder = S_ISDIR(st.st_mode);
    if (logical)
        *logical = bFolder ? 0 : (uint64_t)st.st_size;
    if (physical)
        *physical = bFolder ? 0 : (uint64_t)st.st_blocks * 512;
    if (forkCount)
        *forkCount = bFolder ? 0 : 1;
    return kFsOk;
}

short UpdateModDate(const FSRef* ref)
{
    std::string strPath;
    struct stat st;
    short nErr = RefPath(ref, strPath, &st);
    if (nErr != kFsOk)
        return nErr;
    time_t now = time(nullptr);
    if (now == (time_t)-1)
        return kFsErrIo;
    if (now == st.st_mtime)
        ++now;
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = now;
    times[1].tv_nsec = 0;
    utimensat(AT_FDCWD, strPath.c_str(), times, AT_SYMLINK_NOFOLLOW);
    return kFsOk;
}

short ReadFinderInfo(const FSRef* ref, FinderInfo* info, ExtendedFinderInfo* extended, bool* isDir)
{
    std::string strPath;
    struct stat st;
    short nErr = RefPath(ref, strPath, &st);
    if (nErr != kFsOk)
        return nErr;
    StoredFinderInfo stored;
    nErr = LoadFinderInfo(strPath, &stored);
    if (nErr != kFsOk)
        return nErr;
    if (info)
        *info = stored.info;
    if (extended)
        *extended = stored.extended;
    if (isDir)
        *isDir = S_ISDIR(st.st_mode);
    return kFsOk;
}

short WriteFinderInfo(const FSRef* ref, const FinderInfo* info, const ExtendedFinderInfo* extended)
{
    std::string strPath;
    struct stat st;
    short nErr = RefPath(ref, strPath, &st);
    if (nErr != kFsOk)
        return nErr;
    StoredFinderInfo stored;
    nErr = LoadFinderInfo(strPath, &stored);
    if (nErr != kFsOk)
        return nErr;
    if (info)
        stored.info = *info;
    if (extended)
        stored.extended = *extended;
    return StoreFinderInfo(strPath, stored);
}

short SetCreatorAndType(const FSRef* ref, uint32_t creator, uint32_t type)
{
    std::string strPath;
    struct stat st;
    short nErr = RefPath(ref, strPath, &st);
    if (nErr != kFsOk)
        return nErr;
    if (S_ISDIR(st.st_mode))
        return kFsErrNotAFile;
    StoredFinderInfo stored;
    nErr = LoadFinderInfo(strPath, &stored);
    if (nErr != kFsOk)
        return nErr;
    if (creator)
        stored.info.nCreator = creator;
    if (type)
        stored.info.nType = type;
    nErr = StoreFinderInfo(strPath, stored);
    if (nErr == kFsOk)
        UpdateContainerDate(strPath, st);
    return nErr;
}

short ChangeFinderFlagBits(const FSRef* ref, bool set, uint16_t bits)
{
    std::string strPath;
    struct stat st;
    short nErr = RefPath(ref, strPath, &st);
    if (nErr != kFsOk)
        return nErr;
    StoredFinderInfo stored;
    nErr = LoadFinderInfo(strPath, &stored);
    if (nErr != kFsOk)
        return nErr;
    stored.info.nFlags = set ? (uint16_t)(stored.info.nFlags | bits) : (uint16_t)(stored.info.nFlags & ~bits);
    nErr = StoreFinderInfo(strPath, stored);
    if (nErr == kFsOk)
        UpdateContainerDate(strPath, st);
    return nErr;
}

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
    std::string strSource, strDest;
    struct stat stSource, stDest;
    short nErr = RefPath(source, strSource, &stSource);
    if (nErr == kFsOk)
        nErr = RefPath(dest, strDest, &stDest);
    if (nErr != kFsOk)
        return nErr;
    Settable settable;
    nErr = ReadSettable(strSource, &settable);
    if (nErr != kFsOk)
        return nErr;
    settable.finder.info.nFlags &= (uint16_t)~kFinderInited;
    mode_t mode = settable.st.st_mode & 07777;
    if (!copyLock)
        mode |= S_IWUSR;
    return ApplySettable(strDest, settable, mode);
}

short DeleteFolderContents(const FSRef* folder)
{
    std::string strPath;
    struct stat st;
    short nErr = RefPath(folder, strPath, &st);
    if (nErr != kFsOk)
        return nErr;
    if (!S_ISDIR(st.st_mode))
        return kFsErrNotAFolder;
    if ((st.st_mode & 0700) != 0700)
        chmod(strPath.c_str(), (st.st_mode & 07777) | 0700);
    return DeleteBelow(strPath);
}

short DeleteFolder(const FSRef* folder)
{
    short nErr = DeleteFolderContents(folder);
    if (nErr != kFsOk)
        return nErr;
    return rmdir(folder->szPath) == 0 ? kFsOk : FsStatusFromErrno(errno);
}

short WalkFolder(const FSRef* folder, uint32_t maxDepth, uint32_t wantedFields, bool wantSpec, bool wantName,
                 WalkFolderFilter filter, void* userData)
{
    if (!filter)
        return kFsErrParam;
    std::string strPath;
    struct stat st;
    short nErr = FolderPath(folder, strPath, &st);
    if (nErr != kFsOk)
        return nErr;
    Walk walk = {maxDepth, wantedFields, wantSpec, wantName, filter, userData};
    WalkBelow(walk, strPath, 1);
    return kFsOk;
}

short ListFolderItems(const FSRef* folder, HGLOBAL* refs, uint32_t* count, bool* changed)
{
    if (!refs || !count)
        return kFsErrParam;
    *refs = nullptr;
    *count = 0;
    if (changed)
        *changed = false;
    std::string strPath;
    struct stat st;
    short nErr = FolderPath(folder, strPath, &st);
    if (nErr != kFsOk)
        return nErr;
    std::vector<std::string> names;
    nErr = ListNames(strPath, names);
    if (nErr != kFsOk)
        return nErr;
    HGLOBAL hRefs = GlobalAlloc(GHND, (DWORD)(std::max<size_t>(names.size(), 1) * sizeof(FSRef)));
    if (!hRefs)
        return kFsErrNoMemory;
    FSRef* pRefs = static_cast<FSRef*>(GlobalLock(hRefs));
    uint32_t nCount = 0;
    for (const std::string& strName : names)
    {
        if (MakeRef(Join(strPath, strName), &pRefs[nCount]) == kFsOk)
            ++nCount;
    }
    *refs = hRefs;
    *count = nCount;
    return kFsOk;
}

short MakeUniqueName(uint32_t* seed, const FSRef* folder1, const FSRef* folder2, UniStr255* name)
{
    if (!seed || !name)
        return kFsErrParam;
    std::string strFolder1, strFolder2;
    struct stat st;
    short nErr = FolderPath(folder1, strFolder1, &st);
    if (nErr == kFsOk && folder2)
        nErr = FolderPath(folder2, strFolder2, &st);
    if (nErr != kFsOk)
        return nErr;
    for (int nTry = 0; nTry < 100000; ++nTry)
    {
        char szName[16];
        snprintf(szName, sizeof(szName), "%08X", *seed);
        ++*seed;
        bool bTaken = lstat(Join(strFolder1, szName).c_str(), &st) == 0
            || (folder2 && lstat(Join(strFolder2, szName).c_str(), &st) == 0);
        if (!bTaken)
            return NameToUnicode(szName, 0xFFFF, name);
    }
    return kFsErrDuplicate;
}

short MoveAndRename(const FSRef* ref, const FSRef* destFolder, uint32_t nameLength, const uint16_t* name,
                    uint32_t /*hint*/, FSRef* newRef)
{
    if (!newRef)
        return kFsErrParam;
    return MoveInto(ref, destFolder, nameLength, name, false, newRef);
}

short SwapFileContents(const FSRef* a, const FSRef* b, FSRef* newA, FSRef* newB)
{
    std::string strA, strB;
    struct stat stA, stB;
    short nErr = RefPath(a, strA, &stA);
    if (nErr == kFsOk)
        nErr = RefPath(b, strB, &stB);
    if (nErr != kFsOk)
        return nErr;
    if (!S_ISREG(stA.st_mode) || !S_ISREG(stB.st_mode))
        return kFsErrNotAFile;
    if (stA.st_dev != stB.st_dev)
        return kFsErrDifferentVolumes;
    Settable settableA, settableB;
    nErr = ReadSettable(strA, &settableA);
    if (nErr == kFsOk)
        nErr = ReadSettable(strB, &settableB);
    if (nErr != kFsOk)
        return nErr;
    if (renameat2(AT_FDCWD, strA.c_str(), AT_FDCWD, strB.c_str(), RENAME_EXCHANGE) != 0)
    {
        if (errno != EINVAL && errno != ENOSYS)
            return FsStatusFromErrno(errno);
        // No atomic exchange here: three renames through a unique name, undone on failure.
        std::string strFolderA = strA.substr(0, std::max<size_t>(strA.rfind('/'), 1));
        FSRef folderA;
        UniStr255 unique;
        uint32_t nSeed = kUniqueSeed;
        char szUnique[kFsNameSize];
        nErr = MakeRef(strFolderA, &folderA);
        if (nErr == kFsOk)
            nErr = MakeUniqueName(&nSeed, &folderA, nullptr, &unique);
        if (nErr == kFsOk)
            nErr = UnicodeToName(unique.length, unique.unicode, 0xFFFF, false, szUnique);
        if (nErr != kFsOk)
            return nErr;
        std::string strTemp = Join(strFolderA, szUnique);
        if (rename(strA.c_str(), strTemp.c_str()) != 0)
            return FsStatusFromErrno(errno);
        if (rename(strB.c_str(), strA.c_str()) != 0)
        {
            nErr = FsStatusFromErrno(errno);
            rename(strTemp.c_str(), strA.c_str());
            return nErr;
        }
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
    short nErrB = ApplySettable(strB, settableB, settableB.st.st_mode & 07777);
    if (newA)
        MakeRef(strA, newA);
    if (newB)
        MakeRef(strB, newB);
    return nErr != kFsOk ? nErr : nErrB;
}

short GetFolderAccess(const FSRef* folder, uint32_t* owner, uint32_t* group, uint32_t* rights)
{
    std::string strPath;
    struct stat st;
    short nErr = FolderPath(folder, strPath, &st);
    if (nErr != kFsOk)
        return nErr;
    if (owner)
        *owner = st.st_uid;
    if (group)
        *group = st.st_gid;
    if (rights)
        *rights = st.st_mode & 07777;
    return kFsOk;
}

short SetFolderAccess(const FSRef* folder, uint32_t owner, uint32_t group, uint32_t rights)
{
    std::string strPath;
    struct stat st;
    short nErr = FolderPath(folder, strPath, &st);
    if (nErr != kFsOk)
        return nErr;
    if ((owner != st.st_uid || group != st.st_gid) && chown(strPath.c_str(), owner, group) != 0)
        return FsStatusFromErrno(errno);
    return chmod(strPath.c_str(), rights & 07777) == 0 ? kFsOk : FsStatusFromErrno(errno);
}

short GetMountInfoSize(uint64_t, uint32_t*)
{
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
    if (!name || (objectType != kIdUser && objectType != kIdGroup))
        return kFsErrParam;
    name[0] = 0;
    std::vector<char> buffer(16384);
    const char* pszName = nullptr;
    struct passwd pw, *pPw = nullptr;
    struct group gr, *pGr = nullptr;
    if (objectType == kIdUser && getpwuid_r(id, &pw, buffer.data(), buffer.size(), &pPw) == 0 && pPw)
        pszName = pPw->pw_name;
    if (objectType == kIdGroup && getgrgid_r(id, &gr, buffer.data(), buffer.size(), &pGr) == 0 && pGr)
        pszName = pGr->gr_name;
    if (!pszName)
        return kFsErrItemMissing;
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
    return MoveInto(source, destFolder, nameLength, name, true, newRef);
}

short RefFromFileId(uint64_t, uint64_t, FSRef*)
{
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
    if (fstat(fork, &st) != 0)
        return kFsErrParam;
    char szLink[64];
    snprintf(szLink, sizeof(szLink), "/proc/self/fd/%d", fork);
    char szPath[kFsPathSize];
    ssize_t n = readlink(szLink, szPath, sizeof(szPath) - 1);
    if (n <= 0)
        return FsStatusFromErrno(errno);
    if (n >= (ssize_t)sizeof(szPath) - 1)
        return kFsErrBadName;
    szPath[n] = 0;
    if (szPath[0] != '/')
        return kFsErrItemMissing;
    return MakeRef(szPath, ref);
}

short SetDefaultFolder(const FSRef* folder, FSRef* previous)
{
    if (!previous)
        return kFsErrParam;
    std::string strPath;
    struct stat st;
    short nErr = FolderPath(folder, strPath, &st);
    if (nErr != kFsOk)
        return nErr;
    char* pCwd = getcwd(nullptr, 0);
    if (!pCwd)
        return FsStatusFromErrno(errno);
    std::string strCwd = pCwd;
    free(pCwd);
    nErr = MakeRef(strCwd, previous);
    if (nErr != kFsOk)
        return nErr;
    return chdir(strPath.c_str()) == 0 ? kFsOk : FsStatusFromErrno(errno);
}

short RestoreDefaultFolder(const FSRef* folder)
{
    std::string strPath;
    struct stat st;
    short nErr = FolderPath(folder, strPath, &st);
    if (nErr != kFsOk)
        return nErr;
    return chdir(strPath.c_str()) == 0 ? kFsOk : FsStatusFromErrno(errno);
}

short CopyFileToFolder(const FSRef* source, const FSRef* folder, uint32_t nameLength, const uint16_t* name,
                       uint32_t /*hint*/, FSRef* newRef)
{
    std::string strSource, strFolder;
    struct stat stSource, stFolder;
    short nErr = RefPath(source, strSource, &stSource);
    if (nErr == kFsOk)
        nErr = FolderPath(folder, strFolder, &stFolder);
    if (nErr != kFsOk)
        return nErr;
    if (stat(strSource.c_str(), &stSource) != 0)
        return FsStatusFromErrno(errno);
    if (S_ISDIR(stSource.st_mode))
        return kFsErrNotAFile;
    std::string strName;
    nErr = NameFromUnicode(nameLength, name, LastComponent(strSource), strName);
    if (nErr != kFsOk)
        return nErr;
    std::string strTarget = Join(strFolder, strName);
    struct stat st;
    if (lstat(strTarget.c_str(), &st) == 0)
        return kFsErrDuplicate;

    FILE* pIn = fopen(strSource.c_str(), "rb");
    if (!pIn)
        return FsStatusFromErrno(errno);
    CString strTemp;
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
    while ((nRead = fread(buffer, 1, sizeof(buffer), pIn)) > 0)
    {
        if (fwrite(buffer, 1, nRead, pOut) != nRead)
        {
            bOk = false;
            break;
        }
    }
    int nErrno = errno;
    if (ferror(pIn))
        bOk = false;
    fclose(pIn);
    if (!bOk)
    {
        HostDiscardTemp(pOut, strTemp);
        return FsStatusFromErrno(nErrno ? nErrno : EIO);
    }
    // The copy keeps the source's permissions and dates.
    fchmod(fileno(pOut), stSource.st_mode & 07777);
    fflush(pOut);
    struct timespec times[2] = {stSource.st_atim, stSource.st_mtim};
    futimens(fileno(pOut), times);
    if (!HostCommitTemp(pOut, strTemp, strTarget.c_str(), false))
        return FsStatusFromErrno(errno);
    if (newRef)
        MakeRef(strTarget, newRef);
    return kFsOk;
}
