/*
 * Wraps one device sound buffer with play, stop, volume, pan, frequency, locking and restore
 * operations. Most methods first check Ready, so they return 0 without touching the device while
 * the manager is absent or not initialised, or after the buffer has been released. Device failures
 * go to DSREPORT and become FALSE. Play and Lock handle a lost buffer by asking GetLostHandler's
 * HandleLost to restore the data, then retrying once. SetFrequencyPercent scales from the base
 * frequency and byte rate and then updates the current byte rate and the duration in milliseconds.
 */
#include "orv32/libs/DSndMgr/CDirectSoundBufferBase.h"

#include "orv32/libs/DSndMgr/CDirectSoundMgr.h"
#include "orv32/libs/DSndMgr/DSReportError.h"
#include "orv32/libs/DSndMgr/DSVolumeTable.h"
#include "orv32/libs/DSndMgr/IDirectSoundBuffer.h"

// If GetCaps fails, m_dwCaps stays 0 and none of the reads below run, so any field whose
// capability is missing keeps 0.
CDirectSoundBufferBase::CDirectSoundBufferBase(IDirectSoundBuffer* pDeviceBuffer, CDirectSoundMgr* pMgr)
    : m_pDeviceBuffer(pDeviceBuffer), m_pMgr(pMgr)
{
    if (pDeviceBuffer)
    {
        DSBCAPS caps;
        if (pDeviceBuffer->GetCaps(&caps) == DS_OK)
            m_dwCaps = caps.dwFlags;
        if (m_dwCaps & DSBCAPS_CTRLFREQUENCY)
            pDeviceBuffer->GetFrequency(&m_dwBaseFrequency);
        if (m_dwCaps & DSBCAPS_CTRLPAN)
            pDeviceBuffer->GetPan(&m_lDevicePan);
        if (m_dwCaps & DSBCAPS_CTRLVOLUME)
            pDeviceBuffer->GetVolume(&m_lDeviceVolume);
    }
    m_dwFrequency = m_dwBaseFrequency;
}

CDirectSoundBufferBase::~CDirectSoundBufferBase()
{
    ReleaseDeviceBuffer();
}

// Clearing the pointer makes Ready false from here on and prevents a second Release from the
// destructor.
void CDirectSoundBufferBase::ReleaseDeviceBuffer()
{
    if (m_pDeviceBuffer)
        m_pDeviceBuffer->Release();
    m_pDeviceBuffer = nullptr;
}

bool CDirectSoundBufferBase::Ready() const
{
    return m_pMgr && m_pMgr->IsInitialised() && m_pDeviceBuffer;
}

// The base byte rate stays fixed as the reference for later percent changes, while the current
// rate starts equal to it.
void CDirectSoundBufferBase::SetSizeAndRates(DWORD dwBytes, DWORD dwByteRate)
{
    m_dwSize = dwBytes;
    m_dwBaseByteRate = dwByteRate;
    m_dwByteRate = dwByteRate;
    UpdateDuration();
}

void CDirectSoundBufferBase::UpdateDuration()
{
    // Milliseconds are bytes * 1000 / byte rate, computed in 64 bits so large sizes do not
    // overflow. Example: 88200 bytes at 44100 bytes/s give 2000. A zero rate gives 0.
    m_dwDuration = m_dwByteRate ? (DWORD)((uint64_t)m_dwSize * 1000 / m_dwByteRate) : 0;
}

BOOL CDirectSoundBufferBase::Play()
{
    if (!Ready())
        return FALSE;
    HRESULT hr = m_pDeviceBuffer->Play(0, 0, m_dwPlayFlags);
    // A lost buffer gets one retry after the handler (for an instance, possibly its parent)
    // restores it. A second failure is reported below.
    if (hr == DSERR_BUFFERLOST)
    {
        if (!GetLostHandler()->HandleLost())
            return FALSE;
        hr = m_pDeviceBuffer->Play(0, 0, m_dwPlayFlags);
    }
    if (hr != DS_OK)
    {
        DSREPORT(hr);
        return FALSE;
    }
    return TRUE;
}

void CDirectSoundBufferBase::SetLooping(BOOL bLoop)
{
    if (bLoop)
        m_dwPlayFlags |= DSBPLAY_LOOPING;
    else
        m_dwPlayFlags &= ~(DWORD)DSBPLAY_LOOPING;
}

BOOL CDirectSoundBufferBase::PlayWith(int nVolume, int nPan, int nFreqPercent, BOOL bLoop)
{
    if (!Ready())
        return FALSE;
    BOOL bVolume = SetVolume(nVolume);
    BOOL bPan = SetPan(nPan);
    // A percent of 0 counts as success even when the frequency step is refused, for example when
    // the buffer lacks frequency control.
    BOOL bFrequency = SetFrequencyPercent(nFreqPercent) || nFreqPercent == 0;
    SetLooping(bLoop);
    BOOL bPlay = Play();
    return bVolume && bPan && bFrequency && bPlay;
}

