/*
 * Keeps the engine's named sounds in a string-keyed map and builds them from resource items, WAV
 * files, decoders or raw formats. Every load ends in FileSound, which wraps the device buffer in a
 * CSound, replaces any sound of the same name and lets the animation manager adopt it. Every
 * deletion goes through Release, which makes animations and sprites forget the sound before it is
 * deleted. The group calls walk the map and act on each playing instance of the matching buffers.
 * The enable switch and the engine-wide volume are file statics, shared by every manager and read
 * by CSound.
 */
#include "orv32/CSoundMgr.h"

#include "orv32/CAniMgr.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/COrv.h"
#include "orv32/CSound.h"
#include "orv32/CSprite.h"
#include "orv32/OrvSoundView.h"
#include "orv32/libs/DSndMgr/CDirectSoundBuffer.h"
#include "orv32/libs/DSndMgr/CDirectSoundMgr.h"
#include "orv32/libs/DSndMgr/CSoundDecoderBase.h"
#include "rez/CRezDir.h"
#include "rez/CRezItm.h"

#include <cstdio>
#include <cstring>

namespace
{
const int kFullVolume = 100;

// Only DisableSound clears this and only ResetEngineSoundState sets it again; Init and Term leave
// it alone.
BOOL s_bSoundEnabled = TRUE;
int s_nVolume = kFullVolume;

// prefix + separator + name, or the name alone for an empty prefix. False when it does
// not fit in kSoundNameBufferChars.
bool BuildName(char* pszOut, const char* pszPrefix, const char* pszSeparator, const char* pszName)
{
    // snprintf returns the length it needed, so a result of kSoundNameBufferChars or more means
    // the name was cut short and is rejected.
    int n;
    if (pszPrefix && *pszPrefix)
        n = snprintf(pszOut, kSoundNameBufferChars, "%s%s%s", pszPrefix, pszSeparator ? pszSeparator : "", pszName);
    else
        n = snprintf(pszOut, kSoundNameBufferChars, "%s", pszName);
    return n >= 0 && n < kSoundNameBufferChars;
}

bool StartsWith(const char* pszText, const char* pszStart)
{
    // An empty start matches every text, so an empty or null prefix selects all sounds.
    return strncmp(pszText, pszStart, strlen(pszStart)) == 0;
}
} // namespace

CSoundMgr::CSoundMgr(COrv* pRoot, int nID, DWORD dwFlags)
    : COrvObj(pRoot, nID, dwFlags), m_mapSounds(10), m_pDevice(nullptr), m_bDisabled(FALSE),
      m_dwDefaultMinInterval(0)
{
    // DecoderFor stops at the first empty slot, so the slots must start empty.
    for (int i = 0; i < kSoundDecoderSlots; ++i)
        m_apDecoders[i] = nullptr;
}

CSoundMgr::~CSoundMgr()
{
    Term();
}

BOOL CSoundMgr::IsValid()
{
    // A manager allowed to run without a device still counts as valid; its loads then all return
    // null.
    return m_pDevice != nullptr || m_bDisabled;
}

int CSoundMgr::Init(BOOL bAllowWithoutDevice)
{
    if (!GetRoot())
        return 0;
    return InitWithDevice(GetRoot()->GetSoundDevice(), bAllowWithoutDevice);
}

int CSoundMgr::InitWithDevice(CDirectSoundMgr* pDevice, BOOL bAllowWithoutDevice)
{
    if (!GetRoot())
        return 0;
    if (!bAllowWithoutDevice && (!pDevice || !pDevice->IsInitialised()))
        return 0;
    m_pDevice = pDevice;
    // Only a null device disables the manager; a device that is present is stored whatever its
    // state.
    m_bDisabled = pDevice == nullptr;
    s_nVolume = kFullVolume;
    return 1;
}

void CSoundMgr::Term()
{
    // Sounds are deleted first, so their buffers go back to the device before it shuts down.
    DeleteAllSounds();
    if (m_pDevice)
        m_pDevice->Shutdown();
    m_pDevice = nullptr;
    COrvObj::Term();
}

void CSoundMgr::Release(CSound* pSound)
{
    if (!pSound)
        return;
    // Animations and sprites drop their pointers first, so none of them is left holding the
    // deleted sound.
    CAniMgr* pAniMgr = GetRoot() ? GetRoot()->GetAniMgr() : nullptr;
    if (pAniMgr)
        pAniMgr->ForgetSound(pSound);
    CDynamicMgr* pDynamics = GetRoot() ? GetRoot()->GetDynamicMgr() : nullptr;
    if (pDynamics)
        pDynamics->ForEachSprite([](CSprite* pSprite, void* p) { pSprite->ForgetSound((const CSound*)p); },
                                 pSound);
    // The CSound destructor hands its buffer back to the device.
    delete pSound;
}

