// What the file-manager routines share: the live item behind a reference, folder listing,
// reference blocks, renames that never replace, the Finder information and dates kept with
// an item, and target names. Internal to platform/host/; main thread only.
#pragma once

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/FileMgrUtil.h"
#include "platform/GlobalMemory.h"
#include "platform/host/HostFsUtil.h"

namespace FileMgrHost
{
// A live item: the path its reference holds and its lstat.
struct Item
{
    std::string strPath;
    struct stat st;
};

// Opens a reference's item (RefPath or FolderPath).
typedef short (*ItemOpener)(const FSRef* ref, Item& item);

// The item of a live reference. kFsErrParam for null, kFsErrItemMissing when the item is
// gone.
short RefPath(const FSRef* ref, Item& item);

// The same for a reference that must be a folder (a link to a folder counts; st is then
// the folder's).
short FolderPath(const FSRef* ref, Item& item);

// fn (Item&) on the item that pOpen opens for ref, or pOpen's status when it fails.
template <class FN>
short WithItem(const FSRef* ref, FN fn, ItemOpener pOpen = RefPath)
{
    Item item;
    short nErr = pOpen(ref, item);
    return nErr != kFsOk ? nErr : fn(item);
}

template <class FN>
short WithFolder(const FSRef* folder, FN fn)
{
    return WithItem(folder, fn, FolderPath);
}

// Opens the items of two references, the first failure winning.
short OpenPair(const FSRef* refA, Item& itemA, const FSRef* refB, Item& itemB, ItemOpener pOpenB);

// Makes the current folder the item's folder.
short EnterFolder(const Item& item);

// Gives the owner full access to a folder that lacks some, so that it can be emptied;
// the chmod's failure as a status.
short OpenToOwner(const std::string& strPath, const struct stat& st);

// The last name of a path; the root's is "/".
std::string LastComponent(const std::string& strPath);

short MakeRef(const std::string& strPath, FSRef* ref);

// The names in a folder, "." and ".." left out, in byte order.
short ListNames(const std::string& strFolder, std::vector<std::string>& names);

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
    HGLOBAL hRefs = GlobalAlloc(GHND, (DWORD)(std::max<size_t>(nItems, 1) * sizeof(FSRef)));
    if (!hRefs)
        return kFsErrNoMemory;
    FSRef* pRefs = static_cast<FSRef*>(GlobalLock(hRefs));
    uint32_t nCount = 0;
    for (size_t n = 0; n < nItems; ++n)
    {
        if (makeRef(n, &pRefs[nCount]))
            ++nCount;
    }
    *refs = hRefs;
    *count = nCount;
    return kFsOk;
}

// Rename that never replaces an existing item.
short RenameNoReplace(const std::string& strFrom, const std::string& strTo);

// The path an item of strSource gets in strFolder under an optional UTF-16 name; without
// one it keeps its own name.
short TargetPath(const std::string& strSource, const std::string& strFolder, uint32_t nLength,
                 const uint16_t* pName, std::string& strTarget);

// Finder information as stored in the item's extended attribute.
struct StoredFinderInfo
{
    FinderInfo info;
    ExtendedFinderInfo extended;
};

// An item without the attribute, or on a file system without them, has all zero.
short LoadFinderInfo(const std::string& strPath, StoredFinderInfo* pStored);
// kFsErrNotSupported where the file system keeps no extended attributes.
short StoreFinderInfo(const std::string& strPath, const StoredFinderInfo& stored);

// Dates, permissions and Finder information of one item, to put back on another.
struct Settable
{
    struct stat st;
    StoredFinderInfo finder;
};

short ReadSettable(const std::string& strPath, Settable* pSettable);
// Sets the mode, the dates and (where kept) the Finder information; the first failure.
short ApplySettable(const std::string& strPath, const Settable& settable, mode_t mode);
} // namespace FileMgrHost
