/*
 * Owns and runs the dynamic objects through three structures. A list, kept in z order by
 * insertion, fixes the logic and drawing order. A live map goes from serial to listed object. A
 * saved map also keeps sleepers, which are objects out of the list and the live map. The Create
 * methods, InitAndAdd and AddObject insert objects into the list and both maps. DoLogics runs each
 * logic once a frame, then deletes objects flagged DYNF_DELETE and re-sorts those flagged
 * DYNF_RESORT. The draw, present and debug methods walk the list in z order, and m_dwUnlinks
 * counts list removals so that a walk can tell when logics changed the list under it.
 */
#include "orv32/CDynamicMgr.h"
#include "orv32/CPlane.h"
#include "orv32/CWorldMgr.h"

#include "orv32/CDot.h"
#include "orv32/CImage.h"
#include "orv32/CLogic.h"
#include "orv32/CLogicMgr.h"
#include "orv32/CMultiSprite.h"
#include "orv32/COrv.h"
#include "orv32/CProg.h"
#include "orv32/CSprite.h"
#include "orv32/CViewPage.h"
#include "orv32/CVirtPage.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "platform/WinClock.h"

#include <new>

namespace
{
// A serial becomes the map's pointer key directly; a DWORD always fits in uintptr_t.
void* SerialKey(DWORD dwSerial)
{
    return (void*)(uintptr_t)dwSerial;
}

// Byte values of the debug boxes.
const BYTE kHitBoxValue = 0xE0;
const BYTE kBodyBoxValue = 0x1C;
const BYTE kWorldBoxValue = 0x03;
// The image-kind box's gap under the sprite and its height.
const int kImageBoxGap = 1;
const int kImageBoxHeight = 3;

// The kind of the sprite's current image as a box value; false when the object is no
// sprite, has no image or drew nothing.
bool ImageKindValue(CDynamic* pObj, BYTE* pValue)
{
    // dynamic_cast gives null for any object that is not a sprite, so those report false.
    CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
    CImage* pImage = pSprite ? pSprite->GetImage() : nullptr;
    if (!pImage || pSprite->GetDrawRecord().nState == -1)
        return false;
    if (pImage->HasRunLengthImage())
        *pValue = DYNDEBUG_IMAGE_RUNLENGTH;
    else if (!pImage->GetSurface())
        *pValue = DYNDEBUG_IMAGE_OTHER;
    else
        *pValue = pImage->GetSurface()->IsInVideoMemory() ? DYNDEBUG_IMAGE_VIDEO : DYNDEBUG_IMAGE_SYSTEM;
    return true;
}

// A box relative to the object's position, on the page; false for a box that is not set.
bool BoxOnPage(CDynamic* pObj, const RECT& rcBox, RECT* pOut)
{
    // Example: an object at page position (100,50) with box {-8,-16,8,0} gives {92,34,108,50};
    // only the position is converted, the box offsets are added as they stand.
    if (rcBox.left == ORV_UNSET)
        return false;
    int x = pObj->GetX(), y = pObj->GetY();
    pObj->WorldToPage(x, y);
    pOut->left = x + rcBox.left;
    pOut->top = y + rcBox.top;
    pOut->right = x + rcBox.right;
    pOut->bottom = y + rcBox.bottom;
    return true;
}

// A bucket count that keeps a frame's worth of lookups short for a thousand objects.
const UINT kMapBuckets = 257;
} // namespace

CDynamicMgr::CDynamicMgr(COrv* pRoot, int nID, DWORD dwFlags)
    : COrvObj(pRoot, nID, dwFlags), m_list(10), m_mapLive(10), m_mapSaved(10), m_posIter(nullptr),
      m_dwUnlinks(0), m_nListed(0), m_nDelete(0), m_nResort(0)
{
    m_mapLive.InitHashTable(kMapBuckets);
    m_mapSaved.InitHashTable(kMapBuckets);
}

CDynamicMgr::~CDynamicMgr()
{
    CDynamicMgr::Term();
}

void CDynamicMgr::Term()
{
    DeleteAllObjects();
    COrvObj::Term();
}

// ---- The logic pass ------------------------------------------------------------------

