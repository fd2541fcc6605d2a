/*
 * Manages one plane's three sleeping-object grids. AddObject files placed objects into the grid
 * chosen by their flags. WakeNear queries each grid's activation rectangle around the view and
 * inserts the objects it finds into the dynamic-object manager. SleepFar walks that manager's live
 * list and sends objects outside their grid's rectangle back to their grid, or deletes them.
 * Coordinates are clamped to the bounds, and rectangle edges are computed in 64 bits and clamped
 * to ±0x7FFFFFFF so that views near the int limits do not overflow.
 */
#include "orv32/CObjAreaMgr.h"

#include "orv32/CDynamic.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CLogic.h"

// The bounds start empty ({0,0,-1,-1}), and m_nIterGrid at OBJAREA_GRIDS means no iteration is
// under way, so GetNextObject returns null.
CObjAreaMgr::CObjAreaMgr()
    : m_pMgr(nullptr), m_rcBounds{0, 0, -1, -1}, m_nLastX(OBJAREA_NO_VIEW), m_nLastY(OBJAREA_NO_VIEW),
      m_nIterGrid(OBJAREA_GRIDS)
{
    for (int n = 0; n < OBJAREA_GRIDS; ++n)
        m_aAreas[n] = m_aHalves[n] = SIZE{0, 0};
}

// pCells and pAreas need OBJAREA_GRIDS entries each. If a grid's Init fails, the earlier grids
// stay initialised and m_pMgr is not set.
int CObjAreaMgr::Init(CDynamicMgr* pMgr, const RECT& rcBounds, const SIZE* pCells, const SIZE* pAreas)
{
    for (int n = 0; n < OBJAREA_GRIDS; ++n)
    {
        m_aGrids[n].SetDynamicMgr(pMgr);
        if (!m_aGrids[n].Init(rcBounds.left, rcBounds.top, rcBounds.right, rcBounds.bottom, pCells[n].cx,
                              pCells[n].cy))
            return 0;
        SetArea(n, pAreas[n]);
    }
    m_pMgr = pMgr;
    // The bounds are taken from grid 0 as that grid reports them after its Init.
    m_rcBounds = m_aGrids[0].GetBounds();
    ResetLastViewPos();
    m_nIterGrid = OBJAREA_GRIDS;
    return 1;
}

void CObjAreaMgr::SetArea(int n, SIZE size)
{
    m_aAreas[n] = size;
    // The half sizes are the distances from the view to each rectangle edge: an area of 640x480
    // gives 320 and 240.
    m_aHalves[n] = SIZE{size.cx / 2, size.cy / 2};
}

int CObjAreaMgr::GridOf(const CDynamic* pObj)
{
    // DYNF_GRID2 is tested first, so an object with both flags goes to grid 1.
    if (pObj->TestFlags(DYNF_GRID2))
        return 1;
    if (pObj->TestFlags(DYNF_GRID3))
        return 2;
    return 0;
}

namespace
{
int Clamp(int n, int nLow, int nHigh)
{
    return n < nLow ? nLow : (n > nHigh ? nHigh : n);
}

long long Clamp64(long long n)
{
    return n < -0x7FFFFFFFLL ? -0x7FFFFFFFLL : (n > 0x7FFFFFFFLL ? 0x7FFFFFFFLL : n);
}
} // namespace

void CObjAreaMgr::AddObject(CDynamic* pObj)
{
    if (!pObj)
        return;
    CThingItem& item = pObj->GetGridLink();
    // Only the grid item's coordinates are clamped into the bounds; the object's own position is
    // not changed.
    item.m_nX = Clamp(pObj->GetX(), m_rcBounds.left, m_rcBounds.right);
    item.m_nY = Clamp(pObj->GetY(), m_rcBounds.top, m_rcBounds.bottom);
    m_aGrids[GridOf(pObj)].Add(&item);
    if (m_pMgr)
        m_pMgr->AddToSavedMap(pObj);
}

