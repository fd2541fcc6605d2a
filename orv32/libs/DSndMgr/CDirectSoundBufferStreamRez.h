// A sound buffer that is the ring of its own REZ stream. It lives in the stream list of a
// CDirectSoundMgrStreamRez (not in the sound list), which owns and deletes it; the flags
// say what UpdateStreams does once the stream has stopped by itself. Main thread only.
#pragma once

#include "orv32/libs/DSndMgr/CDirectSoundBuffer.h"
#include "orv32/libs/DSndMgr/CDirectSoundMgrStreamForRez.h"

class CRezItm;

class CDirectSoundBufferStreamRez : public CDirectSoundBuffer
{
public:
    CDirectSoundBufferStreamRez(IDirectSoundBuffer* pDeviceBuffer, CDirectSoundMgr* pMgr, BOOL bRewindAtEnd,
                                BOOL bDeleteAtEnd);
    // Closes the stream; the buffer itself goes with this object.
    ~CDirectSoundBufferStreamRez() override;

    // Volume, pan and frequency percent on this buffer, the source's loop flag, then the
    // stream's Play; 1 when the stream plays and every change asked for was made (a
    // frequency percent of 0 asks for none).
    BOOL PlayWith(int nVolume, int nPan, int nFreqPercent, BOOL bLoop);
    // Streams the "data" chunk of another WAV item from its start; 0 when the item is no
    // WAV image or the stream is closed.
    BOOL SetSourceItem(CRezItm* pItem);

    CDirectSoundMgrStreamForRez* GetStream() { return &m_stream; }
    BOOL GetRewindAtEnd() const { return m_dwRewindAtEnd != 0; }
    BOOL GetDeleteAtEnd() const { return m_dwDeleteAtEnd != 0; }
    BOOL GetWasPlaying() const { return m_dwWasPlaying != 0; }
    void SetWasPlaying(BOOL bPlaying) { m_dwWasPlaying = bPlaying ? 1 : 0; }

private:
    friend class CDirectSoundMgrStreamRez;

    // What the manager sets on a new ring: rates and size from the format.
    void SetRing(const WAVEFORMATEX& format, DWORD dwBytes);
    void ReleaseRing() { ReleaseDeviceBuffer(); }

    DWORD m_dwRewindAtEnd;
    DWORD m_dwDeleteAtEnd;
    DWORD m_dwWasPlaying;
    CDirectSoundMgrStreamForRez m_stream;
};
