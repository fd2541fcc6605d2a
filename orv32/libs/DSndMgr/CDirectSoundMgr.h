// The sound device of the engine: owns the back end's device object, every loaded sound
// (newest first), the optional primary buffer and the list of running effects. Sounds are
// made from formats, raw PCM or WAV images and files. Every operation does nothing and
// answers 0 or null until Init succeeds and after Shutdown. Main thread only.
#pragma once

#include "orv32/libs/DSndMgr/CDirectSoundBuffer.h"
#include "orv32/libs/DSndMgr/DSoundTypes.h"
#include "platform/CBaseList.h"

// The manager's restore hook: non-zero when it restored lost sounds.
typedef int (*DSMGRRESTOREHOOK)();

// Effect kinds; RemoveEffects takes DS_EFFECT_ALL for both.
#define DS_EFFECT_VOLUME 1
#define DS_EFFECT_PAN 2
#define DS_EFFECT_ALL (-1)

// Creation option: halve 16-bit PCM to 8 bits.
#define DS_OPTION_TO8BIT 0x1
// The largest WAV file read whole into memory.
#define DS_MAX_WAV_FILE_BYTES (256u * 1024 * 1024)

class CDirectSoundMgr
{
public:
    // Rebuilds the volume table.
    CDirectSoundMgr();
    virtual ~CDirectSoundMgr();

    CDirectSoundMgr(const CDirectSoundMgr&) = delete;
    CDirectSoundMgr& operator=(const CDirectSoundMgr&) = delete;

    // Makes the device and sets its cooperative level; 0 (reported, nothing kept) when
    // either fails. Answers 1 at once when already initialised. hWnd is not read.
    BOOL Init(HWND hWnd, DWORD dwCooperativeLevel, DWORD dwPrimaryFlags);
    BOOL IsInitialised() const { return m_dwInitialised != 0; }
    void SetNoFrequencyChange(BOOL bSet) { m_bNoFrequencyChange = bSet ? 1 : 0; }
    BOOL GetNoFrequencyChange() const { return m_bNoFrequencyChange != 0; }
    void SetForce8Bit(BOOL bSet) { m_dwForce8Bit = bSet ? 1 : 0; }
    BOOL SetCooperativeLevel(HWND hWnd, DWORD dwLevel);
    BOOL Compact();
    // Deletes every sound, the primary buffer and the device. Safe when not initialised.
    virtual void Shutdown();

    // A sound of dwBytes bytes in the PCM format (its first 16 bytes are used). Null, without
    // a report, for no format, 0 bytes or a non-PCM tag; null, reported, when the device
    // refuses. Owned by the manager until DeleteBuffer or Shutdown.
    CDirectSoundBuffer* CreateBuffer(const WAVEFORMATEX* pFormat, DWORD dwBytes, DWORD dwFlags);
    // Removes the sound's effects, then deletes it with its instances. Instances that still
    // play stop; pBuffer must be one of this manager's sounds.
    void DeleteBuffer(CDirectSoundBuffer* pBuffer);
    virtual void StopAll();

    // The primary buffer (made on first use), null at DSSCL_NORMAL.
    IDirectSoundBuffer* GetPrimaryBuffer();
    BOOL SetPrimaryFormat(const WAVEFORMATEX* pFormat);
    BOOL PlayPrimaryBuffer();
    // The driver's module name; this back end has none: "".
    const char* GetDeviceName() const { return m_pszDeviceName ? m_pszDeviceName : ""; }
    // Device enumeration callback: a non-empty module name replaces the device name (0, stop);
    // an absent or empty one answers 1 (go on). pContext is the manager.
    static int EnumDeviceCallback(void* pGuid, const char* pszDescription, const char* pszModule, void* pContext);
    BOOL RestoreBuffer(CDirectSoundBufferBase* pBuffer, const WAVEFORMATEX* pFormat, DWORD dwBytes);
    void SetRestoreHook(DSMGRRESTOREHOOK pfnHook) { m_pfnRestoreHook = pfnHook; }
    // The hook's answer; 0 without one.
    int CallRestoreHook();
    // ---- Timed effects (CDirectSoundMgrEffect.h) ----
    class CBaseEffect;
    class CVolumeEffect;
    class CPanEffect;
    // Moves every effect on to dwNow ((DWORD)-1: the current tick) and drops those that
    // ended. 0 when not initialised or without effects; 1 otherwise, also when the tick has
    // not moved since the last update (then nothing changes).
    BOOL UpdateEffects(DWORD dwNow);
    // Ends every effect at once (stopping or setting its target); 0 when not initialised.
    BOOL FinishAllEffects();
    // Drops the sound's effects of the kind (DS_EFFECT_ALL every kind) without finishing them.
    void RemoveEffects(CDirectSoundBufferBase* pBuffer, int nKind);
    // Drops the effects of the sound and of every instance of it.
    void RemoveSoundEffects(CDirectSoundBuffer* pSound);
    // Links a new effect at the head of the list (owned from here on); 0 for null.
    BOOL AddEffect(CBaseEffect* pEffect);

