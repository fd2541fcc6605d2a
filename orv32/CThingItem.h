// An item of an object grid: intrusive list links, the grid cell that holds it, its
// position and the object it stands for. Embedded in the object it names, so that filing
// and waking allocate nothing. Main thread only.
#pragma once

#include "platform/CBaseList.h"
#include "platform/WinTypes.h"

class CDynamic;
class CThingMgr;

class CThingItem : public CBaseListItem
{
public:
    CThingItem() : m_pCell(nullptr), m_pGrid(nullptr), m_nX(0), m_nY(0), m_pOwner(nullptr)
    {
        m_pNext = nullptr;
        m_pPrev = nullptr;
    }

    void SetOwner(CDynamic* pOwner) { m_pOwner = pOwner; }
    CDynamic* GetOwner() const { return m_pOwner; }
    // Null while the item is not filed in a grid.
    CBaseList* GetCell() const { return m_pCell; }
    BOOL IsFiled() const { return m_pCell != nullptr; }

    CBaseList* m_pCell;
    // The grid that filed it, so that an object deleted while filed can leave it.
    CThingMgr* m_pGrid;
    int m_nX;
    int m_nY;
    CDynamic* m_pOwner;
};