void CDynamicMgr::DoLogics(int nUpdate)
{
    // Reset first, so a pass that follows an early return starts with empty arrays; only the first
    // m_nDelete or m_nResort entries are ever read.
    m_nDelete = 0;
    m_nResort = 0;
    // With nUpdate 0 the previous frame time is kept, so waiting logics compare against the same
    // time as before.
    if (nUpdate)
        AdvanceEngineFrameTime(GetTickCount());
    DWORD dwFrameTime = GetEngineFrameTime();

    POSITION pos = m_list.GetHeadPosition();
    while (pos)
    {
        // The next position is taken after the call, so that an object the logic inserts
        // right behind this one runs in this pass too.
        POSITION posCurrent = pos;
        CDynamic* pObj = (CDynamic*)m_list.GetNext(pos);
        // Unlink raises m_dwUnlinks, so a change across the call shows that the logic removed at
        // least one listed object, itself included.
        DWORD dwUnlinks = m_dwUnlinks;
        CLogic* pLogic = pObj->GetLogic();
        if (pLogic && !pLogic->IsWaiting(dwFrameTime))
            pObj->RunLogic();
        if (m_dwUnlinks != dwUnlinks)
        {
            // A logic removed objects itself: the walk's positions may be gone.
            ApplyFlagsAfterListChange();
            return;
        }
        // Deletion and re-sorting wait until the walk ends so that list positions stay valid while
        // logics run; an object flagged for both is only deleted.
        if (pObj->TestFlags(DYNF_DELETE))
            m_arrayDelete.SetAtGrow(m_nDelete++, pObj);
        else if (pObj->TestFlags(DYNF_RESORT))
            m_arrayResort.SetAtGrow(m_nResort++, pObj);
        pos = posCurrent;
        m_list.GetNext(pos);
    }

    // Deletions run before re-sorts, so no deleted object is re-inserted.
    for (int i = 0; i < m_nDelete; ++i)
        DeleteObject((CDynamic*)m_arrayDelete.GetAt(i));
    for (int i = 0; i < m_nResort; ++i)
        ReSortObject((CDynamic*)m_arrayResort.GetAt(i));
    m_nDelete = 0;
    m_nResort = 0;
}

// Walks again from the head because the interrupted pass's positions may be stale. Objects it had
// collected are found again by their flags. Objects whose logic had not run yet wait for the next
// pass.
void CDynamicMgr::ApplyFlagsAfterListChange()
{
    m_nDelete = 0;
    m_nResort = 0;
    // Deleting first means the re-sort walk sees only surviving objects.
    DeleteFlaggedObjects();
    POSITION pos = m_list.GetHeadPosition();
    while (pos)
    {
        CDynamic* pObj = (CDynamic*)m_list.GetNext(pos);
        if (pObj->TestFlags(DYNF_RESORT))
            m_arrayResort.SetAtGrow(m_nResort++, pObj);
    }
    for (int i = 0; i < m_nResort; ++i)
        ReSortObject((CDynamic*)m_arrayResort.GetAt(i));
    m_nResort = 0;
}

// ---- Creation and insertion ----------------------------------------------------------

CLogic* CDynamicMgr::FindLogic(const char* pszName) const
{
    CLogicMgr* pLogics = m_pRoot ? m_pRoot->GetLogicMgr() : nullptr;
    return pLogics && pszName ? pLogics->FindLogic(pszName) : nullptr;
}

// Init runs before insertion, so a failed Init leaves the object out of the list and the maps.
// DYNF_RUNATCREATE runs the logic once right after insertion, before the object's first pass.
int CDynamicMgr::Admit(CDynamic* pObj, int nX, int nY, int nZ, CLogic* pLogic)
{
    if (!pObj->Init(nX, nY, nZ, pLogic))
        return 0;
    InsertObject(pObj, TRUE);
    if (pObj->TestFlags(DYNF_RUNATCREATE))
        pObj->RunLogic();
    return 1;
}

template <class T>
T* CDynamicMgr::AdmitNew(T* pObj, int nX, int nY, int nZ, CLogic* pLogic)
{
    // Takes ownership: a null object or one that fails admission is deleted, so the caller gets
    // either an admitted object or null.
    if (pObj && Admit(pObj, nX, nY, nZ, pLogic))
        return pObj;
    delete pObj;
    return nullptr;
}

namespace
{
bool CanCreateWith(CLogic* pLogic)
{
    return pLogic && pLogic->GetFunction();
}
} // namespace