    // ---- PCM and WAV sounds (options: DS_OPTION_TO8BIT); all null or 0 on failure,
    // leaving nothing behind. The caller keeps what it passes in. ----
    CDirectSoundBuffer* CreateBufferFromPcm(const WAVEFORMATEX* pFormat, const BYTE* pPcm, DWORD dwBytes,
                                            DWORD dwFlags, DWORD dwOptions);
    CDirectSoundBuffer* CreateBufferFromWavImage(const BYTE* pImage, DWORD dwImageBytes, DWORD dwFlags,
                                                 DWORD dwOptions);
    // Files up to DS_MAX_WAV_FILE_BYTES.
    CDirectSoundBuffer* CreateBufferFromWavFile(const char* pszPath, DWORD dwFlags, DWORD dwOptions);
    // 1 at once for a sound that is not lost; otherwise refills it from the image.
    BOOL ReloadBufferFromWavImage(CDirectSoundBuffer* pBuffer, const BYTE* pImage, DWORD dwImageBytes,
                                  DWORD dwOptions);
    BOOL ReloadBufferFromWavFile(CDirectSoundBuffer* pBuffer, const char* pszPath, DWORD dwOptions);
    // Converts formats other than PCM: none is known, so always 0 with the outputs untouched.
    BOOL ConvertToPcm(const WAVEFORMATEX* pFormat, const BYTE* pData, DWORD dwBytes, WAVEFORMATEX** ppPcmFormat,
                      BYTE** ppPcm, DWORD* pdwPcmBytes);

    // The back end's device (null when not initialised); tests pull its mixer.
    IDirectSound* GetDevice() const { return m_pDevice; }
    // Newest first.
    CDirectSoundBuffer* GetFirstSound() const { return (CDirectSoundBuffer*)m_listSounds.GetFirst(); }

private:
    bool CreatePrimaryBuffer();
    // Whether PCM of this format is halved on load, and the halved format.
    bool HalveFormat(const WAVEFORMATEX* pFormat, DWORD dwOptions, WAVEFORMATEX* pHalved) const;

protected:
    // A device buffer of dwBytes in the PCM part of pFormat, which *pFormatOut takes. Null when
    // the manager is not initialised, the size is 0, the format is not PCM or the device
    // refuses (reported).
    IDirectSoundBuffer* CreateDeviceBuffer(const WAVEFORMATEX* pFormat, DWORD dwBytes, DWORD dwFlags,
                                           WAVEFORMATEX* pFormatOut);

    CBaseList m_listSounds;
    CBaseList m_listEffects;
    IDirectSound* m_pDevice = nullptr;
    DWORD m_dwInitialised = 0;
    DWORD m_dwLastEffectUpdate = 0;
    DSMGRRESTOREHOOK m_pfnRestoreHook = nullptr;
    IDirectSoundBuffer* m_pPrimary = nullptr;
    DWORD m_dwCooperativeLevel = 0;
    DWORD m_dwPrimaryFlags = 0;
    DWORD m_dwForce8Bit = 0;
    char* m_pszDeviceName = nullptr;
    BYTE m_bNoFrequencyChange = 0;
};
