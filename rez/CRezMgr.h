// The open REZ archives as one tree of directories, types and items; archives (files,
// folders or images in memory) are opened and merged over each other, and item data is read
// on demand from the archive each item came from. One global object serves the program.
// Owns its backing files, the tree and the item pool. Main thread only, no locks: debug
// builds stop when another thread reaches the shared state (stream positions, open-file
// lists, the item pool) through THREAD_ASSERT_MAIN.
#pragma once

#include "platform/CBaseHash.h"
#include "platform/CBaseList.h"
#include "platform/WinTypes.h"
#include "rez/CBaseRezFile.h"

class CFolderReader;
class CRezDir;
class CRezFileDirectoryEmulation;
class CRezItm;

class CRezMgr
{
public:
    CRezMgr();
    CRezMgr(const char* pszPath, BOOL bReadOnly = TRUE, BOOL bCreate = FALSE);
    ~CRezMgr();
    CRezMgr(const CRezMgr&) = delete;
    CRezMgr& operator=(const CRezMgr&) = delete;

    // Reserved hooks; the first returns 0, the second does nothing.
    virtual int ReservedHook1() { return 0; }
    virtual void ReservedHook2() {}
    // Asked by the backing files after a failed file operation: non-zero repeats it, 0
    // gives up (the base gives up at once).
    virtual int DiskError() { return 0; }

    // --- Opening, merging, closing (1 on success, 0 on failure) ---
    // Opens an archive file or a folder as the first archive. A path without "/" or ":" is
    // taken from the resources folder. bReadOnly 0 always fails. A header that fails the
    // checks returns 0 and leaves the manager open without a tree (Close it); a directory
    // block that cannot be read, or is malformed, is left out with everything below it.
    int Open(const char* pszPath, BOOL bReadOnly = TRUE, BOOL bCreate = FALSE);
    // Opens the dwSize-byte archive image at pImage. The image must outlive the archive;
    // with bOwned it was allocated with new[] and the manager frees it on Close.
    int OpenFromMemory(const void* pImage, DWORD dwSize, bool bOwned = false);
    // Adds an archive file or folder to the open tree; with bOverride its items replace
    // items of the same directory, name and type. Only a header that cannot be read
    // refuses the merge (0, nothing changed); damaged blocks are left out as by Open.
    int Merge(const char* pszPath, BOOL bOverride);
    int MergeFromMemory(const void* pImage, DWORD dwSize, BOOL bOverride, bool bOwned = false);
    // Closes and opens the last opened path again, read-only.
    int Reopen();
    // Opens or merges the file <resources folder>/<name>.REZ, read where it lies as Open
    // reads an archive file opened read-only (each item's bytes are read as the item is).
    // 0 for a null instance or name, a missing file or a folder of that name (the manager
    // untouched), an open manager (first form) or none open (second form).
    int OpenResourceArchive(HINSTANCE hInstance, const char* pszName);
    int AddResourceArchive(HINSTANCE hInstance, const char* pszName, BOOL bOverride);
    // Needs an open manager. Returns the primary file's Close result.
    int Close();

    DWORD IsOpen() const { return m_bIsOpen; }
    CRezDir* GetRootDir() const { return m_pRootDir; }
    // 1 when every backing file is still usable.
    int VerifyFiles();

    // --- Lookups from the root; null when nothing is open or nothing matches ---
    CRezDir* GetDirFromPath(const char* pszPath);
    CRezItm* GetItemFromPath(const char* pszPath);
    CRezItm* GetItemFromPathAndType(const char* pszPath, DWORD dwType);

    // Packs an extension of 1 to 4 characters (first character highest); 0 for null or
    // empty text, 0xFFFFFFFF (no type) for a longer one. Does not change case.
    static DWORD StringToType(const char* pszText);
    // Writes the code's characters and a NUL into pszOut (5 bytes); nothing for null.
    static void TypeToString(DWORD dwType, char* pszOut);
    // Replaces the path separators by exactly the characters of pszChars (null: the
    // built-in rule). Returns the manager's copy.
    char* SetSeparators(const char* pszChars);
    // Whether c ends a path component: NUL always, else under the rule SetSeparators set.
    bool IsSeparator(unsigned char c) const { return m_abSeparator[c]; }

    // --- Item pool ---
    // An empty item; null when no block can be allocated.
    CRezItm* AllocItem();
    void FreeItem(CRezItm* pItem);

    // --- Folders presented as archives ---
    static bool IsFolder(const char* pszPath);
    // Adds the folder's files and subfolders to pDir, reading through pFile (the folder
    // emulation). Returns 1.
    int ScanFolder(CBaseRezFile* pFile, CRezDir* pDir, const char* pszFolder, BOOL bOverride);