CSound* CSoundMgr::FindSound(const char* pszName) const
{
    void* p = nullptr;
    return pszName && m_mapSounds.Lookup(pszName, p) ? (CSound*)p : nullptr;
}

CSound* CSoundMgr::FileSound(const char* pszName, CDirectSoundBuffer* pBuffer)
{
    if (!pBuffer)
        return nullptr;
    // A buffer that cannot be filed is handed back here when a device exists.
    if (!pszName || m_bDisabled)
    {
        if (m_pDevice)
            m_pDevice->DeleteBuffer(pBuffer);
        return nullptr;
    }
    // The ID is the map count before insertion, so IDs can repeat: after filing A (ID 0) and B (ID
    // 1) and then deleting A, the next sound also gets ID 1.
    CSound* pSound = new CSound(GetRoot(), m_mapSounds.GetCount(), 0);
    pSound->SetBuffer(m_pDevice, pBuffer);
    pSound->SetMinInterval(m_dwDefaultMinInterval);
    // A sound filed under the same name gives way (and its buffer with it).
    void* pOld = nullptr;
    if (m_mapSounds.Lookup(pszName, pOld))
        Release((CSound*)pOld);
    m_mapSounds.SetAt(pszName, pSound);
    // Animation frames that name it play it, also in place of a sound it replaced.
    if (CAniMgr* pAniMgr = GetRoot() ? GetRoot()->GetAniMgr() : nullptr)
        pAniMgr->AdoptSound(pszName, pSound);
    return pSound;
}

CSound* CSoundMgr::LoadWavFromRezItem(const char* pszName, CRezItm* pItem)
{
    if (m_bDisabled || !m_pDevice || !pItem || !pszName)
        return nullptr;
    // The item's bytes are needed only while the buffer is built, so they are unloaded right
    // after, whether or not creation succeeded.
    BYTE* pData = pItem->Load();
    if (!pData)
        return nullptr;
    CDirectSoundBuffer* pBuffer = m_pDevice->CreateBufferFromWavImage(pData, pItem->GetSize(), kSoundBufferFlags, 0);
    pItem->UnLoad();
    // A null buffer from the device makes FileSound return null.
    return FileSound(pszName, pBuffer);
}

CSound* CSoundMgr::LoadWavFromRezItem(CRezItm* pItem)
{
    return pItem ? LoadWavFromRezItem(pItem->GetName(), pItem) : nullptr;
}

CSound* CSoundMgr::LoadFromRezItemWithDecoder(const char* pszName, CRezItm* pItem, CSoundDecoderBase* pDecoder)
{
    if (m_bDisabled || !m_pDevice || !pItem || !pDecoder || !pszName)
        return nullptr;
    BYTE* pData = pItem->Load();
    if (!pData)
        return nullptr;
    WAVEFORMATEX* pFormat = nullptr;
    BYTE* pPcm = nullptr;
    DWORD dwPcmBytes = 0;
    bool bDecoded = pDecoder->Decode(pData, pItem->GetSize(), &pFormat, &pPcm, &dwPcmBytes);
    pItem->UnLoad();
    if (!bDecoded)
        return nullptr;
    CDirectSoundBuffer* pBuffer = m_pDevice->CreateBufferFromPcm(pFormat, pPcm, dwPcmBytes, kSoundBufferFlags, 0);
    // The decoded data is freed whether or not the buffer was created.
    CSoundDecoderBase::FreeDecoded(pFormat, pPcm);
    return FileSound(pszName, pBuffer);
}

CSound* CSoundMgr::LoadSoundFromRezItem(const char* pszName, CRezItm* pItem)
{
    if (!pItem)
        return nullptr;
    // A WAV item is built directly; any other type needs a registered decoder with a matching type
    // code.
    if (pItem->GetType() == kSoundWavTypeCode)
        return LoadWavFromRezItem(pszName, pItem);
    CSoundDecoderBase* pDecoder = DecoderFor(pItem->GetType());
    return pDecoder ? LoadFromRezItemWithDecoder(pszName, pItem, pDecoder) : nullptr;
}

CSound* CSoundMgr::LoadFromWavFile(const char* pszName, const char* pszPath)
{
    if (m_bDisabled || !m_pDevice || !pszPath)
        return nullptr;
    return FileSound(pszName, m_pDevice->CreateBufferFromWavFile(pszPath, kSoundBufferFlags, 0));
}

