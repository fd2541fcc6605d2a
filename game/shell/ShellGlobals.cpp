// The shell's process-wide values.
#include "game/shell/ShellGlobals.h"

CZorInfo g_ZorInfo;
CZorLog g_GameLog;
CZorText g_ZorText;
// Starts off: LogPrintf writes nothing until something sets this.
bool g_bLoggingOn = false;

// These path arrays have static storage and start zero-filled, so they are empty strings until
// start-up fills them.
char g_szDataFolder[kShellPathSize];
char g_szSettingsFile[kShellPathSize];
char g_szPictureDbPath[kShellPathSize];
// The only text global with a non-empty starting value.
char g_szLanguage[kLanguageSize] = "english";
char g_szVersion[kVersionTextSize];
char g_szFullVersion[kVersionTextSize];
char g_szChannelId[kChannelIdSize];
uint64_t g_nProgramStartTime = 0;

// Clock and frame delta start at 0 and stay there until the frame loop sets them.
DWORD g_dwGameClock = 0;
DWORD g_dwGameFrameDelta = 0;
int g_nMouseX = 0;
int g_nMouseY = 0;

bool g_bZimStartup = false;

#include "orv32/COrv.h"
#include "rez/CRezMgr.h"

// Null until the engine is created. Code that may run before that checks IsEngineValid instead of
// using the pointer.
COrv* g_pOrv = nullptr;
CRezMgr g_RezMgr;

bool IsEngineValid()
{
    // The null test comes first, so IsValid is only called on an existing engine.
    return g_pOrv && g_pOrv->IsValid();
}

// Globals of CCheatCodeMgr and CSpriteNumCounter.
#include "game/shell/CCheatCodeMgr.h"
#include "game/shell/CSpriteNumCounter.h"

CCheatCodeMgr g_CheatCodeMgr;
CSpriteNumCounter g_PlayCounters[kPlayCounterCount];
// GameDialogs
#include "framework/CZorWebLinkList.h"
#include "game/shell/GameDialogs.h"

CZorWebLinkList g_DialogWebLinks;
// CMusicLoader, CGameMgrSave, CPlayStateBase.
#include "game/shell/CMusicLoader.h"
#include "game/shell/CPlayStateBase.h"

CMusicLoader g_MusicLoader;
int g_nCurrentMusicTrack = 0;
int g_nPlayingMusicTrack = 0;
int g_nGameMode = 0;
// Null while no play screen is active.
CPlayStateBase* g_pPlayState = nullptr;

// Message boxes (CMessageBoxState).
#include "game/shell/CMessageBoxState.h"

// The braced values follow MessageBoxParams' member order, so reordering or adding members there
// means editing this list too.
MessageBoxParams g_BoxParams = {
    {0}, false, {0}, {1, 0, 0, 0}, 1, 0, kBoxDefaultHeaderFontSize, kBoxDefaultBodyFontSize, false, 0, 0, 0, 0,
    nullptr};

// Profiles: CUserProfile.h, CUserList.h.
#include "game/shell/CUserList.h"

CUserProfile g_CurrentUser;
CUserList g_UserList;

// Option settings: ShellOptions.h, ShellOptions.cpp.
#include "game/shell/ShellOptions.h"

int g_nMusicVolume = 100;
int g_nEffectsVolume = 100;
int g_nMusicTrack = 1;
bool g_bDisableAllAudio = false;
bool g_bDisableLowMemDS = false;
bool g_bDisableFreqControl = false;
bool g_bForceAudioDS = false;
bool g_bConvertSoundsTo8Bit = false;
bool g_bConvertSounds44to22 = false;
bool g_bDisableSysMemToVid = false;
bool g_bFullScreen32Bit = true;
bool g_bPreLoadAllImages = false;
bool g_bDisableOptiBlits = false;
bool g_bDidSlowFps = false;
bool g_bDisableWaterEffects = true;
bool g_bAlwaysConnected = false;
bool g_bAlwaysDownload = false;
bool g_bNeverDownload = false;
bool g_bDisableWorldRecords = false;
// Once set, PostEmailAddress returns at once, so the address is posted at most once per run.
bool g_bEmailPosted = false;
bool g_bDidEmailDlg = false;
// Zero-filled, hence empty; PostEmailAddress posts nothing while the first byte is 0.
char g_szEmail[kEmailSize];
char g_szAppGuid[kAppGuidSize];
int64_t g_nLastGetContentTime = 0;
