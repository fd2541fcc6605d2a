// Intrusive doubly linked list of polymorphic items. See CVirtBaseList.h.
#include "platform/CVirtBaseList.h"

#include "platform/CListLinks.h"

namespace
{
// Every list operation below forwards to this one CListLinks instantiation for this list and item
// type, so the linking itself is done there; the methods in this file add nothing of their own.
typedef CListLinks<CVirtBaseList, CVirtBaseListItem> Links;
}

void CVirtBaseList::AddHead(CVirtBaseListItem* pItem)
{
    Links::AddHead(*this, pItem);
}

void CVirtBaseList::AddTail(CVirtBaseListItem* pItem)
{
    Links::AddTail(*this, pItem);
}

void CVirtBaseList::InsertBefore(CVirtBaseListItem* pPos, CVirtBaseListItem* pItem)
{
    Links::InsertBefore(*this, pPos, pItem);
}

void CVirtBaseList::InsertAfter(CVirtBaseListItem* pPos, CVirtBaseListItem* pItem)
{
    Links::InsertAfter(*this, pPos, pItem);
}

void CVirtBaseList::Remove(CVirtBaseListItem* pItem)
{
    Links::Remove(*this, pItem);
}
