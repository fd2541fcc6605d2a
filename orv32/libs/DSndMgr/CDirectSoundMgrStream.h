// A ring stream: a sound buffer of a few seconds plays in a loop while, at most every
// kStreamTickMs, the part already played is refilled with the next bytes of a source; when
// the source runs dry the ring is padded with silence and stops once it holds nothing
// else. Subclasses supply the source (Fill). Refills run on the main thread from Tick and
// change the ring only under the mixer's lock; the mixer reports the play position. Not
// copyable.
#pragma once

#include "orv32/libs/DSndMgr/DSoundTypes.h"

class CDirectSoundBuffer;
class CDirectSoundMgr;

// Ticks closer together than this do nothing.
const DWORD kStreamTickMs = 100;

class CDirectSoundMgrStream
{
public:
    CDirectSoundMgrStream();
    // Closes the stream, deleting its ring, when still open.
    virtual ~CDirectSoundMgrStream();
    CDirectSoundMgrStream(const CDirectSoundMgrStream&) = delete;
    CDirectSoundMgrStream& operator=(const CDirectSoundMgrStream&) = delete;

    // Opens on pBuffer, or on a new ring of dwRingBytes made through pMgr when pBuffer is
    // null, and fills the whole ring from the start of the source (not playing yet). A
    // given buffer must hold at least dwRingBytes. dwNow (DWORD)-1 takes the current tick.
    // 0 on failure, with a ring made here deleted again.
    BOOL Open(CDirectSoundMgr* pMgr, const WAVEFORMATEX* pFormat, DWORD dwRingBytes, DWORD dwRefillBytes,
              CDirectSoundBuffer* pBuffer, DWORD dwNow);
    // Restarts the source (OnStart), refills the whole ring from it and sets the ring's
    // play position to 0.
    BOOL Rewind(DWORD dwNow);
    // Writes source bytes (silence once the source is dry) into dwBytes of the ring at dwOffset.
    BOOL Refill(DWORD dwOffset, DWORD dwBytes);
    // Refills what has been played since the last refill, when at least the minimum refill.
    // 1 when not playing or too soon; 0 when the device fails.
    BOOL Tick(DWORD dwNow);
    // Plays the ring in a loop; 1 when already playing.
    BOOL Play();
    // 1 when not playing.
    BOOL Stop();
    // Stops, and deletes the ring through the manager when bDeleteBuffer. Nothing when closed.
    void Close(BOOL bDeleteBuffer);

    BOOL IsOpen() const { return m_dwOpen != 0; }
    BOOL IsPlaying() const { return m_dwPlaying != 0; }
    CDirectSoundBuffer* GetBuffer() const { return m_pBuffer; }
    DWORD GetWriteCursor() const { return m_dwCursor; }
    DWORD GetSilenceBytes() const { return m_dwSilenceBytes; }

protected:
    // Writes up to dwSize1 and dwSize2 source bytes into the two regions (a staging block
    // that Refill then copies into the ring) and says how many went into each; fewer means
    // the source is dry. False on a source failure.
    virtual bool Fill(BYTE* pRegion1, DWORD dwSize1, DWORD* pdwGot1, BYTE* pRegion2, DWORD dwSize2,
                      DWORD* pdwGot2) = 0;
    // Restarts the source; the base answers true.
    virtual bool OnStart() { return true; }
    virtual void OnClose() {}

    CDirectSoundMgr* m_pMgr; // not owned
    CDirectSoundBuffer* m_pBuffer;
    DWORD m_dwCursor;
    DWORD m_dwRingBytes;
    DWORD m_dwRefillBytes;
    DWORD m_dwOpen;
    DWORD m_dwPlaying;
    DWORD m_dwSilenceBytes;
    BYTE m_bySilence;
    DWORD m_dwLastTick;
    BYTE* m_pStaging; // ring-sized, owned while open: where Fill writes before the ring is changed
};
