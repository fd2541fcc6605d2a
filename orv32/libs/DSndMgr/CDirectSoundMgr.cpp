/*
 * Manages the device and the sounds made on it. Init creates the device and sets its cooperative
 * level. CreateBuffer wraps a device buffer in a CDirectSoundBuffer linked at the head of the
 * sound list. DeleteBuffer and Shutdown tear sounds down, removing their effects before releasing
 * device buffers. The primary buffer is made on first use by GetPrimaryBuffer, SetPrimaryFormat or
 * PlayPrimaryBuffer. m_dwInitialised gates the device operations, so before Init and after
 * Shutdown they answer 0 or null or do nothing.
 */
#include "orv32/libs/DSndMgr/CDirectSoundMgr.h"

#include "orv32/libs/DSndMgr/DSReportError.h"
#include "orv32/libs/DSndMgr/DSVolumeTable.h"
#include "orv32/libs/DSndMgr/IDirectSound.h"
#include "orv32/libs/DSndMgr/IDirectSoundBuffer.h"

#include <cstring>
#include <new>

CDirectSoundMgr::CDirectSoundMgr()
{
    BuildVolumeTable();
}

CDirectSoundMgr::~CDirectSoundMgr()
{
    // A subclass's Shutdown has run in its own destructor; this one finishes the base.
    CDirectSoundMgr::Shutdown();
    // Shutdown has already freed and nulled the name; this delete covers a name that
    // EnumDeviceCallback set on a manager that was never initialised.
    delete[] m_pszDeviceName;
}

BOOL CDirectSoundMgr::Init(HWND hWnd, DWORD dwCooperativeLevel, DWORD dwPrimaryFlags)
{
    // A second Init keeps the first device and settings and ignores the new arguments.
    if (m_dwInitialised)
        return TRUE;
    IDirectSound* pDevice = nullptr;
    HRESULT hr = DirectSoundCreate(nullptr, &pDevice, nullptr);
    if (hr != DS_OK)
    {
        DSREPORT(hr);
        return FALSE;
    }
    hr = pDevice->SetCooperativeLevel(hWnd, dwCooperativeLevel);
    if (hr != DS_OK)
    {
        DSREPORT(hr);
        // Released here because the device is not yet stored in m_pDevice, so Shutdown would never
        // see it.
        pDevice->Release();
        return FALSE;
    }
    m_pDevice = pDevice;
    m_dwCooperativeLevel = dwCooperativeLevel;
    m_dwPrimaryFlags = dwPrimaryFlags;
    m_dwLastEffectUpdate = 0;
    m_dwInitialised = 1;
    return TRUE;
}

BOOL CDirectSoundMgr::SetCooperativeLevel(HWND hWnd, DWORD dwLevel)
{
    if (!m_dwInitialised)
        return FALSE;
    HRESULT hr = m_pDevice->SetCooperativeLevel(hWnd, dwLevel);
    if (hr != DS_OK)
    {
        DSREPORT(hr);
        return FALSE;
    }
    // Stored only after the device accepts the level; CreatePrimaryBuffer reads it to refuse
    // DSSCL_NORMAL.
    m_dwCooperativeLevel = dwLevel;
    return TRUE;
}

BOOL CDirectSoundMgr::Compact()
{
    if (!m_dwInitialised)
        return FALSE;
    HRESULT hr = m_pDevice->Compact();
    if (hr != DS_OK)
        DSREPORT(hr);
    return hr == DS_OK;
}

void CDirectSoundMgr::Shutdown()
{
    if (!m_dwInitialised)
        return;
    // The head is read again on each pass because DeleteBuffer unlinks the sound before freeing
    // it; the loop ends when the list is empty.
    while (CDirectSoundBuffer* pSound = GetFirstSound())
        DeleteBuffer(pSound);
    if (m_pPrimary)
        m_pPrimary->Release();
    m_pPrimary = nullptr;
    m_pDevice->Release();
    m_pDevice = nullptr;
    delete[] m_pszDeviceName;
    m_pszDeviceName = nullptr;
    m_bNoFrequencyChange = 0;
    m_dwInitialised = 0;
}

IDirectSoundBuffer* CDirectSoundMgr::CreateDeviceBuffer(const WAVEFORMATEX* pFormat, DWORD dwBytes, DWORD dwFlags,
                                                        WAVEFORMATEX* pFormatOut)
{
    // Only PCM is accepted because only the fixed PCM part of the format is copied; cbSize is then
    // zeroed so the descriptor carries no extra format bytes.
    if (!m_dwInitialised || dwBytes == 0 || !pFormat || pFormat->wFormatTag != WAVE_FORMAT_PCM)
        return nullptr;
    memcpy(pFormatOut, pFormat, WAVEFORMAT_PCM_BYTES);
    pFormatOut->cbSize = 0;
    // The descriptor points at the caller's pFormatOut copy, not at pFormat, so the device sees
    // exactly the trimmed format.
    DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), dwFlags, dwBytes, 0, pFormatOut};
    IDirectSoundBuffer* pDeviceBuffer = nullptr;
    HRESULT hr = m_pDevice->CreateSoundBuffer(&desc, &pDeviceBuffer, nullptr);
    if (hr != DS_OK)
    {
        DSREPORT(hr);
        return nullptr;
    }
    return pDeviceBuffer;
}

