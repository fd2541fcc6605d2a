// Intrusive doubly linked list. See CBaseList.h.
#include "platform/CBaseList.h"

#include "platform/CListLinks.h"

namespace
{
// Each list operation below forwards to this template, passing the list itself, so the linking
// code for these two types is kept in one place.
typedef CListLinks<CBaseList, CBaseListItem> Links;
}

void CBaseList::AddHead(CBaseListItem* pItem)
{
    Links::AddHead(*this, pItem);
}

void CBaseList::AddTail(CBaseListItem* pItem)
{
    Links::AddTail(*this, pItem);
}

void CBaseList::InsertBefore(CBaseListItem* pPos, CBaseListItem* pItem)
{
    Links::InsertBefore(*this, pPos, pItem);
}

void CBaseList::InsertAfter(CBaseListItem* pPos, CBaseListItem* pItem)
{
    Links::InsertAfter(*this, pPos, pItem);
}

void CBaseList::Remove(CBaseListItem* pItem)
{
    Links::Remove(*this, pItem);
}
