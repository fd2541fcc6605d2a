// The game's global objects, all defined in this one file: C++ builds the objects of one
// file top to bottom and destroys them in the reverse order, while the order across files
// is unspecified. Constructors only clear; CGameMgr::Init sets the objects up and
// CGameMgr::Term undoes it. Each object is entered in the registration log right after it
// is built and reported to the destruction hook right before it is destroyed.
#include "game/shell/core/ShellGlobals.h"

#include "game/shell/core/CStartValues.h"

#include "data/CZorInfo.h"
#include "framework/CZorGuiMgr.h"
#include "framework/CZorLog.h"
#include "framework/CZorText.h"
#include "framework/CZorWebLinkList.h"
#include "game/shell/boxes/CGameplayState.h"
#include "game/shell/boxes/CMessageBoxState.h"
#include "game/shell/boxes/CPopupTipState.h"
#include "game/shell/core/CBuildParams.h"
#include "game/shell/core/CGameApp.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CGameWnd.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellContentUpdate.h"
#include "game/shell/core/ShellHighScores.h"
#include "game/shell/core/ShellServerPost.h"
#include "game/shell/draw/GameDraw.h"
#include "game/shell/player/CUserList.h"
#include "game/shell/player/ShellOptions.h"
#include "game/shell/screens/CTitleState.h"
#include "game/shell/sound/CMusicLoader.h"
#include "game/shell/util/GameDialogs.h"
#include "game/shell/util/GameUtil.h"
#include "game/shell/widgets/CCheatCodeMgr.h"
#include "game/shell/widgets/CSpriteNumCounter.h"
#include "orv32/COrv.h"
#include "data/CZorFixup.h"
#include "game/shell/screens/CScoresState.h"
#include "rez/CRezMgr.h"
#include "rez/CZorRezWrapRezMgr.h"

namespace
{
// The registration log. Plain data, set before any object of this file is built.
const int kMaxGlobalObjects = 64;
const char* s_apszRegistered[kMaxGlobalObjects];
int s_nRegistered = 0;
GLOBALDESTROYPROC s_pfnDestroyHook = nullptr;

// Defined right after its object: built after it, so destroyed right before it.
class CGlobalRegistration
{
public:
    explicit CGlobalRegistration(const char* pszName) : m_pszName(pszName)
    {
        if (s_nRegistered < kMaxGlobalObjects)
            s_apszRegistered[s_nRegistered++] = pszName;
    }
    ~CGlobalRegistration()
    {
        if (s_pfnDestroyHook)
            s_pfnDestroyHook(m_pszName);
    }

private:
    const char* m_pszName;
};
} // namespace

#define REGISTER_GLOBAL(name) static CGlobalRegistration s_reg_##name(#name)

// Plain values: constant-initialised before anything runs.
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
DWORD g_dwPlayClickBlockDeadline = 0;
COrv* g_pOrv = nullptr;
int g_nCurrentMusicTrack = 0;
int g_nPlayingMusicTrack = 0;
int g_nGameMode = 0;
CPlayStateBase* g_pPlayState = nullptr;
MessageBoxParams g_BoxParams = {
    {0}, false, {0}, {1, 0, 0, 0}, 1, 0, kBoxDefaultHeaderFontSize, kBoxDefaultBodyFontSize, false, 0, 0, 0, 0,
    nullptr};
char g_szBoxTextId[kBoxTextIdSize];
DWORD g_dwNextTitleMusicTime = 0;
bool g_bDownloadDoneThisRun = false;
int g_nGamesStartedThisRun = 0;
bool g_bCustomPuzzleGame = false;
bool g_bGameActive = false;
int g_nNumTipPages = 5;
int g_nCurrentTipPage = 1;
bool g_bResumePlay = false;
int g_nPlaySubState = 0;
DWORD g_nLastTipTime = 0;
char g_szPopupTipTitleId[kTipTextIdSize];
char g_szPopupTipBodyId[kTipTextIdSize];
// The latest entry and its online ranks are the boards' own (online/HighScoreBoards.cpp).
int g_nLatestLocalRank = 0;
FinishedGameScore g_FinishedGame = {0, 0, 0, 0, {0}, 0};
bool g_bGameCheated = false;

// Option settings: ShellOptions.h, ShellOptions.cpp.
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
bool g_bEmailPosted = false;
bool g_bDidEmailDlg = false;
char g_szEmail[kEmailSize];
char g_szAppGuid[kAppGuidSize];
int64_t g_nLastGetContentTime = 0;

