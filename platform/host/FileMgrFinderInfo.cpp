// Finder information, kept in an extended attribute of the item, and the dates and
// permissions that go with it when information is copied from one item to another.
#include "platform/host/FileMgrItems.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/xattr.h>

using namespace FileMgrHost;

namespace
{
// The "user." prefix puts the attribute in the namespace that ordinary processes may read and
// write.
const char kFinderAttr[] = "user.quorvel.finderinfo";
} // namespace

namespace FileMgrHost
{
short LoadFinderInfo(const std::string& strPath, StoredFinderInfo* pStored)
{
    // Missing information (ENODATA) and a file system without attributes (ENOTSUP) both give
    // all-zero information and kFsOk. An attribute of another size is zeroed rather than partly
    // used. errno is read only when getxattr failed, because n >= 0 is checked first.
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
    // The whole record is replaced. ENOTSUP becomes kFsErrNotSupported, so ApplySettable can let
    // it pass.
    if (setxattr(strPath.c_str(), kFinderAttr, &stored, sizeof(stored), 0) == 0)
        return kFsOk;
    return errno == ENOTSUP ? kFsErrNotSupported : FsStatusFromErrno(errno);
}

short ReadSettable(const std::string& strPath, Settable* pSettable)
{
    // stat follows links, so a link's target supplies the mode and dates.
    if (stat(strPath.c_str(), &pSettable->st) != 0)
        return FsStatusFromErrno(errno);
    return LoadFinderInfo(strPath, &pSettable->finder);
}

short ApplySettable(const std::string& strPath, const Settable& settable, mode_t mode)
{
    // The steps run in order: rights, then access and modification dates, then Finder information.
    // The first failure returns and leaves the later parts unchanged.
    if (chmod(strPath.c_str(), mode) != 0)
        return FsStatusFromErrno(errno);
    struct timespec times[2] = {settable.st.st_atim, settable.st.st_mtim};
    if (utimensat(AT_FDCWD, strPath.c_str(), times, 0) != 0)
        return FsStatusFromErrno(errno);
    StoredFinderInfo stored;
    // The Finder information is stored only when it differs, so equal information never fails on a
    // file system that cannot store it. If loading fails, stored stays zeroed and is compared as
    // such.
    LoadFinderInfo(strPath, &stored);
    if (memcmp(&stored, &settable.finder, sizeof(stored)) != 0)
    {
        short nErr = StoreFinderInfo(strPath, settable.finder);
        if (nErr != kFsOk && nErr != kFsErrNotSupported)
            return nErr;
    }
    return kFsOk;
}
} // namespace FileMgrHost

namespace
{
// The folder whose date changes with an item's Finder information. Best effort: a folder
// that only its owner may date (a shared one) keeps its date; the information is stored.
void UpdateContainerDate(const std::string& strPath, const struct stat& st)
{
    FSRef ref;
    // A folder takes the date change itself; for a file, its parent folder does.
    std::string strFolder = S_ISDIR(st.st_mode) ? strPath : FsParentFolder(strPath);
    if (MakeRef(strFolder, &ref) == kFsOk)
        UpdateModDate(&ref);
}

// Loads an item's Finder information, lets edit (StoredFinderInfo&) change it and stores
// it; with bDated the folder whose date goes with it is updated once it is stored.
template <class EDIT>
short EditFinderInfo(const Item& item, bool bDated, EDIT edit)
{
    StoredFinderInfo stored;
    // The information is loaded before the edit, so fields the edit leaves alone keep their stored
    // values. A failed load stores nothing.
    short nErr = LoadFinderInfo(item.strPath, &stored);
    if (nErr != kFsOk)
        return nErr;
    edit(stored);
    nErr = StoreFinderInfo(item.strPath, stored);
    if (nErr == kFsOk && bDated)
        UpdateContainerDate(item.strPath, item.st);
    return nErr;
}
} // namespace

short UpdateModDate(const FSRef* ref)
{
    return WithItem(ref, [](const Item& item) {
        time_t now = time(nullptr);
        if (now == (time_t)-1)
            return kFsErrIo;
        // If the modification time already equals now, it moves one second ahead so the date still
        // changes: mtime 1000 with now 1000 sets 1001.
        if (now == item.st.st_mtime)
            ++now;
        struct timespec times[2];
        times[0].tv_sec = 0;
        // UTIME_OMIT leaves the access time as it is. AT_SYMLINK_NOFOLLOW dates a link itself, and
        // the time is set in whole seconds.
        times[0].tv_nsec = UTIME_OMIT;
        times[1].tv_sec = now;
        times[1].tv_nsec = 0;
        if (utimensat(AT_FDCWD, item.strPath.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
            return FsStatusFromErrno(errno);
        return kFsOk;
    });
}

short ReadFinderInfo(const FSRef* ref, FinderInfo* info, ExtendedFinderInfo* extended, bool* isDir)
{
    return WithItem(ref, [&](const Item& item) {
        StoredFinderInfo stored;
        short nErr = LoadFinderInfo(item.strPath, &stored);
        if (nErr != kFsOk)
            return nErr;
        // Each out pointer is optional; isDir comes from the item's own stat.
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
        // No folder date is updated here. A null pointer keeps that part as stored.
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
        // Folders are refused with kFsErrNotAFile before anything is loaded.
        if (S_ISDIR(item.st.st_mode))
            return kFsErrNotAFile;
        return EditFinderInfo(item, true, [&](StoredFinderInfo& stored) {
            // A zero creator or type keeps the stored value: creator 0 with a nonzero type changes
            // only the type.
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
            // Setting ORs the bits in, and clearing masks them out: flags 0x0005 with bits 0x0004
            // cleared gives 0x0001.
            stored.info.nFlags =
                set ? (uint16_t)(stored.info.nFlags | bits) : (uint16_t)(stored.info.nFlags & ~bits);
        });
    });
}

// Each of these wrappers changes one flag through ChangeFinderFlagBits, so each also updates the
// container's date.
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
    // The destination never takes the kFinderInited bit from the source.
    settable.finder.info.nFlags &= (uint16_t)~kFinderInited;
    mode_t mode = settable.st.st_mode & 07777;
    // Without copyLock, owner write permission is added, so a read-only source does not make the
    // destination read-only. With copyLock, the source's bits are copied exactly.
    if (!copyLock)
        mode |= S_IWUSR;
    return ApplySettable(itemDest.strPath, settable, mode);
}
