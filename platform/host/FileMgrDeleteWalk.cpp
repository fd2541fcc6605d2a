// Deleting a folder's contents or the folder itself, walking a folder tree with a filter,
// and listing a folder's items.
#include "platform/host/FileMgrItems.h"

#include <cerrno>
#include <unistd.h>

using namespace FileMgrHost;

namespace
{
short DeleteBelow(const std::string& strFolder)
{
    // Each subfolder goes through OpenToOwner before its contents are deleted. It is removed with
    // rmdir only once it is empty. The first status other than kFsOk stops the walk and is
    // returned up through every level.
    return ForEachItem(strFolder, [](const std::string& strPath, const std::string&, const struct stat& st) {
        if (S_ISDIR(st.st_mode))
        {
            short nErr = OpenToOwner(strPath, st);
            if (nErr == kFsOk)
                nErr = DeleteBelow(strPath);
            if (nErr != kFsOk)
                return nErr;
            if (rmdir(strPath.c_str()) != 0)
                return FsStatusFromErrno(errno);
        }
        else if (unlink(strPath.c_str()) != 0)
            return FsStatusFromErrno(errno);
        return kFsOk;
    });
}

// Walk holds WalkFolder's fixed arguments, so each level of recursion passes one reference. An
// nMaxDepth of 0 means no depth limit.
struct Walk
{
    uint32_t nMaxDepth;
    uint32_t nWanted;
    bool bWantSpec;
    bool bWantName;
    WalkFolderFilter pFilter;
    void* pUserData;
};

// What WalkBelow's walk returns when the filter asked to stop (no status has this value).
const short kWalkStopped = 1;

// true when the filter asked to stop.
bool WalkBelow(const Walk& walk, const std::string& strFolder, uint32_t nDepth)
{
    auto visit = [&](const std::string& strPath, const std::string& strName, const struct stat& st) {
        // kFsOk goes on with the next item: an item that does not fit the records is skipped.
        FSRef ref;
        // An item whose ref cannot be filled is skipped without calling the filter.
        if (!FsFillRef(&ref, st.st_dev, strPath))
            return kFsOk;
        CInfoPBRec info;
        struct stat stTarget = st;
        // For a link, the catalog information describes its target. If stat fails, stTarget keeps
        // the link's own data.
        if (S_ISLNK(st.st_mode))
            stat(strPath.c_str(), &stTarget);
        FsFillCatalog(&info, stTarget);
        FSSpec spec;
        // The parent path gets a trailing slash unless it is the root: "/a" becomes "/a/" and "/"
        // stays "/".
        if (walk.bWantSpec && !FsFillSpec(&spec, st.st_dev, strFolder == "/" ? strFolder : strFolder + "/", strName))
            return kFsOk;
        UniStr255 name;
        // A name that does not convert is passed with length 0, and the item is still visited.
        if (walk.bWantName && NameToUnicode(strName.c_str(), 0xFFFF, &name) != kFsOk)
            name.length = 0;
        // info is passed only when some fields are wanted. A filter that returns true stops the
        // whole walk, not just this folder.
        if (walk.pFilter(false, nDepth, walk.nWanted ? &info : nullptr, &ref, walk.bWantSpec ? &spec : nullptr,
                         walk.bWantName ? &name : nullptr, walk.pUserData))
            return kWalkStopped;
        // Items of the starting folder have depth 1. With maxDepth 2, depth-1 folders are entered
        // and depth-2 folders are not. The test uses st, not stTarget, so links to folders are not
        // followed.
        if (S_ISDIR(st.st_mode) && (walk.nMaxDepth == 0 || nDepth < walk.nMaxDepth)
            && WalkBelow(walk, strPath, nDepth + 1))
            return kWalkStopped;
        return kFsOk;
    };
    // kWalkStopped passes up through every ForEachItem call. Any other status from ForEachItem
    // counts as not stopped.
    return ForEachItem(strFolder, visit) == kWalkStopped;
}

// Empties a folder (never a link to one) and, with bSelf, removes it too.
short DeleteFolderItem(const FSRef* folder, bool bSelf)
{
    return WithItem(folder, [bSelf](const Item& item) {
        if (!S_ISDIR(item.st.st_mode))
            return kFsErrNotAFolder;
        short nErr = OpenToOwner(item.strPath, item.st);
        if (nErr == kFsOk)
            nErr = DeleteBelow(item.strPath);
        // Without bSelf, the folder stays in place, now empty.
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
    return WithFolder(folder, [&](const Item& item) {
        Walk walk = {maxDepth, wantedFields, wantSpec, wantName, filter, userData};
        // The result of the walk is dropped, so a walk the filter stopped also returns kFsOk.
        WalkBelow(walk, item.strPath, 1);
        return kFsOk;
    });
}

short ListFolderItems(const FSRef* folder, HGLOBAL* refs, uint32_t* count, bool* changed)
{
    // The outputs are cleared first, so every failure leaves a null block, a count of 0 and
    // changed false.
    if (!refs || !count)
        return kFsErrParam;
    *refs = nullptr;
    *count = 0;
    // changed is never set to true here.
    if (changed)
        *changed = false;
    return WithFolder(folder, [&](const Item& item) {
        std::vector<std::string> names;
        short nErr = ListNames(item.strPath, names);
        if (nErr != kFsOk)
            return nErr;
        return NewRefBlock(
            names.size(),
            [&](size_t n, FSRef* pRef) { return MakeRef(FsJoin(item.strPath, names[n]), pRef) == kFsOk; },
            refs, count);
    });
}
