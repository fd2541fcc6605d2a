#include "orv32/CDynamicMgr.h"

#include "orv32/CLogic.h"
#include "orv32/CLogicMgr.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"
#include "platform/WinClock.h"

#include <new>

namespace
{
void* SerialKey(DWORD dwSerial)
{
    return (void*)(uintptr_t)dwSerial;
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
    m_nDelete = 0;
    m_nResort = 0;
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
        if (pObj->TestFlags(DYNF_DELETE))
            m_arrayDelete.SetAtGrow(m_nDelete++, pObj);
        else if (pObj->TestFlags(DYNF_RESORT))
            m_arrayResort.SetAtGrow(m_nResort++, pObj);
        pos = posCurrent;
        m_list.GetNext(pos);
    }

    for (int i = 0; i < m_nDelete; ++i)
        DeleteObject((CDynamic*)m_arrayDelete.GetAt(i));
    for (int i = 0; i < m_nResort; ++i)
        ReSortObject((CDynamic*)m_arrayResort.GetAt(i));
    m_nDelete = 0;
    m_nResort = 0;
}

void CDynamicMgr::ApplyFlagsAfterListChange()
{
    m_nDelete = 0;
    m_nResort = 0;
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

CSprite* CDynamicMgr::CreateSprite(int nID, int nX, int nY, int nZ, CLogic* pLogic, DWORD dwFlags)
{
    if (!pLogic || !pLogic->GetFunction())
        return nullptr;
    CSprite* pObj = new (std::nothrow) CSprite(m_pRoot, nID, dwFlags);
    if (!pObj)
        return nullptr;
    if (!pObj->Init(nX, nY, nZ, pLogic))
    {
        delete pObj;
        return nullptr;
    }
    InsertObject(pObj, TRUE);
    if (dwFlags & DYNF_RUNATCREATE)
        pObj->RunLogic();
    return pObj;
}

CSprite* CDynamicMgr::CreateByLogicName(int nID, int nX, int nY, int nZ, const char* pszName, DWORD dwFlags)
{
    CLogicMgr* pLogics = m_pRoot ? m_pRoot->GetLogicMgr() : nullptr;
    CLogic* pLogic = pLogics ? pLogics->FindLogic(pszName) : nullptr;
    if (!pLogic)
        return nullptr;
    return CreateSprite(nID, nX, nY, nZ, pLogic, dwFlags);
}

int CDynamicMgr::InitAndAdd(CDynamic* pObj, int nX, int nY, int nZ, const char* pszName, DWORD dwFlags)
{
    CLogicMgr* pLogics = m_pRoot ? m_pRoot->GetLogicMgr() : nullptr;
    CLogic* pLogic = pLogics ? pLogics->FindLogic(pszName) : nullptr;
    if (!pObj || !pLogic)
        return 0;
    pObj->SetFlags(dwFlags);
    if (!pObj->Init(nX, nY, nZ, pLogic))
        return 0;
    InsertObject(pObj, TRUE);
    if (dwFlags & DYNF_RUNATCREATE)
        pObj->RunLogic();
    return 1;
}

int CDynamicMgr::AddObject(CDynamic* pObj)
{
    if (!pObj)
        return 0;
    InsertObject(pObj, TRUE);
    return 1;
}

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
        CDynamic* pObj = (CDynamic*)m_list.GetNext(pos);
        if (pObj->TestFlags(DYNF_DELETE))
            DeleteWithNotice(pObj);
    }
}

void CDynamicMgr::DeleteAllObjects()
{
    POSITION pos = m_list.GetHeadPosition();
    while (pos)
    {
        CDynamic* pObj = (CDynamic*)m_list.GetNext(pos);
        DeleteWithNotice(pObj);
    }
    // Objects asleep outside the list belong to this manager too.
    DeleteSleepingObjects();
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

void CDynamicMgr::AddToSavedMap(CDynamic* pObj)
{
    if (pObj)
        m_mapSaved.SetAt(SerialKey(pObj->GetSerial()), pObj);
}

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
    return FindSprite([dwSerial](CDynamic* p) { return p->GetSerial() == dwSerial; });
}

CDynamic* CDynamicMgr::FindSpriteByIDAndLogic(int nID, CLogic* pLogic)
{
    ORVLOGICFUNC pfn = pLogic ? pLogic->GetFunction() : nullptr;
    return FindSprite([nID, pfn](CDynamic* p) {
        return p->GetID() == nID && p->GetLogic() && p->GetLogic()->GetFunction() == pfn;
    });
}

CDynamic* CDynamicMgr::FindSpriteByIDAndLogicName(int nID, const char* pszName)
{
    CLogicMgr* pLogics = m_pRoot ? m_pRoot->GetLogicMgr() : nullptr;
    CLogic* pLogic = pLogics ? pLogics->FindLogic(pszName) : nullptr;
    return pLogic ? FindSpriteByIDAndLogic(nID, pLogic) : nullptr;
}

CDynamic* CDynamicMgr::FindSpriteByIDAndTypeBits(int nID, int nBits)
{
    return FindSprite([nID, nBits](CDynamic* p) { return p->GetID() == nID && p->GetTypeBits() == nBits; });
}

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
    (void)pView;
    POSITION pos = m_list.GetHeadPosition();
    while (pos)
        ((CDynamic*)m_list.GetNext(pos))->CopyDirtyRect(pPage, pBackground);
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