CSound* CSoundMgr::CreateSound(const char* pszName, const WAVEFORMATEX* pFormat, DWORD dwBytes, DWORD dwFlags)
{
    if (m_bDisabled || !m_pDevice)
        return nullptr;
    return FileSound(pszName, m_pDevice->CreateBuffer(pFormat, dwBytes, dwFlags));
}

int CSoundMgr::LoadFromRezDir(CRezDir* pDir, const char* pszPrefix, const char* pszSeparator)
{
    if (m_bDisabled || !pDir)
        return 0;
    int nLoaded = 0;
    char szName[kSoundNameBufferChars];
    // Subdirectories are loaded first, each taking the name so far as its prefix. For example,
    // prefix sfx, separator /, subdirectory door and item open give sfx/door/open. A subdirectory
    // whose name does not fit is skipped along with its contents.
    for (CRezDir* pSub = pDir->GetFirstSubDir(); pSub; pSub = pDir->GetNextSubDir(pSub))
    {
        if (BuildName(szName, pszPrefix, pszSeparator, pSub->GetName()))
            nLoaded += LoadFromRezDir(pSub, szName, pszSeparator);
    }
    for (CRezType* pType = pDir->GetFirstType(); pType; pType = pDir->GetNextType(pType))
    {
        for (CRezItm* pItem = pDir->GetFirstItem(pType); pItem; pItem = pDir->GetNextItem(pItem))
        {
            DWORD dwType = pItem->GetType();
            if (dwType != kSoundWavTypeCode && !DecoderFor(dwType))
                continue;
            // A name that is already filed is skipped, so here the first load wins, whereas
            // FileSound replaces.
            if (!BuildName(szName, pszPrefix, pszSeparator, pItem->GetName()) || FindSound(szName))
                continue;
            if (LoadSoundFromRezItem(szName, pItem))
            {
                ++nLoaded;
                if (GetRoot())
                    GetRoot()->CallLoadProgressCallback();
            }
        }
    }
    return nLoaded;
}

void CSoundMgr::DeleteSound(CSound* pSound)
{
    POSITION pos = m_mapSounds.GetStartPosition();
    // The key is found by pointer; a sound that is not in the map is still released.
    while (pSound && pos)
    {
        CString strKey;
        void* p;
        m_mapSounds.GetNextAssoc(pos, strKey, p);
        if (p == pSound)
        {
            // Only the first key holding the pointer is removed.
            m_mapSounds.RemoveKey(strKey);
            break;
        }
    }
    Release(pSound);
}

int CSoundMgr::DeleteSoundByName(const char* pszName)
{
    CSound* pSound = FindSound(pszName);
    if (!pSound)
        return 0;
    m_mapSounds.RemoveKey(pszName);
    Release(pSound);
    return 1;
}

void CSoundMgr::DeleteAllSounds()
{
    POSITION pos = m_mapSounds.GetStartPosition();
    while (pos)
    {
        CString strKey;
        void* p;
        m_mapSounds.GetNextAssoc(pos, strKey, p);
        // The map stays unchanged until the walk ends and is then emptied in one step.
        Release((CSound*)p);
    }
    m_mapSounds.RemoveAll();
}

int CSoundMgr::DeleteByPrefix(const char* pszPrefix, const char* pszSeparator)
{
    // The prefix and the separator together form the start, so prefix sfx with separator / deletes
    // sfx/door but not sfxdoor.
    CString strStart = pszPrefix ? pszPrefix : "";
    strStart += pszSeparator ? pszSeparator : "";
    int nDeleted = 0;
    POSITION pos = m_mapSounds.GetStartPosition();
    while (pos)
    {
        CString strKey;
        void* p;
        m_mapSounds.GetNextAssoc(pos, strKey, p);
        if (StartsWith(strKey, strStart))
        {
            m_mapSounds.RemoveKey(strKey);
            Release((CSound*)p);
            ++nDeleted;
        }
    }
    return nDeleted;
}

CSound* CSoundMgr::GetFirstSound() const
{
    if (m_bDisabled)
        return nullptr;
    // The order is the map's own, not the filing order.
    POSITION pos = m_mapSounds.GetStartPosition();
    if (!pos)
        return nullptr;
    CString strKey;
    void* p;
    m_mapSounds.GetNextAssoc(pos, strKey, p);
    return (CSound*)p;
}

