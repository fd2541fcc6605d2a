// The engine's sounds by name: loaded from WAV items, registered decoders, WAV files or
// made empty; played whole, by screen position or by group; stopped and re-levelled by
// group. Also keeps the engine-wide sound switch and volume. Owned by the engine root,
// which brings the sound device; owns its sounds, never the device or the decoders. Main
// thread only.
#pragma once

#include "orv32/COrvObj.h"
#include "orv32/libs/DSndMgr/DSoundTypes.h"
#include "platform/CMapStringToPtr.h"
#include "platform/CString.h"

class CDirectSoundBuffer;
class CDirectSoundMgr;
class CRezDir;
class CRezItm;
class CSound;
class CSoundDecoderBase;

// Flags of every buffer the manager creates: static, software, frequency, pan and volume
// control, precise play cursor.
const DWORD kSoundBufferFlags = 0x100EA;
// "WAV" packed as the archive packs item types.
const DWORD kSoundWavTypeCode = 0x00574156;
// The number of decoder slots.
const int kSoundDecoderSlots = 10;
// Names of sounds loaded from a directory tree are built in a buffer of this many
// characters; a longer name is refused.
const int kSoundNameBufferChars = 256;
// The sound group of music.
const DWORD kSoundGroupMusic = 2;

class CSoundMgr : public COrvObj
{
public:
    CSoundMgr(COrv* pRoot, int nID, DWORD dwFlags);
    ~CSoundMgr() override;

    // A device exists or the manager is disabled.
    BOOL IsValid() override;
    using COrvObj::Init;
    // Takes the root's sound device. 0 without a root; without a working device 0 unless
    // bAllowWithoutDevice, when the manager runs disabled. Sets the engine volume to 100.
    virtual int Init(BOOL bAllowWithoutDevice);
    // Init with a device other than the root's (tests hand in one that renders on demand).
    int InitWithDevice(CDirectSoundMgr* pDevice, BOOL bAllowWithoutDevice);
    // Deletes every sound, shuts the device down and forgets it.
    void Term() override;

    CSound* FindSound(const char* pszName) const;
    BOOL HasSound(const char* pszName) const { return FindSound(pszName) != nullptr; }

    // Loaders: each gives the new sound (filed under the name, replacing and deleting a
    // sound of that name) or null.
    // A "WAV" item, or an item of a registered decoder's type (first slot first).
    CSound* LoadSoundFromRezItem(const char* pszName, CRezItm* pItem);
    CSound* LoadWavFromRezItem(const char* pszName, CRezItm* pItem);
    CSound* LoadWavFromRezItem(CRezItm* pItem);
    CSound* LoadFromRezItemWithDecoder(const char* pszName, CRezItm* pItem, CSoundDecoderBase* pDecoder);
    CSound* LoadFromWavFile(const char* pszName, const char* pszPath);
    // An empty sound of the format and size.
    CSound* CreateSound(const char* pszName, const WAVEFORMATEX* pFormat, DWORD dwBytes, DWORD dwFlags);
    // Loads every sound of the directory tree not yet loaded, names built as the animation
    // manager builds them; the number loaded. 0 when disabled.
    int LoadFromRezDir(CRezDir* pDir, const char* pszPrefix, const char* pszSeparator);

    void DeleteSound(CSound* pSound);
    // 0 when the name is not filed, else 1.
    int DeleteSoundByName(const char* pszName);
    void DeleteAllSounds();
    // Deletes the sounds whose names begin with prefix + separator; the number deleted.
    int DeleteByPrefix(const char* pszPrefix, const char* pszSeparator);

    // In map order; null at the end, for a sound that is not filed, or when disabled.
    CSound* GetFirstSound() const;
    CSound* GetNextSound(const CSound* pSound) const;
    CString GetSoundName(const CSound* pSound) const;
    int GetCount() const { return m_mapSounds.GetCount(); }
    BOOL HasSoundWithPrefix(const char* pszPrefix) const;
    // Bytes of the buffers of the sounds whose names begin with the prefix (all for
    // null or ""); 0 when disabled.
    DWORD GetTotalSize(const char* pszPrefix) const;

    int PlayByName(const char* pszName);
    int PlayByNameWith(const char* pszName, int nVolume, int nPan, int nFreqPercent, BOOL bLoop);
    int PlaySound(const char* pszName, int nX, int nRefX, int nVolumeRange, int nPanRange);
    // 0 unless the world has a main plane.
    int PlaySoundAt(const char* pszName, int nX, int nVolumeRange, int nPanRange);

    // 0 for a name that is not filed.
    int SetSoundGroup(const char* pszName, DWORD dwMask);
    // Each 0 without a device, for a mask of 0, when the device holds no buffer or no
    // sound is filed; else 1.
    int StopGroup(DWORD dwMask);
    // Sounds of no group are stopped too.
    int StopAllExceptGroup(DWORD dwMask);
    int SetGroupVolume(DWORD dwMask, int nVolume);

    // The primary buffer takes the sound's format (mono doubled to stereo when asked) and,
    // with bStart, starts playing. 1 on success.
    int SetPrimaryFormatFromSound(CSound* pSound, BOOL bForceStereo, BOOL bStart);
    // The same with the first filed sound that has a buffer.
    int SetPrimaryFormatFromSounds(BOOL bForceStereo, BOOL bStart);

    // Into the first empty slot; 0 when all are taken. Not owned.
    int AddDecoder(CSoundDecoderBase* pDecoder);
    // The effect update of the device for the current tick; 0 without a device.
    int UpdateEffects();
    void StopAllSounds();
    // Stops everything the device plays and deletes every sound (the root's StopSounds).
    virtual void StopAll();

    CDirectSoundMgr* GetDevice() const { return m_pDevice; }
    BOOL IsDisabled() const { return m_bDisabled; }
    void SetDefaultMinInterval(DWORD dwMs) { m_dwDefaultMinInterval = dwMs; }

    // The engine-wide switch and volume percentage every play obeys.
    static int GetVolume();
    static void SetVolume(int nPercent);
    static BOOL IsSoundEnabled();
    static void DisableSound();
    // Back to the start state: enabled, volume 100 (tests restore it).
    static void ResetEngineSoundState();

private:
    // Files a new sound over the buffer; null (deleting the buffer) when disabled.
    CSound* FileSound(const char* pszName, CDirectSoundBuffer* pBuffer);
    // The decoder of the first filled slot that handles the type, or null.
    CSoundDecoderBase* DecoderFor(DWORD dwType) const;
    // Shared body of the group operations: stop, or set the volume with bVolume.
    int ForGroup(DWORD dwMask, bool bExcept, bool bVolume, int nVolume);

    CMapStringToPtr m_mapSounds;
    CDirectSoundMgr* m_pDevice;
    BOOL m_bDisabled;
    DWORD m_dwDefaultMinInterval;
    CSoundDecoderBase* m_apDecoders[kSoundDecoderSlots];
};
