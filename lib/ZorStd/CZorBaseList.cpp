#include "lib/ZorStd/CZorBaseList.h"

#include "lib/ZorStd/ZorListLinks.h"

void CZorBaseList::AddHead(CZorBaseListElem* pElem)
{
    ZorLinkAfter(m_pHead, m_pTail, (CZorBaseListElem*)nullptr, pElem);
}

void CZorBaseList::AddTail(CZorBaseListElem* pElem)
{
    ZorLinkAfter(m_pHead, m_pTail, m_pTail, pElem);
}

void CZorBaseList::InsertAfter(CZorBaseListElem* pAfter, CZorBaseListElem* pElem)
{
    ZorLinkAfter(m_pHead, m_pTail, pAfter, pElem);
}

void CZorBaseList::Remove(CZorBaseListElem* pElem)
{
    ZorUnlink(m_pHead, m_pTail, pElem);
}
