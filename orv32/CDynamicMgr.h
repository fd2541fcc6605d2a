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

class CDot;
class CLogic;
class CMultiSprite;
class CProg;
class CSprite;

// The manager's own flags: which debug views DrawDebugBoxes and DrawDebugDepths draw.
#define DYNMGRF_HITBOXES 0x10000
#define DYNMGRF_BODYBOXES 0x20000
#define DYNMGRF_WORLDBOXES 0x40000
#define DYNMGRF_CROSSES 0x100000
#define DYNMGRF_DEPTHS 0x200000
// Under every drawn sprite a box whose byte value tells what its current image is:
#define DYNMGRF_IMAGEKINDS 0x1000000
#define DYNDEBUG_IMAGE_RUNLENGTH 0xFC // a run-length picture
#define DYNDEBUG_IMAGE_VIDEO 0xE3     // a surface in video memory
#define DYNDEBUG_IMAGE_SYSTEM 0x1F    // a surface in system memory
#define DYNDEBUG_IMAGE_OTHER 0x92     // anything else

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

    // ---- Creation. Every kind goes through one protocol: constructed with this manager's
    // root, the id and the flags, initialised with the logic (a failed Init deletes it),
    // inserted and entered in both maps, and with DYNF_RUNATCREATE in the flags its logic
    // runs once (its first call). A null logic, one without a function, or a name that is
    // not registered gives null before anything is made. The manager owns what it returns. ----
    CSprite* CreateSprite(int nID, int nX, int nY, int nZ, CLogic* pLogic, DWORD dwFlags);
    CSprite* CreateByLogicName(int nID, int nX, int nY, int nZ, const char* pszName, DWORD dwFlags);
    CMultiSprite* CreateMultiSprite(int nID, int nX, int nY, int nZ, CLogic* pLogic, DWORD dwFlags);
    CMultiSprite* CreateMultiSpriteByLogicName(int nID, int nX, int nY, int nZ, const char* pszName, DWORD dwFlags);
    // A program stands at (0, 0).
    CProg* CreateProg(int nID, int nZ, CLogic* pLogic, DWORD dwFlags);
    CProg* CreateProgByLogicName(int nID, int nZ, const char* pszName, DWORD dwFlags);
    CDot* CreateDot(int nID, int nX, int nY, int nZ, CLogic* pLogic, BYTE nColour, DWORD dwFlags);
    CDot* CreateDotByLogicName(int nID, int nX, int nY, int nZ, const char* pszName, BYTE nColour, DWORD dwFlags);
    // The same protocol for an object of a class made elsewhere (a program's own class):
    // its flags are replaced by dwFlags first. 1 / 0; on 0 the caller still owns the object.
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
    // Every object: each plane's object areas drop their sleepers first, then the listed
    // objects go (state 29 notices as for DeleteObject), then any sleeper left.
    virtual void DeleteAllObjects();
    void Clear() { DeleteAllObjects(); }
    // Every listed object without DYNF_PROTECTED.
    void DeleteUnprotected();
    // Out of the list and both maps; not deleted.
    void RemoveObjectAt(POSITION pos, CDynamic* pObj);
    // Out of the list and the live map; the saved map keeps (and owns) it.
    void DetachObjectAt(POSITION pos, CDynamic* pObj);
    void AddToSavedMap(CDynamic* pObj);
    // Deletes the objects of the saved map that are not live; how many. The world's object
    // areas must have let go of them first (DeleteAllObjects sees to it).
    int DeleteSleepingObjects();
    // Deletes one object asleep in the saved map (not live); nothing for any other object.
    void DeleteSleeper(CDynamic* pObj);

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
    // Calls pfn for every sprite the manager owns, listed or asleep, of any sprite class
    // (multi-sprites and the program's own classes included), then for a multi-sprite's
    // children. The guard of everything the sprites point at without owning it (image
    // sets, images, animations, sounds): the owner calls it before deleting one.
    // DYNF_UNLISTED objects are in no list or map and are not reached. pfn must not add or
    // delete objects.
    void ForEachSprite(void (*pfn)(CSprite* pSprite, void* pContext), void* pContext);
    // Serial -> object of every listed and every sleeping object.
    CMapPtrToPtr& GetSavedMap() { return m_mapSaved; }
    int GetCount() const { return m_nListed; }
    int GetLiveCount() const { return m_mapLive.GetCount(); }
    int GetSavedCount() const { return m_mapSaved.GetCount(); }

    // ---- Drawing, in list order ----
    virtual void DrawAll(CVirtPage* pPage);
    virtual void EraseAll(CVirtPage* pPage, CVirtPage* pBackground);
    // Every object copies the rectangles it changed (old and new drawn areas) from pPage
    // onto the display's surface, then is erased from pPage with pBackground.
    virtual void PresentAll(CViewPage* pView, CVirtPage* pPage, CVirtPage* pBackground);
    virtual void PresentAllToView(CViewPage* pView, CVirtPage* pPage, CVirtPage* pBackground);
    virtual void ForgetOldRects();

    // ---- Debug views, chosen by the manager's own flags (DYNMGRF_*) ----
    // Hit, body and world boxes and a cross at each position, through the world's view;
    // under each drawn sprite a box telling its image's kind (DYNMGRF_IMAGEKINDS).
    void DrawDebugBoxes(CVirtPage* pPage);
    // Each object's z beside it (drawn once the engine has fonts).
    void DrawDebugDepths(CVirtPage* pPage);
    // The number of neighbours out of z order; nothing is changed.
    int CheckOrder();

    // ---- Object collisions (the manager's last slot) ----
    // Tests every pair of listed objects not flagged DYNF_NOCOLLIDE, once each, in both
    // roles: hit and touch masks against type bits, hit box against body box. Always null.
    virtual POSITION CheckCollisions();

private:
    template <class Match>
    CDynamic* FindSprite(Match match);
    // The registered logic of that name, or null.
    CLogic* FindLogic(const char* pszName) const;
    // Init, insertion with registration and the creation run of the protocol above; 0 when
    // Init fails (nothing is inserted).
    int Admit(CDynamic* pObj, int nX, int nY, int nZ, CLogic* pLogic);
    // Admit for a new object: null (and the object deleted) when it could not be made or
    // admitted.
    template <class T>
    T* AdmitNew(T* pObj, int nX, int nY, int nZ, CLogic* pLogic);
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
