#include "orv32/OrvSoundView.h"

#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CPlane.h"
#include "orv32/CViewPage.h"
#include "orv32/CWorldMgr.h"

DWORD OrvSoundLastTick()
{
    return GetEngineLastTick();
}

int OrvSoundViewWidth(COrv* pRoot)
{
    CPageMgr* pPages = pRoot ? pRoot->GetPageMgr() : nullptr;
    CViewPage* pView = pPages ? pPages->GetViewPage() : nullptr;
    return pView ? pView->GetWidth() : 0;
}

int OrvSoundReferenceX(COrv* pRoot)
{
    // The main plane is the camera: its integer x is the middle of the view in world
    // coordinates, so world sprites pan by their distance from it. Without a world, the
    // middle of the view page.
    CWorldMgr* pWorld = pRoot ? pRoot->GetWorldMgr() : nullptr;
    if (CPlane* pMain = pWorld ? pWorld->GetMainPlane() : nullptr)
        return pMain->GetIntX();
    return OrvSoundViewWidth(pRoot) / 2;
}

BOOL OrvSoundHasMainPlane(COrv* pRoot)
{
    CWorldMgr* pWorld = pRoot ? pRoot->GetWorldMgr() : nullptr;
    return pWorld && pWorld->HasWorld();
}
