/*
 * Implements the growable pointer array on one raw buffer of m_nMaxSize slots, of which the first
 * m_nSize are in use. SetSize is the one place storage grows, and SetAtGrow, Add, Append, Copy and
 * InsertAt all resize through it, so every slot that comes into use starts out null.
 */
#include "platform/CPtrArray.h"

#include <climits>
#include <cstring>

CPtrArray::CPtrArray() : m_pData(nullptr), m_nSize(0), m_nMaxSize(0), m_nGrowBy(0)
{
}

CPtrArray::~CPtrArray()
{
    delete[] reinterpret_cast<BYTE*>(m_pData);
}

void CPtrArray::SetSize(int nNewSize, int nGrowBy)
{
    if (nNewSize < 0)
        return;
    // A value of -1 keeps the current growth step.
    if (nGrowBy != -1)
        m_nGrowBy = nGrowBy;

    if (nNewSize == 0) {
        delete[] reinterpret_cast<BYTE*>(m_pData);
        m_pData = nullptr;
        m_nSize = m_nMaxSize = 0;
    } else if (m_pData == nullptr) {
        m_pData = reinterpret_cast<void**>(new BYTE[(size_t)nNewSize * sizeof(void*)]);
        memset(m_pData, 0, (size_t)nNewSize * sizeof(void*));
        m_nSize = m_nMaxSize = nNewSize;
    } else if (nNewSize <= m_nMaxSize) {
        // Shrinking keeps the capacity and leaves the old slots as they are; they are zeroed here
        // when they come back into use.
        if (nNewSize > m_nSize)
            memset(&m_pData[m_nSize], 0, (size_t)(nNewSize - m_nSize) * sizeof(void*));
        m_nSize = nNewSize;
    } else {
        // With no growth step set, the step is an eighth of the size, clamped to 4 through 1024:
        // at size and capacity 100, SetSize(101) reserves 112 slots.
        long long nStep = m_nGrowBy;
        if (nStep == 0) {
            nStep = m_nSize / 8;
            nStep = nStep < 4 ? 4 : (nStep > 1024 ? 1024 : nStep);
        }
        long long nNewMax = (long long)m_nMaxSize + nStep;
        // A step too small for the request, or one that would pass INT_MAX, gives exactly the
        // requested capacity.
        if (nNewMax < nNewSize || nNewMax > INT_MAX)
            nNewMax = nNewSize;
        void** pNewData = reinterpret_cast<void**>(new BYTE[(size_t)nNewMax * sizeof(void*)]);
        memcpy(pNewData, m_pData, (size_t)m_nSize * sizeof(void*));
        memset(&pNewData[m_nSize], 0, (size_t)(nNewSize - m_nSize) * sizeof(void*));
        delete[] reinterpret_cast<BYTE*>(m_pData);
        m_pData = pNewData;
        m_nSize = nNewSize;
        m_nMaxSize = (int)nNewMax;
    }
}

void CPtrArray::FreeExtra()
{
    // Capacity shrinks to the size, and an empty array drops its buffer altogether.
    if (m_nSize == m_nMaxSize)
        return;
    void** pNewData = nullptr;
    if (m_nSize != 0) {
        pNewData = reinterpret_cast<void**>(new BYTE[(size_t)m_nSize * sizeof(void*)]);
        memcpy(pNewData, m_pData, (size_t)m_nSize * sizeof(void*));
    }
    delete[] reinterpret_cast<BYTE*>(m_pData);
    m_pData = pNewData;
    m_nMaxSize = m_nSize;
}

void CPtrArray::SetAtGrow(int nIndex, void* newElement)
{
    if (nIndex < 0)
        return;
    // Growing to nIndex + 1 leaves any gap before nIndex null.
    if (nIndex >= m_nSize)
        SetSize(nIndex + 1);
    m_pData[nIndex] = newElement;
}

int CPtrArray::Add(void* newElement)
{
    int nIndex = m_nSize;
    SetAtGrow(nIndex, newElement);
    return nIndex;
}

int CPtrArray::Append(const CPtrArray& src)
{
    int nOldSize = m_nSize;
    int nSrcSize = src.m_nSize;
    // The source count is read before resizing, so appending the array to itself doubles it; the
    // return value is the index of the first appended element.
    SetSize(m_nSize + nSrcSize);
    if (nSrcSize > 0)
        memmove(m_pData + nOldSize, src.m_pData, (size_t)nSrcSize * sizeof(void*));
    return nOldSize;
}

void CPtrArray::Copy(const CPtrArray& src)
{
    if (&src == this)
        return;
    SetSize(src.m_nSize);
    if (src.m_nSize > 0)
        memcpy(m_pData, src.m_pData, (size_t)src.m_nSize * sizeof(void*));
}

void CPtrArray::InsertAt(int nIndex, void* newElement, int nCount)
{
    if (nIndex < 0 || nCount < 0 || nIndex > INT_MAX - nCount)
        return;
    // An index past the end grows the array, leaving the slots between the old end and nIndex
    // null.
    if (nIndex >= m_nSize) {
        SetSize(nIndex + nCount);
    } else {
        int nOldSize = m_nSize;
        SetSize(m_nSize + nCount);
        // Example: [a, b, c] with InsertAt(1, x, 2) becomes [a, x, x, b, c].
        memmove(&m_pData[nIndex + nCount], &m_pData[nIndex],
                (size_t)(nOldSize - nIndex) * sizeof(void*));
        memset(&m_pData[nIndex], 0, (size_t)nCount * sizeof(void*));
    }
    while (nCount-- > 0)
        m_pData[nIndex++] = newElement;
}

void CPtrArray::InsertAt(int nStartIndex, const CPtrArray* pNewArray)
{
    if (pNewArray == nullptr || pNewArray->m_nSize <= 0 || nStartIndex < 0 ||
        nStartIndex > INT_MAX - pNewArray->m_nSize)
        return;
    if (pNewArray == this) {
        // The insertion moves this array's elements: insert a copy of them instead.
        CPtrArray copy;
        copy.Copy(*this);
        InsertAt(nStartIndex, &copy);
        return;
    }
    // Opens the gap filled with the first element, then overwrites each slot with its own source
    // element in order.
    InsertAt(nStartIndex, pNewArray->m_pData[0], pNewArray->m_nSize);
    for (int i = 0; i < pNewArray->m_nSize; i++)
        SetAt(nStartIndex + i, pNewArray->GetAt(i));
}

void CPtrArray::RemoveAt(int nIndex, int nCount)
{
    if (nIndex < 0 || nIndex >= m_nSize || nCount < 0)
        return;
    // The count is clamped to the elements left: at size 5, RemoveAt(3, 10) removes two. The
    // capacity stays unchanged.
    if (nCount > m_nSize - nIndex)
        nCount = m_nSize - nIndex;
    int nMoveCount = m_nSize - (nIndex + nCount);
    if (nMoveCount > 0)
        memmove(&m_pData[nIndex], &m_pData[nIndex + nCount], (size_t)nMoveCount * sizeof(void*));
    m_nSize -= nCount;
}
