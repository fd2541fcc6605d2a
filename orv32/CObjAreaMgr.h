// The object areas of one plane: three object grids for three classes of placed objects,
// each with its own activation area around the view. Placed objects sleep in the grids and
// are woken when the view comes near; far awake objects go back to sleep or are deleted.
// Owned by its plane; the objects belong to the dynamic-object manager throughout. Main
// thread only.
#pragma once

#include "orv32/CObjMgr.h"
#include "platform/CRect.h"
#include "platform/CSize.h"

class CDynamic;
class CDynamicMgr;

#define OBJAREA_GRIDS 3
// The view point must lie this far outside the bounds before a DYNF_DELETEFAR object goes.
#define OBJAREA_DELETE_MARGIN_X 320
#define OBJAREA_DELETE_MARGIN_Y 220
// The last view position before any was handled.
#define OBJAREA_NO_VIEW (-22222)

typedef void (*OBJAREAFUNC)(CDynamic* pObj);

class CObjAreaMgr
{
public:
    CObjAreaMgr();
    CObjAreaMgr(const CObjAreaMgr&) = delete;
    CObjAreaMgr& operator=(const CObjAreaMgr&) = delete;

    // Three grids over the bounds with the given cell sizes; 1 / 0.
    int Init(CDynamicMgr* pMgr, const RECT& rcBounds, const SIZE* pCells, const SIZE* pAreas);
    void SetArea0(SIZE size) { SetArea(0, size); }
    void SetArea1(SIZE size) { SetArea(1, size); }
    void SetArea2(SIZE size) { SetArea(2, size); }
    void ResetLastViewPos() { m_nLastX = m_nLastY = OBJAREA_NO_VIEW; }

    // Files a new placed object asleep and enters it in the saved-objects map.
    void AddObject(CDynamic* pObj);
    // Wakes the sleepers inside each grid's activation area around x, y; 0 when the view
    // has not moved since the last call.
    int WakeNear(int nX, int nY);
    // Puts far awake objects to sleep, or deletes them as their flags ask; how many.
    int SleepFar(int nX, int nY);
    // Wakes sleepers that are inactive or whose logic asks to be woken on request.
    int WakeFlagged();
    int WakeAll();
    // Calls pfn for every sleeper, leaving it asleep.
    int ForEach(OBJAREAFUNC pfn);
    // Unlinks every sleeper of these grids and has the dynamic-object manager delete it;
    // how many were unlinked. Sleepers of other planes' areas are left alone.
    int RemoveAll();

    // The sleepers of grid 0, then 1, then 2; null after the last.
    CDynamic* GetFirstObject();
    CDynamic* GetNextObject();

    CObjMgr& GetGrid(int n) { return m_aGrids[n]; }
    SIZE GetArea(int n) const { return m_aAreas[n]; }
    // The grid that the object's flags choose.
    static int GridOf(const CDynamic* pObj);

private:
    void SetArea(int n, SIZE size);
    void Wake(CDynamic* pObj);

    CDynamicMgr* m_pMgr;
    CObjMgr m_aGrids[OBJAREA_GRIDS];
    SIZE m_aAreas[OBJAREA_GRIDS];
    SIZE m_aHalves[OBJAREA_GRIDS];
    RECT m_rcBounds;
    int m_nLastX;
    int m_nLastY;
    CThingMgr::CIterator m_iter;
    int m_nIterGrid;
};