int CObjAreaMgr::WakeNear(int nX, int nY)
{
    // An unmoved view wakes nothing, so repeated calls at one spot cost one comparison.
    if (nX == m_nLastX && nY == m_nLastY)
        return 0;
    m_nLastX = nX;
    m_nLastY = nY;
    int nWoken = 0;
    for (int n = 0; n < OBJAREA_GRIDS; ++n)
    {
        // For example, nX 1000 with half width 320 gives 680..1320. The 64-bit sums keep nX near
        // INT_MAX from wrapping.
        long long l = (long long)nX - m_aHalves[n].cx, r = (long long)nX + m_aHalves[n].cx;
        long long t = (long long)nY - m_aHalves[n].cy, b = (long long)nY + m_aHalves[n].cy;
        // Per the grid's contract, each object found by the query is woken into the dynamic-object
        // manager.
        nWoken += m_aGrids[n].QueryRect((int)Clamp64(l), (int)Clamp64(t), (int)Clamp64(r), (int)Clamp64(b), TRUE);
    }
    return nWoken;
}

void CObjAreaMgr::Wake(CDynamic* pObj)
{
    if (m_pMgr)
        m_pMgr->InsertObject(pObj, TRUE);
}

int CObjAreaMgr::SleepFar(int nX, int nY)
{
    if (!m_pMgr)
        return 0;
    int nCount = 0;
    // This is decided once for the view. With bounds 0..1000 in x, a view at x -321 is far out,
    // and at -320 it is not.
    BOOL bViewFarOut = (long long)nX < (long long)m_rcBounds.left - OBJAREA_DELETE_MARGIN_X ||
                       (long long)nX > (long long)m_rcBounds.right + OBJAREA_DELETE_MARGIN_X ||
                       (long long)nY < (long long)m_rcBounds.top - OBJAREA_DELETE_MARGIN_Y ||
                       (long long)nY > (long long)m_rcBounds.bottom + OBJAREA_DELETE_MARGIN_Y;
    CObList& list = m_pMgr->GetObjectList();
    POSITION pos = list.GetHeadPosition();
    while (pos)
    {
        // The node is remembered before GetNext advances, so the object can be unlinked at posAt
        // while pos stays valid.
        POSITION posAt = pos;
        CDynamic* pObj = (CDynamic*)list.GetNext(pos);
        BOOL bDelete = FALSE;
        // When the view is far out, DYNF_DELETEFAR objects are deleted even if they are inactive
        // or not world objects.
        if (pObj->TestFlags(DYNF_DELETEFAR) && bViewFarOut)
            bDelete = TRUE;
        else
        {
            // Inactive objects and non-world objects stay awake.
            if (pObj->TestFlags(DYNF_INACTIVE) || !pObj->TestFlags(DYNF_WORLD))
                continue;
            CThingItem& item = pObj->GetGridLink();
            // The grid item is refreshed from the object's current position before the test,
            // because the object may have moved while awake.
            item.m_nX = Clamp(pObj->GetX(), m_rcBounds.left, m_rcBounds.right);
            item.m_nY = Clamp(pObj->GetY(), m_rcBounds.top, m_rcBounds.bottom);
            int nGrid = GridOf(pObj);
            RECT rc = {(LONG)Clamp64((long long)nX - m_aHalves[nGrid].cx),
                       (LONG)Clamp64((long long)nY - m_aHalves[nGrid].cy),
                       (LONG)Clamp64((long long)nX + m_aHalves[nGrid].cx),
                       (LONG)Clamp64((long long)nY + m_aHalves[nGrid].cy)};
            // An object still inside its grid's activation rectangle stays awake.
            if (CThingMgr::IsInRect(&item, rc))
                continue;
            if (pObj->TestFlags(DYNF_DELETENOTSLEEP))
                bDelete = TRUE;
            else
            {
                if (pObj->TestFlags(DYNF_NOTIFYSLEEP))
                    pObj->RunLogicWithState(LOGIC_STATE_SLEEPING);
                // The logic may have flagged or moved neighbours, never unlinked them, so
                // the saved position stays valid.
                m_pMgr->DetachObjectAt(posAt, pObj);
                // The object is filed back into the grid it came from, now asleep.
                m_aGrids[nGrid].Add(&item);
                ++nCount;
                continue;
            }
        }
        if (bDelete)
        {
            // The logic sees the deleting state while the object is still listed, before it is
            // unlinked and freed.
            if (pObj->TestFlags(DYNF_NOTIFYDELETE))
                pObj->RunLogicWithState(LOGIC_STATE_DELETING);
            m_pMgr->RemoveObjectAt(posAt, pObj);
            delete pObj;
            ++nCount;
        }
    }
    return nCount;
}