CSprite* CDynamicMgr::CreateSprite(int nID, int nX, int nY, int nZ, CLogic* pLogic, DWORD dwFlags)
{
    if (!CanCreateWith(pLogic))
        return nullptr;
    return AdmitNew(new (std::nothrow) CSprite(m_pRoot, nID, dwFlags), nX, nY, nZ, pLogic);
}

CSprite* CDynamicMgr::CreateByLogicName(int nID, int nX, int nY, int nZ, const char* pszName, DWORD dwFlags)
{
    return CreateSprite(nID, nX, nY, nZ, FindLogic(pszName), dwFlags);
}

CMultiSprite* CDynamicMgr::CreateMultiSprite(int nID, int nX, int nY, int nZ, CLogic* pLogic, DWORD dwFlags)
{
    if (!CanCreateWith(pLogic))
        return nullptr;
    return AdmitNew(new (std::nothrow) CMultiSprite(m_pRoot, nID, dwFlags), nX, nY, nZ, pLogic);
}

CMultiSprite* CDynamicMgr::CreateMultiSpriteByLogicName(int nID, int nX, int nY, int nZ, const char* pszName,
                                                        DWORD dwFlags)
{
    return CreateMultiSprite(nID, nX, nY, nZ, FindLogic(pszName), dwFlags);
}

CProg* CDynamicMgr::CreateProg(int nID, int nZ, CLogic* pLogic, DWORD dwFlags)
{
    if (!CanCreateWith(pLogic))
        return nullptr;
    // A prog is placed at 0,0; only its depth sets its place in the list.
    return AdmitNew(new (std::nothrow) CProg(m_pRoot, nID, dwFlags), 0, 0, nZ, pLogic);
}

CProg* CDynamicMgr::CreateProgByLogicName(int nID, int nZ, const char* pszName, DWORD dwFlags)
{
    return CreateProg(nID, nZ, FindLogic(pszName), dwFlags);
}

CDot* CDynamicMgr::CreateDot(int nID, int nX, int nY, int nZ, CLogic* pLogic, BYTE nColour, DWORD dwFlags)
{
    if (!CanCreateWith(pLogic))
        return nullptr;
    CDot* pDot = new (std::nothrow) CDot(m_pRoot, nID, dwFlags);
    if (pDot)
        pDot->SetColour(nColour);
    return AdmitNew(pDot, nX, nY, nZ, pLogic);
}

CDot* CDynamicMgr::CreateDotByLogicName(int nID, int nX, int nY, int nZ, const char* pszName, BYTE nColour,
                                        DWORD dwFlags)
{
    return CreateDot(nID, nX, nY, nZ, FindLogic(pszName), nColour, dwFlags);
}

// Unlike the Create methods, a failure here leaves pObj with the caller, since nothing is deleted.
// Flags are set before Admit so that DYNF_UNLISTED or DYNF_RUNATCREATE apply on insertion.
int CDynamicMgr::InitAndAdd(CDynamic* pObj, int nX, int nY, int nZ, const char* pszName, DWORD dwFlags)
{
    CLogic* pLogic = FindLogic(pszName);
    if (!pObj || !CanCreateWith(pLogic))
        return 0;
    pObj->SetFlags(dwFlags);
    return Admit(pObj, nX, nY, nZ, pLogic);
}

int CDynamicMgr::AddObject(CDynamic* pObj)
{
    if (!pObj)
        return 0;
    InsertObject(pObj, TRUE);
    return 1;
}

// Unlisted objects get neither a list entry nor map entries. The object goes before the first
// object of greater z that is not awaiting a re-sort, so it follows any of equal z. Example: for z
// values 1,3,5 a new object of z 3 lands between the 3 and the 5. bRegister is FALSE for re-sorts,
// which keeps the existing map entries.
void CDynamicMgr::InsertObject(CDynamic* pObj, BOOL bRegister)
{
    if (!pObj)
        return;
    if (pObj->TestFlags(DYNF_UNLISTED))
    {
        pObj->SetListPosition(nullptr);
        return;
    }
    if (bRegister)
    {
        m_mapLive.SetAt(SerialKey(pObj->GetSerial()), pObj);
        m_mapSaved.SetAt(SerialKey(pObj->GetSerial()), pObj);
    }
    POSITION pos = m_list.GetHeadPosition();
    while (pos)
    {
        POSITION posAt = pos;
        CDynamic* pOther = (CDynamic*)m_list.GetNext(pos);
        if (pOther->GetZ() > pObj->GetZ() && !pOther->TestFlags(DYNF_RESORT))
        {
            pObj->SetListPosition(m_list.InsertBefore(posAt, pObj));
            ++m_nListed;
            return;
        }
    }
    pObj->SetListPosition(m_list.AddTail(pObj));
    ++m_nListed;
}

