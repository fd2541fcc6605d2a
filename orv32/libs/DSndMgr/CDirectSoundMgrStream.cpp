/*
 * Streams audio through a looping ring buffer. Open takes a buffer at least as large as the ring,
 * or creates one, and allocates a staging block of ring size. Rewind fills the whole ring from the
 * start through the hooks OnStart and Fill. Tick, called regularly while playing, measures the
 * free span between the write cursor and the play position and refills it once it reaches the
 * refill size. When the source runs dry, the rest is padded with silence, and the stream stops
 * once silence fills a whole ring. Close deletes the buffer only when asked.
 */
#include "orv32/libs/DSndMgr/CDirectSoundMgrStream.h"

#include "orv32/libs/DSndMgr/CDirectSoundMgr.h"
#include "platform/WinClock.h"

#include <cstdlib>
#include <cstring>

namespace
{
// Silence of unsigned 8-bit and signed 16-bit samples.
const BYTE kSilence8 = 128;
const BYTE kSilence16 = 0;
} // namespace

CDirectSoundMgrStream::CDirectSoundMgrStream()
    : m_pMgr(nullptr), m_pBuffer(nullptr), m_dwCursor(0), m_dwRingBytes(0), m_dwRefillBytes(0), m_dwOpen(0),
      m_dwPlaying(0), m_dwSilenceBytes(0), m_bySilence(kSilence16), m_dwLastTick(0), m_pStaging(nullptr)
{
}

CDirectSoundMgrStream::~CDirectSoundMgrStream()
{
    // TRUE deletes the ring buffer through the manager even if it was passed in to Open; an owner
    // that must keep it closes with FALSE first, which leaves this call nothing to do.
    if (m_dwOpen)
        Close(TRUE);
}

BOOL CDirectSoundMgrStream::Open(CDirectSoundMgr* pMgr, const WAVEFORMATEX* pFormat, DWORD dwRingBytes,
                                 DWORD dwRefillBytes, CDirectSoundBuffer* pBuffer, DWORD dwNow)
{
    // A stream that is already open must be closed first. A refill size of 0 is accepted and makes
    // every Tick past the interval refill.
    if (m_dwOpen || !pMgr || !pFormat || dwRingBytes == 0)
        return FALSE;
    m_pMgr = pMgr;
    m_dwRingBytes = dwRingBytes;
    m_dwRefillBytes = dwRefillBytes;
    m_dwPlaying = 0;
    // 8-bit PCM is unsigned, with silence at 128; wider samples are signed, with silence at 0.
    m_bySilence = pFormat->wBitsPerSample <= 8 ? kSilence8 : kSilence16;

    bool bCreated = false;
    if (!pBuffer)
    {
        pBuffer = pMgr->CreateBuffer(pFormat, dwRingBytes, DSB_STREAM_FLAGS);
        bCreated = true;
    }
    // The staging block holds a whole ring because a rewind stages every byte at once.
    m_pStaging = (BYTE*)malloc(dwRingBytes);
    // A passed-in buffer smaller than the ring is refused, and a buffer that Open did not create
    // is never deleted here.
    if (!pBuffer || pBuffer->GetSize() < dwRingBytes || !m_pStaging)
    {
        if (pBuffer && bCreated)
            pMgr->DeleteBuffer(pBuffer);
        free(m_pStaging);
        m_pStaging = nullptr;
        return FALSE;
    }
    m_pBuffer = pBuffer;
    m_dwOpen = 1;
    if (!Rewind(dwNow))
    {
        // bCreated makes Close delete the buffer only when Open created it.
        Close(bCreated);
        return FALSE;
    }
    return TRUE;
}

BOOL CDirectSoundMgrStream::Rewind(DWORD dwNow)
{
    // OnStart lets the source go back to its start; if it fails, the cursor and play position stay
    // as they were.
    if (!m_dwOpen || !OnStart())
        return FALSE;
    m_dwLastTick = dwNow == (DWORD)-1 ? GetTickCount() : dwNow;
    m_dwCursor = 0;
    if (!m_pBuffer->SetCurrentPosition(0))
        return FALSE;
    // Clearing the silence count lets Refill read the source again after it had run dry.
    m_dwSilenceBytes = 0;
    return Refill(0, m_dwRingBytes);
}