CDirectSoundBuffer* CDirectSoundMgr::CreateBuffer(const WAVEFORMATEX* pFormat, DWORD dwBytes, DWORD dwFlags)
{
    WAVEFORMATEX format;
    IDirectSoundBuffer* pDeviceBuffer = CreateDeviceBuffer(pFormat, dwBytes, dwFlags, &format);
    if (!pDeviceBuffer)
        return nullptr;
    // If the nothrow allocation fails, the device buffer is released so nothing is left behind.
    CDirectSoundBuffer* pSound = new (std::nothrow) CDirectSoundBuffer(pDeviceBuffer, this);
    if (!pSound)
    {
        pDeviceBuffer->Release();
        return nullptr;
    }
    // AddHead keeps the list newest first, as GetFirstSound and StopAll walk it.
    m_listSounds.AddHead(pSound);
    // Base and current frequency both start at the format's rate, e.g. 22050 for 22050 Hz PCM;
    // SetSizeAndRates takes the byte count and the format's average bytes per second.
    pSound->m_dwBaseFrequency = format.nSamplesPerSec;
    pSound->m_dwFrequency = format.nSamplesPerSec;
    pSound->SetSizeAndRates(dwBytes, format.nAvgBytesPerSec);
    return pSound;
}

void CDirectSoundMgr::DeleteBuffer(CDirectSoundBuffer* pBuffer)
{
    if (!m_dwInitialised || !pBuffer)
        return;
    // Effects go first because they hold raw pointers to the sound and its instances, and
    // UpdateEffects would otherwise call through them after the delete.
    RemoveSoundEffects(pBuffer);
    pBuffer->ReleaseDeviceBuffer();
    m_listSounds.Remove(pBuffer);
    delete pBuffer;
}

void CDirectSoundMgr::StopAll()
{
    if (!m_dwInitialised)
        return;
    // Sounds are only stopped here; their effects are dropped by the next UpdateEffects, which
    // ends any effect whose sound no longer plays.
    for (CDirectSoundBuffer* pSound = GetFirstSound(); pSound; pSound = (CDirectSoundBuffer*)pSound->GetNext())
        pSound->StopAllInstances();
}

bool CDirectSoundMgr::CreatePrimaryBuffer()
{
    // An existing primary buffer is kept even if the level was later changed to DSSCL_NORMAL.
    if (m_pPrimary)
        return true;
    // At DSSCL_NORMAL no primary buffer is made, so GetPrimaryBuffer answers null and
    // SetPrimaryFormat and PlayPrimaryBuffer answer 0.
    if (!m_dwInitialised || m_dwCooperativeLevel == DSSCL_NORMAL)
        return false;
    DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), m_dwPrimaryFlags | DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr};
    HRESULT hr = m_pDevice->CreateSoundBuffer(&desc, &m_pPrimary, nullptr);
    if (hr != DS_OK)
    {
        DSREPORT(hr);
        // Reset to null so that the next call tries again instead of keeping a pointer from a
        // failed create.
        m_pPrimary = nullptr;
        return false;
    }
    return true;
}

IDirectSoundBuffer* CDirectSoundMgr::GetPrimaryBuffer()
{
    return CreatePrimaryBuffer() ? m_pPrimary : nullptr;
}

BOOL CDirectSoundMgr::SetPrimaryFormat(const WAVEFORMATEX* pFormat)
{
    if (!CreatePrimaryBuffer())
        return FALSE;
    HRESULT hr = m_pPrimary->SetFormat(pFormat);
    if (hr != DS_OK)
        DSREPORT(hr);
    return hr == DS_OK;
}

BOOL CDirectSoundMgr::PlayPrimaryBuffer()
{
    if (!CreatePrimaryBuffer())
        return FALSE;
    HRESULT hr = m_pPrimary->Play(0, 0, DSBPLAY_LOOPING);
    if (hr != DS_OK)
        DSREPORT(hr);
    return hr == DS_OK;
}

int CDirectSoundMgr::EnumDeviceCallback(void* pGuid, const char* pszDescription, const char* pszModule,
                                        void* pContext)
{
    (void)pGuid;
    (void)pszDescription;
    CDirectSoundMgr* pMgr = (CDirectSoundMgr*)pContext;
    if (!pMgr || !pszModule || !*pszModule)
        return 1;
    size_t nLength = strlen(pszModule);
    // The copy is made before the old name is freed, so if the allocation fails the old name
    // stays.
    char* pszCopy = new (std::nothrow) char[nLength + 1];
    if (!pszCopy)
        return 1;
    memcpy(pszCopy, pszModule, nLength + 1);
    delete[] pMgr->m_pszDeviceName;
    pMgr->m_pszDeviceName = pszCopy;
    return 0;
}

BOOL CDirectSoundMgr::RestoreBuffer(CDirectSoundBufferBase* pBuffer, const WAVEFORMATEX* pFormat, DWORD dwBytes)
{
    // Only the arguments are checked; the format and size go no further, and the buffer restores
    // itself through Restore.
    if (!m_dwInitialised || !pBuffer || !pFormat || pFormat->wFormatTag != WAVE_FORMAT_PCM || dwBytes == 0)
        return FALSE;
    return pBuffer->Restore();
}

int CDirectSoundMgr::CallRestoreHook()
{
    return m_pfnRestoreHook ? m_pfnRestoreHook() : 0;
}

