// An object grid whose items are dynamic objects: a query wakes every object it finds by
// inserting it into the dynamic-object manager's list. Owned by a plane's object areas.
// Main thread only.
#pragma once

#include "orv32/CThingMgr.h"

class CDynamicMgr;

class CObjMgr : public CThingMgr
{
public:
    explicit CObjMgr(CDynamicMgr* pMgr = nullptr) : m_pMgr(pMgr) {}
    void SetDynamicMgr(CDynamicMgr* pMgr) { m_pMgr = pMgr; }
    // Inserts the item's object into the dynamic-object manager (listed and live).
    void OnThing(CThingItem* pItem) override;

private:
    CDynamicMgr* m_pMgr;
};
