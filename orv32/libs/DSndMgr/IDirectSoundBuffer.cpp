/*
 * Methods of the buffer record. Anything the mixer also reads (the voice's step, gains, position,
 * linked and looping state, and the sample bytes written through Write) changes inside a
 * CSoundMixerLock on the device's mixer; a detached record passes a null mixer. Volume and pan are
 * kept in hundredths of a decibel and turned into the voice's left and right gains by ApplyGains.
 * Positions are byte offsets to callers, while the voice keeps frames in the high 32 bits of its
 * position. The sample data is shared with duplicates and freed by the last destructor.
 */
#include "orv32/libs/DSndMgr/IDirectSoundBuffer.h"

#include "orv32/libs/DSndMgr/IDirectSound.h"

#include <cstring>

namespace
{
// Pan is also kept on a 0..256 scale (128 = centre), which is what GetPan reports.
const DWORD kPanCentre = 128;
}

IDirectSoundBuffer::IDirectSoundBuffer(IDirectSound* pDevice) : m_pDevice(pDevice)
{
    // A zeroed format makes BlockAlign fall back to 1 until a format is set.
    memset(&m_format, 0, sizeof(m_format));
}

IDirectSoundBuffer::~IDirectSoundBuffer()
{
    // Only the last holder frees the bytes; the primary record has no samples and skips this.
    if (m_pSamples && --m_pSamples->m_nRefs == 0)
    {
        delete[] m_pSamples->m_pBytes;
        delete m_pSamples;
    }
}

DWORD IDirectSoundBuffer::BlockAlign() const
{
    // For 16-bit stereo this is 2 × 2 = 4. The fallback to 1 keeps the divisions in
    // SetCurrentPosition and CreateSoundBuffer from dividing by zero.
    DWORD dwAlign = (DWORD)m_format.nChannels * (m_format.wBitsPerSample / 8);
    return dwAlign ? dwAlign : 1;
}

// The left side loses what a right pan takes away and the other way round; the volume
// applies to both. Called under the mixer lock.
void IDirectSoundBuffer::ApplyGains()
{
    // With volume -500 and pan +1000, left = -1500 and right = -500: the right side stays at the
    // volume and the left side drops.
    LONG lLeft = m_lVolume + (m_lPanDb > 0 ? -m_lPanDb : 0);
    LONG lRight = m_lVolume + (m_lPanDb < 0 ? m_lPanDb : 0);
    m_voice.m_nGainLeft = SoundGainFromDb(lLeft);
    m_voice.m_nGainRight = SoundGainFromDb(lRight);
}