// ---- Deletion --------------------------------------------------------------------------

void CDynamicMgr::Unlink(CDynamic* pObj)
{
    // Moving m_posIter past a removed object keeps GetNextObject's walk valid; the count raised
    // here is the one DoLogics watches.
    if (pObj->GetListPosition())
    {
        if (m_posIter == pObj->GetListPosition())
            m_list.GetNext(m_posIter);
        m_list.RemoveAt(pObj->GetListPosition());
        pObj->SetListPosition(nullptr);
        --m_nListed;
        ++m_dwUnlinks;
    }
}

// The logic sees LOGIC_STATE_DELETING while the object is still listed and in both maps; the
// object is removed from all three before it is freed.
void CDynamicMgr::DeleteWithNotice(CDynamic* pObj)
{
    if (pObj->TestFlags(DYNF_NOTIFYDELETE) && pObj->GetLogic() && pObj->GetLogic()->IsValid())
    {
        pObj->GetLogic()->SetState(LOGIC_STATE_DELETING);
        pObj->RunLogic();
    }
    Unlink(pObj);
    m_mapSaved.RemoveKey(SerialKey(pObj->GetSerial()));
    m_mapLive.RemoveKey(SerialKey(pObj->GetSerial()));
    delete pObj;
}

void CDynamicMgr::DeleteObject(CDynamic* pObj)
{
    if (!pObj)
        return;
    // InsertObject gave an unlisted object no list position or map entry, so it is only notified
    // and freed.
    if (pObj->TestFlags(DYNF_UNLISTED))
    {
        if (pObj->TestFlags(DYNF_NOTIFYDELETE) && pObj->GetLogic() && pObj->GetLogic()->IsValid())
        {
            pObj->GetLogic()->SetState(LOGIC_STATE_DELETING);
            pObj->RunLogic();
        }
        delete pObj;
        return;
    }
    DeleteWithNotice(pObj);
}

void CDynamicMgr::ReSortObject(CDynamic* pObj)
{
    if (!pObj)
        return;
    // Cleared before reinsertion, so once back in place the object counts again when later
    // insertions look for their spot.
    pObj->RemoveFlags(DYNF_RESORT);
    if (pObj->TestFlags(DYNF_UNLISTED))
        return;
    Unlink(pObj);
    InsertObject(pObj, FALSE);
}

void CDynamicMgr::DeleteFlaggedObjects()
{
    POSITION pos = m_list.GetHeadPosition();
    while (pos)
    {
        // GetNext has already moved pos past the object, so deleting it does not break the walk;
        // DeleteAllObjects and DeleteUnprotected rely on the same order.
        CDynamic* pObj = (CDynamic*)m_list.GetNext(pos);
        if (pObj->TestFlags(DYNF_DELETE))
            DeleteWithNotice(pObj);
    }
}

void CDynamicMgr::DeleteAllObjects()
{
    // Sleepers leave the world's object grids (every plane's, not only the main plane's)
    // before they are deleted, so that no grid keeps a link into a deleted object.
    CWorldMgr* pWorld = m_pRoot ? m_pRoot->GetWorldMgr() : nullptr;
    for (int n = 0; pWorld && n < pWorld->GetPlaneCount(); ++n)
        pWorld->GetPlane(n)->RemoveAll();
    POSITION pos = m_list.GetHeadPosition();
    while (pos)
    {
        CDynamic* pObj = (CDynamic*)m_list.GetNext(pos);
        DeleteWithNotice(pObj);
    }
    // Objects asleep outside the list belong to this manager too.
    DeleteSleepingObjects();
    // The list and maps are emptied once more and the hash tables set up again with the same
    // bucket count.
    m_list.RemoveAll();
    m_mapLive.RemoveAll();
    m_mapSaved.RemoveAll();
    m_mapLive.InitHashTable(kMapBuckets);
    m_mapSaved.InitHashTable(kMapBuckets);
    m_posIter = nullptr;
    m_nListed = 0;
}