namespace
{
// Every plain value above, put back by CStartValues::RestoreAll; a new one joins the list.
const StartValue s_aShellValues[] = {
    MakeStartValue(g_bLoggingOn),
    MakeStartValue(g_szDataFolder),
    MakeStartValue(g_szSettingsFile),
    MakeStartValue(g_szPictureDbPath),
    MakeStartValue(g_szLanguage),
    MakeStartValue(g_szVersion),
    MakeStartValue(g_szFullVersion),
    MakeStartValue(g_szChannelId),
    MakeStartValue(g_nProgramStartTime),
    MakeStartValue(g_dwGameClock),
    MakeStartValue(g_dwGameFrameDelta),
    MakeStartValue(g_nMouseX),
    MakeStartValue(g_nMouseY),
    MakeStartValue(g_bZimStartup),
    MakeStartValue(g_dwPlayClickBlockDeadline),
    MakeStartValue(g_pOrv),
    MakeStartValue(g_nCurrentMusicTrack),
    MakeStartValue(g_nPlayingMusicTrack),
    MakeStartValue(g_nGameMode),
    MakeStartValue(g_pPlayState),
    MakeStartValue(g_BoxParams),
    MakeStartValue(g_szBoxTextId),
    MakeStartValue(g_dwNextTitleMusicTime),
    MakeStartValue(g_bDownloadDoneThisRun),
    MakeStartValue(g_nGamesStartedThisRun),
    MakeStartValue(g_bCustomPuzzleGame),
    MakeStartValue(g_bGameActive),
    MakeStartValue(g_nNumTipPages),
    MakeStartValue(g_nCurrentTipPage),
    MakeStartValue(g_bResumePlay),
    MakeStartValue(g_nPlaySubState),
    MakeStartValue(g_nLastTipTime),
    MakeStartValue(g_szPopupTipTitleId),
    MakeStartValue(g_szPopupTipBodyId),
    MakeStartValue(g_nLatestLocalRank),
    MakeStartValue(g_FinishedGame),
    MakeStartValue(g_bGameCheated),
    MakeStartValue(g_nMusicVolume),
    MakeStartValue(g_nEffectsVolume),
    MakeStartValue(g_nMusicTrack),
    MakeStartValue(g_bDisableAllAudio),
    MakeStartValue(g_bDisableLowMemDS),
    MakeStartValue(g_bDisableFreqControl),
    MakeStartValue(g_bForceAudioDS),
    MakeStartValue(g_bConvertSoundsTo8Bit),
    MakeStartValue(g_bConvertSounds44to22),
    MakeStartValue(g_bDisableSysMemToVid),
    MakeStartValue(g_bFullScreen32Bit),
    MakeStartValue(g_bPreLoadAllImages),
    MakeStartValue(g_bDisableOptiBlits),
    MakeStartValue(g_bDidSlowFps),
    MakeStartValue(g_bDisableWaterEffects),
    MakeStartValue(g_bAlwaysConnected),
    MakeStartValue(g_bAlwaysDownload),
    MakeStartValue(g_bNeverDownload),
    MakeStartValue(g_bDisableWorldRecords),
    MakeStartValue(g_bEmailPosted),
    MakeStartValue(g_bDidEmailDlg),
    MakeStartValue(g_szEmail),
    MakeStartValue(g_szAppGuid),
    MakeStartValue(g_nLastGetContentTime),
};
const CStartValues s_shellStart(s_aShellValues);
} // namespace


// The build's overrides, read before everything else at start-up.
CBuildParams g_BuildParams;
REGISTER_GLOBAL(g_BuildParams);

// The objects, in the game's order.
CZorGuiMgr g_TitleGuiMgr;
REGISTER_GLOBAL(g_TitleGuiMgr);
CHighScoreMgr g_HighScores[kHighScoreBoards];
REGISTER_GLOBAL(g_HighScores);
CZorGuiMgr g_ScoresGuiMgr;
REGISTER_GLOBAL(g_ScoresGuiMgr);
CCheatCodeMgr g_CheatCodeMgr;
REGISTER_GLOBAL(g_CheatCodeMgr);
CSpriteNumCounter g_PlayCounters[kPlayCounterCount];
REGISTER_GLOBAL(g_PlayCounters);
CRezMgr g_RezMgr;
REGISTER_GLOBAL(g_RezMgr);
// Bound to g_RezMgr, built just before it.
CZorRezWrapRezMgr g_InfoRezSource(&g_RezMgr);
REGISTER_GLOBAL(g_InfoRezSource);
CZorInfo g_ZorInfo;
REGISTER_GLOBAL(g_ZorInfo);
CZorText g_ZorText;
REGISTER_GLOBAL(g_ZorText);
CStateMgr g_StateMgr;
REGISTER_GLOBAL(g_StateMgr);
CZorServerPost g_ServerPost;
REGISTER_GLOBAL(g_ServerPost);
CZorLog g_GameLog;
REGISTER_GLOBAL(g_GameLog);
// Only the window's and the manager's addresses are taken here; they are built next.
CGameApp g_GameApp(&g_GameWnd, &g_GameMgr);
REGISTER_GLOBAL(g_GameApp);
CGameWnd g_GameWnd;
REGISTER_GLOBAL(g_GameWnd);
CGameMgr g_GameMgr;
REGISTER_GLOBAL(g_GameMgr);
CZorFixup g_Fixup;
REGISTER_GLOBAL(g_Fixup);
CZorWebLinkList g_DialogWebLinks;
REGISTER_GLOBAL(g_DialogWebLinks);
CMusicLoader g_MusicLoader;
REGISTER_GLOBAL(g_MusicLoader);
CContentUpdateClient g_ContentUpdater;
REGISTER_GLOBAL(g_ContentUpdater);
CUserProfile g_CurrentUser;
REGISTER_GLOBAL(g_CurrentUser);
CUserList g_UserList;
REGISTER_GLOBAL(g_UserList);

int GetNumGlobalObjects()
{
    return s_nRegistered;
}

const char* GetGlobalObjectName(int nIndex)
{
    return nIndex >= 0 && nIndex < s_nRegistered ? s_apszRegistered[nIndex] : nullptr;
}

void SetGlobalDestroyHook(GLOBALDESTROYPROC pfnHook)
{
    s_pfnDestroyHook = pfnHook;
}