int CObjAreaMgr::WakeFlagged()
{
    int nWoken = 0;
    for (int n = 0; n < OBJAREA_GRIDS; ++n)
    {
        CThingMgr::CIterator it;
        it.BeginAll(&m_aGrids[n], FALSE);
        while (CThingItem* pItem = it.Next())
        {
            CDynamic* pObj = pItem->GetOwner();
            CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
            // Only sleepers that are inactive, or whose logic carries LOGICF_WAKEONREQUEST, are
            // taken out of the grid.
            if (!pObj || !(pObj->TestFlags(DYNF_INACTIVE) || (pLogic && pLogic->TestFlags(LOGICF_WAKEONREQUEST))))
                continue;
            m_aGrids[n].Remove(pItem);
            Wake(pObj);
            ++nWoken;
        }
    }
    return nWoken;
}

int CObjAreaMgr::WakeAll()
{
    int nWoken = 0;
    for (int n = 0; n < OBJAREA_GRIDS; ++n)
    {
        CThingMgr::CIterator it;
        it.BeginAll(&m_aGrids[n], TRUE);
        while (CThingItem* pItem = it.Next())
        {
            // The count includes items without an owner, even though those wake nothing.
            if (pItem->GetOwner())
                Wake(pItem->GetOwner());
            ++nWoken;
        }
    }
    return nWoken;
}

int CObjAreaMgr::ForEach(OBJAREAFUNC pfn)
{
    int nCount = 0;
    for (int n = 0; n < OBJAREA_GRIDS; ++n)
    {
        CThingMgr::CIterator it;
        it.BeginAll(&m_aGrids[n], FALSE);
        while (CThingItem* pItem = it.Next())
        {
            if (pfn && pItem->GetOwner())
                pfn(pItem->GetOwner());
            ++nCount;
        }
    }
    return nCount;
}

int CObjAreaMgr::RemoveAll()
{
    // Only this plane's sleepers go: another plane's grids still hold theirs.
    int nRemoved = 0;
    for (int n = 0; n < OBJAREA_GRIDS; ++n)
    {
        CThingMgr::CIterator it;
        it.BeginAll(&m_aGrids[n], TRUE);
        while (CThingItem* pItem = it.Next())
        {
            // The dynamic-object manager does the deleting, because it owns the objects.
            if (m_pMgr && pItem->GetOwner())
                m_pMgr->DeleteSleeper(pItem->GetOwner());
            ++nRemoved;
        }
    }
    // Ends any iteration in progress, so that GetNextObject returns null until GetFirstObject.
    m_nIterGrid = OBJAREA_GRIDS;
    return nRemoved;
}

CDynamic* CObjAreaMgr::GetFirstObject()
{
    m_nIterGrid = 0;
    m_iter.BeginAll(&m_aGrids[0], FALSE);
    return GetNextObject();
}

CDynamic* CObjAreaMgr::GetNextObject()
{
    // When one grid's iterator runs dry, the loop moves to the next grid and returns null only
    // after grid 2.
    while (m_nIterGrid < OBJAREA_GRIDS)
    {
        if (CThingItem* pItem = m_iter.Next())
            return pItem->GetOwner();
        if (++m_nIterGrid < OBJAREA_GRIDS)
            m_iter.BeginAll(&m_aGrids[m_nIterGrid], FALSE);
    }
    return nullptr;
}
