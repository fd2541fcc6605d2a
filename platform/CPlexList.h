// The doubly linked pointer list behind CObList and CPtrList, over the element type TYPE
// and the list class LIST built on it. Nodes come from CPlex blocks of the block size given
// at construction and are recycled through a free list; the list frees all its blocks when
// its last element goes. It never owns what its elements point to.
// Not copyable, not thread-safe.
#pragma once

#include "platform/CObject.h"
#include "platform/CPlex.h"
#include "platform/POSITION.h"
#include "platform/PlexNodes.h"
#include "platform/WinTypes.h"

template <class TYPE, class LIST>
class CPlexList : public CObject {
protected:
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };

public:
    explicit CPlexList(int nBlockSize);
    ~CPlexList();
    CPlexList(const CPlexList&) = delete;
    CPlexList& operator=(const CPlexList&) = delete;

    // Frees every node and block; what the elements point to is left alone.
    void RemoveAll();

    POSITION AddHead(TYPE newElement);
    POSITION AddTail(TYPE newElement);
    // Add every element of pNewList in front of or behind this list's elements, keeping
    // their order. pNewList may be this list: its elements are then doubled.
    void AddHead(LIST* pNewList);
    void AddTail(LIST* pNewList);

    // A null position inserts at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION position, TYPE newElement);
    POSITION InsertAfter(POSITION position, TYPE newElement);

    // position must belong to this list; null does nothing.
    void RemoveAt(POSITION position);
    // On an empty list: null, nothing changes.
    TYPE RemoveHead();
    TYPE RemoveTail();

    POSITION GetHeadPosition() const { return (POSITION)m_pNodeHead; }
    POSITION GetTailPosition() const { return (POSITION)m_pNodeTail; }
    // The element at rPosition (which must not be null); rPosition moves to the next or
    // previous node, null past the end.
    TYPE& GetNext(POSITION& rPosition);
    TYPE GetNext(POSITION& rPosition) const;
    TYPE& GetPrev(POSITION& rPosition);
    TYPE GetPrev(POSITION& rPosition) const;

    // Null when nIndex is negative or at least the count.
    POSITION FindIndex(int nIndex) const;
    // The first node behind startAfter (from the head when null) holding searchValue.
    POSITION Find(TYPE searchValue, POSITION startAfter = nullptr) const;

protected:
    CNode* m_pNodeHead;
    CNode* m_pNodeTail;
    int m_nCount;
    CNode* m_pNodeFree;
    CPlex* m_pBlocks;
    int m_nBlockSize;

    CNode* NewNode(CNode* pPrev, CNode* pNext);
    void FreeNode(CNode* pNode);
};

template <class TYPE, class LIST>
CPlexList<TYPE, LIST>::CPlexList(int nBlockSize)
    : m_pNodeHead(nullptr), m_pNodeTail(nullptr), m_nCount(0), m_pNodeFree(nullptr),
      m_pBlocks(nullptr), m_nBlockSize(nBlockSize)
{
}

template <class TYPE, class LIST>
CPlexList<TYPE, LIST>::~CPlexList()
{
    RemoveAll();
}

template <class TYPE, class LIST>
void CPlexList<TYPE, LIST>::RemoveAll()
{
    m_nCount = 0;
    m_pNodeHead = m_pNodeTail = m_pNodeFree = nullptr;
    if (m_pBlocks != nullptr)
        m_pBlocks->FreeDataChain();
    m_pBlocks = nullptr;
}

template <class TYPE, class LIST>
typename CPlexList<TYPE, LIST>::CNode* CPlexList<TYPE, LIST>::NewNode(CNode* pPrev, CNode* pNext)
{
    CNode* pNode = PlexTakeNode(m_pBlocks, m_pNodeFree, m_nBlockSize);
    pNode->pPrev = pPrev;
    pNode->pNext = pNext;
    pNode->data = nullptr;
    m_nCount++;
    return pNode;
}

template <class TYPE, class LIST>
void CPlexList<TYPE, LIST>::FreeNode(CNode* pNode)
{
    pNode->pNext = m_pNodeFree;
    m_pNodeFree = pNode;
    m_nCount--;
    if (m_nCount == 0)
        RemoveAll();
}

template <class TYPE, class LIST>
POSITION CPlexList<TYPE, LIST>::AddHead(TYPE newElement)
{
    CNode* pNewNode = NewNode(nullptr, m_pNodeHead);
    pNewNode->data = newElement;
    if (m_pNodeHead != nullptr)
        m_pNodeHead->pPrev = pNewNode;
    else
        m_pNodeTail = pNewNode;
    m_pNodeHead = pNewNode;
    return (POSITION)pNewNode;
}

template <class TYPE, class LIST>
POSITION CPlexList<TYPE, LIST>::AddTail(TYPE newElement)
{
    CNode* pNewNode = NewNode(m_pNodeTail, nullptr);
    pNewNode->data = newElement;
    if (m_pNodeTail != nullptr)
        m_pNodeTail->pNext = pNewNode;
    else
        m_pNodeHead = pNewNode;
    m_pNodeTail = pNewNode;
    return (POSITION)pNewNode;
}

