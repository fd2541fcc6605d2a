// File specs over POSIX paths: resolving paths, building full paths and reading
// catalog information with stat.
#include "platform/FileSpec.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "platform/GlobalMemory.h"
#include "platform/host/HostFsUtil.h"

// 0 maps to kFsOk, several errno values share one status (EACCES and EPERM both give access
// denied), and any value not listed gives kFsErrIo.
short FsStatusFromErrno(int nErr)
{
    switch (nErr)
    {
    case 0: return kFsOk;
    case ENOENT: return kFsErrItemMissing;
    case ENOTDIR: return kFsErrNotAFolder;
    case EISDIR: return kFsErrNotAFile;
    case EXDEV: return kFsErrDifferentVolumes;
    case EACCES:
    case EPERM: return kFsErrAccessDenied;
    case EEXIST: return kFsErrDuplicate;
    // A folder that isn't empty is reported as busy.
    case ENOTEMPTY:
    case EBUSY: return kFsErrBusy;
    case ENOSPC:
    case EDQUOT: return kFsErrDiskFull;
    case EROFS: return kFsErrVolumeLocked;
    case ENOMEM: return kFsErrNoMemory;
    case ENAMETOOLONG: return kFsErrBadName;
    case EINVAL: return kFsErrParam;
    case ENOTSUP: return kFsErrNotSupported;
    default: return kFsErrIo;
    }
}

// Pure text, no file-system access: "/a/b" gives "/a", "/a" gives "/", and "b" gives ".".
std::string FsParentFolder(const std::string& strPath)
{
    size_t nSlash = strPath.rfind('/');
    if (nSlash == std::string::npos)
        return ".";
    return nSlash == 0 ? "/" : strPath.substr(0, nSlash);
}

void FsSplit(const std::string& strPath, std::string& strFolder, std::string& strName)
{
    // A bare name such as "x" gets folder "/", not ".". Otherwise "/a/b" gives folder "/a/" and
    // name "b", so the folder always ends in '/'.
    if (strPath == "/" || strPath.find('/') == std::string::npos)
    {
        strFolder = "/";
        strName = strPath == "/" ? "" : strPath;
        return;
    }
    strFolder = FsJoin(FsParentFolder(strPath), "");
    strName = strPath.substr(strPath.rfind('/') + 1);
}

std::string FsJoin(const std::string& strFolder, const std::string& strName)
{
    // Avoids a doubled slash at the root: ("/", "x") gives "/x", ("/a", "x") gives "/a/x".
    return strFolder == "/" ? strFolder + strName : strFolder + "/" + strName;
}

std::string FsSpecPath(const FSSpec& spec)
{
    // Plain concatenation, so szFolder must already end in '/', as FsSplit and Resolve produce.
    return std::string(spec.szFolder) + spec.szName;
}

bool FsFillSpec(FSSpec* spec, uint64_t nVolume, const std::string& strFolder, const std::string& strName)
{
    // Each part and their sum must be shorter than the buffers, leaving room for terminators, so
    // FsSpecPath always fits kFsPathSize; on failure the spec is left untouched.
    if (strFolder.size() >= (size_t)kFsPathSize || strName.size() >= (size_t)kFsNameSize
        || strFolder.size() + strName.size() >= (size_t)kFsPathSize)
        return false;
    // Zeroed first so every byte after the terminators is zero.
    memset(spec, 0, sizeof(*spec));
    spec->nVolume = nVolume;
    memcpy(spec->szFolder, strFolder.c_str(), strFolder.size() + 1);
    memcpy(spec->szName, strName.c_str(), strName.size() + 1);
    return true;
}

bool FsFillRef(FSRef* ref, uint64_t nVolume, const std::string& strPath)
{
    if (strPath.size() >= (size_t)kFsPathSize)
        return false;
    memset(ref, 0, sizeof(*ref));
    ref->nVolume = nVolume;
    memcpy(ref->szPath, strPath.c_str(), strPath.size() + 1);
    return true;
}

