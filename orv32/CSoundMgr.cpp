#include "orv32/CSoundMgr.h"

#include "orv32/COrv.h"
#include "orv32/libs/DSndMgr/CDirectSoundMgr.h"

void CSoundMgr::Term()
{
    CDirectSoundMgr* pDevice = m_pRoot ? m_pRoot->GetSoundDevice() : nullptr;
    if (pDevice)
        pDevice->Shutdown();
    COrvObj::Term();
}

void CSoundMgr::StopAll()
{
    CDirectSoundMgr* pDevice = m_pRoot ? m_pRoot->GetSoundDevice() : nullptr;
    if (pDevice)
        pDevice->StopAll();
}
