#include "platform/CMapStringToPtr.h"

#include <cstring>
#include <new>

CMapStringToPtr::CMapStringToPtr(int nBlockSize)
    : m_pHashTable(nullptr), m_nHashTableSize(17), m_nCount(0), m_pFreeList(nullptr),
      m_pBlocks(nullptr), m_nBlockSize(nBlockSize)
{
}

CMapStringToPtr::~CMapStringToPtr()
{
    RemoveAll();
}

UINT CMapStringToPtr::HashKey(const char* key) const
{
    UINT nHash = 0;
    if (key != nullptr) {
        // Bytes from 128 up count as negative.
        while (*key != '\0')
            nHash = nHash * 33 + (UINT)(int)(signed char)*key++;
    }
    return nHash;
}

void CMapStringToPtr::InitHashTable(UINT nHashSize, BOOL bAllocNow)
{
    // Replacing the table under live associations would lose them, and 0 buckets cannot
    // be hashed into.
    if (m_nCount > 0 || nHashSize == 0)
        return;
    delete[] m_pHashTable;
    m_pHashTable = nullptr;
    if (bAllocNow) {
        m_pHashTable = new CAssoc*[nHashSize];
        memset(m_pHashTable, 0, sizeof(CAssoc*) * nHashSize);
    }
    m_nHashTableSize = nHashSize;
}

void CMapStringToPtr::RemoveAll()
{
    if (m_pHashTable != nullptr) {
        for (UINT nBucket = 0; nBucket < m_nHashTableSize; nBucket++) {
            for (CAssoc* pAssoc = m_pHashTable[nBucket]; pAssoc != nullptr; pAssoc = pAssoc->pNext) {
                pAssoc->key.~CString();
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

CMapStringToPtr::CAssoc* CMapStringToPtr::NewAssoc()
{
    if (m_pFreeList == nullptr) {
        // A block size below 1 would give a block without associations.
        int nBlock = m_nBlockSize > 0 ? m_nBlockSize : 1;
        CPlex* pBlock = CPlex::Create(m_pBlocks, (UINT)nBlock, sizeof(CAssoc));
        // Pushed from the last to the first, so the first is handed out first.
        CAssoc* pFirst = static_cast<CAssoc*>(pBlock->data());
        for (int i = nBlock - 1; i >= 0; i--) {
            pFirst[i].pNext = m_pFreeList;
            m_pFreeList = &pFirst[i];
        }
    }
    CAssoc* pAssoc = m_pFreeList;
    m_pFreeList = m_pFreeList->pNext;
    m_nCount++;
    ::new ((void*)&pAssoc->key) CString();
    pAssoc->value = nullptr;
    return pAssoc;
}

void CMapStringToPtr::FreeAssoc(CAssoc* pAssoc)
{
    pAssoc->key.~CString();
    pAssoc->pNext = m_pFreeList;
    m_pFreeList = pAssoc;
    m_nCount--;
    if (m_nCount == 0)
        RemoveAll();
}

CMapStringToPtr::CAssoc* CMapStringToPtr::GetAssocAt(const char* key, UINT& nHash) const
{
    if (key == nullptr)
        key = "";
    nHash = HashKey(key) % m_nHashTableSize;
    if (m_pHashTable == nullptr)
        return nullptr;
    for (CAssoc* pAssoc = m_pHashTable[nHash]; pAssoc != nullptr; pAssoc = pAssoc->pNext) {
        if (strcmp(pAssoc->key, key) == 0)
            return pAssoc;
    }
    return nullptr;
}

BOOL CMapStringToPtr::Lookup(const char* key, void*& rValue) const
{
    UINT nHash;
    CAssoc* pAssoc = GetAssocAt(key, nHash);
    if (pAssoc == nullptr)
        return FALSE;
    rValue = pAssoc->value;
    return TRUE;
}

BOOL CMapStringToPtr::LookupKey(const char* key, const char*& rKey) const
{
    UINT nHash;
    CAssoc* pAssoc = GetAssocAt(key, nHash);
    if (pAssoc == nullptr)
        return FALSE;
    rKey = pAssoc->key;
    return TRUE;
}

void*& CMapStringToPtr::operator[](const char* key)
{
    UINT nHash;
    CAssoc* pAssoc = GetAssocAt(key, nHash);
    if (pAssoc == nullptr) {
        if (m_pHashTable == nullptr)
            InitHashTable(m_nHashTableSize);
        pAssoc = NewAssoc();
        pAssoc->nHashValue = nHash;
        pAssoc->key = key;
        pAssoc->pNext = m_pHashTable[nHash];
        m_pHashTable[nHash] = pAssoc;
    }
    return pAssoc->value;
}

BOOL CMapStringToPtr::RemoveKey(const char* key)
{
    if (m_pHashTable == nullptr)
        return FALSE;
    if (key == nullptr)
        key = "";
    CAssoc** ppAssocPrev = &m_pHashTable[HashKey(key) % m_nHashTableSize];
    for (CAssoc* pAssoc = *ppAssocPrev; pAssoc != nullptr; pAssoc = pAssoc->pNext) {
        if (strcmp(pAssoc->key, key) == 0) {
            *ppAssocPrev = pAssoc->pNext;
            FreeAssoc(pAssoc);
            return TRUE;
        }
        ppAssocPrev = &pAssoc->pNext;
    }
    return FALSE;
}

POSITION CMapStringToPtr::GetStartPosition() const
{
    return m_nCount > 0 ? BEFORE_START_POSITION : nullptr;
}

void CMapStringToPtr::GetNextAssoc(POSITION& rNextPosition, CString& rKey, void*& rValue) const
{
    CAssoc* pAssocRet = (CAssoc*)rNextPosition;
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

    CAssoc* pAssocNext = pAssocRet->pNext;
    if (pAssocNext == nullptr) {
        for (UINT nBucket = pAssocRet->nHashValue + 1; nBucket < m_nHashTableSize; nBucket++) {
            if ((pAssocNext = m_pHashTable[nBucket]) != nullptr)
                break;
        }
    }
    rNextPosition = (POSITION)pAssocNext;
    rKey = pAssocRet->key;
    rValue = pAssocRet->value;
}