bool FsIsPlainName(const std::string& strName)
{
    // True only for a single path component that fits the name buffer and is neither "." nor "..".
    return !strName.empty() && strName.size() < (size_t)kFsNameSize && strName != "." && strName != ".."
        && strName.find('/') == std::string::npos;
}

namespace
{
// realpath of an existing folder; 0 or a status (a missing or non-folder: not a folder).
short RealFolder(const std::string& strFolder, std::string& strOut, struct stat* pStat)
{
    char* pReal = realpath(strFolder.c_str(), nullptr);
    if (!pReal)
        return errno == ENOENT || errno == ENOTDIR ? kFsErrNotAFolder : FsStatusFromErrno(errno);
    strOut = pReal;
    free(pReal);
    if (stat(strOut.c_str(), pStat) != 0)
        return FsStatusFromErrno(errno);
    if (!S_ISDIR(pStat->st_mode))
        return kFsErrNotAFolder;
    return kFsOk;
}

// Resolves a path into its canonical folder (ending in "/") and name. Returns 0 when the
// item exists (pStat filled, lstat), kFsErrItemMissing when only the item is missing
// (pStat describes the folder), else a failure.
short Resolve(const std::string& strIn, std::string& strFolder, std::string& strName, struct stat* pStat)
{
    if (strIn.empty())
        return kFsErrParam;
    std::string strPath = strIn;
    // A relative path is taken against the current directory at call time.
    if (strPath[0] != '/')
    {
        char* pCwd = getcwd(nullptr, 0);
        if (!pCwd)
            return FsStatusFromErrno(errno);
        std::string strCwd = pCwd;
        free(pCwd);
        strPath = strCwd + "/" + strPath;
    }
    // "/a/b/" becomes "/a/b"; the size check keeps "/" itself.
    while (strPath.size() > 1 && strPath.back() == '/')
        strPath.pop_back();
    std::string strParent, strLeaf;
    FsSplit(strPath, strParent, strLeaf);
    // The whole path is resolved as a folder: "/a/b/.." resolves to "/a" and splits into folder
    // "/" and name "a".
    if (strLeaf == "." || strLeaf == "..")
    {
        // The item is a folder named through "." or "..": take it whole.
        std::string strReal;
        short nErr = RealFolder(strPath, strReal, pStat);
        if (nErr != kFsOk)
            return nErr;
        FsSplit(strReal, strFolder, strName);
        return lstat(strReal.c_str(), pStat) == 0 ? kFsOk : FsStatusFromErrno(errno);
    }
    // Checked before the folder is resolved, so an overlong name fails with kFsErrBadName even in
    // a missing folder.
    if (strLeaf.size() >= (size_t)kFsNameSize)
        return kFsErrBadName;
    std::string strReal;
    // Links in the folder part are followed through realpath, but not the leaf: the lstat below
    // describes a link itself.
    short nErr = RealFolder(strParent, strReal, pStat);
    if (nErr != kFsOk)
        return nErr;
    // Empty only for "/", which FsSplit returns as name ""; pStat already holds the root's stat
    // from RealFolder.
    if (strLeaf.empty())
    {
        // The root folder.
        strFolder = "/";
        strName = "";
        return kFsOk;
    }
    strFolder = strReal == "/" ? strReal : strReal + "/";
    strName = strLeaf;
    if (strFolder.size() + strName.size() >= (size_t)kFsPathSize)
        return kFsErrBadName;
    struct stat st;
    // On ENOENT this gives kFsErrItemMissing with strFolder and strName already set and pStat
    // still describing the folder, so callers can build a spec for an item not yet made.
    if (lstat((strFolder + strName).c_str(), &st) != 0)
        return FsStatusFromErrno(errno);
    *pStat = st;
    return kFsOk;
}
} // namespace

