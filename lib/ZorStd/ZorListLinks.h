// The link steps of the platform's intrusive lists (CListLinks) for lists whose ends are
// named m_pHead and m_pTail: CZorBaseList and the typed lists of the data files. A
// CZorListEnds refers to a list's two end fields for the length of one step. Not locked.
#pragma once

#include "platform/CListLinks.h"

template <class ITEM>
struct CZorListEnds
{
    ITEM*& m_pFirst;
    ITEM*& m_pLast;
};

template <class ITEM>
using CZorListLinks = CListLinks<CZorListEnds<ITEM>, ITEM>;
