// The software mixer behind every sound buffer: a list of playing voices that Render adds
// into 16-bit stereo frames at the output rate (8- and 16-bit, mono and stereo sources at
// any rate, linearly interpolated). Render is the only code that runs in the audio thread;
// it never allocates, logs or blocks. The main thread changes voices only between Lock and
// Unlock (the output's device lock, held briefly; nothing in pulled mode, where a test calls
// Render itself). Owned by the device object; voices belong to the sound buffer records.
#pragma once

#include "platform/WinTypes.h"

#include <cstdint>

// Unity gain: amplitudes are 16.16 fixed point.
#define SOUND_GAIN_UNITY 65536
// A frame position or step: whole frames in the high 32 bits, the fraction in the low 32.
#define SOUND_POS_ONE (1ull << 32)

// The amplitude of an attenuation in hundredths of a decibel, 10^(dB / 2000) as 16.16
// fixed point; 0 at or below DSBVOLUME_MIN, unity at or above 0.
int32_t SoundGainFromDb(LONG lDb);

// One source of samples. Fields change only under the mixer's lock while it is linked.
struct CSoundVoice
{
    CSoundVoice* m_pNext = nullptr;
    CSoundVoice* m_pPrev = nullptr;
    bool m_bLinked = false;   // in the mixer's list of playing voices
    bool m_bLooping = false;

    const BYTE* m_pData = nullptr; // interleaved PCM: 8-bit unsigned or 16-bit signed
    DWORD m_dwFrames = 0;
    DWORD m_nChannels = 1;    // 1 or 2
    DWORD m_nBits = 16;       // 8 or 16
    uint64_t m_qwPos = 0;     // next frame to play (SOUND_POS_ONE units)
    uint64_t m_qwStep = SOUND_POS_ONE; // source frames per output frame
    int32_t m_nGainLeft = SOUND_GAIN_UNITY;
    int32_t m_nGainRight = SOUND_GAIN_UNITY;
};

typedef void (*SOUNDLOCKPROC)(void* pContext);

class CSoundMixer
{
public:
    // Frames mixed per pass into the accumulator; Render takes any count.
    static const DWORD kChunkFrames = 1024;

    explicit CSoundMixer(DWORD dwOutputRate);

    CSoundMixer(const CSoundMixer&) = delete;
    CSoundMixer& operator=(const CSoundMixer&) = delete;

    DWORD GetOutputRate() const { return m_dwOutputRate; }
    // The step that plays dwSourceRate Hz at the output rate.
    uint64_t StepFor(DWORD dwSourceRate) const;

    // The device lock that Render runs under; null procs (the start) lock nothing.
    void SetLockProcs(SOUNDLOCKPROC pfnLock, SOUNDLOCKPROC pfnUnlock, void* pContext);
    void Lock();
    void Unlock();

    // Under the lock: links a voice into the playing list (nothing when linked) or takes it
    // out. A voice that reaches its end unlinks itself during Render.
    void Start(CSoundVoice* pVoice);
    void Stop(CSoundVoice* pVoice);

    // Writes dwFrames interleaved stereo frames; the caller holds the lock (SDL holds it
    // around its callback).
    void Render(int16_t* pOut, DWORD dwFrames);

private:
    void MixVoice(CSoundVoice* pVoice, int32_t* pAccum, DWORD dwFrames);

    DWORD m_dwOutputRate;
    CSoundVoice* m_pFirst = nullptr;
    SOUNDLOCKPROC m_pfnLock = nullptr;
    SOUNDLOCKPROC m_pfnUnlock = nullptr;
    void* m_pLockContext = nullptr;
    int32_t m_alAccum[kChunkFrames * 2];
};

// Holds a mixer's lock for the lifetime of a scope.
class CSoundMixerLock
{
public:
    explicit CSoundMixerLock(CSoundMixer* pMixer) : m_pMixer(pMixer)
    {
        if (m_pMixer)
            m_pMixer->Lock();
    }
    ~CSoundMixerLock()
    {
        if (m_pMixer)
            m_pMixer->Unlock();
    }
    CSoundMixerLock(const CSoundMixerLock&) = delete;
    CSoundMixerLock& operator=(const CSoundMixerLock&) = delete;

private:
    CSoundMixer* m_pMixer;
};
