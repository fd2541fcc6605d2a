// The shell's process-wide values.
#include "game/shell/ShellGlobals.h"

CZorInfo g_ZorInfo;
CZorLog g_GameLog;
CZorText g_ZorText;
bool g_bLoggingOn = false;

char g_szDataFolder[kShellPathSize];
char g_szSettingsFile[kShellPathSize];
char g_szPictureDbPath[kShellPathSize];
char g_szLanguage[kLanguageSize] = "english";
char g_szVersion[kVersionTextSize];
char g_szFullVersion[kVersionTextSize];
char g_szChannelId[kChannelIdSize];
uint64_t g_nProgramStartTime = 0;

DWORD g_dwGameClock = 0;
DWORD g_dwGameFrameDelta = 0;
int g_nMouseX = 0;
int g_nMouseY = 0;

bool g_bZimStartup = false;

#include "orv32/COrv.h"
#include "rez/CRezMgr.h"

COrv* g_pOrv = nullptr;
CRezMgr g_RezMgr;

bool IsEngineValid()
{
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
CPlayStateBase* g_pPlayState = nullptr;
// Profiles: CUserProfile.h, CUserList.h.
#include "game/shell/CUserList.h"

CUserProfile g_CurrentUser;
CUserList g_UserList;
