// Growable array template: elements are zeroed and constructed in place, destroyed in
// place, and moved bitwise when the storage grows (an element must not depend on its own
// address). Storage grows by the grow-by step, or when that is 0 by an eighth of the size
// clamped to 4..1024 elements; it shrinks only through SetSize(0), RemoveAll and FreeExtra.
// ARG_TYPE is how the setters take an element: by value unless given, as the pointer, byte
// and string instances do. Not copyable, not thread-safe.
#pragma once

#include <climits>
#include <cstring>
#include <new>

#include "platform/CObject.h"
#include "platform/WinTypes.h"

template <class TYPE, class ARG_TYPE = TYPE>
class CArray : public CObject {
public:
    CArray();
    ~CArray();
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;

    int GetSize() const { return m_nSize; }
    // nGrowBy -1 keeps the current step. A negative nNewSize does nothing.
    void SetSize(int nNewSize, int nGrowBy = -1);
    void RemoveAll() { SetSize(0); }
    void FreeExtra();

    // nIndex must be within 0..size-1.
    TYPE GetAt(int nIndex) const { return m_pData[nIndex]; }
    void SetAt(int nIndex, ARG_TYPE newElement) { m_pData[nIndex] = newElement; }
    TYPE& ElementAt(int nIndex) { return m_pData[nIndex]; }
    TYPE& operator[](int nIndex) { return m_pData[nIndex]; }
    TYPE operator[](int nIndex) const { return m_pData[nIndex]; }

    // Grows the array to nIndex + 1 when needed, then assigns element nIndex. A negative
    // index, or INT_MAX (no room for a size behind it), does nothing.
    void SetAtGrow(int nIndex, ARG_TYPE newElement);
    // Returns the new element's index.
    int Add(ARG_TYPE newElement);
    // Returns the index of src's first element in this array. Nothing is appended when the
    // size would pass INT_MAX.
    int Append(const CArray& src);
    void Copy(const CArray& src);

    // Inserts nCount copies of newElement at nIndex; past the end the gap is filled with
    // constructed elements. A negative index or count does nothing.
    void InsertAt(int nIndex, ARG_TYPE newElement, int nCount = 1);
    void InsertAt(int nStartIndex, const CArray* pNewArray);
    // Removes up to nCount elements from nIndex, as many as the array holds there; an index
    // outside the array or a negative count does nothing.
    void RemoveAt(int nIndex, int nCount = 1);

protected:
    TYPE* m_pData;
    int m_nSize;
    int m_nMaxSize;
    int m_nGrowBy;

    static TYPE* Allocate(long long nCount)
    {
        return reinterpret_cast<TYPE*>(new BYTE[(size_t)nCount * sizeof(TYPE)]);
    }
    static void Free(TYPE* pData) { delete[] reinterpret_cast<BYTE*>(pData); }
    static void ConstructElements(TYPE* pElements, int nCount)
    {
        if (nCount <= 0)
            return;
        memset((void*)pElements, 0, (size_t)nCount * sizeof(TYPE));
        for (; nCount-- > 0; pElements++)
            ::new ((void*)pElements) TYPE();
    }
    static void DestructElements(TYPE* pElements, int nCount)
    {
        for (; nCount-- > 0; pElements++)
            pElements->~TYPE();
    }
};

template <class TYPE, class ARG_TYPE>
CArray<TYPE, ARG_TYPE>::CArray() : m_pData(nullptr), m_nSize(0), m_nMaxSize(0), m_nGrowBy(0)
{
}

