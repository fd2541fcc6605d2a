// The music loader and the music track functions.
#include "game/shell/sound/CMusicLoader.h"

#include <cstdio>
#include <cstring>

#include "game/shell/core/GameEngine.h"
#include "game/shell/player/ShellOptions.h"
#include "lib/ZorStd/ZorRand.h"
#include "orv32/COrv.h"
#include "orv32/CSound.h"
#include "orv32/CSoundMgr.h"
#include "platform/StrFuncs.h"
#include "rez/CRezMgr.h"

namespace
{
CSoundMgr* Sounds()
{
    return g_pOrv ? g_pOrv->GetSoundMgr() : nullptr;
}

CSound* FindLoaded(const char* pszName)
{
    CSoundMgr* pSounds = Sounds();
    return pSounds && pszName ? pSounds->FindSound(pszName) : nullptr;
}
} // namespace

CMusicLoader::CMusicLoader()
{
    // Zeroing every name leaves each slot free, which QueueUnload and Update detect by a zero
    // first character.
    Empty();
}

CMusicLoader::~CMusicLoader()
{
    Empty();
}

bool CMusicLoader::Init()
{
    Empty();
    return true;
}

void CMusicLoader::Term()
{
    Empty();
}

void CMusicLoader::Empty()
{
    m_nPending = 0;
    memset(m_aszPending, 0, sizeof(m_aszPending));
}

const char* CMusicLoader::GetPendingName(int nSlot) const
{
    return nSlot >= 0 && nSlot < kMusicUnloadSlots ? m_aszPending[nSlot] : nullptr;
}

CSound* CMusicLoader::Load(const char* pszPath, const char* pszName)
{
    CSoundMgr* pSounds = Sounds();
    if (!pszPath || !pszName || !pSounds)
        return nullptr;
    // A sound already loaded is returned as it is, without checking the path or setting its group.
    if (CSound* pLoaded = pSounds->FindSound(pszName))
        return pLoaded;
    // The WAV item wins; OGG is looked up only when no WAV item is at the path.
    CRezItm* pItem = g_RezMgr.GetItemFromPathAndType(pszPath, kMusicWavType);
    if (!pItem)
        pItem = g_RezMgr.GetItemFromPathAndType(pszPath, kMusicOggType);
    if (!pItem)
        return nullptr;
    CSound* pSound = pSounds->LoadSoundFromRezItem(pszName, pItem);
    if (pSound)
        pSound->SetGroupMask(kSoundGroupMusic);
    return pSound;
}

bool CMusicLoader::QueueUnload(const char* pszName)
{
    if (!pszName || !*pszName || !FindLoaded(pszName))
        return false;
    // A track stopped twice is queued once: a second slot would only wait for the same
    // sound and could fill the queue.
    int nFree = -1;
    // One pass both notes the first free slot and looks for the name, compared over
    // kMusicNameChars - 1 characters, the most a slot holds besides its terminator.
    for (int i = 0; i < kMusicUnloadSlots; ++i)
    {
        if (!m_aszPending[i][0])
        {
            if (nFree < 0)
                nFree = i;
        }
        else if (strncmp(m_aszPending[i], pszName, kMusicNameChars - 1) == 0)
            return true;
    }
    // m_nPending counts the filled slots, so either test rejects a full queue.
    if (m_nPending >= kMusicUnloadSlots || nFree < 0)
        return false;
    StrCopyN(m_aszPending[nFree], pszName, kMusicNameChars);
    m_nPending++;
    return true;
}

bool CMusicLoader::TryUnload(const char* pszName)
{
    CSound* pSound = FindLoaded(pszName);
    // A sound still playing, such as one still fading out after StopMusic, keeps its slot and is
    // tried again on the next Update.
    if (!pSound || pSound->IsPlaying())
        return false;
    Sounds()->DeleteSound(pSound);
    return true;
}

void CMusicLoader::Update()
{
    if (m_nPending <= 0)
        return;
    for (int i = 0; i < kMusicUnloadSlots; ++i)
    {
        if (!m_aszPending[i][0])
            continue;
        // A name whose sound went away by other means (a screen's own unload, the engine
        // shutting down) leaves its slot too, or the queue would fill up for good.
        if (TryUnload(m_aszPending[i]) || !FindLoaded(m_aszPending[i]))
        {
            m_aszPending[i][0] = 0;
            if (m_nPending > 0)
                m_nPending--;
        }
    }
}

void MusicTrackName(int nTrack, char* pszName)
{
    // Track 0 gives MUSIC_TITLE and track 3 gives MUSIC_PLAY3; snprintf cuts the name to fit
    // kMusicNameChars.
    if (nTrack == kTitleMusicTrack)
        snprintf(pszName, kMusicNameChars, "MUSIC_TITLE");
    else
        snprintf(pszName, kMusicNameChars, "MUSIC_PLAY%i", nTrack);
}

void StopMusic(DWORD dwFadeMs)
{
    char szName[kMusicNameChars];
    // When that track was never loaded, both the fade and QueueUnload do nothing.
    MusicTrackName(g_nPlayingMusicTrack, szName);
    if (CSound* pSound = FindLoaded(szName))
        pSound->FadeVolume(0, dwFadeMs, TRUE);
    g_MusicLoader.QueueUnload(szName);
}

void PlayMusicTrack(int nTrack, DWORD dwFadeMs)
{
    // When nTrack is already playing, Load below finds that same sound, so it is started and faded
    // up again while its name stays queued, unloaded only once it has stopped.
    StopMusic(dwFadeMs);
    char szName[kMusicNameChars];
    MusicTrackName(nTrack, szName);
    // The sound name doubles as the archive path.
    CSound* pSound = g_MusicLoader.Load(szName, szName);
    if (!pSound)
        return;
    pSound->PlayOnBuffer(1, 0, 0, TRUE);
    pSound->FadeVolume(g_nMusicVolume, dwFadeMs, FALSE);
    // Both tracks change only when loading succeeded.
    g_nCurrentMusicTrack = nTrack;
    g_nPlayingMusicTrack = nTrack;
}

void PlayNextMusicTrack(DWORD dwFadeMs)
{
    g_nCurrentMusicTrack++;
    // With kLastPlayMusicTrack at 1, track 1 goes to 2 and wraps back to 1.
    if (g_nCurrentMusicTrack > kLastPlayMusicTrack)
        g_nCurrentMusicTrack = 1;
    PlayMusicTrack(g_nCurrentMusicTrack, dwFadeMs);
}

void PlayMusicTrack2(DWORD dwFadeMs)
{
    g_nCurrentMusicTrack = 2;
    PlayMusicTrack(g_nCurrentMusicTrack, dwFadeMs);
}

void PickRandomMusicTrack()
{
    // Only sets the wanted track; nothing plays until a PlayMusicTrack call.
    g_nCurrentMusicTrack = RandInRange(1, kLastPlayMusicTrack);
}

int GetCurrentMusicTrack()
{
    return g_nCurrentMusicTrack;
}