void CDynamicMgr::DeleteUnprotected()
{
    POSITION pos = m_list.GetHeadPosition();
    while (pos)
    {
        CDynamic* pObj = (CDynamic*)m_list.GetNext(pos);
        if (!pObj->TestFlags(DYNF_PROTECTED))
            DeleteWithNotice(pObj);
    }
}

// RemoveObjectAt drops both map entries, so afterwards no manager walk reaches the object.
// DetachObjectAt keeps the saved entry, which makes the object a sleeper that
// DeleteSleepingObjects, DeleteSleeper and ForEachSprite still reach. The list is touched only
// when pos is the object's own position.
void CDynamicMgr::RemoveObjectAt(POSITION pos, CDynamic* pObj)
{
    if (!pObj)
        return;
    if (pos && pos == pObj->GetListPosition())
        Unlink(pObj);
    m_mapLive.RemoveKey(SerialKey(pObj->GetSerial()));
    m_mapSaved.RemoveKey(SerialKey(pObj->GetSerial()));
}

void CDynamicMgr::DetachObjectAt(POSITION pos, CDynamic* pObj)
{
    if (!pObj)
        return;
    if (pos && pos == pObj->GetListPosition())
        Unlink(pObj);
    m_mapLive.RemoveKey(SerialKey(pObj->GetSerial()));
}

// Touches only the saved map; without a live entry under the same serial, the object counts as a
// sleeper.
void CDynamicMgr::AddToSavedMap(CDynamic* pObj)
{
    if (pObj)
        m_mapSaved.SetAt(SerialKey(pObj->GetSerial()), pObj);
}

// A sleeper is a saved entry with no live entry under the same serial. Sleepers are freed without
// running their logic, and the return value is how many were deleted.
int CDynamicMgr::DeleteSleepingObjects()
{
    // Collected first: the map must not change while it is walked.
    CPtrArray arraySleeping;
    POSITION pos = m_mapSaved.GetStartPosition();
    while (pos)
    {
        void* pKey = nullptr;
        void* pValue = nullptr;
        m_mapSaved.GetNextAssoc(pos, pKey, pValue);
        if (!m_mapLive.GetValueAt(pKey))
            arraySleeping.Add(pValue);
    }
    for (int i = 0; i < arraySleeping.GetSize(); ++i)
    {
        CDynamic* pObj = (CDynamic*)arraySleeping.GetAt(i);
        m_mapSaved.RemoveKey(SerialKey(pObj->GetSerial()));
        delete pObj;
    }
    return arraySleeping.GetSize();
}

// Deletes only when the saved entry for its serial is this very object and no live entry exists,
// so a listed object is left alone.
void CDynamicMgr::DeleteSleeper(CDynamic* pObj)
{
    if (!pObj)
        return;
    void* pKey = SerialKey(pObj->GetSerial());
    if (m_mapSaved.GetValueAt(pKey) != pObj || m_mapLive.GetValueAt(pKey))
        return;
    m_mapSaved.RemoveKey(pKey);
    delete pObj;
}

// ---- Queries -----------------------------------------------------------------------------

CDynamic* CDynamicMgr::FindLive(DWORD dwSerial) const
{
    return (CDynamic*)m_mapLive.GetValueAt(SerialKey(dwSerial));
}

CDynamic* CDynamicMgr::FindSaved(DWORD dwSerial) const
{
    return (CDynamic*)m_mapSaved.GetValueAt(SerialKey(dwSerial));
}

template <class Match>
CDynamic* CDynamicMgr::FindSprite(Match match)
{
    if (!m_pRoot || !m_pRoot->IsInitialised())
        return nullptr;
    POSITION pos = m_list.GetHeadPosition();
    while (pos)
    {
        CDynamic* pObj = (CDynamic*)m_list.GetNext(pos);
        if (pObj->GetType() == ORVTYPE_SPRITE && match(pObj))
            return pObj;
    }
    return nullptr;
}

CDynamic* CDynamicMgr::FindSpriteByID(int nID)
{
    return FindSprite([nID](CDynamic* p) { return p->GetID() == nID; });
}

