// Doubly linked list of untyped pointers. Nodes come from CPlex blocks of the block size
// given at construction and are recycled through a free list; the list frees all its
// blocks when its last element goes. It never owns the objects it points to.
// Not copyable, not thread-safe.
#pragma once

#include "platform/CObject.h"
#include "platform/CPlex.h"
#include "platform/POSITION.h"
#include "platform/WinTypes.h"

class CPtrList : public CObject {
protected:
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        void* data;
    };

public:
    explicit CPtrList(int nBlockSize = 10);
    ~CPtrList();
    CPtrList(const CPtrList&) = delete;
    CPtrList& operator=(const CPtrList&) = delete;

    // Frees every node and block; the objects are left alone.
    void RemoveAll();

    POSITION AddHead(void* newElement);
    POSITION AddTail(void* newElement);
    // Add every element of pNewList in front of or behind this list's elements, keeping
    // their order. pNewList may be this list: its elements are then doubled.
    void AddHead(CPtrList* pNewList);
    void AddTail(CPtrList* pNewList);

    // A null position inserts at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION position, void* newElement);
    POSITION InsertAfter(POSITION position, void* newElement);

    // position must belong to this list; null does nothing.
    void RemoveAt(POSITION position);
    // On an empty list: null, nothing changes.
    void* RemoveHead();
    void* RemoveTail();

    POSITION GetHeadPosition() const { return (POSITION)m_pNodeHead; }
    POSITION GetTailPosition() const { return (POSITION)m_pNodeTail; }
    // The element at rPosition (which must not be null); rPosition moves to the next or
    // previous node, null past the end.
    void*& GetNext(POSITION& rPosition);
    void* GetNext(POSITION& rPosition) const;
    void*& GetPrev(POSITION& rPosition);
    void* GetPrev(POSITION& rPosition) const;

    // Null when nIndex is negative or at least the count.
    POSITION FindIndex(int nIndex) const;
    // The first node behind startAfter (from the head when null) holding searchValue.
    POSITION Find(void* searchValue, POSITION startAfter = nullptr) const;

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
