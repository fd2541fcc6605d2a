// Hash map from string keys to untyped pointers, in the 17 buckets given at construction.
// Keys are compared exactly (case matters). Associations come from CPlex blocks and are
// recycled through a free list; a map without associations holds no table and no blocks.
// The map owns its keys, never what the values point to.
// Not copyable, not thread-safe.
#pragma once

#include "platform/CObject.h"
#include "platform/CPlex.h"
#include "platform/CString.h"
#include "platform/POSITION.h"
#include "platform/WinTypes.h"

class CMapStringToPtr : public CObject {
protected:
    struct CAssoc {
        CAssoc* pNext;
        UINT nHashValue;  // the bucket the key hashed to
        CString key;
        void* value;
    };

public:
    explicit CMapStringToPtr(int nBlockSize = 10);
    ~CMapStringToPtr();
    CMapStringToPtr(const CMapStringToPtr&) = delete;
    CMapStringToPtr& operator=(const CMapStringToPtr&) = delete;

    int GetCount() const { return m_nCount; }

    // A null key stands for "" in every operation.
    // True and the value when the key is present; rValue is untouched otherwise.
    BOOL Lookup(const char* key, void*& rValue) const;
    // True and the stored key's text when the key is present.
    BOOL LookupKey(const char* key, const char*& rKey) const;
    // The key's value, adding the key with a null value when it is absent.
    void*& operator[](const char* key);
    void SetAt(const char* key, void* newValue) { (*this)[key] = newValue; }
    // False when the key is absent.
    BOOL RemoveKey(const char* key);
    void RemoveAll();

    // BEFORE_START_POSITION when the map holds associations, null otherwise.
    POSITION GetStartPosition() const;
    // Gives the association at rNextPosition (never null) and moves it on to the next,
    // null after the last. The association just given may then be removed.
    void GetNextAssoc(POSITION& rNextPosition, CString& rKey, void*& rValue) const;

    // Frees the table and, when bAllocNow is set, allocates nHashSize empty buckets. Only
    // for a map without associations and a size above 0; otherwise nothing happens.
    void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE);
    UINT HashKey(const char* key) const;

protected:
    CAssoc** m_pHashTable;
    UINT m_nHashTableSize;
    int m_nCount;
    CAssoc* m_pFreeList;
    CPlex* m_pBlocks;
    int m_nBlockSize;

    CAssoc* NewAssoc();
    void FreeAssoc(CAssoc* pAssoc);
    CAssoc* GetAssocAt(const char* key, UINT& nHash) const;
};
