/*
 * Manages a loaded sound's play instances. The sound is its own first instance, and further
 * instances are duplicates of its device buffer, made when no idle one is left. GetFreeInstance
 * hands out the first idle reusable instance from the list head and moves it to the tail, so the
 * head holds the least recently handed-out ones. Play and PlayFree start sound through it.
 * Duplicates are allocated here and freed by DeleteInstance, which the destructor calls for each
 * linked instance. The fill methods write sample data into this sound's own device buffer.
 */
#include "orv32/libs/DSndMgr/CDirectSoundBuffer.h"

#include "orv32/libs/DSndMgr/CDirectSoundMgr.h"
#include "orv32/libs/DSndMgr/DSReportError.h"
#include "orv32/libs/DSndMgr/IDirectSound.h"
#include "orv32/libs/DSndMgr/IDirectSoundBuffer.h"
#include "orv32/libs/DSndMgr/WavImage.h"
#include "platform/CFile.h"

#include <cstring>
#include <new>

// The sound is its own parent and its own first reusable instance, so GetFreeInstance can use it
// before making any duplicate.
CDirectSoundBuffer::CDirectSoundBuffer(IDirectSoundBuffer* pDeviceBuffer, CDirectSoundMgr* pMgr)
    : CDirectSoundBufferInst(pDeviceBuffer, pMgr)
{
    m_pParent = this;
    m_dwReusable = 1;
    m_listInstances.AddHead(&m_instLink);
}

// The head is taken again on each pass because DeleteInstance changes the list. This sound's own
// link is only unlinked, not deleted.
CDirectSoundBuffer::~CDirectSoundBuffer()
{
    while (CDirectSoundInstLink* pLink = GetFirstInstanceLink())
        DeleteInstance(pLink->m_pInstance);
}

BOOL CDirectSoundBuffer::Play(int nVolume, int nPan, int nFreqPercent, BOOL bLoop)
{
    CDirectSoundBufferInst* pInstance = GetFreeInstance();
    if (!pInstance)
        return FALSE;
    return pInstance->PlayWith(nVolume, nPan, nFreqPercent, bLoop);
}

BOOL CDirectSoundBuffer::PlayFree()
{
    CDirectSoundBufferInst* pInstance = GetFreeInstance();
    if (!pInstance)
        return FALSE;
    return pInstance->Play();
}

CDirectSoundBufferInst* CDirectSoundBuffer::GetFreeInstance()
{
    if (!Ready())
        return nullptr;
    CDirectSoundBufferInst* pFound = nullptr;
    for (CDirectSoundInstLink* pLink = GetFirstInstanceLink(); pLink;
         pLink = (CDirectSoundInstLink*)pLink->GetNext())
    {
        CDirectSoundBufferInst* pInstance = pLink->m_pInstance;
        // Non-reusable duplicates made by Duplicate(FALSE) are never handed out here, and playing
        // ones are passed over.
        if (pInstance->m_dwReusable && !pInstance->IsPlaying())
        {
            pFound = pInstance;
            break;
        }
    }
    if (pFound)
    {
        // A reused instance may keep settings from its last play. Volume, pan and frequency are
        // therefore reset to the values this sound read at construction, where its capabilities
        // allow.
        if (pFound->m_dwCaps & DSBCAPS_CTRLVOLUME)
            pFound->SetVolumeDb(m_lDeviceVolume);
        if (pFound->m_dwCaps & DSBCAPS_CTRLPAN)
            pFound->SetPanDb(m_lDevicePan);
        if (pFound->m_dwCaps & DSBCAPS_CTRLFREQUENCY)
            pFound->SetFrequency(m_dwBaseFrequency);
    }
    else
    {
        // A new duplicate is linked at the head, then moved to the tail below like a reused one.
        pFound = Duplicate(TRUE);
        if (!pFound)
            return nullptr;
    }
    // Moving to the tail keeps the least recently handed-out instances at the head, where the next
    // search starts.
    m_listInstances.Remove(&pFound->m_instLink);
    m_listInstances.AddTail(&pFound->m_instLink);
    return pFound;
}

