// One directory of the archive tree: its subdirectories and one type node per type code,
// both in hash tables (the order of iteration) with a side index by name for lookups, and
// optionally its items' data read in one piece. Owned by its parent (the root by the
// manager); destroying it destroys the subtree and gives the items back to the pool. Main
// thread only.
#pragma once

#include "platform/CBaseHash.h"
#include "platform/WinTypes.h"
#include "rez/CRezNameIndex.h"

class CBaseRezFile;
class CRezDir;
class CRezItm;
class CRezMgr;
class CRezType;

// A directory's link in its parent's table of subdirectories.
class CRezDirHash : public CBaseHashItem
{
public:
    CRezDirHash() : m_pOwner(nullptr) {}
    // Length of the owner's name modulo the table's bucket count.
    DWORD HashFunc() override;

    CRezDir* m_pOwner;
};

class CRezDir
{
public:
    CRezDir(CRezMgr* pRezMgr, CRezDir* pParent, const char* pszName, DWORD dwPos, DWORD dwSize,
            DWORD dwTime, DWORD dwSubDirBuckets, DWORD dwTypeBuckets);
    ~CRezDir();
    CRezDir(const CRezDir&) = delete;
    CRezDir& operator=(const CRezDir&) = delete;

    const char* GetName() const { return m_pszName; }
    CRezDir* GetParent() const { return m_pParent; }
    CRezMgr* GetRezMgr() const { return m_pRezMgr; }
    DWORD GetTime() const { return m_dwTime; }

    // Direct subdirectory by name under the manager's case rule; null for a null name.
    CRezDir* GetSubDir(const char* pszName);
    CRezDir* GetFirstSubDir();
    CRezDir* GetNextSubDir(CRezDir* pSubDir);
    CRezType* GetFirstType();
    CRezType* GetNextType(CRezType* pType);
    CRezItm* GetFirstItem(CRezType* pType);
    CRezItm* GetNextItem(CRezItm* pItem);
    CRezItm* GetNextItem(CRezType*, CRezItm* pItem) { return GetNextItem(pItem); }

    CRezType* GetType(DWORD dwType);
    // Null only when memory runs out.
    CRezType* GetOrCreateType(DWORD dwType);
    CRezItm* GetItem(const char* pszName, DWORD dwType);

    // Lookups by path below this directory (separators as the manager defines them).
    CRezItm* GetItemByFileName(const char* pszFileName);
    CRezDir* GetDirFromPath(const char* pszPath);
    CRezItm* GetItemFromPath(const char* pszPath);
    CRezItm* GetItemFromPathAndType(const char* pszPath, DWORD dwType);

    // Unlinks the item and returns it to the pool. Returns 1.
    int RemoveItem(CRezType* pType, CRezItm* pItem);
    // A new empty item reading from the primary file; null when the name is taken (or no
    // memory). The id is not kept.
    CRezItm* CreateItem(DWORD dwId, const char* pszName, DWORD dwType);
    // A new empty subdirectory; null when the name is taken (or no memory).
    CRezDir* CreateSubDir(const char* pszName);
    // An item of a folder presented as an archive: position 0, size 0, reading from pFile.
    CRezItm* AddFileItem(const char* pszName, CRezType* pType, CBaseRezFile* pFile);

    // Reads the directory's item data in one piece from the primary file (only with the
    // manager's load-whole-directory flag and a single backing file). 1 on success.
    int LoadData(BOOL bRecursive);
    // Frees that data, or else every item's cached copy. Returns 1.
    int UnloadData(BOOL bRecursive);

    // Reads a directory block of pFile into this directory and then, depth first, the blocks
    // its entries give for the subdirectories. A block that is refused (it lies outside the
    // file, an entry runs past its end, it leads back to a block above it, it nests deeper
    // than CRezMgr::kMaxDirDepth, or the blocks read so far would pass the file's size)
    // adds nothing from it or below it; the rest is still read. 0 when a block was refused.
    int ReadDir(CBaseRezFile* pFile, DWORD dwPos, DWORD dwSize, BOOL bOverride);
    // Reads one block into this directory, without its subdirectories' blocks. 0 when the
    // block is refused; nothing is added then.
    int ReadDirBlock(CBaseRezFile* pFile, DWORD dwPos, DWORD dwSize, BOOL bOverride);

    // The type a directory is indexed under (directories have none).
    static DWORD IndexTypeOf(const CRezDir*) { return 0; }

private:
    friend class CRezItm;
    friend class CRezMgr;

    // The state of one ReadDir walk.
    struct ReadWalk;
    int ReadDirIn(CBaseRezFile* pFile, DWORD dwPos, DWORD dwSize, BOOL bOverride, DWORD dwDepth,
                  DWORD dwLevel, ReadWalk& walk);
    // The block at dwPos read whole and checked entry by entry; null when it is refused.
    static BYTE* ReadCheckedBlock(CBaseRezFile* pFile, DWORD dwPos, DWORD dwSize);
    // Adds the entries of a checked block.
    void ApplyBlock(CBaseRezFile* pFile, const BYTE* pBlock, DWORD dwSize, BOOL bOverride);
    // The item of that name and type compared as strcasecmp does, the first in table order.
    CRezItm* FindItemFolded(const char* pszName, DWORD dwType);

    CRezDir* LinkNewSubDir(const char* pszName, DWORD dwPos, DWORD dwSize, DWORD dwTime);
    bool NameEquals(const char* pszA, const char* pszB) const;
    // The item's file name inside pszPath (the text after its last separator), with the
    // directory holding the item in *ppDir (this one when the part before the last
    // separator is shorter than two characters); *ppDir is null when the path is null, too
    // long or names no directory.
    const char* ItemDirOf(const char* pszPath, CRezDir** ppDir);
    // The directory that the nLen characters at pPath name below this one (separators as
    // GetDirFromPath takes them); null when there is none.
    CRezDir* DirFromPathPart(const char* pPath, size_t nLen);
    // GetSubDir and GetItem for the name made of the nLen characters at pName.
    CRezDir* GetSubDir(const char* pName, size_t nLen);
    CRezItm* GetItem(const char* pName, size_t nLen, DWORD dwType);
    // The item's data inside the loaded directory data, or null.
    BYTE* DataOf(CRezItm* pItem);

    char* m_pszName;
    DWORD m_dwPos;
    DWORD m_dwSize;
    DWORD m_dwDataStart;
    DWORD m_dwDataLength;
    DWORD m_dwTime;
    CRezMgr* m_pRezMgr;
    CRezDir* m_pParent;
    CRezDirHash m_link;
    CBaseHash m_subDirs;
    CBaseHash m_types;
    CRezNameIndex<CRezDir> m_subDirIndex;
    CRezNameIndex<CRezItm> m_itemIndex;
    BYTE* m_pData;
    // Where the loaded data came from: only items of the primary file inside this span are
    // served from it (a later merge may move the directory's data start and length).
    DWORD m_dwLoadedStart;
    DWORD m_dwLoadedLength;
};
