// The item helpers that the file-manager routines share: references to live items,
// folder listings and renames that never replace.
#include "platform/host/FileMgrItems.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace FileMgrHost
{

// Copies the path out of the reference's fixed buffer, bounded by the buffer's size so an
// unterminated buffer still gives a string, then lstats it, so a link is described by itself and
// not by its target. A null reference or an empty path gives kFsErrParam; an lstat failure becomes
// the status mapped from errno.
short RefPath(const FSRef* ref, Item& item)
{
    if (!ref || !ref->szPath[0])
        return kFsErrParam;
    item.strPath.assign(ref->szPath, strnlen(ref->szPath, sizeof(ref->szPath)));
    if (lstat(item.strPath.c_str(), &item.st) != 0)
        return FsStatusFromErrno(errno);
    return kFsOk;
}

short FolderPath(const FSRef* ref, Item& item)
{
    short nErr = RefPath(ref, item);
    if (nErr != kFsOk)
        return nErr;
    // A link passes only when stat of its target finds a folder, and item.st then holds the
    // target's stat; a dangling link or a link to a file gives kFsErrNotAFolder.
    if (!S_ISDIR(item.st.st_mode) && (stat(item.strPath.c_str(), &item.st) != 0 || !S_ISDIR(item.st.st_mode)))
        return kFsErrNotAFolder;
    return kFsOk;
}

short OpenPair(const FSRef* refA, Item& itemA, const FSRef* refB, Item& itemB, ItemOpener pOpenB)
{
    short nErr = RefPath(refA, itemA);
    // itemB is left untouched when refA fails, so its status never replaces refA's.
    return nErr != kFsOk ? nErr : pOpenB(refB, itemB);
}

short EnterFolder(const Item& item)
{
    return chdir(item.strPath.c_str()) == 0 ? kFsOk : FsStatusFromErrno(errno);
}

short OpenToOwner(const std::string& strPath, const struct stat& st)
{
    // A folder whose owner bits are already 0700 needs no chmod; otherwise the other bits are
    // kept, so mode 0555 becomes 0755.
    if ((st.st_mode & 0700) == 0700 || chmod(strPath.c_str(), (st.st_mode & 07777) | 0700) == 0)
        return kFsOk;
    return FsStatusFromErrno(errno);
}

std::string LastComponent(const std::string& strPath)
{
    if (strPath == "/")
        return strPath;
    // With no slash rfind gives npos, and npos + 1 wraps to 0, so "name" comes back whole; "/a/b"
    // gives "b".
    return strPath.substr(strPath.rfind('/') + 1);
}

short MakeRef(const std::string& strPath, FSRef* ref)
{
    struct stat st;
    if (lstat(strPath.c_str(), &st) != 0)
        return FsStatusFromErrno(errno);
    // lstat supplies the device number stored with the path, which is the link's own for a link.
    return FsFillRef(ref, st.st_dev, strPath) ? kFsOk : kFsErrBadName;
}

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
    // names stays cleared when opendir fails; otherwise it is sorted, so the order does not depend
    // on the directory's.
    std::sort(names.begin(), names.end());
    return kFsOk;
}

short RenameNoReplace(const std::string& strFrom, const std::string& strTo)
{
    if (renameat2(AT_FDCWD, strFrom.c_str(), AT_FDCWD, strTo.c_str(), RENAME_NOREPLACE) == 0)
        return kFsOk;
    // EINVAL or ENOSYS mean the no-replace flag cannot be used here, so the target is checked by
    // hand before a plain rename.
    if (errno != EINVAL && errno != ENOSYS)
        return FsStatusFromErrno(errno);
    struct stat st;
    // lstat also finds a dangling link, which counts as taken.
    if (lstat(strTo.c_str(), &st) == 0)
        return kFsErrDuplicate;
    return rename(strFrom.c_str(), strTo.c_str()) == 0 ? kFsOk : FsStatusFromErrno(errno);
}
} // namespace FileMgrHost
