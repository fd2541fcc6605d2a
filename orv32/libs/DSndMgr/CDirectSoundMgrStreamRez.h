// The engine's sound manager: a CDirectSoundMgr that also owns ring streams of WAV items
// in REZ archives, kept in their own list apart from the sounds. UpdateStreams refills
// them once per frame on the main thread and retires those that stopped by themselves.
#pragma once

#include "orv32/libs/DSndMgr/CDirectSoundBufferStreamRez.h"
#include "orv32/libs/DSndMgr/CDirectSoundMgr.h"

class CRezItm;

class CDirectSoundMgrStreamRez : public CDirectSoundMgr
{
public:
    CDirectSoundMgrStreamRez() {}
    ~CDirectSoundMgrStreamRez() override;

    using CDirectSoundMgr::Init;
    // Init without primary-buffer flags.
    BOOL Init(HWND hWnd, DWORD dwCooperativeLevel);

    // A stream buffer of dwRingBytes in a PCM format, linked at the head of the stream
    // list, not yet open. Null when not initialised, for bad arguments or a device failure.
    CDirectSoundBufferStreamRez* CreateStreamBuffer(const WAVEFORMATEX* pFormat, DWORD dwRingBytes, DWORD dwFlags,
                                                    BOOL bRewindAtEnd, BOOL bDeleteAtEnd);
    // Closes its stream, drops its effects, releases and deletes it. pBuffer must be one
    // of this manager's stream buffers.
    void DeleteStreamBuffer(CDirectSoundBufferStreamRez* pBuffer);
    // Deletes every stream buffer, then every sound.
    void Shutdown() override;
    void StopAll() override;

    // Ticks every stream (dwNow (DWORD)-1: the current tick); a stream that stopped by
    // itself since the last update is rewound or deleted as its buffer's flags say. 1, or
    // 0 when not initialised.
    BOOL UpdateStreams(DWORD dwNow);

    // Finds the format (up to 18 bytes of "fmt ") and the "data" chunk of a WAV item, in
    // either order. 0 when the item is no RIFF/WAVE image or lacks either chunk.
    BOOL ParseWavHeader(CRezItm* pItem, WAVEFORMATEX* pFormat, DWORD* pdwDataOffset, DWORD* pdwDataBytes);
    // A stopped stream over the "data" chunk of the WAV item (no source looping), filled
    // and ready to play. Null on any failure, leaving nothing behind.
    CDirectSoundBufferStreamRez* CreateStreamFromFile(CRezItm* pItem, DWORD dwRingBytes, DWORD dwRefillBytes,
                                                      DWORD dwFlags, BOOL bRewindAtEnd, BOOL bDeleteAtEnd);
    // Creates a stream that deletes itself at its end and plays it. Null on any failure.
    CDirectSoundBufferStreamRez* PlayStreamFromFile(CRezItm* pItem, DWORD dwRingBytes, DWORD dwRefillBytes,
                                                    DWORD dwFlags);

    // Newest first; walk with GetNext.
    CDirectSoundBufferStreamRez* GetFirstStream() const
    {
        return static_cast<CDirectSoundBufferStreamRez*>(m_listStreams.GetFirst());
    }

private:
    CBaseList m_listStreams;
};
