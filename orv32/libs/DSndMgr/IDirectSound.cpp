/*
 * Builds the device and its buffer records. DirectSoundCreate takes the mixer's output rate from
 * the pulled-mode setting or, when that is 0, from opening the host output, then starts the output
 * pulling from a new CSoundMixer. CreateSoundBuffer and DuplicateSoundBuffer build
 * IDirectSoundBuffer records, give each voice a step computed by the mixer for its rate, and push
 * them onto an intrusive doubly linked list headed by m_pRecords. The destructor closes the output
 * first, then stops and detaches every remaining record. g_dwPulledRate is shared by every
 * DirectSoundCreate that follows SetPulledOutput.
 */
#include "orv32/libs/DSndMgr/IDirectSound.h"

#include "orv32/libs/DSndMgr/CSoundMixer.h"
#include "orv32/libs/DSndMgr/IDirectSoundBuffer.h"

#include <cstring>
#include <new>

namespace
{
// Rate set by SetPulledOutput; 0 means open the host output and take the rate Open reports.
DWORD g_dwPulledRate = 0;

// The formats a mixer voice can read. nBlockAlign and nAvgBytesPerSec are not checked; the
// record's BlockAlign derives the frame size from channels and bits instead.
bool IsPlayableFormat(const WAVEFORMATEX& format)
{
    return format.wFormatTag == WAVE_FORMAT_PCM && (format.nChannels == 1 || format.nChannels == 2) &&
           (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) &&
           format.nSamplesPerSec >= DSBFREQUENCY_MIN && format.nSamplesPerSec <= DSBFREQUENCY_MAX;
}
} // namespace

void IDirectSound::SetPulledOutput(DWORD dwRate)
{
    g_dwPulledRate = dwRate;
}

HRESULT DirectSoundCreate(const void* pGuid, IDirectSound** ppDevice, void* pOuter)
{
    (void)pGuid;
    (void)pOuter;
    if (!ppDevice)
        return DSERR_INVALIDPARAM;
    IDirectSound* pDevice = new (std::nothrow) IDirectSound();
    if (!pDevice)
        return DSERR_OUTOFMEMORY;
    // In pulled mode Open is never called, so m_output stays closed and HasHostOutput reports
    // false; otherwise Open fills dwRate.
    DWORD dwRate = g_dwPulledRate;
    if (!dwRate && !pDevice->m_output.Open(&dwRate))
    {
        // The destructor runs with m_pMixer still null and an empty record list, and handles both.
        delete pDevice;
        return DSERR_NODRIVER;
    }
    pDevice->m_pMixer = new (std::nothrow) CSoundMixer(dwRate);
    if (!pDevice->m_pMixer)
    {
        delete pDevice;
        return DSERR_OUTOFMEMORY;
    }
    // Started last, after every failure path, so a failed create never leaves the output driving a
    // mixer.
    pDevice->m_output.StartMixer(pDevice->m_pMixer);
    *ppDevice = pDevice;
    return DS_OK;
}

IDirectSound::~IDirectSound()
{
    m_output.Close(); // no callback runs after this
    // Each pass unlinks the head, so the loop ends when the list is empty. Stopping the voice
    // takes it out of the mixer before the mixer is deleted. Clearing m_pDevice detaches the
    // record: Play then answers DSERR_NODRIVER and Release only deletes. The records stay alive
    // for their owners.
    while (m_pRecords)
    {
        IDirectSoundBuffer* pRecord = m_pRecords;
        if (m_pMixer)
            m_pMixer->Stop(&pRecord->m_voice);
        Unlink(pRecord);
        pRecord->m_pDevice = nullptr;
    }
    delete m_pMixer;
}

// Pushes at the head in constant time. The record must not already be in a list.
void IDirectSound::Link(IDirectSoundBuffer* pRecord)
{
    pRecord->m_pPrevRecord = nullptr;
    pRecord->m_pNextRecord = m_pRecords;
    if (m_pRecords)
        m_pRecords->m_pPrevRecord = pRecord;
    m_pRecords = pRecord;
}

// A record with no predecessor is the head, so m_pRecords moves to its successor. The record's own
// links are cleared afterwards.
void IDirectSound::Unlink(IDirectSoundBuffer* pRecord)
{
    if (pRecord->m_pPrevRecord)
        pRecord->m_pPrevRecord->m_pNextRecord = pRecord->m_pNextRecord;
    else
        m_pRecords = pRecord->m_pNextRecord;
    if (pRecord->m_pNextRecord)
        pRecord->m_pNextRecord->m_pPrevRecord = pRecord->m_pPrevRecord;
    pRecord->m_pNextRecord = pRecord->m_pPrevRecord = nullptr;
}

