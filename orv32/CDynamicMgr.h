// The dynamic-object manager owned by the engine root: every dynamic object in one list
// of ascending z, a live map and a saved-objects map from serial to object (the manager
// owns every object of the saved map), creation by logic name, the per-frame logic pass
// with its deferred deletions and re-sorts, drawing in z order and the game's queries.
// Main thread only; logic functions run inside the pass and must not unlink objects
// themselves (they flag DYNF_DELETE or DYNF_RESORT).
#pragma once

#include "orv32/CDynamic.h"
#include "platform/CMapPtrToPtr.h"
#include "platform/CObList.h"
#include "platform/CPtrArray.h"

class CLogic;
class CSprite;

class CDynamicMgr : public COrvObj
{
public:
    CDynamicMgr(COrv* pRoot, int nID, DWORD dwFlags);
    ~CDynamicMgr() override;

    // Deletes every object.
    void Term() override;
    int GetType() override { return ORVTYPE_DYNAMICMGR; }

    // ---- The logic pass ----
    // With nUpdate the frame time is measured again on the tick; every listed object's
    // logic runs unless it waits, in ascending z, an object inserted behind the current
    // one in the same pass; flagged objects are deleted, then re-sorted, afterwards.
    virtual void DoLogics(int nUpdate);

    // ---- Creation (null for a missing logic or function, or a failed Init; nothing is
    // left behind). DYNF_RUNATCREATE runs the logic once right after insertion. ----
    CSprite* CreateSprite(int nID, int nX, int nY, int nZ, CLogic* pLogic, DWORD dwFlags);
    CSprite* CreateByLogicName(int nID, int nX, int nY, int nZ, const char* pszName, DWORD dwFlags);
    // An object made elsewhere: flags replaced, Init, inserted and registered. 1 / 0.
    int InitAndAdd(CDynamic* pObj, int nX, int nY, int nZ, const char* pszName, DWORD dwFlags);
    // An object already initialised: inserted and registered. 0 for null.
    int AddObject(CDynamic* pObj);
    // DYNF_UNLISTED objects stay out of the list and the maps. bRegister enters the
    // object in both maps.
    void InsertObject(CDynamic* pObj, BOOL bRegister);

    // ---- Deletion ----
    // DYNF_NOTIFYDELETE: the logic sees state 29 once first. DYNF_UNLISTED objects are
    // only deleted.
    void DeleteObject(CDynamic* pObj);
    // Clears DYNF_RESORT and inserts the object again by its z (maps untouched).
    void ReSortObject(CDynamic* pObj);
    void DeleteFlaggedObjects();
    virtual void DeleteAllObjects();
    void Clear() { DeleteAllObjects(); }
    // Every listed object without DYNF_PROTECTED.
    void DeleteUnprotected();
    // Out of the list and both maps; not deleted.
    void RemoveObjectAt(POSITION pos, CDynamic* pObj);
    // Out of the list and the live map; the saved map keeps (and owns) it.
    void DetachObjectAt(POSITION pos, CDynamic* pObj);
    void AddToSavedMap(CDynamic* pObj);
    // Deletes the objects of the saved map that are not live; how many.
    int DeleteSleepingObjects();

    // ---- Queries (the FindSprite ones give null while the engine is not initialised) ----
    CDynamic* FindLive(DWORD dwSerial) const;
    CDynamic* FindSaved(DWORD dwSerial) const;
    CDynamic* FindSpriteByID(int nID);
    CDynamic* FindSpriteBySerial(DWORD dwSerial);
    CDynamic* FindSpriteByIDAndLogic(int nID, CLogic* pLogic);
    CDynamic* FindSpriteByIDAndLogicName(int nID, const char* pszName);
    CDynamic* FindSpriteByIDAndTypeBits(int nID, int nBits);
    // Sprites and multi-sprites only, in z order.
    CDynamic* GetFirstObject();
    CDynamic* GetNextObject();
    CObList& GetObjectList() { return m_list; }
    int GetCount() const { return m_nListed; }
    int GetLiveCount() const { return m_mapLive.GetCount(); }
    int GetSavedCount() const { return m_mapSaved.GetCount(); }

    // ---- Drawing, in list order ----
    virtual void DrawAll(CVirtPage* pPage);
    virtual void EraseAll(CVirtPage* pPage, CVirtPage* pBackground);
    virtual void PresentAll(CViewPage* pView, CVirtPage* pPage, CVirtPage* pBackground);
    virtual void PresentAllToView(CViewPage* pView, CVirtPage* pPage, CVirtPage* pBackground);
    virtual void ForgetOldRects();

    // ---- Object collisions (the manager's last slot) ----
    // Tests every pair of listed objects not flagged DYNF_NOCOLLIDE, once each, in both
    // roles: hit and touch masks against type bits, hit box against body box. Always null.
    virtual POSITION CheckCollisions();

private:
    template <class Match>
    CDynamic* FindSprite(Match match);
    // Runs the flagged deletions and re-sorts that the pass could not queue.
    void ApplyFlagsAfterListChange();
    void Unlink(CDynamic* pObj);
    void DeleteWithNotice(CDynamic* pObj);

    CObList m_list;
    CMapPtrToPtr m_mapLive;
    CMapPtrToPtr m_mapSaved;
    POSITION m_posIter;
    // The pass's work lists; they keep their storage across frames.
    CPtrArray m_arrayDelete;
    CPtrArray m_arrayResort;
    // Counts every unlink from the list, so that the pass notices a list changed under it.
    DWORD m_dwUnlinks;
    int m_nListed;
    int m_nDelete;
    int m_nResort;
};
