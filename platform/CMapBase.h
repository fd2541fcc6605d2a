// The hash map behind every map: bucket array, count, association blocks and the operations
// by key. The table starts with 17 buckets and is allocated with the first association;
// associations come from CPlex blocks and are recycled through a free list; a map without
// associations holds no table and no blocks. Not copyable, not thread-safe.
#pragma once

#include <cstring>
#include <new>
#include <type_traits>

#include "platform/CObject.h"
#include "platform/CPlex.h"
#include "platform/POSITION.h"
#include "platform/PlexNodes.h"
#include "platform/WinTypes.h"

// ASSOC, one association, starts with its chain link pNext and gives the key types
// (ARG_KEY taken, KEY given back), VALUE and ARG_VALUE, Hash (key), IsKey (key),
// SetKey (key, bucket) and Bucket (table size). It is value-constructed when handed out
// and destroyed when given back.
template <class ASSOC>
class CMapBase : public CObject {
    typedef typename ASSOC::ARG_KEY ARG_KEY;
    typedef typename ASSOC::KEY KEY;
    typedef typename ASSOC::VALUE VALUE;
    typedef typename ASSOC::ARG_VALUE ARG_VALUE;

public:
    explicit CMapBase(int nBlockSize);
    ~CMapBase();
    CMapBase(const CMapBase&) = delete;
    CMapBase& operator=(const CMapBase&) = delete;

    int GetCount() const { return m_nCount; }

    // True and the value when the key is present; rValue is untouched otherwise.
    BOOL Lookup(ARG_KEY key, VALUE& rValue) const;
    // The key's value, adding the key with a null or empty value when it is absent.
    VALUE& operator[](ARG_KEY key);
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    // False when the key is absent.
    BOOL RemoveKey(ARG_KEY key);
    void RemoveAll();

    // BEFORE_START_POSITION when the map holds associations, null otherwise.
    POSITION GetStartPosition() const;
    // Gives the association at rNextPosition (never null) and moves it on to the next,
    // null after the last. The association just given may then be removed.
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const;

    // Frees the table and, when bAllocNow is set, allocates nHashSize empty buckets. Only
    // for a map without associations and a size above 0; otherwise nothing happens.
    void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE);
    UINT HashKey(ARG_KEY key) const { return ASSOC::Hash(key); }

protected:
    ASSOC** m_pHashTable;
    UINT m_nHashTableSize;
    int m_nCount;
    ASSOC* m_pFreeList;
    CPlex* m_pBlocks;
    int m_nBlockSize;

    ASSOC* NewAssoc();
    void FreeAssoc(ASSOC* pAssoc);
    // The key's association, null when it is absent; nHash is the key's bucket either way.
    ASSOC* GetAssocAt(ARG_KEY key, UINT& nHash) const;
};

template <class ASSOC>
CMapBase<ASSOC>::CMapBase(int nBlockSize)
    : m_pHashTable(nullptr), m_nHashTableSize(17), m_nCount(0), m_pFreeList(nullptr),
      m_pBlocks(nullptr), m_nBlockSize(nBlockSize)
{
}

template <class ASSOC>
CMapBase<ASSOC>::~CMapBase()
{
    RemoveAll();
}

template <class ASSOC>
void CMapBase<ASSOC>::InitHashTable(UINT nHashSize, BOOL bAllocNow)
{
    // Replacing the table under live associations would lose them, and 0 buckets cannot
    // be hashed into.
    if (m_nCount > 0 || nHashSize == 0)
        return;
    delete[] m_pHashTable;
    m_pHashTable = nullptr;
    if (bAllocNow) {
        m_pHashTable = new ASSOC*[nHashSize];
        memset(m_pHashTable, 0, sizeof(ASSOC*) * nHashSize);
    }
    m_nHashTableSize = nHashSize;
}

template <class ASSOC>
void CMapBase<ASSOC>::RemoveAll()
{
    if (m_pHashTable != nullptr) {
        if constexpr (!std::is_trivially_destructible<ASSOC>::value) {
            for (UINT nBucket = 0; nBucket < m_nHashTableSize; nBucket++) {
                for (ASSOC* pAssoc = m_pHashTable[nBucket]; pAssoc != nullptr;) {
                    ASSOC* pNext = pAssoc->pNext;
                    pAssoc->~ASSOC();
                    pAssoc = pNext;
                }
            }
        }
        delete[] m_pHashTable;
        m_pHashTable = nullptr;
    }
    m_nCount = 0;
    m_pFreeList = nullptr;
    if (m_pBlocks != nullptr)
        m_pBlocks->FreeDataChain();
    m_pBlocks = nullptr;
}