CDirectSoundBufferInst* CDirectSoundBuffer::Duplicate(BOOL bReusable)
{
    if (!Ready())
        return nullptr;
    IDirectSoundBuffer* pDuplicate = nullptr;
    HRESULT hr = m_pMgr->GetDevice()->DuplicateSoundBuffer(m_pDeviceBuffer, &pDuplicate);
    if (hr != DS_OK)
    {
        DSREPORT(hr);
        return nullptr;
    }
    // The new instance takes over pDuplicate. If the allocation fails, the duplicate is released
    // here instead.
    CDirectSoundBufferInst* pInstance = new (std::nothrow) CDirectSoundBufferInst(pDuplicate, m_pMgr, this);
    if (!pInstance)
    {
        pDuplicate->Release();
        return nullptr;
    }
    pInstance->m_dwReusable = bReusable ? 1 : 0;
    m_listInstances.AddHead(&pInstance->m_instLink);
    return pInstance;
}

void CDirectSoundBuffer::DeleteInstance(CDirectSoundBufferInst* pInstance)
{
    if (!pInstance)
        return;
    m_listInstances.Remove(&pInstance->m_instLink);
    // This sound's own instance is this object, so it is only unlinked.
    if (pInstance != this)
        delete pInstance; // releases its device buffer; the shared data stays with the others
}

void CDirectSoundBuffer::StopAllInstances()
{
    for (CDirectSoundInstLink* pLink = GetFirstInstanceLink(); pLink;
         pLink = (CDirectSoundInstLink*)pLink->GetNext())
        pLink->m_pInstance->Stop();
}

// Locks the device buffer directly, so there is no lost-buffer retry as in Lock. Each locked
// region takes the next stretch of input. When converting, a region of k bytes uses 2k input
// bytes: regions of 300 and 100 bytes read 600, then 200.
BOOL CDirectSoundBuffer::FillFromMemory(const BYTE* pPcm, DWORD dwBytes, BOOL bTo8Bit)
{
    if (!Ready() || !pPcm)
        return FALSE;
    void* apRegion[2] = {nullptr, nullptr};
    DWORD adwSize[2] = {0, 0};
    HRESULT hr = m_pDeviceBuffer->Lock(0, dwBytes, &apRegion[0], &adwSize[0], &apRegion[1], &adwSize[1], 0);
    if (hr != DS_OK)
    {
        DSREPORT(hr);
        return FALSE;
    }
    const BYTE* pIn = pPcm;
    for (int i = 0; i < 2; ++i)
    {
        // The second region is skipped when it is null or empty.
        if (!apRegion[i] || !adwSize[i])
            continue;
        if (bTo8Bit)
        {
            ConvertPcm16To8(pIn, (BYTE*)apRegion[i], adwSize[i]);
            pIn += (size_t)adwSize[i] * 2;
        }
        else
        {
            memcpy(apRegion[i], pIn, adwSize[i]);
            pIn += adwSize[i];
        }
    }
    hr = m_pDeviceBuffer->Unlock(apRegion[0], adwSize[0], apRegion[1], adwSize[1]);
    if (hr != DS_OK)
    {
        DSREPORT(hr);
        return FALSE;
    }
    return TRUE;
}

BOOL CDirectSoundBuffer::FillFromFile(CFile* pFile, DWORD dwBytes, DWORD dwOffset)
{
    if (!Ready() || !pFile)
        return FALSE;
    // (DWORD)-1 means reading from the file's current position; any other offset must be reached
    // exactly.
    if (dwOffset != (DWORD)-1 && pFile->Seek((LONG)dwOffset, CFile::begin) != (LONG)dwOffset)
        return FALSE;
    void* apRegion[2] = {nullptr, nullptr};
    DWORD adwSize[2] = {0, 0};
    if (!Lock(0, dwBytes, &apRegion[0], &adwSize[0], &apRegion[1], &adwSize[1], 0))
        return FALSE;
    BOOL bRead = TRUE;
    // Reading stops at the first short read, but Unlock still runs so the buffer is not left
    // locked.
    for (int i = 0; i < 2 && bRead; ++i)
    {
        if (apRegion[i] && adwSize[i] && pFile->Read(apRegion[i], adwSize[i]) != adwSize[i])
            bRead = FALSE;
    }
    BOOL bUnlocked = Unlock(apRegion[0], adwSize[0], apRegion[1], adwSize[1]);
    return bRead && bUnlocked;
}
