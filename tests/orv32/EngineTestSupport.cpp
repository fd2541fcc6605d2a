#include "tests/orv32/EngineTestSupport.h"

// STUB wiring until the engine core lands.
void OrvSoundSetLastTickForStub(DWORD dw);

void SetEngineLastTick(DWORD dwTick)
{
    OrvSoundSetLastTickForStub(dwTick);
}

void EngineSoundTest::AttachManagers()
{
    m_pSoundMgr = new CSoundMgr(&m_orv, 0, 0);
    m_pAniMgr = new CAniMgr(&m_orv, 0, 0);
    m_orv.m_pSoundMgr = m_pSoundMgr;
    m_orv.m_pAniMgr = m_pAniMgr;
}

void EngineSoundTest::DetachManagers()
{
    delete m_pAniMgr;
    m_pSoundMgr->Term();
    delete m_pSoundMgr;
    m_orv.m_pSoundMgr = nullptr;
    m_orv.m_pAniMgr = nullptr;
}
