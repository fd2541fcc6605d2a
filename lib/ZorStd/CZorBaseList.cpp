/*
 * Each operation builds a CZorListEnds from the list's head and tail pointers. It passes that,
 * with the element, to the matching CZorListLinks routine, which does the actual linking.
 */
#include "lib/ZorStd/CZorBaseList.h"

#include "lib/ZorStd/ZorListLinks.h"

namespace
{
typedef CZorListLinks<CZorBaseListElem> Links;
}

void CZorBaseList::AddHead(CZorBaseListElem* pElem)
{
    CZorListEnds<CZorBaseListElem> ends{m_pHead, m_pTail};
    Links::AddHead(ends, pElem);
}

void CZorBaseList::AddTail(CZorBaseListElem* pElem)
{
    CZorListEnds<CZorBaseListElem> ends{m_pHead, m_pTail};
    Links::AddTail(ends, pElem);
}

void CZorBaseList::InsertAfter(CZorBaseListElem* pAfter, CZorBaseListElem* pElem)
{
    CZorListEnds<CZorBaseListElem> ends{m_pHead, m_pTail};
    Links::InsertAfter(ends, pAfter, pElem);
}

void CZorBaseList::Remove(CZorBaseListElem* pElem)
{
    CZorListEnds<CZorBaseListElem> ends{m_pHead, m_pTail};
    Links::Remove(ends, pElem);
}