CSound* CSoundMgr::GetNextSound(const CSound* pSound) const
{
    if (m_bDisabled || !pSound)
        return nullptr;
    // Each call searches from the start for pSound, so stepping through n sounds takes about n²/2
    // steps. It returns null for the last sound or for one that is not filed.
    POSITION pos = m_mapSounds.GetStartPosition();
    while (pos)
    {
        CString strKey;
        void* p;
        m_mapSounds.GetNextAssoc(pos, strKey, p);
        if (p == pSound)
        {
            if (!pos)
                return nullptr;
            m_mapSounds.GetNextAssoc(pos, strKey, p);
            return (CSound*)p;
        }
    }
    return nullptr;
}

CString CSoundMgr::GetSoundName(const CSound* pSound) const
{
    POSITION pos = m_mapSounds.GetStartPosition();
    while (pSound && pos)
    {
        CString strKey;
        void* p;
        m_mapSounds.GetNextAssoc(pos, strKey, p);
        if (p == pSound)
            return strKey;
    }
    // An empty string when the sound is not filed.
    return CString();
}

BOOL CSoundMgr::HasSoundWithPrefix(const char* pszPrefix) const
{
    POSITION pos = m_mapSounds.GetStartPosition();
    while (pos)
    {
        CString strKey;
        void* p;
        m_mapSounds.GetNextAssoc(pos, strKey, p);
        if (StartsWith(strKey, pszPrefix ? pszPrefix : ""))
            return TRUE;
    }
    return FALSE;
}

DWORD CSoundMgr::GetTotalSize(const char* pszPrefix) const
{
    if (m_bDisabled)
        return 0;
    DWORD dwTotal = 0;
    POSITION pos = m_mapSounds.GetStartPosition();
    while (pos)
    {
        CString strKey;
        void* p;
        m_mapSounds.GetNextAssoc(pos, strKey, p);
        // A null prefix totals every sound.
        if (StartsWith(strKey, pszPrefix ? pszPrefix : ""))
            dwTotal += ((CSound*)p)->GetBufferSize();
    }
    return dwTotal;
}

int CSoundMgr::PlayByName(const char* pszName)
{
    // When the manager is disabled nothing is looked up and the result is 0.
    CSound* pSound = m_bDisabled ? nullptr : FindSound(pszName);
    return pSound ? pSound->Play() : 0;
}

int CSoundMgr::PlayByNameWith(const char* pszName, int nVolume, int nPan, int nFreqPercent, BOOL bLoop)
{
    CSound* pSound = m_bDisabled ? nullptr : FindSound(pszName);
    return pSound ? pSound->PlayThrottled(nVolume, nPan, nFreqPercent, bLoop) : 0;
}

int CSoundMgr::PlaySound(const char* pszName, int nX, int nRefX, int nVolumeRange, int nPanRange)
{
    CSound* pSound = m_bDisabled ? nullptr : FindSound(pszName);
    return pSound ? pSound->PlayAt(nX, nRefX, nVolumeRange, nPanRange) : 0;
}

int CSoundMgr::PlaySoundAt(const char* pszName, int nX, int nVolumeRange, int nPanRange)
{
    // A main plane is needed for the default reference; the -1 makes PlayAt take that default.
    if (m_bDisabled || !OrvSoundHasMainPlane(GetRoot()))
        return 0;
    return PlaySound(pszName, nX, -1, nVolumeRange, nPanRange);
}

int CSoundMgr::SetSoundGroup(const char* pszName, DWORD dwMask)
{
    CSound* pSound = FindSound(pszName);
    if (!pSound)
        return 0;
    pSound->SetGroupMask(dwMask);
    return 1;
}

int CSoundMgr::ForGroup(DWORD dwMask, bool bExcept, bool bVolume, int nVolume)
{
    // It returns 1 whenever it gets past this check, even if no sound matched the mask.
    if (!m_pDevice || dwMask == 0 || !m_pDevice->GetFirstSound() || m_mapSounds.GetCount() == 0)
        return 0;
    POSITION pos = m_mapSounds.GetStartPosition();
    while (pos)
    {
        CString strKey;
        void* p;
        m_mapSounds.GetNextAssoc(pos, strKey, p);
        CSound* pSound = (CSound*)p;
        CDirectSoundBuffer* pBuffer = pSound->GetBuffer();
        bool bShares = pSound->TestGroup(dwMask) != 0;
        // bExcept flips the selection. With mask 0x2, a sound with mask 0x6 is acted on by
        // StopGroup but skipped by StopAllExceptGroup; a sound with mask 0x1 is the reverse.
        if (!pBuffer || bShares == bExcept)
            continue;
        // Each playing instance of the buffer is stopped or given the volume directly.
        for (CDirectSoundInstLink* pLink = pBuffer->GetFirstInstanceLink(); pLink;
             pLink = (CDirectSoundInstLink*)pLink->GetNext())
        {
            if (bVolume)
                pLink->m_pInstance->SetVolume(nVolume);
            else
                pLink->m_pInstance->Stop();
        }
    }
    return 1;
}

