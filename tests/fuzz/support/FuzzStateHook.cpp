/*
 * Supplies the saved-state hook and the one-word logic data it recreates, plus the engine set-up a
 * seed's saved state refers to. The hook writes the new object through nB in the two make phases
 * and returns 1 for every phase. FuzzPrepareStateEngine adds the image set, the logic, the main
 * plane and an animation compiled from text.
 */
#include "tests/fuzz/support/FuzzStateHook.h"

#include "orv32/CAni.h"
#include "orv32/CAniMgr.h"
#include "orv32/CArchiver.h"
#include "orv32/CWorldMgr.h"
#include "tests/fuzz/support/FuzzEngine.h"

#include "tools/aniwriter/CAniWriter.h"

#include <new>
#include <string>
#include <vector>

int CFuzzLogicData::Serialize(CArchiver* pArchiver, int nPhase, LPARAM, LPARAM)
{
    if (nPhase == SERIALIZE_WRITE)
        return pArchiver->WriteS32(m_nWord);
    if (nPhase == SERIALIZE_READ)
        return pArchiver->ReadS32(m_nWord);
    // Phases other than read and write have nothing to do for one word.
    return 1;
}

int FuzzStateHook(COrv* pRoot, CArchiver*, int nPhase, LPARAM nA, LPARAM nB)
{
    // If the nothrow allocation fails, null is written through nB while the hook still returns 1.
    if (nPhase == SERIALIZE_MAKE_DATA && nA == kFuzzLogicDataKey)
        *(CLogicData**)nB = new (std::nothrow) CFuzzLogicData;
    else if (nPhase == SERIALIZE_MAKE_OBJECT)
        *(CDynamic**)nB = new (std::nothrow) CFuzzHookObject(pRoot, 0, 0);
    return 1;
}

bool FuzzPrepareStateEngine(CFuzzEngine& engine)
{
    COrv* pOrv = engine.Orv();
    if (!engine.IsStarted() || !engine.AddImageSet("FUZZ", 3, 10, 10))
        return false;
    engine.AddIdleLogic("test");
    CWorldMgr* pWorld = pOrv->GetWorldMgr();
    if (!pWorld->AddPlane(8, 6, 32, 32, 100, 100, "main"))
        return false;
    pWorld->SetMainPlane(0);
    // An animation that cycles the sprite's frames, 40 ms each.
    CAniWriter::Program program;
    std::string strError;
    std::vector<BYTE> bytes;
    if (!CAniWriter::ParseDescription("name FUZZ\nframe image=next ms=40 flow=repeat\n", program, strError) ||
        !CAniWriter::Write(program, bytes, strError))
        return false;
    // Ownership passes to the animation manager only after Parse succeeds; on failure the
    // animation is deleted here.
    CAni* pAni = new CAni;
    if (pAni->Parse(pOrv->GetSoundMgr(), bytes.data(), (DWORD)bytes.size(), 0) != 1)
    {
        delete pAni;
        return false;
    }
    pOrv->GetAniMgr()->Add("FUZZ", pAni);
    return true;
}
