// The sound device of the back end: one mixer (CSoundMixer) played by one host audio output
// (CSoundOutput), and the sound buffer records made on it. In pulled mode (tests) no host
// device is opened and the mixer renders only when the caller asks. Made by
// DirectSoundCreate, ended by Release; records still alive then are detached (silent, and
// answer DSERR_NODRIVER to Play). Main thread only.
#pragma once

#include "orv32/libs/DSndMgr/CSoundOutput.h"
#include "orv32/libs/DSndMgr/DSoundTypes.h"

class CSoundMixer;

class IDirectSound
{
public:
    IDirectSound(const IDirectSound&) = delete;
    IDirectSound& operator=(const IDirectSound&) = delete;

    // Every later DirectSoundCreate makes a device without host output whose mixer runs at
    // dwRate and renders only through GetMixer()->Render; 0 gives real devices back.
    static void SetPulledOutput(DWORD dwRate);

    // DSERR_INVALIDPARAM for a missing description or out pointer, a buffer of 0 bytes or a
    // buffer without a format (the primary buffer excepted); DSERR_BADFORMAT for a format
    // the mixer cannot play (PCM, 1 or 2 channels, 8 or 16 bits, DSBFREQUENCY_MIN..MAX Hz);
    // DSERR_OUTOFMEMORY. Only on DS_OK is *ppBuffer set; the caller releases it.
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* pDesc, IDirectSoundBuffer** ppBuffer, void* pOuter);
    // A new record playing pSource's sample data (kept alive until the last record using it
    // is released), with its own position, volume, pan and looping.
    HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* pSource, IDirectSoundBuffer** ppDuplicate);
    HRESULT SetCooperativeLevel(HWND hWnd, DWORD dwLevel);
    HRESULT Compact();
    // Closes the output and deletes the object.
    ULONG Release();

    CSoundMixer* GetMixer() const { return m_pMixer; }
    bool HasHostOutput() const { return m_output.IsOpen(); }

private:
    friend HRESULT DirectSoundCreate(const void* pGuid, IDirectSound** ppDevice, void* pOuter);
    friend class IDirectSoundBuffer;

    IDirectSound() {}
    ~IDirectSound();
    void Link(IDirectSoundBuffer* pRecord);
    void Unlink(IDirectSoundBuffer* pRecord);

    CSoundMixer* m_pMixer = nullptr;
    CSoundOutput m_output;
    IDirectSoundBuffer* m_pRecords = nullptr; // every live record, newest first
};

// Makes the device and opens the host output. DSERR_INVALIDPARAM without an out pointer,
// DSERR_NODRIVER when no host audio device can be opened, DSERR_OUTOFMEMORY. pGuid and
// pOuter are not read.
HRESULT DirectSoundCreate(const void* pGuid, IDirectSound** ppDevice, void* pOuter);
