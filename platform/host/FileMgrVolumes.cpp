// Volumes: the mount table (/proc/self/mountinfo), a volume's sizes and file-system id,
// the list of mounted volumes. Mounting is not offered.
#include "platform/host/FileMgrItems.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

using namespace FileMgrHost;

namespace
{
// One mount table entry: the device number built from its major:minor field, and its mount point
// with escapes decoded.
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
        // A backslash followed by a digit, with at least three characters after it, is read as a
        // three-digit octal code, so "/mnt/my\040disk" becomes "/mnt/my disk"; anything else is
        // copied unchanged.
        if (str[n] == '\\' && n + 3 < str.size() && isdigit((unsigned char)str[n + 1]))
        {
            strOut += (char)strtol(str.substr(n + 1, 3).c_str(), nullptr, 8);
            // Skips the three digits; the loop's ++n then steps past the last of them.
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
    // An unreadable table gives an empty list: FindVolume then reports kFsErrNoVolume and
    // ListVolumes kFsErrIo.
    FILE* pFile = fopen("/proc/self/mountinfo", "r");
    if (!pFile)
        return mounts;
    char szLine[4096];
    while (fgets(szLine, sizeof(szLine), pFile))
    {
        // id parent major:minor root mountpoint ...
        unsigned int nMajor = 0, nMinor = 0;
        char szRoot[2048], szPoint[2048];
        // Mount id and parent id are skipped, and the root is parsed but not kept; a line whose
        // four fields don't all parse is dropped. For "36 35 98:0 /x /mnt/a ..." the entry is
        // makedev(98, 0) with path "/mnt/a".
        if (sscanf(szLine, "%*u %*u %u:%u %2047s %2047s", &nMajor, &nMinor, szRoot, szPoint) == 4)
            mounts.push_back(Mount{(uint64_t)makedev(nMajor, nMinor), Unescape(szPoint)});
    }
    fclose(pFile);
    return mounts;
}

// The mount point of a volume number. kFsErrNoVolume when none has it.
short FindVolume(uint64_t nVolume, std::string& strMount)
{
    // The table is read again on every call, so lookups follow the current mounts.
    std::vector<Mount> mounts = ReadMounts();
    for (const Mount& mount : mounts)
    {
        // The first entry in table order wins, so for a device mounted twice the earlier-listed
        // mount point is returned.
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
        // This fallback stats every mount point and compares its st_dev, the number GetItemVolume
        // reports.
        if (stat(mount.strPath.c_str(), &st) == 0 && (uint64_t)st.st_dev == nVolume)
        {
            strMount = mount.strPath;
            return kFsOk;
        }
    }
    return kFsErrNoVolume;
}
} // namespace

// Only checks that the volume exists; the version and attribute flags are the same for every
// volume. At most bufferSize bytes are copied and *actual gets that count, so a short buffer
// receives a cut-off record.
short ReadVolumeParms(uint64_t volume, uint32_t bufferSize, VolumeParms* buffer, uint32_t* actual)
{
    if (!buffer || !actual)
        return kFsErrParam;
    std::string strMount;
    short nErr = FindVolume(volume, strMount);
    if (nErr != kFsOk)
        return nErr;
    VolumeParms parms;
    // Zeroed so that fields left unset, and padding, are zero in the bytes copied out.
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
    // The name is the mount point's last component; a failed conversion leaves it empty instead of
    // failing the call.
    if (name && NameToUnicode(LastComponent(strMount).c_str(), 0xFFFF, name) != kFsOk)
        name->length = 0;
    // statvfs runs only when a size is asked for, so a name-only query can't fail here.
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
    // No mounts is reported as an I/O error, not as an empty list.
    if (mounts.empty())
        return kFsErrIo;
    return NewRefBlock(
        mounts.size(),
        [&](size_t n, FSRef* pRef) { return FsFillRef(pRef, mounts[n].nVolume, mounts[n].strPath); },
        refs, count);
}

// This and the two functions below return kFsErrNotSupported whatever their arguments.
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
