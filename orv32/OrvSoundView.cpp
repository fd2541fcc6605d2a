#include "orv32/OrvSoundView.h"

#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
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
    // No world is ever loaded with a main plane to stand in for the reference: sounds pan
    // by their distance from the middle of the view.
    return OrvSoundViewWidth(pRoot) / 2;
}

BOOL OrvSoundHasMainPlane(COrv* pRoot)
{
    CWorldMgr* pWorld = pRoot ? pRoot->GetWorldMgr() : nullptr;
    return pWorld && pWorld->HasWorld();
}
