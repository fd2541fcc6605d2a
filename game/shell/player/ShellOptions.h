// The option settings: the switches, volumes and counters that the game manager reads at
// start-up (CGameMgr::LoadOptions) and writes at shutdown (CGameMgr::SaveOptions), kept
// in between in these globals and the manager's fields. Main thread only.
#pragma once

#include "online/CContentUpdateClient.h"

#include <cstdint>

// Text sizes, terminator included.
const int kEmailSize = 255;
const int kAppGuidSize = 64;
// Read buffers: an "AppGuid" that does not fit 63 bytes reads as empty and is replaced.
const int kAppGuidReadSize = 63;
// The level both modes start from when none is stored.
const int kDefaultLevel = 20;
// The content-update client's "last processed update" when none is stored.
const int64_t kDefaultLastUpdateProcessed = kContentFirstStartIndex;

extern int g_nMusicVolume;
extern int g_nEffectsVolume;
extern int g_nMusicTrack;
extern bool g_bDisableAllAudio;
extern bool g_bDisableLowMemDS;
extern bool g_bDisableFreqControl;
extern bool g_bForceAudioDS;
extern bool g_bConvertSoundsTo8Bit;
extern bool g_bConvertSounds44to22;
extern bool g_bDisableSysMemToVid;
extern bool g_bFullScreen32Bit;
extern bool g_bPreLoadAllImages;
extern bool g_bDisableOptiBlits;
extern bool g_bDidSlowFps;
extern bool g_bDisableWaterEffects;
extern bool g_bAlwaysConnected;
extern bool g_bAlwaysDownload;
extern bool g_bNeverDownload;
// Not stored: set by the download box when it starts, so that the title offers the download
// at most once a run.
extern bool g_bDownloadDoneThisRun;
extern bool g_bDisableWorldRecords;
extern bool g_bEmailPosted;
extern bool g_bDidEmailDlg;
extern char g_szEmail[kEmailSize];
extern char g_szAppGuid[kAppGuidSize];
extern int64_t g_nLastGetContentTime;

// Puts every option back to its initial value.
void ResetShellOptions();

// A 64-bit value stored as decimal text under a preference key of its own: the default
// when absent or not a whole decimal number in range; *pbFound (may be null) tells which.
int64_t ReadPreferenceInt64(const char* pszKey, int64_t nDefault, bool* pbFound);