int CSoundMgr::StopGroup(DWORD dwMask)
{
    return ForGroup(dwMask, false, false, 0);
}

int CSoundMgr::StopAllExceptGroup(DWORD dwMask)
{
    return ForGroup(dwMask, true, false, 0);
}

int CSoundMgr::SetGroupVolume(DWORD dwMask, int nVolume)
{
    return ForGroup(dwMask, false, true, nVolume);
}

int CSoundMgr::SetPrimaryFormatFromSound(CSound* pSound, BOOL bForceStereo, BOOL bStart)
{
    if (!m_pDevice || !pSound || !pSound->GetBuffer())
        return 0;
    WAVEFORMATEX format;
    memset(&format, 0, sizeof(format));
    if (!pSound->GetBuffer()->GetFormat(&format, sizeof(format)))
        return 0;
    // A mono format becomes stereo by doubling the byte rate and the block align: 22050 Hz 16-bit
    // mono, at 44100 bytes per second with align 2, becomes 88200 and 4.
    if (bForceStereo && format.nChannels == 1)
    {
        format.nChannels = 2;
        format.nAvgBytesPerSec *= 2;
        format.nBlockAlign = (WORD)(format.nBlockAlign * 2);
    }
    if (!m_pDevice->SetPrimaryFormat(&format))
        return 0;
    if (bStart && !m_pDevice->PlayPrimaryBuffer())
        return 0;
    return 1;
}

int CSoundMgr::SetPrimaryFormatFromSounds(BOOL bForceStereo, BOOL bStart)
{
    if (!m_pDevice)
        return 0;
    POSITION pos = m_mapSounds.GetStartPosition();
    while (pos)
    {
        CString strKey;
        void* p;
        m_mapSounds.GetNextAssoc(pos, strKey, p);
        // The first sound in map order that has a buffer sets the format; the others are not
        // consulted.
        if (((CSound*)p)->GetBuffer())
            return SetPrimaryFormatFromSound((CSound*)p, bForceStereo, bStart);
    }
    return 0;
}

int CSoundMgr::AddDecoder(CSoundDecoderBase* pDecoder)
{
    if (!pDecoder)
        return 0;
    // The first empty slot is taken and the slot after it is cleared, so the list still ends at
    // its first null for DecoderFor. It returns 0 when every slot is full.
    for (int i = 0; i < kSoundDecoderSlots; ++i)
    {
        if (m_apDecoders[i])
            continue;
        m_apDecoders[i] = pDecoder;
        if (i + 1 < kSoundDecoderSlots)
            m_apDecoders[i + 1] = nullptr;
        return 1;
    }
    return 0;
}

CSoundDecoderBase* CSoundMgr::DecoderFor(DWORD dwType) const
{
    for (int i = 0; i < kSoundDecoderSlots && m_apDecoders[i]; ++i)
        if (m_apDecoders[i]->GetTypeCode() == dwType)
            return m_apDecoders[i];
    return nullptr;
}

int CSoundMgr::UpdateEffects()
{
    return m_pDevice ? m_pDevice->UpdateEffects((DWORD)-1) : 0;
}

void CSoundMgr::StopAllSounds()
{
    if (m_pDevice)
        m_pDevice->StopAll();
}

// Stops everything the device plays, then deletes every sound; the device itself stays up.
void CSoundMgr::StopAll()
{
    StopAllSounds();
    DeleteAllSounds();
}

int CSoundMgr::GetVolume()
{
    return s_nVolume;
}

void CSoundMgr::SetVolume(int nPercent)
{
    // Clamped to 0..100, so 150 becomes 100 and -5 becomes 0.
    s_nVolume = nPercent < 0 ? 0 : nPercent > kFullVolume ? kFullVolume : nPercent;
}

BOOL CSoundMgr::IsSoundEnabled()
{
    return s_bSoundEnabled;
}

void CSoundMgr::DisableSound()
{
    s_bSoundEnabled = FALSE;
}

void CSoundMgr::ResetEngineSoundState()
{
    s_bSoundEnabled = TRUE;
    s_nVolume = kFullVolume;
}