HRESULT IDirectSoundBuffer::GetCaps(DSBCAPS* pCaps)
{
    if (!pCaps)
        return DSERR_INVALIDPARAM;
    pCaps->dwSize = sizeof(DSBCAPS);
    pCaps->dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY | DSBCAPS_LOCSOFTWARE;
    if (m_bPrimary)
        pCaps->dwFlags |= DSBCAPS_PRIMARYBUFFER;
    // 0 for the primary record, which has no data.
    pCaps->dwBufferBytes = m_dwSize;
    pCaps->dwUnlockTransferRate = 0;
    pCaps->dwPlayCpuOverhead = 0;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::GetFormat(WAVEFORMATEX* pFormat, DWORD dwBytes, DWORD* pdwWritten)
{
    if (!pFormat)
        return DSERR_INVALIDPARAM;
    // Clamped to the struct's size: a larger caller buffer gets sizeof(WAVEFORMATEX) bytes, and a
    // smaller one gets a prefix.
    DWORD dwCopy = dwBytes < sizeof(WAVEFORMATEX) ? dwBytes : (DWORD)sizeof(WAVEFORMATEX);
    memcpy(pFormat, &m_format, dwCopy);
    if (pdwWritten)
        *pdwWritten = dwCopy;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::GetVolume(LONG* plDb)
{
    if (!plDb)
        return DSERR_INVALIDPARAM;
    *plDb = m_lVolume;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::GetPan(LONG* plDb)
{
    // Maps the 0..256 scale back linearly: 128 gives 0, 0 gives -10000 and 256 gives +10000.
    // Because SetPan rounds to 1/256 steps, the result can differ from the value set: SetPan(-9)
    // stores 127, and GetPan reports -78.
    if (!plDb)
        return DSERR_INVALIDPARAM;
    *plDb = (LONG)(m_dwPan * 20000.0 / 256.0 - 10000.0);
    return DS_OK;
}

HRESULT IDirectSoundBuffer::GetFrequency(DWORD* pdwHz)
{
    if (!pdwHz)
        return DSERR_INVALIDPARAM;
    *pdwHz = m_dwFrequency;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::GetStatus(DWORD* pdwStatus)
{
    if (!pdwStatus)
        return DSERR_INVALIDPARAM;
    // A voice still linked into the mixer counts as playing. One not linked, whether stopped or
    // finished, reports 0.
    CSoundMixerLock lock(m_pDevice ? m_pDevice->GetMixer() : nullptr);
    DWORD dwStatus = 0;
    if (m_voice.m_bLinked)
        dwStatus = DSBSTATUS_PLAYING | (m_voice.m_bLooping ? DSBSTATUS_LOOPING : 0);
    *pdwStatus = dwStatus;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Lock(DWORD dwOffset, DWORD dwBytes, void** ppRegion1, DWORD* pdwSize1,
                                 void** ppRegion2, DWORD* pdwSize2, DWORD dwFlags)
{
    (void)dwFlags;
    if (!ppRegion1 || !pdwSize1)
        return DSERR_INVALIDPARAM;
    void* pRegion2 = nullptr;
    DWORD dwSize2 = 0;
    BYTE* pData = m_pSamples ? m_pSamples->m_pBytes : nullptr;
    DWORD dwSize = m_dwSize;
    // The cases in order: no data (the primary record) gives null, 0 regions and DS_OK; more bytes
    // than the buffer holds is an error; an offset at or past the end wraps the whole range into
    // region 2; a range reaching the end splits; anything else fits in region 1.
    if (!pData)
    {
        *ppRegion1 = nullptr;
        *pdwSize1 = 0;
    }
    else if (dwBytes > dwSize)
    {
        return DSERR_INVALIDPARAM;
    }
    else if (dwOffset >= dwSize)
    {
        *ppRegion1 = pData + dwSize - 1;
        *pdwSize1 = 0;
        // Region 1 is a zero-length pointer to the last byte, and the whole range comes from the
        // start. With size 1000, offset 1200 and 300 bytes, region 2 is bytes 0..299. The offset
        // is not taken modulo the size.
        pRegion2 = pData;
        dwSize2 = dwBytes;
    }
    else if ((uint64_t)dwOffset + dwBytes >= dwSize)
    {
        *ppRegion1 = pData + dwOffset;
        *pdwSize1 = dwSize - dwOffset;
        // The 64-bit sum above keeps offset + bytes from wrapping. With size 1000, offset 800 and
        // 300 bytes, region 1 is 200 bytes at 800 and region 2 is the first 100. A range that ends
        // exactly at the end (offset 700) leaves dwSize2 at 0 and region 2 null.
        dwSize2 = dwBytes - (dwSize - dwOffset);
        pRegion2 = dwSize2 ? pData : nullptr;
    }
    else
    {
        *ppRegion1 = pData + dwOffset;
        *pdwSize1 = dwBytes;
    }
    // The region-2 outputs are optional; a caller that omits them only learns of region 1.
    if (ppRegion2)
        *ppRegion2 = pRegion2;
    if (pdwSize2)
        *pdwSize2 = dwSize2;
    return DS_OK;
}

// Nothing to do: Lock hands out the data itself, so writes land at once.
HRESULT IDirectSoundBuffer::Unlock(void*, DWORD, void*, DWORD)
{
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Write(DWORD dwOffset, const void* pData, DWORD dwBytes)
{
    void* pRegion1 = nullptr;
    void* pRegion2 = nullptr;
    DWORD dwSize1 = 0, dwSize2 = 0;
    HRESULT hr = Lock(dwOffset, dwBytes, &pRegion1, &dwSize1, &pRegion2, &dwSize2, 0);
    // Lock's errors pass through. No data (null region 1) or a null source returns DS_OK without
    // copying.
    if (hr != DS_OK || !pRegion1 || !pData)
        return hr;
    CSoundMixerLock lock(m_pDevice ? m_pDevice->GetMixer() : nullptr);
    memcpy(pRegion1, pData, dwSize1);
    // In every Lock case with data, dwSize1 + dwSize2 equals dwBytes, so exactly dwBytes are read
    // from pData.
    if (pRegion2)
        memcpy(pRegion2, (const BYTE*)pData + dwSize1, dwSize2);
    return DS_OK;
}

HRESULT IDirectSoundBuffer::SetFormat(const WAVEFORMATEX*)
{
    return DS_OK;
}

HRESULT IDirectSoundBuffer::SetFrequency(DWORD dwHz)
{
    // 0 is replaced by the format's rate before the range check.
    if (dwHz == 0)
        dwHz = m_format.nSamplesPerSec;
    if (dwHz < DSBFREQUENCY_MIN || dwHz > DSBFREQUENCY_MAX)
        return DSERR_INVALIDPARAM;
    // The primary record accepts an in-range rate but keeps its own, which is the mixer's output
    // rate.
    if (m_bPrimary)
        return DS_OK;
    m_dwFrequency = dwHz;
    // A detached record still stores the rate but has no mixer to compute a step from.
    if (m_pDevice)
    {
        CSoundMixer* pMixer = m_pDevice->GetMixer();
        CSoundMixerLock lock(pMixer);
        m_voice.m_qwStep = pMixer->StepFor(dwHz);
    }
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Restore()
{
    return DS_OK;
}

HRESULT IDirectSoundBuffer::GetCurrentPosition(DWORD* pdwPlay, DWORD* pdwWrite)
{
    CSoundMixerLock lock(m_pDevice ? m_pDevice->GetMixer() : nullptr);
    // The high 32 bits of the voice position are the frame index; multiplied by the frame size
    // they give bytes, so frame 250 of 16-bit stereo is offset 1000. Both cursors are the same
    // because Lock writes straight into the data.
    DWORD dwPos = (DWORD)(m_voice.m_qwPos >> 32) * BlockAlign();
    if (pdwPlay)
        *pdwPlay = dwPos;
    if (pdwWrite)
        *pdwWrite = dwPos;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Play(DWORD dwReserved, DWORD dwPriority, DWORD dwFlags)
{
    (void)dwReserved;
    (void)dwPriority;
    if (!m_pDevice)
        return DSERR_NODRIVER;
    if (m_bPrimary)
        return DS_OK;
    CSoundMixer* pMixer = m_pDevice->GetMixer();
    CSoundMixerLock lock(pMixer);
    // A voice already in the mixer is neither restarted nor re-flagged; looping changes only on a
    // new play.
    if (m_voice.m_bLinked)
        return DSERR_GENERIC;
    m_voice.m_bLooping = (dwFlags & DSBPLAY_LOOPING) != 0;
    // Gains are refreshed before linking, so the first mixed frame already uses the current volume
    // and pan.
    ApplyGains();
    pMixer->Start(&m_voice);
    return DS_OK;
}

HRESULT IDirectSoundBuffer::SetCurrentPosition(DWORD dwPosition)
{
    if (m_bPrimary)
        return DS_OK;
    if (dwPosition >= m_dwSize)
        return DSERR_INVALIDPARAM;
    CSoundMixerLock lock(m_pDevice ? m_pDevice->GetMixer() : nullptr);
    // Rounded down to a whole frame with a zero fraction: byte 1003 of 16-bit stereo becomes frame
    // 250, which is byte 1000.
    m_voice.m_qwPos = (uint64_t)(dwPosition / BlockAlign()) << 32;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::SetVolume(LONG lDb)
{
    // Stored unclamped; only the gain conversion sees it.
    m_lVolume = lDb;
    CSoundMixerLock lock(m_pDevice ? m_pDevice->GetMixer() : nullptr);
    ApplyGains();
    return DS_OK;
}

HRESULT IDirectSoundBuffer::SetPan(LONG lDb)
{
    m_lPanDb = lDb;
    // Maps -10000..10000 onto 0..256, rounding down: 5000 gives (1280000 + 2560000) / 20000 = 192.
    // m_lPanDb keeps the exact value for the gains.
    m_dwPan = lDb == 0 ? kPanCentre : (DWORD)(((int64_t)lDb * 256 + 2560000) / 20000) & 0x1FF;
    CSoundMixerLock lock(m_pDevice ? m_pDevice->GetMixer() : nullptr);
    ApplyGains();
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Stop()
{
    // A detached record's voice was already stopped by the device's destructor.
    if (m_pDevice)
    {
        CSoundMixer* pMixer = m_pDevice->GetMixer();
        CSoundMixerLock lock(pMixer);
        pMixer->Stop(&m_voice);
    }
    return DS_OK;
}

ULONG IDirectSoundBuffer::Release()
{
    // Unlinking keeps the device's list from holding a deleted record. A detached record is
    // already off the list and only deletes itself, dropping its share of the samples.
    if (m_pDevice)
    {
        Stop(); // after this the mixer holds no pointer into the data
        m_pDevice->Unlink(this);
    }
    delete this;
    return 0;
}