BOOL CDirectSoundBufferBase::Stop()
{
    if (!Ready())
        return FALSE;
    HRESULT hr = m_pDeviceBuffer->Stop();
    if (hr != DS_OK)
        DSREPORT(hr);
    // The rewind runs even when the stop failed, so the next Play, which starts at the current
    // position, begins from the start.
    HRESULT hrRewind = m_pDeviceBuffer->SetCurrentPosition(0);
    if (hrRewind != DS_OK)
        DSREPORT(hrRewind);
    return hr == DS_OK;
}

BOOL CDirectSoundBufferBase::IsPlaying()
{
    DWORD dwStatus = 0;
    if (!Ready() || m_pDeviceBuffer->GetStatus(&dwStatus) != DS_OK)
        return FALSE;
    return (dwStatus & DSBSTATUS_PLAYING) != 0;
}

BOOL CDirectSoundBufferBase::IsLost()
{
    DWORD dwStatus = 0;
    if (!Ready() || m_pDeviceBuffer->GetStatus(&dwStatus) != DS_OK)
        return FALSE;
    return (dwStatus & DSBSTATUS_BUFFERLOST) != 0;
}

BOOL CDirectSoundBufferBase::IsInHardware()
{
    return Ready() && (m_dwCaps & DSBCAPS_LOCHARDWARE) != 0;
}

BOOL CDirectSoundBufferBase::SetVolume(int nPercent)
{
    return SetVolumeDb(VolumePercentToDb(nPercent));
}

BOOL CDirectSoundBufferBase::SetVolumeDb(LONG lDb)
{
    if (!Ready() || !(m_dwCaps & DSBCAPS_CTRLVOLUME))
        return FALSE;
    HRESULT hr = m_pDeviceBuffer->SetVolume(lDb);
    if (hr != DS_OK)
    {
        DSREPORT(hr);
        return FALSE;
    }
    return TRUE;
}

LONG CDirectSoundBufferBase::GetVolumeDb()
{
    LONG lDb = 0;
    if (!Ready() || m_pDeviceBuffer->GetVolume(&lDb) != DS_OK)
        return 0;
    return lDb;
}

int CDirectSoundBufferBase::GetVolume()
{
    if (!Ready())
        return 0;
    return VolumeDbToPercent(GetVolumeDb());
}

BOOL CDirectSoundBufferBase::SetPan(int nPan)
{
    if (nPan < 0)
        return SetPanDb(VolumePercentToDb(100 + nPan));
    return SetPanDb(-VolumePercentToDb(100 - nPan));
}

BOOL CDirectSoundBufferBase::SetPanDb(LONG lDb)
{
    if (!Ready() || !(m_dwCaps & DSBCAPS_CTRLPAN))
        return FALSE;
    HRESULT hr = m_pDeviceBuffer->SetPan(lDb);
    if (hr != DS_OK)
    {
        DSREPORT(hr);
        return FALSE;
    }
    return TRUE;
}

int CDirectSoundBufferBase::GetPan()
{
    LONG lPan = 0;
    // A zero pan is answered as 0 directly, without the table.
    if (!Ready() || m_pDeviceBuffer->GetPan(&lPan) != DS_OK || lPan == 0)
        return 0;
    // Inverse of SetPan: a negative value maps to its table percent minus 100, a positive one to
    // 100 minus the table percent of its negation.
    if (lPan < 0)
        return VolumeDbToPercent(lPan) - 100;
    return 100 - VolumeDbToPercent(-lPan);
}

BOOL CDirectSoundBufferBase::SetFrequency(DWORD dwHz)
{
    if (!Ready() || m_pMgr->GetNoFrequencyChange() || !(m_dwCaps & DSBCAPS_CTRLFREQUENCY))
        return FALSE;
    HRESULT hr = m_pDeviceBuffer->SetFrequency(dwHz);
    if (hr != DS_OK)
    {
        DSREPORT(hr);
        return FALSE;
    }
    // The current frequency is updated only after the device accepts the change.
    m_dwFrequency = dwHz;
    return TRUE;
}

