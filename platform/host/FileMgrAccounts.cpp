// Access: whether an item may be written, a folder's owner, group and rights, and user and
// group names from the account database.
#include "platform/host/FileMgrItems.h"

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

using namespace FileMgrHost;

short GetAccessInfo(const FSRef*, uint8_t*, uint8_t*)
{
    return kFsErrNotSupported;
}

short CheckWritable(const FSRef* ref)
{
    return WithItem(ref, [](const Item& item) {
        // access checks with the process's real user and group IDs. A read-only volume answers
        // EROFS, which is told apart from a refusal by rights, so callers get kFsErrVolumeLocked
        // for the volume and kFsErrLocked for the item.
        if (access(item.strPath.c_str(), W_OK) == 0)
            return kFsOk;
        if (errno == EROFS)
            return kFsErrVolumeLocked;
        if (errno == EACCES || errno == EPERM)
            return kFsErrLocked;
        return FsStatusFromErrno(errno);
    });
}

short GetFolderAccess(const FSRef* folder, uint32_t* owner, uint32_t* group, uint32_t* rights)
{
    return WithFolder(folder, [&](const Item& item) {
        // Each out pointer may be null and is then skipped.
        if (owner)
            *owner = item.st.st_uid;
        if (group)
            *group = item.st.st_gid;
        // The 07777 mask keeps the permission, set-ID and sticky bits and drops the file-type bits
        // of st_mode.
        if (rights)
            *rights = item.st.st_mode & 07777;
        return kFsOk;
    });
}

short SetFolderAccess(const FSRef* folder, uint32_t owner, uint32_t group, uint32_t rights)
{
    return WithFolder(folder, [&](const Item& item) {
        // chown runs only when owner or group differ, so changing just the rights does not need
        // the right to change ownership. A failing chown returns before chmod, so the rights stay
        // as they were. chmod comes after chown, so the rights asked for are what remains.
        if ((owner != item.st.st_uid || group != item.st.st_gid) && chown(item.strPath.c_str(), owner, group) != 0)
            return FsStatusFromErrno(errno);
        return chmod(item.strPath.c_str(), rights & 07777) == 0 ? kFsOk : FsStatusFromErrno(errno);
    });
}

short IdToName(uint64_t /*volume*/, uint32_t id, uint8_t objectType, char* name)
{
    if (!name || (objectType != kIdUser && objectType != kIdGroup))
        return kFsErrParam;
    // name is emptied first, so every failure below leaves an empty string.
    name[0] = 0;
    // The lookup keeps the entry's strings in this buffer, so pszName points into it and is copied
    // out before the buffer goes away. A lookup error and an unknown id both end as
    // kFsErrItemMissing.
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
    // name must have room for kFsNameSize bytes: a longer name is refused, so strcpy writes at
    // most kFsNameSize - 1 characters and the terminator.
    if (strlen(pszName) >= (size_t)kFsNameSize)
        return kFsErrBadName;
    strcpy(name, pszName);
    return kFsOk;
}

short NameToId(uint64_t /*volume*/, const char* name, uint8_t objectType, uint32_t* id)
{
    // id is written only when a lookup succeeds.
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
