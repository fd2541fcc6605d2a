/*
 * Builds the two kinds of playback instance: a sound's own instance, which has no parent, and a
 * duplicate. A duplicate copies its parent's size, restore hook and byte rates, then updates its
 * duration. GetLostHandler sends lost-buffer handling to the parent when one exists and to the
 * instance itself otherwise.
 */
#include "orv32/libs/DSndMgr/CDirectSoundBufferInst.h"

#include "orv32/libs/DSndMgr/CDirectSoundBuffer.h"

CDirectSoundBufferInst::CDirectSoundBufferInst(IDirectSoundBuffer* pDeviceBuffer, CDirectSoundMgr* pMgr)
    : CDirectSoundBufferBase(pDeviceBuffer, pMgr), m_pParent(nullptr)
{
    m_instLink.m_pInstance = this;
}

CDirectSoundBufferInst::CDirectSoundBufferInst(IDirectSoundBuffer* pDeviceBuffer, CDirectSoundMgr* pMgr,
                                               CDirectSoundBuffer* pParent)
    : CDirectSoundBufferBase(pDeviceBuffer, pMgr), m_pParent(pParent)
{
    m_instLink.m_pInstance = this;
    m_dwSize = pParent->m_dwSize;
    m_pfnRestoreHook = pParent->m_pfnRestoreHook;
    m_dwRestoreContext = pParent->m_dwRestoreContext;
    m_dwBaseByteRate = pParent->m_dwBaseByteRate;
    m_dwByteRate = pParent->m_dwByteRate;
    UpdateDuration();
}

CDirectSoundBufferBase* CDirectSoundBufferInst::GetLostHandler()
{
    return m_pParent ? (CDirectSoundBufferBase*)m_pParent : this;
}