HRESULT IDirectSound::CreateSoundBuffer(const DSBUFFERDESC* pDesc, IDirectSoundBuffer** ppBuffer, void* pOuter)
{
    (void)pOuter;
    if (!pDesc || !ppBuffer)
        return DSERR_INVALIDPARAM;
    bool bPrimary = (pDesc->dwFlags & DSBCAPS_PRIMARYBUFFER) != 0;
    WAVEFORMATEX format;
    if (bPrimary)
    {
        // The primary buffer stands for the mixer's output: 16-bit stereo at its rate.
        memset(&format, 0, sizeof(format));
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 2;
        format.nSamplesPerSec = m_pMixer->GetOutputRate();
        format.wBitsPerSample = 16;
        // 2 channels × 2 bytes = 4 bytes per frame; at 44100 Hz nAvgBytesPerSec is 176400.
        format.nBlockAlign = 4;
        format.nAvgBytesPerSec = format.nSamplesPerSec * 4;
    }
    else
    {
        if (!pDesc->lpwfxFormat || pDesc->dwBufferBytes == 0)
            return DSERR_INVALIDPARAM;
        // Only the PCM part and cbSize are copied, so any extra bytes in a caller's larger format
        // are never read.
        memcpy(&format, pDesc->lpwfxFormat, WAVEFORMAT_PCM_BYTES);
        format.cbSize = pDesc->lpwfxFormat->cbSize;
        if (!IsPlayableFormat(format))
            return DSERR_BADFORMAT;
    }

    IDirectSoundBuffer* pRecord = new (std::nothrow) IDirectSoundBuffer(this);
    if (!pRecord)
        return DSERR_OUTOFMEMORY;
    pRecord->m_format = format;
    pRecord->m_bPrimary = bPrimary;
    pRecord->m_dwFrequency = format.nSamplesPerSec;
    // The primary record gets no sample data and no voice setup: Lock gives it null regions, and
    // Play, SetFrequency and SetCurrentPosition return early for it.
    if (!bPrimary)
    {
        CSoundSamples* pSamples = new (std::nothrow) CSoundSamples;
        BYTE* pBytes = new (std::nothrow) BYTE[pDesc->dwBufferBytes];
        if (!pSamples || !pBytes)
        {
            delete pSamples;
            delete[] pBytes;
            delete pRecord;
            return DSERR_OUTOFMEMORY;
        }
        // Unsigned 8-bit silence is 128; signed 16-bit silence is 0.
        memset(pBytes, format.wBitsPerSample == 8 ? 128 : 0, pDesc->dwBufferBytes); // silence
        pSamples->m_pBytes = pBytes;
        pSamples->m_dwBytes = pDesc->dwBufferBytes;
        // This record holds the only reference. DuplicateSoundBuffer adds more, and each
        // destructor drops one.
        pSamples->m_nRefs = 1;
        pRecord->m_pSamples = pSamples;
        pRecord->m_dwSize = pDesc->dwBufferBytes;
        CSoundVoice& voice = pRecord->m_voice;
        voice.m_pData = pBytes;
        voice.m_nChannels = format.nChannels;
        voice.m_nBits = format.wBitsPerSample;
        // Whole frames only: 1001 bytes of 16-bit stereo give 250 frames, and the trailing byte
        // never plays.
        voice.m_dwFrames = pDesc->dwBufferBytes / pRecord->BlockAlign();
        voice.m_qwStep = m_pMixer->StepFor(format.nSamplesPerSec);
    }
    Link(pRecord);
    *ppBuffer = pRecord;
    return DS_OK;
}

HRESULT IDirectSound::DuplicateSoundBuffer(IDirectSoundBuffer* pSource, IDirectSoundBuffer** ppDuplicate)
{
    // Only records with sample data can be duplicated, so the primary buffer is refused.
    if (!pSource || !ppDuplicate || !pSource->m_pSamples)
        return DSERR_INVALIDPARAM;
    IDirectSoundBuffer* pRecord = new (std::nothrow) IDirectSoundBuffer(this);
    if (!pRecord)
        return DSERR_OUTOFMEMORY;
    pRecord->m_format = pSource->m_format;
    pRecord->m_pSamples = pSource->m_pSamples;
    // Shared, not copied: writes through either record are heard on both, and the bytes are freed
    // only when the count reaches 0.
    ++pRecord->m_pSamples->m_nRefs;
    pRecord->m_dwSize = pSource->m_dwSize;
    // The duplicate starts at the format's rate, not at a rate later set on the source, with the
    // default volume and centre pan.
    pRecord->m_dwFrequency = pSource->m_format.nSamplesPerSec;
    pRecord->m_bDuplicate = true;
    CSoundVoice& voice = pRecord->m_voice;
    voice.m_pData = pSource->m_voice.m_pData;
    voice.m_nChannels = pSource->m_voice.m_nChannels;
    voice.m_nBits = pSource->m_voice.m_nBits;
    voice.m_dwFrames = pSource->m_voice.m_dwFrames;
    voice.m_qwStep = m_pMixer->StepFor(pRecord->m_dwFrequency);
    Link(pRecord);
    *ppDuplicate = pRecord;
    return DS_OK;
}

HRESULT IDirectSound::SetCooperativeLevel(HWND hWnd, DWORD dwLevel)
{
    (void)hWnd;
    (void)dwLevel;
    return DS_OK;
}

HRESULT IDirectSound::Compact()
{
    return DS_OK;
}

// Deletes at once, with no reference count: other pointers to the device dangle, while its records
// survive detached.
ULONG IDirectSound::Release()
{
    delete this;
    return 0;
}