CDynamic* CDynamicMgr::FindSpriteBySerial(DWORD dwSerial)
{
    if (!m_pRoot || !m_pRoot->IsInitialised())
        return nullptr;
    // Every live entry is a listed object under its own serial (an object enters the live
    // map only as it is listed, and leaves it at the latest as it leaves the list). So
    // while there are as many entries as list entries, the live map holds exactly the
    // listed objects, each serial once, and its answer is the list's. Otherwise (an object
    // still listed after its entry went, or two listed objects of one serial) the list is
    // walked, first in z order.
    if (m_mapLive.GetCount() == m_nListed)
    {
        CDynamic* pObj = FindLive(dwSerial);
        return pObj && pObj->GetType() == ORVTYPE_SPRITE ? pObj : nullptr;
    }
    return FindSprite([dwSerial](CDynamic* p) { return p->GetSerial() == dwSerial; });
}

CDynamic* CDynamicMgr::FindSpriteByIDAndLogic(int nID, CLogic* pLogic)
{
    // A null pLogic matches objects whose own logic has no function; objects without any logic
    // never match.
    ORVLOGICFUNC pfn = pLogic ? pLogic->GetFunction() : nullptr;
    return FindSprite([nID, pfn](CDynamic* p) {
        return p->GetID() == nID && p->GetLogic() && p->GetLogic()->GetFunction() == pfn;
    });
}

CDynamic* CDynamicMgr::FindSpriteByIDAndLogicName(int nID, const char* pszName)
{
    CLogic* pLogic = FindLogic(pszName);
    return pLogic ? FindSpriteByIDAndLogic(nID, pLogic) : nullptr;
}

CDynamic* CDynamicMgr::FindSpriteByIDAndTypeBits(int nID, int nBits)
{
    return FindSprite([nID, nBits](CDynamic* p) { return p->GetID() == nID && p->GetTypeBits() == nBits; });
}

namespace
{
// A multi-sprite is passed to the callback first and then its children through ForEachChild.
void VisitSprite(CDynamic* pObj, void (*pfn)(CSprite*, void*), void* pContext)
{
    CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
    if (!pSprite)
        return;
    pfn(pSprite, pContext);
    if (CMultiSprite* pMulti = dynamic_cast<CMultiSprite*>(pSprite))
        pMulti->ForEachChild(pfn, pContext);
}
} // namespace

// Listed sprites are visited first in z order, then sleeping sprites in map order.
void CDynamicMgr::ForEachSprite(void (*pfn)(CSprite* pSprite, void* pContext), void* pContext)
{
    if (!pfn)
        return;
    POSITION pos = m_list.GetHeadPosition();
    while (pos)
        VisitSprite((CDynamic*)m_list.GetNext(pos), pfn, pContext);
    // The sleepers: in the saved map, out of the list and the live map.
    pos = m_mapSaved.GetStartPosition();
    while (pos)
    {
        void* pKey = nullptr;
        void* pValue = nullptr;
        m_mapSaved.GetNextAssoc(pos, pKey, pValue);
        if (!m_mapLive.GetValueAt(pKey))
            VisitSprite((CDynamic*)pValue, pfn, pContext);
    }
}

// GetFirstObject and GetNextObject share m_posIter with Unlink, which advances it past a removed
// object. Only sprites and multi-sprites are returned.
CDynamic* CDynamicMgr::GetFirstObject()
{
    m_posIter = m_list.GetHeadPosition();
    return GetNextObject();
}

CDynamic* CDynamicMgr::GetNextObject()
{
    while (m_posIter)
    {
        CDynamic* pObj = (CDynamic*)m_list.GetNext(m_posIter);
        int nType = pObj->GetType();
        if (nType == ORVTYPE_SPRITE || nType == ORVTYPE_MULTISPRITE)
            return pObj;
    }
    return nullptr;
}

// ---- Drawing -------------------------------------------------------------------------------

void CDynamicMgr::DrawAll(CVirtPage* pPage)
{
    POSITION pos = m_list.GetHeadPosition();
    while (pos)
        ((CDynamic*)m_list.GetNext(pos))->Draw(pPage);
}

void CDynamicMgr::EraseAll(CVirtPage* pPage, CVirtPage* pBackground)
{
    POSITION pos = m_list.GetHeadPosition();
    while (pos)
        ((CDynamic*)m_list.GetNext(pos))->EraseOld(pPage, pBackground);
}

void CDynamicMgr::PresentAll(CViewPage* pView, CVirtPage* pPage, CVirtPage* pBackground)
{
    // The display's surface as a page that does not own it, so that every object copies
    // what it changed from the page onto the display with its own dirty-rectangle copy.
    CVirtPage display(m_pRoot, 0, 0);
    // With no view, or a failed attach, nothing is copied, but old images are still erased.
    if (pView && display.Attach(pView->GetSurface()))
    {
        POSITION pos = m_list.GetHeadPosition();
        while (pos)
            ((CDynamic*)m_list.GetNext(pos))->CopyDirtyRect(&display, pPage);
    }
    // Erasing comes after the copy, so the display gets the page as drawn this frame.
    EraseAll(pPage, pBackground);
}

