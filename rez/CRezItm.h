// One item of the archive tree: a named, typed run of bytes in one backing file. Items come
// from the manager's pool and return to it when their directory drops them; the item owns
// its name and the copy of its data that Load makes. Main thread only.
#pragma once

#include "platform/CBaseHash.h"
#include "platform/WinTypes.h"

class CBaseRezFile;
class CRezDir;
class CRezItm;
class CRezMgr;
class CRezType;

// An item's link in its type's table of items by name (and in the manager's free list).
class CRezItmHashByName : public CBaseHashItem
{
public:
    CRezItmHashByName() : m_pOwner(nullptr) {}
    // Length of the owner's name modulo the table's bucket count; 0 without an owner.
    DWORD HashFunc() override;

    CRezItm* m_pOwner;
};

class CRezItm
{
public:
    CRezItm();
    ~CRezItm();
    CRezItm(const CRezItm&) = delete;
    CRezItm& operator=(const CRezItm&) = delete;

    const char* GetName() const { return m_pszName; }
    DWORD GetSize() const { return m_dwSize; }
    DWORD GetType() const;
    DWORD GetTime() const { return m_dwTime; }
    void SetTime(DWORD dwTime) { m_dwTime = dwTime; }
    CRezDir* GetDir() const { return m_pDir; }
    DWORD GetPos() const { return m_dwPos; }
    CBaseRezFile* GetFile() const { return m_pFile; }
    // The type an item is indexed under in its directory.
    static DWORD IndexTypeOf(const CRezItm* pItem) { return pItem->GetType(); }

    // The whole data: a pointer into the directory's data when that is loaded, else a
    // cached copy owned by the item. Null for an empty item or when the read fails. Valid
    // until UnLoad, CRezDir::UnloadData or CRezMgr::Close.
    BYTE* Load();
    // Frees the cached copy (never the directory's data). Returns 1.
    int UnLoad();
    // Sets the read position; any value is kept, Read then delivers nothing past the end.
    int Seek(DWORD dwPos)
    {
        m_dwCurPos = dwPos;
        return 1;
    }
    // Copies up to dwCount bytes from the read position (first set to dwPos unless it is
    // (DWORD)-1) and advances it; the number copied, 0 at the end or when the read fails.
    DWORD Read(void* pBuffer, DWORD dwCount, DWORD dwPos = (DWORD)-1);
    // The next byte as -128..127; -1 at the end of the data or on a failed read.
    int GetChar();
    // Copies dwCount bytes at dwOffset; 1, or 0 when they are not all there. The read
    // position stays.
    int ReadAt(void* pBuffer, DWORD dwOffset, DWORD dwCount);
    int ReadAll(void* pBuffer) { return ReadAt(pBuffer, 0, m_dwSize); }
    // Whether the first dwCount bytes of the item are really there: inside the item and
    // inside the loaded copy or the backing file that holds them. A caller checks this
    // before it allocates for a size the archive gave.
    bool HasBytes(DWORD dwCount);
    // Writes the path of the item's directory ("\GAME\IMAGES", "\" for the root) into
    // pszBuffer; null (and an empty text) when it does not fit in dwBufferSize bytes.
    char* GetDirPath(char* pszBuffer, DWORD dwBufferSize);

private:
    friend class CRezDir;
    friend class CRezItmHashByName;
    friend class CRezMgr;
    friend class CRezType;

    // Frees the name and the cached copy and zeroes every field but the link.
    void Clear(bool bFreeCache);
    // Copies from the first available source; dwOffset + dwCount lie inside the item.
    bool CopyData(void* pBuffer, DWORD dwOffset, DWORD dwCount);

    char* m_pszName;
    CRezType* m_pType;
    DWORD m_dwTime;
    DWORD m_dwSize;
    CRezDir* m_pDir;
    DWORD m_dwPos;
    DWORD m_dwCurPos;
    CRezItmHashByName m_link;
    CBaseRezFile* m_pFile;
    BYTE* m_pData;
};
