/*
 * Manages ring streams of WAV items alongside the base manager's sounds. A stream buffer is
 * created around a device ring and linked into the stream list, then its embedded stream is opened
 * on the item's data chunk, which is found by walking the RIFF chunks. UpdateStreams ticks each
 * stream and watches for a change from playing to stopped, then rewinds or deletes the buffer.
 * DeleteStreamBuffer tears a stream down and is used by the failure paths, by end-of-stream
 * deletion and by Shutdown.
 */
#include "orv32/libs/DSndMgr/CDirectSoundMgrStreamRez.h"

#include "orv32/libs/DSndMgr/CDirectSoundMgrEffect.h"
#include "orv32/libs/DSndMgr/IDirectSound.h"
#include "orv32/libs/DSndMgr/IDirectSoundBuffer.h"
#include "platform/WinClock.h"
#include "rez/CRezItm.h"

#include <cstring>
#include <new>

namespace
{
// RIFF header: "RIFF", the u32 size of what follows it, "WAVE"; then chunks of a 4-byte id
// and a u32 body size.
const DWORD kRiffHeaderBytes = 12;
const DWORD kChunkHeaderBytes = 8;
// The bytes of a format record that a "fmt " chunk can supply.
const DWORD kFormatBytes = sizeof(WAVEFORMATEX);

DWORD ReadU32(const BYTE* p)
{
    // Little-endian whatever the host byte order, as RIFF stores its sizes.
    return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}
} // namespace

CDirectSoundMgrStreamRez::~CDirectSoundMgrStreamRez()
{
    // Runs this class's Shutdown, which empties the stream list before the base manager shuts
    // down.
    CDirectSoundMgrStreamRez::Shutdown();
}

BOOL CDirectSoundMgrStreamRez::Init(HWND hWnd, DWORD dwCooperativeLevel)
{
    return CDirectSoundMgr::Init(hWnd, dwCooperativeLevel, 0);
}

CDirectSoundBufferStreamRez* CDirectSoundMgrStreamRez::CreateStreamBuffer(const WAVEFORMATEX* pFormat,
                                                                          DWORD dwRingBytes, DWORD dwFlags,
                                                                          BOOL bRewindAtEnd, BOOL bDeleteAtEnd)
{
    WAVEFORMATEX format;
    // format receives the format the device buffer was actually created with; the ring is set up
    // with that, not with pFormat.
    IDirectSoundBuffer* pDeviceBuffer = CreateDeviceBuffer(pFormat, dwRingBytes, dwFlags, &format);
    if (!pDeviceBuffer)
        return nullptr;
    CDirectSoundBufferStreamRez* pBuffer =
        new (std::nothrow) CDirectSoundBufferStreamRez(pDeviceBuffer, this, bRewindAtEnd, bDeleteAtEnd);
    if (!pBuffer)
    {
        // Without a wrapper nothing else holds the device buffer, so it is released here.
        pDeviceBuffer->Release();
        return nullptr;
    }
    m_listStreams.AddHead(pBuffer);
    pBuffer->SetRing(format, dwRingBytes);
    return pBuffer;
}

void CDirectSoundMgrStreamRez::DeleteStreamBuffer(CDirectSoundBufferStreamRez* pBuffer)
{
    if (!m_dwInitialised || !pBuffer)
        return;
    // FALSE because the ring being closed is pBuffer itself, deleted below. Closing first stops
    // the stream before its effects are dropped and its ring is released.
    pBuffer->m_stream.Close(FALSE);
    RemoveSoundEffects(pBuffer);
    pBuffer->ReleaseRing();
    m_listStreams.Remove(pBuffer);
    delete pBuffer;
}

void CDirectSoundMgrStreamRez::Shutdown()
{
    if (!m_dwInitialised)
        return;
    // DeleteStreamBuffer unlinks the head each time, so re-reading the head walks the whole list.
    // The streams go before the base shutdown deletes the sounds.
    while (CDirectSoundBufferStreamRez* pBuffer = GetFirstStream())
        DeleteStreamBuffer(pBuffer);
    CDirectSoundMgr::Shutdown();
}

void CDirectSoundMgrStreamRez::StopAll()
{
    if (!m_dwInitialised)
        return;
    for (CDirectSoundBufferStreamRez* pBuffer = GetFirstStream(); pBuffer;
         pBuffer = static_cast<CDirectSoundBufferStreamRez*>(pBuffer->GetNext()))
        pBuffer->m_stream.Stop();
    CDirectSoundMgr::StopAll();
}

BOOL CDirectSoundMgrStreamRez::UpdateStreams(DWORD dwNow)
{
    if (!m_dwInitialised)
        return FALSE;
    if (dwNow == (DWORD)-1)
        dwNow = GetTickCount();
    CDirectSoundBufferStreamRez* pNext;
    for (CDirectSoundBufferStreamRez* pBuffer = GetFirstStream(); pBuffer; pBuffer = pNext)
    {
        // Taken before the tick, since DeleteStreamBuffer below may delete this buffer.
        pNext = static_cast<CDirectSoundBufferStreamRez*>(pBuffer->GetNext());
        pBuffer->m_stream.Tick(dwNow);
        BOOL bPlaying = pBuffer->IsPlaying();
        // Only the change from playing to stopped since the previous update counts. Any stop
        // triggers it, including Stop or StopAll, not only the end of the source.
        if (!bPlaying && pBuffer->m_dwWasPlaying)
        {
            if (pBuffer->m_dwRewindAtEnd)
                pBuffer->m_stream.Rewind((DWORD)-1); // refilled from the start, not played
            if (pBuffer->m_dwDeleteAtEnd)
            {
                DeleteStreamBuffer(pBuffer);
                continue;
            }
        }
        pBuffer->m_dwWasPlaying = bPlaying ? 1 : 0;
    }
    return TRUE;
}

