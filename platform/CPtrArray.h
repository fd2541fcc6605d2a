// Growable array of untyped pointers. Storage grows by the grow-by step, or when that is
// 0 by an eighth of the size clamped to 4..1024 elements; it shrinks only through SetSize(0),
// RemoveAll and FreeExtra. It never owns what the pointers designate.
// Not copyable, not thread-safe.
#pragma once

#include "platform/CObject.h"
#include "platform/WinTypes.h"

class CPtrArray : public CObject {
public:
    CPtrArray();
    ~CPtrArray();
    CPtrArray(const CPtrArray&) = delete;
    CPtrArray& operator=(const CPtrArray&) = delete;

    int GetSize() const { return m_nSize; }
    // nGrowBy -1 keeps the current step. A negative nNewSize does nothing.
    void SetSize(int nNewSize, int nGrowBy = -1);
    void RemoveAll() { SetSize(0); }
    void FreeExtra();

    // nIndex must be within 0..size-1.
    void* GetAt(int nIndex) const { return m_pData[nIndex]; }
    void SetAt(int nIndex, void* newElement) { m_pData[nIndex] = newElement; }

    // Grows the array to nIndex + 1 when needed, new elements null. A negative index does
    // nothing.
    void SetAtGrow(int nIndex, void* newElement);
    // Returns the new element's index.
    int Add(void* newElement);
    // Returns the index of src's first element in this array.
    int Append(const CPtrArray& src);
    void Copy(const CPtrArray& src);

    // Inserts nCount copies of newElement at nIndex; past the end the gap is filled with
    // null. A negative index or count does nothing.
    void InsertAt(int nIndex, void* newElement, int nCount = 1);
    void InsertAt(int nStartIndex, const CPtrArray* pNewArray);
    // Removes up to nCount elements from nIndex, as many as the array holds there; an index
    // outside the array or a negative count does nothing.
    void RemoveAt(int nIndex, int nCount = 1);

protected:
    void** m_pData;
    int m_nSize;
    int m_nMaxSize;
    int m_nGrowBy;
};