BOOL CDirectSoundMgrStream::Refill(DWORD dwOffset, DWORD dwBytes)
{
    if (!m_dwOpen || dwBytes > m_dwRingBytes)
        return FALSE;
    void* pRegion1 = nullptr;
    void* pRegion2 = nullptr;
    DWORD dwSize1 = 0, dwSize2 = 0;
    // The locked span may wrap at the ring's end into two regions; e.g. ring 8000, offset 6000 and
    // 4000 bytes give 2000 bytes at 6000 and 2000 at 0.
    if (!m_pBuffer->Lock(dwOffset, dwBytes, &pRegion1, &dwSize1, &pRegion2, &dwSize2, 0))
        return FALSE;
    if (!pRegion1)
        dwSize1 = 0;
    if (!pRegion2)
        dwSize2 = 0;

    // The source is read into the staging block, away from the bytes the mixer may be
    // playing (a whole-ring refill includes the play position), and copied into the ring
    // under the mixer's lock in one step.
    BYTE* pStage1 = m_pStaging;
    BYTE* pStage2 = m_pStaging + dwSize1;
    DWORD dwGot1 = 0, dwGot2 = 0;
    // Once silence has started, the source is not read again and the whole span is padded.
    if (m_dwSilenceBytes == 0 && !Fill(pStage1, dwSize1, &dwGot1, pStage2, dwSize2, &dwGot2))
    {
        m_pBuffer->Unlock(pRegion1, dwSize1, pRegion2, dwSize2);
        return FALSE;
    }
    // Fill's counts are clamped so that a source reporting too much cannot overrun a region's
    // share of the staging block.
    if (dwGot1 > dwSize1)
        dwGot1 = dwSize1;
    if (dwGot2 > dwSize2)
        dwGot2 = dwSize2;
    if (dwGot1 < dwSize1)
    {
        memset(pStage1 + dwGot1, m_bySilence, dwSize1 - dwGot1);
        m_dwSilenceBytes += dwSize1 - dwGot1;
    }
    if (dwGot2 < dwSize2)
    {
        memset(pStage2 + dwGot2, m_bySilence, dwSize2 - dwGot2);
        m_dwSilenceBytes += dwSize2 - dwGot2;
    }
    BOOL bWritten = m_pBuffer->Write(dwOffset, m_pStaging, dwSize1 + dwSize2);
    // E.g. with an 8000-byte ring and a source that has ended, silence adds up over refills until
    // it reaches 8000 and the stream stops.
    if (m_dwSilenceBytes >= m_dwRingBytes)
        Stop(); // the ring holds only silence

    // The cursor lands after the last byte written: the wrapped example above ends at 2000; a
    // single region at 2000 of 3000 bytes ends at 5000; reaching the ring's end wraps to 0.
    m_dwCursor = dwSize2 ? dwSize2 : dwOffset + dwSize1;
    if (m_dwCursor >= m_dwRingBytes)
        m_dwCursor = 0;
    BOOL bUnlocked = m_pBuffer->Unlock(pRegion1, dwSize1, pRegion2, dwSize2);
    return bWritten && bUnlocked;
}

BOOL CDirectSoundMgrStream::Tick(DWORD dwNow)
{
    if (!m_dwPlaying)
        return TRUE;
    if (dwNow == (DWORD)-1)
        dwNow = GetTickCount();
    // A signed difference, so that the wrap of the tick does not stop the refills.
    if ((LONG)(dwNow - m_dwLastTick) <= (LONG)kStreamTickMs)
        return TRUE;
    m_dwLastTick = dwNow;
    DWORD dwPlay = 0, dwWrite = 0;
    if (!m_pBuffer->GetCurrentPosition(&dwPlay, &dwWrite))
        return FALSE;
    DWORD dwFree;
    // Free bytes run from the cursor forward to the play position, wrapping at the end; e.g. ring
    // 8000, cursor 6000 and play 1000 give 3000, while cursor 1000 and play 6000 give 5000.
    if (m_dwCursor > dwPlay)
        dwFree = m_dwRingBytes - m_dwCursor + dwPlay;
    else if (m_dwCursor < dwPlay)
        dwFree = dwPlay - m_dwCursor;
    else
        dwFree = m_dwRingBytes;
    if (dwFree > m_dwRingBytes)
        dwFree = m_dwRingBytes;
    // Smaller gaps wait for a later tick, so refills come in chunks of at least m_dwRefillBytes.
    if (dwFree >= m_dwRefillBytes)
        return Refill(m_dwCursor, dwFree);
    return TRUE;
}

BOOL CDirectSoundMgrStream::Play()
{
    if (m_dwPlaying)
        return TRUE;
    if (!m_dwOpen)
        return FALSE;
    // The ring must loop, because the stream, not the buffer's end, decides when playback stops.
    m_pBuffer->SetLooping(TRUE);
    if (!m_pBuffer->Play())
        return FALSE;
    m_dwPlaying = 1;
    return TRUE;
}

BOOL CDirectSoundMgrStream::Stop()
{
    if (!m_dwPlaying)
        return TRUE;
    // If the buffer refuses to stop, the stream stays marked as playing.
    if (!m_pBuffer->Stop())
        return FALSE;
    m_dwPlaying = 0;
    return TRUE;
}

void CDirectSoundMgrStream::Close(BOOL bDeleteBuffer)
{
    if (!m_dwOpen)
        return;
    if (m_dwPlaying)
        Stop();
    // Cleared even if Stop failed, so a closed stream never counts as playing.
    m_dwPlaying = 0;
    // OnClose runs while the buffer and staging block still exist.
    OnClose();
    if (bDeleteBuffer && m_pMgr)
        m_pMgr->DeleteBuffer(m_pBuffer);
    m_pBuffer = nullptr;
    free(m_pStaging);
    m_pStaging = nullptr;
    m_dwOpen = 0;
}
