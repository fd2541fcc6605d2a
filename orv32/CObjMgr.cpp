/*
 * Wakes each item passed to OnThing by inserting its owner into the dynamic-object manager.
 */
#include "orv32/CObjMgr.h"

#include "orv32/CDynamicMgr.h"

void CObjMgr::OnThing(CThingItem* pItem)
{
    if (m_pMgr && pItem && pItem->GetOwner())
        m_pMgr->InsertObject(pItem->GetOwner(), TRUE);
}