BOOL CDirectSoundBufferBase::SetFrequencyPercent(int nPercent)
{
    if (!Ready() || m_pMgr->GetNoFrequencyChange() || !(m_dwCaps & DSBCAPS_CTRLFREQUENCY))
        return FALSE;
    // Example: a base of 22050 Hz with +50 gives 33075 Hz, and -50 gives 11025. The 64-bit
    // arithmetic keeps base * percent from overflowing before the clamp.
    int64_t qwHz = (int64_t)m_dwBaseFrequency + (int64_t)m_dwBaseFrequency * nPercent / 100;
    if (qwHz < DS_FREQ_PERCENT_MIN)
        qwHz = DS_FREQ_PERCENT_MIN;
    if (qwHz > DS_FREQ_PERCENT_MAX)
        qwHz = DS_FREQ_PERCENT_MAX;
    if (!SetFrequency((DWORD)qwHz))
        return FALSE;
    // The byte rate is scaled by the percent itself, not by the clamped frequency, so the duration
    // follows the playback speed. A result at or below 0 becomes 0, and UpdateDuration then gives
    // a duration of 0.
    int64_t qwRate = (int64_t)m_dwBaseByteRate + (int64_t)m_dwBaseByteRate * nPercent / 100;
    m_dwByteRate = qwRate > 0 ? (DWORD)qwRate : 0;
    UpdateDuration();
    return TRUE;
}

BOOL CDirectSoundBufferBase::GetFormat(WAVEFORMATEX* pFormat, DWORD dwBytes)
{
    if (!Ready())
        return FALSE;
    HRESULT hr = m_pDeviceBuffer->GetFormat(pFormat, dwBytes, nullptr);
    if (hr != DS_OK)
    {
        DSREPORT(hr);
        return FALSE;
    }
    return TRUE;
}

BOOL CDirectSoundBufferBase::Lock(DWORD dwOffset, DWORD dwBytes, void** ppRegion1, DWORD* pdwSize1,
                                  void** ppRegion2, DWORD* pdwSize2, DWORD dwFlags)
{
    if (!Ready())
        return FALSE;
    HRESULT hr = m_pDeviceBuffer->Lock(dwOffset, dwBytes, ppRegion1, pdwSize1, ppRegion2, pdwSize2, dwFlags);
    // As in Play: one retry after the handler restores the buffer.
    if (hr == DSERR_BUFFERLOST)
    {
        if (!GetLostHandler()->HandleLost())
            return FALSE;
        hr = m_pDeviceBuffer->Lock(dwOffset, dwBytes, ppRegion1, pdwSize1, ppRegion2, pdwSize2, dwFlags);
    }
    if (hr != DS_OK)
    {
        DSREPORT(hr);
        return FALSE;
    }
    return TRUE;
}

BOOL CDirectSoundBufferBase::Unlock(void* pRegion1, DWORD dwSize1, void* pRegion2, DWORD dwSize2)
{
    if (!Ready())
        return FALSE;
    HRESULT hr = m_pDeviceBuffer->Unlock(pRegion1, dwSize1, pRegion2, dwSize2);
    if (hr != DS_OK)
    {
        DSREPORT(hr);
        return FALSE;
    }
    return TRUE;
}

BOOL CDirectSoundBufferBase::Write(DWORD dwOffset, const void* pData, DWORD dwBytes)
{
    if (!Ready())
        return FALSE;
    HRESULT hr = m_pDeviceBuffer->Write(dwOffset, pData, dwBytes);
    if (hr != DS_OK)
    {
        DSREPORT(hr);
        return FALSE;
    }
    return TRUE;
}

BOOL CDirectSoundBufferBase::GetCurrentPosition(DWORD* pdwPlay, DWORD* pdwWrite)
{
    if (!Ready())
        return FALSE;
    HRESULT hr = m_pDeviceBuffer->GetCurrentPosition(pdwPlay, pdwWrite);
    if (hr != DS_OK)
    {
        DSREPORT(hr);
        return FALSE;
    }
    return TRUE;
}

BOOL CDirectSoundBufferBase::SetCurrentPosition(DWORD dwPosition)
{
    if (!Ready())
        return FALSE;
    HRESULT hr = m_pDeviceBuffer->SetCurrentPosition(dwPosition);
    if (hr != DS_OK)
    {
        DSREPORT(hr);
        return FALSE;
    }
    return TRUE;
}

BOOL CDirectSoundBufferBase::Restore()
{
    if (!Ready())
        return FALSE;
    HRESULT hr = m_pDeviceBuffer->Restore();
    if (hr != DS_OK)
    {
        DSREPORT(hr);
        return FALSE;
    }
    return TRUE;
}

BOOL CDirectSoundBufferBase::HandleLost()
{
    // The sound's own hook is tried first. When it is missing or returns 0, the manager's restore
    // hook decides.
    if (!m_pMgr || !m_pMgr->IsInitialised())
        return FALSE;
    if (m_pfnRestoreHook && m_pfnRestoreHook(this, m_dwRestoreContext))
        return TRUE;
    return m_pMgr->CallRestoreHook() != 0;
}

void CDirectSoundBufferBase::SetRestoreHook(DSSOUNDRESTOREHOOK pfnHook, DWORD dwContext)
{
    m_pfnRestoreHook = pfnHook;
    m_dwRestoreContext = dwContext;
}