short FsCanonical(const std::string& strPath, std::string& strOut, struct stat* pStat)
{
    std::string strFolder, strName;
    short nErr = Resolve(strPath, strFolder, strName, pStat);
    // strOut is set only on full success; for a missing item it is left unchanged.
    if (nErr == kFsOk)
        strOut = strFolder + strName;
    return nErr;
}

void FsFillCatalog(CInfoPBRec* rec, const struct stat& st)
{
    memset(rec, 0, sizeof(*rec));
    bool bFolder = S_ISDIR(st.st_mode);
    // Locked means the owner's write bit is clear; group and other bits aren't looked at.
    rec->nAttributes = (bFolder ? kFsAttrFolder : 0) | ((st.st_mode & S_IWUSR) ? 0 : kFsAttrLocked);
    rec->nVolume = st.st_dev;
    rec->nNodeId = st.st_ino;
    rec->nDataLength = bFolder ? 0 : st.st_size;
    // st_blocks counts 512-byte units, so 8 blocks give 4096 bytes; folders report zero for both
    // lengths.
    rec->nPhysicalLength = bFolder ? 0 : (int64_t)st.st_blocks * 512;
    rec->nModDate = st.st_mtime;
    rec->nAccessDate = st.st_atime;
    rec->nAttrModDate = st.st_ctime;
    // Keeps permission and special bits, dropping the file-type bits.
    rec->nMode = st.st_mode & 07777;
    rec->nUserId = st.st_uid;
    rec->nGroupId = st.st_gid;
}

short MakeSpecFromFullPath(short length, const char* path, FSSpec* spec)
{
    if (!spec)
        return kFsErrParam;
    // Cleared before the argument checks, so every failure leaves a zeroed spec.
    memset(spec, 0, sizeof(*spec));
    if (!path || length <= 0)
        return kFsErrParam;
    // strnlen stops at the first NUL within length, so a NUL inside the range ends the path.
    std::string strPath(path, strnlen(path, (size_t)length));
    if (strPath.size() >= (size_t)kFsPathSize)
        return kFsErrBadName;
    std::string strFolder, strName;
    struct stat st;
    short nErr = Resolve(strPath, strFolder, strName, &st);
    // A missing item still fills the spec; st then holds the folder's stat, so the volume is the
    // folder's device.
    if (nErr != kFsOk && nErr != kFsErrItemMissing)
        return nErr;
    if (!FsFillSpec(spec, st.st_dev, strFolder, strName))
    {
        memset(spec, 0, sizeof(*spec));
        return kFsErrBadName;
    }
    return nErr;
}

short MakeSpecFromParts(uint64_t volume, const char* folder, const char* name, FSSpec* spec)
{
    if (!spec)
        return kFsErrParam;
    memset(spec, 0, sizeof(*spec));
    if (!folder || !*folder)
        return kFsErrParam;
    std::string strFolder;
    struct stat st;
    short nErr = RealFolder(folder, strFolder, &st);
    if (nErr != kFsOk)
        return nErr;
    // Volume 0 accepts any device; otherwise the folder must lie on that device.
    if (volume != 0 && volume != (uint64_t)st.st_dev)
        return kFsErrNoVolume;
    // A name is one item inside the folder: "." and ".." would name another.
    std::string strName = name ? name : "";
    if (!strName.empty() && !FsIsPlainName(strName))
        return kFsErrBadName;
    std::string strPath = FsJoin(strFolder, strName);
    // An empty name yields the folder plus a trailing slash, which Resolve trims, so the spec
    // names the folder as an item of its parent. The length is capped at SHRT_MAX;
    // MakeSpecFromFullPath rejects anything of kFsPathSize or more.
    return MakeSpecFromFullPath((short)std::min<size_t>(strPath.size(), SHRT_MAX), strPath.c_str(), spec);
}

