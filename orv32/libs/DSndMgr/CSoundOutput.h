// The host's audio output: one SDL2 audio device, 16-bit stereo at the rate the device
// offers, whose callback renders a mixer. Open starts the SDL audio subsystem and Close (or
// the destructor) closes the device and quits the subsystem again. Owned by the device
// object; Open and Close on the main thread.
#pragma once

#include "platform/WinTypes.h"

#include <cstdint>

class CSoundMixer;

class CSoundOutput
{
public:
    // The rate asked of the host; the device may answer another.
    static const int kPreferredRate = 44100;
    // Frames per callback asked of the host.
    static const int kCallbackFrames = 1024;

    CSoundOutput() {}
    ~CSoundOutput() { Close(); }

    CSoundOutput(const CSoundOutput&) = delete;
    CSoundOutput& operator=(const CSoundOutput&) = delete;

    // Opens the device; false (nothing left open) when the host has no audio device.
    // *pdwRate receives the device's rate. The mixer starts rendering at StartMixer.
    bool Open(DWORD* pdwRate);
    // Installs the device lock in the mixer and unpauses the device.
    void StartMixer(CSoundMixer* pMixer);
    void Close();
    bool IsOpen() const { return m_nDevice != 0; }

private:
    static void Callback(void* pUser, uint8_t* pStream, int nBytes);
    static void LockProc(void* pContext);
    static void UnlockProc(void* pContext);

    uint32_t m_nDevice = 0; // SDL audio device id, 0 when closed
    CSoundMixer* m_pMixer = nullptr;
};
