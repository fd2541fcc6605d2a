// Intrusive doubly linked list: items carry their own links, so linking and unlinking
// allocate nothing. The list never creates, owns or frees its items, and an item belongs to
// at most one list at a time. No argument is checked. Main thread only.
#pragma once

class CBaseListItem
{
public:
    // Leaves the links undefined: they are set when the item is added to a list.
    CBaseListItem() {}

    CBaseListItem* GetNext() const { return m_pNext; }
    CBaseListItem* GetPrev() const { return m_pPrev; }

    CBaseListItem* m_pNext; // null at the tail
    CBaseListItem* m_pPrev; // null at the head
};

class CBaseList
{
public:
    CBaseList() : m_pFirst(nullptr), m_pLast(nullptr) {}

    void AddHead(CBaseListItem* pItem);
    void AddTail(CBaseListItem* pItem);
    // A null pPos appends.
    void InsertBefore(CBaseListItem* pPos, CBaseListItem* pItem);
    // A null pPos prepends.
    void InsertAfter(CBaseListItem* pPos, CBaseListItem* pItem);
    // pItem must be in this list. Its own links keep their old values.
    void Remove(CBaseListItem* pItem);

    CBaseListItem* GetFirst() const { return m_pFirst; }
    CBaseListItem* GetLast() const { return m_pLast; }

    CBaseListItem* m_pFirst; // null when empty
    CBaseListItem* m_pLast;  // null when empty
};