template <class TYPE, class LIST>
void CPlexList<TYPE, LIST>::AddHead(LIST* pNewList)
{
    // Walk exactly the elements present at the start, so that adding a list to itself ends.
    CPlexList* pSource = pNewList;
    POSITION pos = pSource->GetTailPosition();
    for (int n = pSource->m_nCount; n > 0; n--)
        AddHead(pSource->GetPrev(pos));
}

template <class TYPE, class LIST>
void CPlexList<TYPE, LIST>::AddTail(LIST* pNewList)
{
    CPlexList* pSource = pNewList;
    POSITION pos = pSource->GetHeadPosition();
    for (int n = pSource->m_nCount; n > 0; n--)
        AddTail(pSource->GetNext(pos));
}

template <class TYPE, class LIST>
POSITION CPlexList<TYPE, LIST>::InsertBefore(POSITION position, TYPE newElement)
{
    if (position == nullptr)
        return AddHead(newElement);
    CNode* pOldNode = (CNode*)position;
    CNode* pNewNode = NewNode(pOldNode->pPrev, pOldNode);
    pNewNode->data = newElement;
    if (pOldNode->pPrev != nullptr)
        pOldNode->pPrev->pNext = pNewNode;
    else
        m_pNodeHead = pNewNode;
    pOldNode->pPrev = pNewNode;
    return (POSITION)pNewNode;
}

template <class TYPE, class LIST>
POSITION CPlexList<TYPE, LIST>::InsertAfter(POSITION position, TYPE newElement)
{
    if (position == nullptr)
        return AddTail(newElement);
    CNode* pOldNode = (CNode*)position;
    CNode* pNewNode = NewNode(pOldNode, pOldNode->pNext);
    pNewNode->data = newElement;
    if (pOldNode->pNext != nullptr)
        pOldNode->pNext->pPrev = pNewNode;
    else
        m_pNodeTail = pNewNode;
    pOldNode->pNext = pNewNode;
    return (POSITION)pNewNode;
}

template <class TYPE, class LIST>
void CPlexList<TYPE, LIST>::RemoveAt(POSITION position)
{
    CNode* pOldNode = (CNode*)position;
    if (pOldNode == nullptr)
        return;
    if (pOldNode == m_pNodeHead)
        m_pNodeHead = pOldNode->pNext;
    else
        pOldNode->pPrev->pNext = pOldNode->pNext;
    if (pOldNode == m_pNodeTail)
        m_pNodeTail = pOldNode->pPrev;
    else
        pOldNode->pNext->pPrev = pOldNode->pPrev;
    FreeNode(pOldNode);
}

template <class TYPE, class LIST>
TYPE CPlexList<TYPE, LIST>::RemoveHead()
{
    CNode* pOldNode = m_pNodeHead;
    if (pOldNode == nullptr)
        return nullptr;
    TYPE returnValue = pOldNode->data;
    m_pNodeHead = pOldNode->pNext;
    if (m_pNodeHead != nullptr)
        m_pNodeHead->pPrev = nullptr;
    else
        m_pNodeTail = nullptr;
    FreeNode(pOldNode);
    return returnValue;
}

template <class TYPE, class LIST>
TYPE CPlexList<TYPE, LIST>::RemoveTail()
{
    CNode* pOldNode = m_pNodeTail;
    if (pOldNode == nullptr)
        return nullptr;
    TYPE returnValue = pOldNode->data;
    m_pNodeTail = pOldNode->pPrev;
    if (m_pNodeTail != nullptr)
        m_pNodeTail->pNext = nullptr;
    else
        m_pNodeHead = nullptr;
    FreeNode(pOldNode);
    return returnValue;
}

template <class TYPE, class LIST>
TYPE& CPlexList<TYPE, LIST>::GetNext(POSITION& rPosition)
{
    CNode* pNode = (CNode*)rPosition;
    rPosition = (POSITION)pNode->pNext;
    return pNode->data;
}

template <class TYPE, class LIST>
TYPE CPlexList<TYPE, LIST>::GetNext(POSITION& rPosition) const
{
    CNode* pNode = (CNode*)rPosition;
    rPosition = (POSITION)pNode->pNext;
    return pNode->data;
}

template <class TYPE, class LIST>
TYPE& CPlexList<TYPE, LIST>::GetPrev(POSITION& rPosition)
{
    CNode* pNode = (CNode*)rPosition;
    rPosition = (POSITION)pNode->pPrev;
    return pNode->data;
}

template <class TYPE, class LIST>
TYPE CPlexList<TYPE, LIST>::GetPrev(POSITION& rPosition) const
{
    CNode* pNode = (CNode*)rPosition;
    rPosition = (POSITION)pNode->pPrev;
    return pNode->data;
}

template <class TYPE, class LIST>
POSITION CPlexList<TYPE, LIST>::FindIndex(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return nullptr;
    CNode* pNode = m_pNodeHead;
    while (nIndex-- > 0)
        pNode = pNode->pNext;
    return (POSITION)pNode;
}

template <class TYPE, class LIST>
POSITION CPlexList<TYPE, LIST>::Find(TYPE searchValue, POSITION startAfter) const
{
    CNode* pNode = (CNode*)startAfter;
    pNode = pNode == nullptr ? m_pNodeHead : pNode->pNext;
    for (; pNode != nullptr; pNode = pNode->pNext) {
        if (pNode->data == searchValue)
            return (POSITION)pNode;
    }
    return nullptr;
}
