// Doubly linked list of CObject pointers. Nodes come from CPlex blocks of the block size
// given at construction and are recycled through a free list; the list frees all its
// blocks when its last element goes. It never owns the objects it points to.
// Not copyable, not thread-safe.
#pragma once

#include "platform/CObject.h"
#include "platform/CPlex.h"
#include "platform/POSITION.h"
#include "platform/WinTypes.h"

class CObList : public CObject {
protected:
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        CObject* data;
    };

public:
    explicit CObList(int nBlockSize = 10);
    ~CObList();
    CObList(const CObList&) = delete;
    CObList& operator=(const CObList&) = delete;

    // Frees every node and block; the objects are left alone.
    void RemoveAll();

    POSITION AddHead(CObject* newElement);
    POSITION AddTail(CObject* newElement);
    // Add every element of pNewList in front of or behind this list's elements, keeping
    // their order. pNewList may be this list: its elements are then doubled.
    void AddHead(CObList* pNewList);
    void AddTail(CObList* pNewList);

    // A null position inserts at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION position, CObject* newElement);
    POSITION InsertAfter(POSITION position, CObject* newElement);

    // position must belong to this list; null does nothing.
    void RemoveAt(POSITION position);
    // On an empty list: null, nothing changes.
    CObject* RemoveHead();
    CObject* RemoveTail();

    POSITION GetHeadPosition() const { return (POSITION)m_pNodeHead; }
    POSITION GetTailPosition() const { return (POSITION)m_pNodeTail; }
    // The element at rPosition (which must not be null); rPosition moves to the next or
    // previous node, null past the end.
    CObject*& GetNext(POSITION& rPosition);
    CObject* GetNext(POSITION& rPosition) const;
    CObject*& GetPrev(POSITION& rPosition);
    CObject* GetPrev(POSITION& rPosition) const;

    // Null when nIndex is negative or at least the count.
    POSITION FindIndex(int nIndex) const;
    // The first node behind startAfter (from the head when null) holding searchValue.
    POSITION Find(CObject* searchValue, POSITION startAfter = nullptr) const;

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
