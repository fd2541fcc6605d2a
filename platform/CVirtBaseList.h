// Intrusive doubly linked list of polymorphic items, with the same rules as CBaseList: the
// list never creates, owns or frees its items; an item is in at most one list at a time.
// Note the field orders: items keep (prev, next), the list (last, first). Main thread only.
#pragma once

class CVirtBaseListItem
{
public:
    CVirtBaseListItem() : m_pPrev(nullptr), m_pNext(nullptr) {}

    // First virtual slot; every implementation does nothing. There is deliberately no
    // virtual destructor here: derived classes declare their own behind this slot.
    virtual void ListSlot() = 0;

    CVirtBaseListItem* GetNext() const { return m_pNext; }
    CVirtBaseListItem* GetPrev() const { return m_pPrev; }

    CVirtBaseListItem* m_pPrev; // null at the head
    CVirtBaseListItem* m_pNext; // null at the tail

protected:
    // Items are deleted through their derived classes, never through this base.
    ~CVirtBaseListItem() {}
};

class CVirtBaseList
{
public:
    CVirtBaseList() : m_pLast(nullptr), m_pFirst(nullptr) {}

    // First virtual slot; does nothing.
    virtual void ListSlot() {}

    void AddHead(CVirtBaseListItem* pItem);
    void AddTail(CVirtBaseListItem* pItem);
    // A null pPos appends.
    void InsertBefore(CVirtBaseListItem* pPos, CVirtBaseListItem* pItem);
    // A null pPos prepends.
    void InsertAfter(CVirtBaseListItem* pPos, CVirtBaseListItem* pItem);
    // pItem must be in this list. Its own links keep their old values.
    void Remove(CVirtBaseListItem* pItem);

    CVirtBaseListItem* GetFirst() const { return m_pFirst; }
    CVirtBaseListItem* GetLast() const { return m_pLast; }

    CVirtBaseListItem* m_pLast;  // null when empty
    CVirtBaseListItem* m_pFirst; // null when empty
};
