// The framework's intrusive doubly linked list. Items derive from CZorBaseListElem and
// carry their own links; the list never creates, owns or frees them, and an item is in at
// most one list at a time. Not locked.
#pragma once

class CZorBaseListElem
{
public:
    CZorBaseListElem() : m_pNext(nullptr), m_pPrev(nullptr) {}

    CZorBaseListElem* GetNext() const { return m_pNext; }
    CZorBaseListElem* GetPrev() const { return m_pPrev; }

    // Set by the list on insertion; a removed element keeps its old links.
    CZorBaseListElem* m_pNext;
    CZorBaseListElem* m_pPrev;
};

class CZorBaseList
{
public:
    CZorBaseList() : m_pHead(nullptr), m_pTail(nullptr) {}

    void AddHead(CZorBaseListElem* pElem);
    // The same as AddHead, under the name the framework's lists use.
    void AddElem(CZorBaseListElem* pElem) { AddHead(pElem); }
    void AddTail(CZorBaseListElem* pElem);
    // A null pAfter inserts at the head.
    void InsertAfter(CZorBaseListElem* pAfter, CZorBaseListElem* pElem);
    // pElem must be in this list.
    void Remove(CZorBaseListElem* pElem);

    CZorBaseListElem* GetFirst() const { return m_pHead; }
    CZorBaseListElem* GetLast() const { return m_pTail; }

protected:
    CZorBaseListElem* m_pHead;
    CZorBaseListElem* m_pTail;

private:
    CZorBaseList(const CZorBaseList&);
    CZorBaseList& operator=(const CZorBaseList&);
};
