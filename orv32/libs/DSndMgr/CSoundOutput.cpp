/*
 * Connects one SDL audio device to a CSoundMixer. Open asks for 16-bit stereo and reports the rate
 * granted. StartMixer attaches the mixer and unpauses the device, after which the callback renders
 * into SDL's stream under SDL's device lock. The mixer's Lock and Unlock are routed to that same
 * device lock through LockProc and UnlockProc, so main-thread voice changes and the callback never
 * overlap.
 */
#include "orv32/libs/DSndMgr/CSoundOutput.h"

#include "orv32/libs/DSndMgr/CSoundMixer.h"
#include "platform/WinThreads.h"

#include <SDL.h>

#include <cstring>

bool CSoundOutput::Open(DWORD* pdwRate)
{
    // A second Open on an already open device fails and leaves it untouched.
    if (m_nDevice)
        return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec want;
    SDL_AudioSpec have;
    memset(&want, 0, sizeof(want));
    want.freq = kPreferredRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kCallbackFrames;
    want.callback = &CSoundOutput::Callback;
    want.userdata = this;
    // The mixer renders any rate; format and channel count stay ours (SDL converts them).
    m_nDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    // Every failure path closes what was opened and balances the subsystem init, so nothing stays
    // open.
    if (m_nDevice == 0 || have.freq <= 0)
    {
        if (m_nDevice)
            SDL_CloseAudioDevice(m_nDevice);
        m_nDevice = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    *pdwRate = (DWORD)have.freq;
    return true;
}

void CSoundOutput::StartMixer(CSoundMixer* pMixer)
{
    if (!m_nDevice)
        return;
    // The pointer is swapped under the device lock so a callback sees either no mixer or the
    // complete one.
    SDL_LockAudioDevice(m_nDevice);
    m_pMixer = pMixer;
    SDL_UnlockAudioDevice(m_nDevice);
    pMixer->SetLockProcs(&CSoundOutput::LockProc, &CSoundOutput::UnlockProc, this);
    SDL_PauseAudioDevice(m_nDevice, 0);
}

void CSoundOutput::Close()
{
    if (!m_nDevice)
        return;
    SDL_CloseAudioDevice(m_nDevice); // waits for a running callback
    // The procs are cleared only after the close has waited out any callback, so later mixer locks
    // lock nothing.
    if (m_pMixer)
        m_pMixer->SetLockProcs(nullptr, nullptr, nullptr);
    m_pMixer = nullptr;
    m_nDevice = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The audio thread. SDL holds the device lock around this call.
void CSoundOutput::Callback(void* pUser, uint8_t* pStream, int nBytes)
{
    CAudioCallbackScope scope; // debug builds refuse the critical section (and the log) here
    CSoundOutput* pThis = (CSoundOutput*)pUser;
    if (!pThis->m_pMixer)
    {
        memset(pStream, 0, (size_t)nBytes);
        return;
    }
    // Four bytes per 16-bit stereo frame, so 4096 bytes render 1024 frames.
    pThis->m_pMixer->Render((int16_t*)pStream, (DWORD)nBytes / 4);
}

void CSoundOutput::LockProc(void* pContext)
{
    SDL_LockAudioDevice(((CSoundOutput*)pContext)->m_nDevice);
}

void CSoundOutput::UnlockProc(void* pContext)
{
    SDL_UnlockAudioDevice(((CSoundOutput*)pContext)->m_nDevice);
}