short MakeSpecFromPath(const char* path, FSSpec* spec)
{
    short nErr = MakeSpecFromFullPath(path ? (short)std::min<size_t>(strlen(path), SHRT_MAX) : 0, path, spec);
    // Every failure other than a missing item becomes -1.
    return nErr == kFsOk || nErr == kFsErrItemMissing ? nErr : -1;
}

short GetFullPathFromSpec(const FSSpec* spec, short* length, HGLOBAL* handle)
{
    if (length)
        *length = 0;
    if (handle)
        *handle = nullptr;
    if (!spec || !length || !handle)
        return kFsErrParam;
    FSSpec canon = *spec;
    // A spec naming a folder by its szFolder alone is rewritten: folder "/a/b/" with empty name
    // becomes folder "/a/" and name "b".
    if (!canon.szName[0] && strcmp(canon.szFolder, "/") != 0)
    {
        short nErr = MakeSpecFromParts(0, spec->szFolder, "", &canon);
        if (nErr != kFsOk)
            return nErr;
    }
    struct stat st;
    if (stat(canon.szFolder, &st) != 0 || !S_ISDIR(st.st_mode))
        return kFsErrNotAFolder;
    std::string strPath = FsSpecPath(canon);
    short nResult = kFsOk;
    // stat follows links, so an existing folder gets a trailing slash ("/a/b" gives "/a/b/", root
    // stays "/"). A dangling link fails stat but passes lstat and is returned without a slash,
    // with kFsOk.
    if (stat(strPath.c_str(), &st) == 0)
    {
        if (S_ISDIR(st.st_mode) && strPath != "/")
            strPath += "/";
    }
    else if (lstat(strPath.c_str(), &st) != 0)
    {
        if (errno != ENOENT)
            return FsStatusFromErrno(errno);
        // A missing item still yields its path, with kFsErrItemMissing.
        nResult = kFsErrItemMissing;
    }
    if (strPath.size() >= (size_t)kFsPathSize)
        return kFsErrBadName;
    // The handle holds the path's bytes with no terminating NUL; *length gives their count, and
    // the caller releases it with GlobalFree.
    HGLOBAL hPath = GlobalAlloc(GMEM_MOVEABLE, (DWORD)strPath.size());
    if (!hPath)
        return kFsErrNoMemory;
    memcpy(GlobalLock(hPath), strPath.data(), strPath.size());
    *handle = hPath;
    *length = (short)strPath.size();
    return nResult;
}

void GetPathTextFromSpec(const FSSpec* spec, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    memset(buffer, 0, (size_t)size);
    short nLength = 0;
    HGLOBAL hPath = nullptr;
    short nErr = GetFullPathFromSpec(spec, &nLength, &hPath);
    if (nErr != kFsOk && nErr != kFsErrItemMissing)
        return;
    // At most size - 1 bytes are copied into the zeroed buffer, so the text is always terminated;
    // a longer path is cut, and a failure leaves an empty string.
    int nCopy = nLength < size - 1 ? nLength : size - 1;
    memcpy(buffer, GlobalLock(hPath), (size_t)nCopy);
    GlobalFree(hPath);
}

short GetCatalogInfo(uint64_t volume, const char* folder, const char* name, CInfoPBRec* rec)
{
    if (!rec || !folder)
        return kFsErrParam;
    memset(rec, 0, sizeof(*rec));
    FSSpec spec;
    short nErr = MakeSpecFromParts(volume, folder, name, &spec);
    // Unlike MakeSpecFromFullPath's callers, a missing item is a failure here.
    if (nErr != kFsOk)
        return nErr;
    std::string strPath = FsSpecPath(spec);
    struct stat st;
    // Links are described by their target; the lstat fallback covers dangling links, which are
    // then described as links.
    if (stat(strPath.c_str(), &st) != 0 && lstat(strPath.c_str(), &st) != 0)
        return FsStatusFromErrno(errno);
    FsFillCatalog(rec, st);
    return kFsOk;
}