template <class TYPE, class ARG_TYPE>
CArray<TYPE, ARG_TYPE>::~CArray()
{
    if (m_pData != nullptr) {
        DestructElements(m_pData, m_nSize);
        Free(m_pData);
    }
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(int nNewSize, int nGrowBy)
{
    if (nNewSize < 0)
        return;
    if (nGrowBy != -1)
        m_nGrowBy = nGrowBy;

    if (nNewSize == 0) {
        if (m_pData != nullptr) {
            DestructElements(m_pData, m_nSize);
            Free(m_pData);
            m_pData = nullptr;
        }
        m_nSize = m_nMaxSize = 0;
    } else if (m_pData == nullptr) {
        m_pData = Allocate(nNewSize);
        ConstructElements(m_pData, nNewSize);
        m_nSize = m_nMaxSize = nNewSize;
    } else if (nNewSize <= m_nMaxSize) {
        if (nNewSize > m_nSize)
            ConstructElements(&m_pData[m_nSize], nNewSize - m_nSize);
        else if (m_nSize > nNewSize)
            DestructElements(&m_pData[nNewSize], m_nSize - nNewSize);
        m_nSize = nNewSize;
    } else {
        long long nStep = m_nGrowBy;
        if (nStep == 0) {
            nStep = m_nSize / 8;
            nStep = nStep < 4 ? 4 : (nStep > 1024 ? 1024 : nStep);
        }
        long long nNewMax = (long long)m_nMaxSize + nStep;
        if (nNewMax < nNewSize || nNewMax > INT_MAX)
            nNewMax = nNewSize;
        TYPE* pNewData = Allocate(nNewMax);
        // The elements keep their identity: moved bitwise, neither copied nor destroyed.
        memcpy((void*)pNewData, (const void*)m_pData, (size_t)m_nSize * sizeof(TYPE));
        ConstructElements(&pNewData[m_nSize], nNewSize - m_nSize);
        Free(m_pData);
        m_pData = pNewData;
        m_nSize = nNewSize;
        m_nMaxSize = (int)nNewMax;
    }
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::FreeExtra()
{
    if (m_nSize == m_nMaxSize)
        return;
    TYPE* pNewData = nullptr;
    if (m_nSize != 0) {
        pNewData = Allocate(m_nSize);
        memcpy((void*)pNewData, (const void*)m_pData, (size_t)m_nSize * sizeof(TYPE));
    }
    Free(m_pData);
    m_pData = pNewData;
    m_nMaxSize = m_nSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(int nIndex, ARG_TYPE newElement)
{
    if (nIndex < 0 || nIndex == INT_MAX)
        return;
    if (nIndex >= m_nSize)
        SetSize(nIndex + 1);
    m_pData[nIndex] = newElement;
}

template <class TYPE, class ARG_TYPE>
int CArray<TYPE, ARG_TYPE>::Add(ARG_TYPE newElement)
{
    int nIndex = m_nSize;
    SetAtGrow(nIndex, newElement);
    return nIndex;
}

template <class TYPE, class ARG_TYPE>
int CArray<TYPE, ARG_TYPE>::Append(const CArray& src)
{
    int nOldSize = m_nSize;
    int nSrcSize = src.m_nSize;
    if (nSrcSize > INT_MAX - nOldSize)
        return nOldSize;
    SetSize(m_nSize + nSrcSize);
    // src may be this array: its elements are read from the current storage.
    for (int i = 0; i < nSrcSize; i++)
        m_pData[nOldSize + i] = src.m_pData[i];
    return nOldSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src)
{
    if (&src == this)
        return;
    SetSize(src.m_nSize);
    for (int i = 0; i < src.m_nSize; i++)
        m_pData[i] = src.m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(int nIndex, ARG_TYPE newElement, int nCount)
{
    if (nIndex < 0 || nCount < 0 || nIndex > INT_MAX - nCount)
        return;
    if (nIndex >= m_nSize) {
        SetSize(nIndex + nCount);
    } else {
        int nOldSize = m_nSize;
        SetSize(m_nSize + nCount);
        // The places SetSize just constructed at the end are overwritten by the move.
        DestructElements(&m_pData[nOldSize], nCount);
        memmove((void*)&m_pData[nIndex + nCount], (const void*)&m_pData[nIndex],
                (size_t)(nOldSize - nIndex) * sizeof(TYPE));
        ConstructElements(&m_pData[nIndex], nCount);
    }
    while (nCount-- > 0)
        m_pData[nIndex++] = newElement;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(int nStartIndex, const CArray* pNewArray)
{
    if (pNewArray == nullptr || pNewArray->m_nSize <= 0 || nStartIndex < 0 ||
        nStartIndex > INT_MAX - pNewArray->m_nSize)
        return;
    if (pNewArray == this) {
        // The insertion moves this array's elements: insert a copy of them instead.
        CArray copy;
        copy.Copy(*this);
        InsertAt(nStartIndex, &copy);
        return;
    }
    InsertAt(nStartIndex, pNewArray->m_pData[0], pNewArray->m_nSize);
    for (int i = 0; i < pNewArray->m_nSize; i++)
        SetAt(nStartIndex + i, pNewArray->m_pData[i]);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(int nIndex, int nCount)
{
    if (nIndex < 0 || nIndex >= m_nSize || nCount < 0)
        return;
    if (nCount > m_nSize - nIndex)
        nCount = m_nSize - nIndex;
    DestructElements(&m_pData[nIndex], nCount);
    int nMoveCount = m_nSize - (nIndex + nCount);
    if (nMoveCount > 0)
        memmove((void*)&m_pData[nIndex], (const void*)&m_pData[nIndex + nCount],
                (size_t)nMoveCount * sizeof(TYPE));
    m_nSize -= nCount;
}

// Compiled once, in CArray.cpp.
extern template class CArray<void*>;
