// Hash map from pointer keys to untyped pointers, in the 17 buckets given at construction.
// Keys are compared as addresses and never dereferenced. Associations come from CPlex blocks
// and are recycled through a free list; a map without associations holds no table and no
// blocks. It never owns what keys or values point to. Not copyable, not thread-safe.
#pragma once

#include "platform/CObject.h"
#include "platform/CPlex.h"
#include "platform/POSITION.h"
#include "platform/WinTypes.h"

class CMapPtrToPtr : public CObject {
protected:
    struct CAssoc {
        CAssoc* pNext;
        void* key;
        void* value;
    };

public:
    explicit CMapPtrToPtr(int nBlockSize = 10);
    ~CMapPtrToPtr();
    CMapPtrToPtr(const CMapPtrToPtr&) = delete;
    CMapPtrToPtr& operator=(const CMapPtrToPtr&) = delete;

    int GetCount() const { return m_nCount; }

    // True and the value when the key is present; rValue is untouched otherwise.
    BOOL Lookup(void* key, void*& rValue) const;
    // The value, or null when the key is absent.
    void* GetValueAt(void* key) const;
    // The key's value, adding the key with a null value when it is absent.
    void*& operator[](void* key);
    void SetAt(void* key, void* newValue) { (*this)[key] = newValue; }
    // False when the key is absent.
    BOOL RemoveKey(void* key);
    void RemoveAll();

    // BEFORE_START_POSITION when the map holds associations, null otherwise.
    POSITION GetStartPosition() const;
    // Gives the association at rNextPosition (never null) and moves it on to the next,
    // null after the last. The association just given may then be removed.
    void GetNextAssoc(POSITION& rNextPosition, void*& rKey, void*& rValue) const;

    // Frees the table and, when bAllocNow is set, allocates nHashSize empty buckets. Only
    // for a map without associations and a size above 0; otherwise nothing happens.
    void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE);
    // The low 32 bits of the address, shifted right by 4.
    UINT HashKey(void* key) const { return (UINT)(uintptr_t)key >> 4; }

protected:
    CAssoc** m_pHashTable;
    UINT m_nHashTableSize;
    int m_nCount;
    CAssoc* m_pFreeList;
    CPlex* m_pBlocks;
    int m_nBlockSize;

    CAssoc* NewAssoc();
    void FreeAssoc(CAssoc* pAssoc);
    CAssoc* GetAssocAt(void* key, UINT& nHash) const;
};