void CDynamicMgr::PresentAllToView(CViewPage* pView, CVirtPage* pPage, CVirtPage* pBackground)
{
    POSITION pos = m_list.GetHeadPosition();
    while (pos)
        ((CDynamic*)m_list.GetNext(pos))->PresentDirtyRect(pView, pPage);
    EraseAll(pPage, pBackground);
}

void CDynamicMgr::ForgetOldRects()
{
    POSITION pos = m_list.GetHeadPosition();
    while (pos)
        ((CDynamic*)m_list.GetNext(pos))->GetOldDrawRecord().nState = -1;
}

// ---- Debug views -----------------------------------------------------------------------------

void CDynamicMgr::DrawDebugBoxes(CVirtPage* pPage)
{
    if (!pPage)
        return;
    POSITION pos = m_list.GetHeadPosition();
    while (pos)
    {
        CDynamic* pObj = (CDynamic*)m_list.GetNext(pos);
        RECT rc;
        // Each kind is drawn only when its manager flag is set; BoxOnPage skips unset boxes.
        if (TestFlags(DYNMGRF_HITBOXES) && BoxOnPage(pObj, pObj->GetHitBox(), &rc))
            pPage->DrawRect(rc, kHitBoxValue);
        if (TestFlags(DYNMGRF_BODYBOXES) && BoxOnPage(pObj, pObj->GetBodyBox(), &rc))
            pPage->DrawRect(rc, kBodyBoxValue);
        if (TestFlags(DYNMGRF_WORLDBOXES) && BoxOnPage(pObj, pObj->GetWorldBox(), &rc))
            pPage->DrawRect(rc, kWorldBoxValue);
        if (TestFlags(DYNMGRF_CROSSES) && pObj->GetX() != ORV_UNSET)
        {
            int x = pObj->GetX(), y = pObj->GetY();
            pObj->WorldToPage(x, y);
            pPage->DrawCross(x, y);
        }
        BYTE nKind = 0;
        if (TestFlags(DYNMGRF_IMAGEKINDS) && ImageKindValue(pObj, &nKind))
        {
            // The drawn rectangle is on the page already.
            const COrvDrawRecord& drawn = pObj->GetDrawRecord();
            // Example: a drawn bottom of 100 gives a box from 102 to 104. Long long keeps a bottom
            // near INT32_MAX from overflowing; that box is skipped instead.
            long long nTop = (long long)drawn.nBottom + 1 + kImageBoxGap;
            if (nTop + kImageBoxHeight - 1 <= INT32_MAX)
            {
                RECT rcKind = {drawn.nLeft, (LONG)nTop, drawn.nRight, (LONG)(nTop + kImageBoxHeight - 1)};
                pPage->DrawRect(rcKind, nKind);
            }
        }
    }
}

void CDynamicMgr::DrawDebugDepths(CVirtPage* pPage)
{
    if (!pPage || !TestFlags(DYNMGRF_DEPTHS))
        return;
    POSITION pos = m_list.GetHeadPosition();
    while (pos)
    {
        CDynamic* pObj = (CDynamic*)m_list.GetNext(pos);
        int x = pObj->GetX(), y = pObj->GetY();
        pObj->WorldToPage(x, y);
        // The object's z is written in a 32 by 16 rectangle at its page position.
        RECT rc = {x, y, x + 32, y + 16};
        pPage->DrawNumber(rc, pObj->GetZ());
    }
}

// Counts neighbouring pairs whose z goes down, so 0 means the list is in z order. Example: z
// values 1,5,3,4 give 1. An object moved by SetZ without DYNF_RESORT shows up here.
int CDynamicMgr::CheckOrder()
{
    int nOut = 0;
    CDynamic* pPrev = nullptr;
    POSITION pos = m_list.GetHeadPosition();
    while (pos)
    {
        CDynamic* pObj = (CDynamic*)m_list.GetNext(pos);
        if (pPrev && pPrev->GetZ() > pObj->GetZ())
            ++nOut;
        pPrev = pObj;
    }
    return nOut;
}
