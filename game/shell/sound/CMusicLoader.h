// Music: tracks loaded from the archives on demand into the engine's sound catalogue (sound
// group 2), played looping with fades, and unloaded in the background once they have
// stopped. One global loader (g_MusicLoader), emptied at start-up and shutdown and pumped
// once a frame by the game manager. Main thread only.
#pragma once

#include "platform/WinTypes.h"

class CSound;

// Pending unloads and the characters of one pending name (terminator included).
const int kMusicUnloadSlots = 10;
const int kMusicNameChars = 100;
// The title music is track 0; play music tracks are 1..kLastPlayMusicTrack.
const int kTitleMusicTrack = 0;
const int kLastPlayMusicTrack = 1;
// "WAV" and "OGG" packed as the archive packs item types.
const DWORD kMusicWavType = 0x00574156;
const DWORD kMusicOggType = 0x004F4747;

class CMusicLoader
{
public:
    CMusicLoader();
    ~CMusicLoader();
    CMusicLoader(const CMusicLoader&) = delete;
    CMusicLoader& operator=(const CMusicLoader&) = delete;

    // Each empties the queue; Init returns true.
    bool Init();
    void Term();

    // The sound already loaded under the name, else the "WAV" (then "OGG") archive item at
    // the path loaded under the name and put into the music group. Null when either text is
    // missing, there is no engine, or no item of those types is at the path.
    CSound* Load(const char* pszPath, const char* pszName);
    // Queues the loaded sound's name for unloading once it has stopped. False for a null or
    // empty name, a sound that is not loaded, or a full queue; a name already queued is not
    // queued again (true).
    bool QueueUnload(const char* pszName);
    // Removes and deletes the sound when it is loaded and not playing; false otherwise.
    bool TryUnload(const char* pszName);
    // Frees every slot whose sound has been unloaded now or is no longer loaded.
    void Update();

    int GetPendingCount() const { return m_nPending; }
    // The name in the slot, "" when free; null outside 0..kMusicUnloadSlots - 1.
    const char* GetPendingName(int nSlot) const;

private:
    void Empty();

    int m_nPending;
    char m_aszPending[kMusicUnloadSlots][kMusicNameChars];
};

extern CMusicLoader g_MusicLoader;
// The track the game wants (saved with a game) and the one last started.
extern int g_nCurrentMusicTrack;
extern int g_nPlayingMusicTrack;

// Stops the playing track with a fade, then loads the track ("MUSIC_TITLE" for 0, else
// "MUSIC_PLAY<n>") and starts it looping at volume 1, fading up to the music volume over
// dwFadeMs. A track that cannot be loaded is skipped.
void PlayMusicTrack(int nTrack, DWORD dwFadeMs);
// Fades the playing track out to silence over dwFadeMs, stopping it at the end, and
// queues it for unloading.
void StopMusic(DWORD dwFadeMs);
// The next play track (wrapping after the last one to the first).
void PlayNextMusicTrack(DWORD dwFadeMs);
void PlayMusicTrack2(DWORD dwFadeMs);
// Picks the play track for the next game.
void PickRandomMusicTrack();
int GetCurrentMusicTrack();
// The sound name of a track, into a buffer of kMusicNameChars characters.
void MusicTrackName(int nTrack, char* pszName);