    // --- State ---
    const char* GetTitle() const { return m_szTitle; }
    const char* GetPath() const { return m_pszPath; }
    DWORD GetLoadWholeDir() const { return m_bLoadWholeDir; }
    DWORD GetVersion() const { return m_dwVersion; }
    DWORD GetMaxDirNameLen() const { return m_dwMaxDirNameLen; }
    DWORD GetMaxItemNameLen() const { return m_dwMaxItemNameLen; }
    DWORD GetFileCount() const { return m_dwFileCount; }
    CBaseRezFile* GetPrimaryFile() const { return m_pPrimaryFile; }
    DWORD IsCaseSensitive() const { return m_bCaseSensitive; }
    DWORD GetMaxOpenFiles() const { return m_dwMaxOpenFiles; }

    // Deepest directory nesting an archive may have; deeper blocks are not read.
    static const DWORD kMaxDirDepth = 128;

protected:
    friend class CRezDir;
    friend class CRezItm;
    friend class CRezType;

    struct Header;
    void AddFile(CBaseRezFile* pFile, bool bPrimary);
    bool ReadHeader(CBaseRezFile* pFile, Header& header);
    int TakeFirstHeader(CBaseRezFile* pFile);
    void KeepLarger(const Header& header);
    // Resolves a path as Open and Merge do and stores it as the manager's path.
    bool ResolvePath(const char* pszPath);
    void SetPath(const char* pszPath);
    CRezDir* MakeRoot(DWORD dwPos, DWORD dwSize, DWORD dwTime);
    // One folder being scanned and the folders above it, by identity on disk, so that a
    // folder link leading back to one of them is not entered again.
    struct FolderLink
    {
        uint64_t nVolume;
        uint64_t nNode;
        const FolderLink* pParent;
    };
    // Adds the entries of the open folder (whose path, ending in "/", is pszFolder) to pDir,
    // which lies dwDepth below the root.
    void ScanFolderIn(CRezFileDirectoryEmulation* pEmulation, CRezDir* pDir, CFolderReader& folder,
                      const char* pszFolder, BOOL bOverride, const FolderLink* pParent, DWORD dwDepth);
    int OpenFolder(const char* pszFolder, BOOL bReadOnly, BOOL bCreate, bool bPrimary,
                   BOOL bOverride);
    // Opens the archive file or folder at pszPath (resolved as the manager's path) as the
    // first archive (bPrimary) or merges it over the open tree.
    int OpenPath(const char* pszPath, BOOL bReadOnly, BOOL bCreate, bool bPrimary, BOOL bOverride);
    // The same for an archive image in memory; an owned image is freed if it cannot be added.
    int OpenImage(const void* pImage, DWORD dwSize, bool bOwned, bool bPrimary, BOOL bOverride);
    // Reads the newly added, opened pFile: the first archive marks the manager open and builds
    // the tree from its header; a later one is checked and merged over the tree.
    int TakeArchive(CBaseRezFile* pFile, bool bPrimary, BOOL bOverride);
    // Frees an owned image that is refused; returns 0.
    static int RefuseImage(const void* pImage, bool bOwned);
    int ReadResourceArchive(HINSTANCE hInstance, const char* pszName, bool bMerge, BOOL bOverride);

    // Fills m_abSeparator from m_pszSeparators (null: the built-in rule).
    void BuildSeparatorTable();

    char* m_pszSeparators;
    // The separator rule as a table by character, read by every path lookup.
    bool m_abSeparator[256];
    DWORD m_bLoadWholeDir;
    DWORD m_bIsOpen;
    CBaseRezFileList m_fileList;
    DWORD m_dwFileCount;
    CBaseRezFile* m_pPrimaryFile;
    DWORD m_dwMaxOpenFiles;
    DWORD m_dwRootPos;
    DWORD m_dwRootSize;
    DWORD m_dwRootTime;
    DWORD m_dwWord143;
    DWORD m_bReadOnly;
    CRezDir* m_pRootDir;
    DWORD m_dwWord147;
    DWORD m_dwVersion;
    DWORD m_dwWord151;
    DWORD m_dwMaxDirNameLen;
    DWORD m_dwMaxItemNameLen;
    DWORD m_dwWord163;
    char* m_pszPath;
    DWORD m_bCaseSensitive;
    DWORD m_bTablesById;
    DWORD m_dwItemByNameBuckets;
    DWORD m_dwItemByIdBuckets;
    DWORD m_dwSubDirBuckets;
    DWORD m_dwTypeBuckets;
    CBaseHash m_freeItems;
    CBaseList m_poolBlocks;
    DWORD m_dwPoolBlockSize;
    char m_szTitle[61];
};
