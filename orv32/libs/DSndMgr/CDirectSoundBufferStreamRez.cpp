/*
 * Implements a sound buffer that is also the ring of its own REZ stream. The manager sets a new
 * ring's size and rates through SetRing. PlayWith applies volume, pan and frequency to the buffer
 * and then starts the stream. SetSourceItem points the stream at the data chunk of a WAV item. The
 * destructor closes the stream and keeps the buffer.
 */
#include "orv32/libs/DSndMgr/CDirectSoundBufferStreamRez.h"

#include "orv32/libs/DSndMgr/CDirectSoundMgrStreamRez.h"

CDirectSoundBufferStreamRez::CDirectSoundBufferStreamRez(IDirectSoundBuffer* pDeviceBuffer, CDirectSoundMgr* pMgr,
                                                         BOOL bRewindAtEnd, BOOL bDeleteAtEnd)
    : CDirectSoundBuffer(pDeviceBuffer, pMgr), m_dwRewindAtEnd(bRewindAtEnd ? 1 : 0),
      m_dwDeleteAtEnd(bDeleteAtEnd ? 1 : 0), m_dwWasPlaying(0)
{
}

CDirectSoundBufferStreamRez::~CDirectSoundBufferStreamRez()
{
    // FALSE because the ring buffer is this object, which is already being destroyed, so the
    // stream must not delete it through the manager.
    m_stream.Close(FALSE);
}

void CDirectSoundBufferStreamRez::SetRing(const WAVEFORMATEX& format, DWORD dwBytes)
{
    m_dwBaseFrequency = format.nSamplesPerSec;
    m_dwFrequency = format.nSamplesPerSec;
    SetSizeAndRates(dwBytes, format.nAvgBytesPerSec);
}

BOOL CDirectSoundBufferStreamRez::PlayWith(int nVolume, int nPan, int nFreqPercent, BOOL bLoop)
{
    if (!Ready())
        return FALSE;
    BOOL bVolume = SetVolume(nVolume);
    BOOL bPan = SetPan(nPan);
    // A percent of 0 counts as success whatever SetFrequencyPercent answers, so leaving the
    // frequency alone never fails PlayWith.
    BOOL bFrequency = SetFrequencyPercent(nFreqPercent) || nFreqPercent == 0;
    m_stream.SetLoop(bLoop);
    BOOL bPlay = m_stream.Play();
    return bVolume && bPan && bFrequency && bPlay;
}

BOOL CDirectSoundBufferStreamRez::SetSourceItem(CRezItm* pItem)
{
    CDirectSoundMgrStreamRez* pMgr = static_cast<CDirectSoundMgrStreamRez*>(GetManager());
    WAVEFORMATEX format;
    DWORD dwOffset = 0, dwBytes = 0;
    if (!pItem || !pMgr->ParseWavHeader(pItem, &format, &dwOffset, &dwBytes))
        return FALSE;
    return m_stream.SetRange(pItem, dwOffset, dwBytes);
}