BOOL CDirectSoundMgrStreamRez::ParseWavHeader(CRezItm* pItem, WAVEFORMATEX* pFormat, DWORD* pdwDataOffset,
                                              DWORD* pdwDataBytes)
{
    if (!m_dwInitialised || !pItem || !pFormat || !pdwDataOffset || !pdwDataBytes)
        return FALSE;
    BYTE header[kRiffHeaderBytes];
    pItem->Seek(0);
    if (pItem->Read(header, kRiffHeaderBytes) != kRiffHeaderBytes || memcmp(header, "RIFF", 4) != 0 ||
        memcmp(header + 8, "WAVE", 4) != 0)
        return FALSE;
    // Computed in 64 bits so a size field near the DWORD maximum cannot wrap. The walk ends at the
    // RIFF end or the item end, whichever comes first.
    unsigned long long qwEnd = 8ull + ReadU32(header + 4);
    if (qwEnd > pItem->GetSize())
        qwEnd = pItem->GetSize();

    bool bFormat = false, bData = false;
    unsigned long long qwPos = kRiffHeaderBytes;
    // Example: a "fmt " chunk at 12 with size 16 has its body at 20 and the next chunk at 36; a
    // "data" chunk there has its body at 44.
    while (qwPos + kChunkHeaderBytes <= qwEnd)
    {
        BYTE chunk[kChunkHeaderBytes];
        if (pItem->Read(chunk, kChunkHeaderBytes, (DWORD)qwPos) != kChunkHeaderBytes)
            return FALSE;
        DWORD dwSize = ReadU32(chunk + 4);
        unsigned long long qwBody = qwPos + kChunkHeaderBytes;
        if (memcmp(chunk, "fmt ", 4) == 0)
        {
            memset(pFormat, 0, sizeof(WAVEFORMATEX));
            // A 16-byte PCM "fmt " fills the record up to cbSize, which stays 0 from the memset; a
            // longer chunk is cut to the record size.
            DWORD dwTake = dwSize < kFormatBytes ? dwSize : kFormatBytes;
            if (qwBody + dwTake > qwEnd || pItem->Read(pFormat, dwTake, (DWORD)qwBody) != dwTake)
                return FALSE;
            bFormat = true;
        }
        else if (memcmp(chunk, "data", 4) == 0)
        {
            // A declared size beyond the item is cut to what is there.
            unsigned long long qwBytes = dwSize;
            // Clamped to the item, not to the RIFF end. The chunk header fit inside the item, so
            // the body offset never exceeds its size and the subtraction cannot underflow.
            if (qwBody + qwBytes > pItem->GetSize())
                qwBytes = pItem->GetSize() - qwBody;
            *pdwDataOffset = (DWORD)qwBody;
            *pdwDataBytes = (DWORD)qwBytes;
            bData = true;
        }
        // The chunks may come in either order; the walk stops as soon as both have been seen, so
        // later chunks are never read.
        if (bFormat && bData)
            return TRUE;
        // An odd-sized body is followed by one pad byte, which is skipped.
        qwPos = qwBody + dwSize + (dwSize & 1);
    }
    return FALSE;
}

CDirectSoundBufferStreamRez* CDirectSoundMgrStreamRez::CreateStreamFromFile(CRezItm* pItem, DWORD dwRingBytes,
                                                                            DWORD dwRefillBytes, DWORD dwFlags,
                                                                            BOOL bRewindAtEnd, BOOL bDeleteAtEnd)
{
    WAVEFORMATEX format;
    DWORD dwOffset = 0, dwBytes = 0;
    if (!ParseWavHeader(pItem, &format, &dwOffset, &dwBytes))
        return nullptr;
    CDirectSoundBufferStreamRez* pBuffer = CreateStreamBuffer(&format, dwRingBytes, dwFlags, bRewindAtEnd, bDeleteAtEnd);
    if (!pBuffer)
        return nullptr;
    // The buffer itself is passed as the ring, so Open creates none; both calls get the same
    // dwRingBytes. The source does not loop.
    if (!pBuffer->m_stream.OpenRez(pItem, dwOffset, dwBytes, this, &format, dwRingBytes, dwRefillBytes, pBuffer,
                                   FALSE))
    {
        // Unlinks and deletes the half-built buffer, so a failure leaves nothing on the list.
        DeleteStreamBuffer(pBuffer);
        return nullptr;
    }
    return pBuffer;
}

CDirectSoundBufferStreamRez* CDirectSoundMgrStreamRez::PlayStreamFromFile(CRezItm* pItem, DWORD dwRingBytes,
                                                                          DWORD dwRefillBytes, DWORD dwFlags)
{
    // Delete-at-end: once the stream stops and UpdateStreams runs, the buffer is deleted, and the
    // returned pointer must not be used after that.
    CDirectSoundBufferStreamRez* pBuffer = CreateStreamFromFile(pItem, dwRingBytes, dwRefillBytes, dwFlags, FALSE, TRUE);
    if (!pBuffer)
        return nullptr;
    if (!pBuffer->m_stream.Play())
    {
        DeleteStreamBuffer(pBuffer);
        return nullptr;
    }
    return pBuffer;
}