template <class ASSOC>
ASSOC* CMapBase<ASSOC>::NewAssoc()
{
    ASSOC* pAssoc = PlexTakeNode(m_pBlocks, m_pFreeList, m_nBlockSize);
    m_nCount++;
    ::new ((void*)pAssoc) ASSOC();
    return pAssoc;
}

template <class ASSOC>
void CMapBase<ASSOC>::FreeAssoc(ASSOC* pAssoc)
{
    pAssoc->~ASSOC();
    pAssoc->pNext = m_pFreeList;
    m_pFreeList = pAssoc;
    m_nCount--;
    if (m_nCount == 0)
        RemoveAll();
}

template <class ASSOC>
ASSOC* CMapBase<ASSOC>::GetAssocAt(ARG_KEY key, UINT& nHash) const
{
    nHash = HashKey(key) % m_nHashTableSize;
    if (m_pHashTable == nullptr)
        return nullptr;
    for (ASSOC* pAssoc = m_pHashTable[nHash]; pAssoc != nullptr; pAssoc = pAssoc->pNext) {
        if (pAssoc->IsKey(key))
            return pAssoc;
    }
    return nullptr;
}

template <class ASSOC>
BOOL CMapBase<ASSOC>::Lookup(ARG_KEY key, VALUE& rValue) const
{
    UINT nHash;
    ASSOC* pAssoc = GetAssocAt(key, nHash);
    if (pAssoc == nullptr)
        return FALSE;
    rValue = pAssoc->value;
    return TRUE;
}

template <class ASSOC>
typename ASSOC::VALUE& CMapBase<ASSOC>::operator[](ARG_KEY key)
{
    UINT nHash;
    ASSOC* pAssoc = GetAssocAt(key, nHash);
    if (pAssoc == nullptr) {
        if (m_pHashTable == nullptr)
            InitHashTable(m_nHashTableSize);
        pAssoc = NewAssoc();
        pAssoc->SetKey(key, nHash);
        pAssoc->pNext = m_pHashTable[nHash];
        m_pHashTable[nHash] = pAssoc;
    }
    return pAssoc->value;
}

template <class ASSOC>
BOOL CMapBase<ASSOC>::RemoveKey(ARG_KEY key)
{
    if (m_pHashTable == nullptr)
        return FALSE;
    ASSOC** ppAssocPrev = &m_pHashTable[HashKey(key) % m_nHashTableSize];
    for (ASSOC* pAssoc = *ppAssocPrev; pAssoc != nullptr; pAssoc = pAssoc->pNext) {
        if (pAssoc->IsKey(key)) {
            *ppAssocPrev = pAssoc->pNext;
            FreeAssoc(pAssoc);
            return TRUE;
        }
        ppAssocPrev = &pAssoc->pNext;
    }
    return FALSE;
}

template <class ASSOC>
POSITION CMapBase<ASSOC>::GetStartPosition() const
{
    return m_nCount > 0 ? BEFORE_START_POSITION : nullptr;
}

template <class ASSOC>
void CMapBase<ASSOC>::GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
{
    ASSOC* pAssocRet = (ASSOC*)rNextPosition;
    if (rNextPosition == BEFORE_START_POSITION) {
        pAssocRet = nullptr;
        for (UINT nBucket = 0; m_pHashTable != nullptr && nBucket < m_nHashTableSize; nBucket++) {
            if ((pAssocRet = m_pHashTable[nBucket]) != nullptr)
                break;
        }
        if (pAssocRet == nullptr) {
            rNextPosition = nullptr;
            return;
        }
    }

    ASSOC* pAssocNext = pAssocRet->pNext;
    if (pAssocNext == nullptr) {
        for (UINT nBucket = pAssocRet->Bucket(m_nHashTableSize) + 1; nBucket < m_nHashTableSize;
             nBucket++) {
            if ((pAssocNext = m_pHashTable[nBucket]) != nullptr)
                break;
        }
    }
    rNextPosition = (POSITION)pAssocNext;
    rKey = pAssocRet->key;
    rValue = pAssocRet->value;
}
