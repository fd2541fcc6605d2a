// References and specs: making them from paths and parts, an item's parent, name, id and
// sizes, the reference of an open file, and the current folder.
#include "platform/host/FileMgrItems.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "platform/PathUtil.h"

using namespace FileMgrHost;

// The spec is built from the full path the reference holds, so the item must exist; the path
// length is passed as a short.
short SpecFromRef(const FSRef* ref, FSSpec* spec)
{
    if (!spec)
        return kFsErrParam;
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
    // The reference is made through MakeRef, so the named item must exist, not only its folder.
    return MakeRef(FsSpecPath(spec), ref);
}

short PosixPathFromParts(uint64_t volume, const char* folder, const char* name, char* path, uint32_t maxSize)
{
    // path is emptied before any other work, so every later failure leaves an empty string.
    if (!path || maxSize == 0)
        return kFsErrParam;
    path[0] = 0;
    FSRef ref;
    short nErr = RefFromParts(volume, folder, name, &ref);
    if (nErr != kFsOk)
        return nErr;
    size_t nLength = strlen(ref.szPath);
    // maxSize counts the terminator: "/tmp/a" has six bytes and needs a maxSize of at least 7,
    // else kFsErrBadName.
    if (nLength + 1 > maxSize)
        return kFsErrBadName;
    memcpy(path, ref.szPath, nLength + 1);
    return kFsOk;
}

short SpecFromPosixPath(const char* path, FSSpec* spec, bool* isDir)
{
    if (!path || !spec)
        return kFsErrParam;
    // Path lengths beyond SHRT_MAX are clamped to fit the short length argument.
    short nErr = MakeSpecFromFullPath((short)std::min<size_t>(strlen(path), SHRT_MAX), path, spec);
    if (nErr != kFsOk)
        return nErr;
    // isDir is found with stat, which follows links, and is false when nothing is found at the
    // spec's path.
    if (isDir)
    {
        struct stat st;
        *isDir = stat(FsSpecPath(*spec).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    return kFsOk;
}

// Live means the path is non-empty and lstat finds something there, a dangling link included.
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
        // The root has no parent: parent is zeroed and the call still gives kFsOk.
        if (item.strPath == "/")
        {
            memset(parent, 0, sizeof(*parent));
            return kFsOk;
        }
        // The parent is made through MakeRef, so it must exist at the time of the call.
        return MakeRef(FsParentFolder(item.strPath), parent);
    });
}

short GetItemName(const FSRef* ref, UniStr255* name)
{
    if (!name)
        return kFsErrParam;
    return WithItem(ref, [&](const Item& item) {
        // The root's name comes back as "/", as LastComponent gives it.
        return NameToUnicode(LastComponent(item.strPath).c_str(), 0xFFFF, name);
    });
}

short GetItemId(const FSRef* ref, uint64_t* nodeId, bool* isDir)
{
    if (!nodeId)
        return kFsErrParam;
    // The id is the inode from lstat, so a link reports its own inode, and isDir is false for a
    // link to a folder.
    return WithItem(ref, [&](const Item& item) {
        *nodeId = item.st.st_ino;
        if (isDir)
            *isDir = S_ISDIR(item.st.st_mode);
        return kFsOk;
    });
}

short GetFileForkSizes(const FSRef* ref, uint64_t* dataSize, uint64_t* resourceSize)
{
    return WithItem(ref, [&](Item& item) {
        // stat follows a link, so a link to a file reports the file's size and a link to a folder
        // gives kFsErrNotAFile.
        stat(item.strPath.c_str(), &item.st);
        if (S_ISDIR(item.st.st_mode))
            return kFsErrNotAFile;
        if (dataSize)
            *dataSize = (uint64_t)item.st.st_size;
        // Items here have no resource fork, so its size is reported as 0.
        if (resourceSize)
            *resourceSize = 0;
        return kFsOk;
    });
}

short SumForkSizes(const FSRef* ref, uint64_t* logical, uint64_t* physical, uint32_t* forkCount)
{
    return WithItem(ref, [&](Item& item) {
        // Folders count zero bytes and zero forks, files one fork.
        stat(item.strPath.c_str(), &item.st);
        bool bFolder = S_ISDIR(item.st.st_mode);
        if (logical)
            *logical = bFolder ? 0 : (uint64_t)item.st.st_size;
        // st_blocks counts 512-byte units, so a file using 3 blocks has a physical size of 1536.
        if (physical)
            *physical = bFolder ? 0 : (uint64_t)item.st.st_blocks * 512;
        if (forkCount)
            *forkCount = bFolder ? 0 : 1;
        return kFsOk;
    });
}

// File ids are not kept here; both calls always give kFsErrNotSupported.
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
    // A descriptor that fstat rejects is reported as a bad parameter, not as an errno status.
    if (fstat(fork, &st) != 0)
        return kFsErrParam;
    char szLink[64];
    snprintf(szLink, sizeof(szLink), "/proc/self/fd/%d", fork);
    char szPath[kFsPathSize];
    // One byte is held back for the terminator, which readlink does not write.
    ssize_t n = readlink(szLink, szPath, sizeof(szPath) - 1);
    if (n <= 0)
        return FsStatusFromErrno(errno);
    // A result that fills all the space offered may have been cut short, so it is refused.
    if (n >= (ssize_t)sizeof(szPath) - 1)
        return kFsErrBadName;
    szPath[n] = 0;
    // Targets that are not absolute paths, such as those of pipes or sockets, name no item.
    if (szPath[0] != '/')
        return kFsErrItemMissing;
    return MakeRef(szPath, ref);
}

short SetDefaultFolder(const FSRef* folder, FSRef* previous)
{
    if (!previous)
        return kFsErrParam;
    return WithFolder(folder, [&](const Item& item) {
        // getcwd with a null buffer and zero size allocates the string, which is freed once
        // copied.
        char* pCwd = getcwd(nullptr, 0);
        if (!pCwd)
            return FsStatusFromErrno(errno);
        std::string strCwd = pCwd;
        free(pCwd);
        // The old folder's reference is made before chdir, so when it fails the current folder has
        // not changed.
        short nErr = MakeRef(strCwd, previous);
        if (nErr != kFsOk)
            return nErr;
        return EnterFolder(item);
    });
}

short RestoreDefaultFolder(const FSRef* folder)
{
    // The folder is reopened through FolderPath, so it must still be a folder, or a link to one,
    // when returning to it.
    return WithFolder(folder, EnterFolder);
}
