// Process-wide values of the game shell: the info-file set, the log, the folders and file
// names found at start-up, the version strings and the per-frame game clock and mouse
// position, and the application, window and manager of the game. All global objects are
// defined in ShellGlobals.cpp in one order. Filled by the game manager's Init, read
// everywhere. Main thread only.
#pragma once

#include "data/CZorInfo.h"
#include "framework/CZorLog.h"
#include "framework/CZorText.h"
#include "platform/WinTypes.h"

// Lengths of the process-wide texts, terminator included.
const int kShellPathSize = 1024;
const int kLanguageSize = 1024;
const int kChannelIdSize = 129;
const int kVersionTextSize = 1100;

extern CZorInfo g_ZorInfo;
extern CZorLog g_GameLog;
// The game's text renderer.
extern CZorText g_ZorText;
extern bool g_bLoggingOn;

extern char g_szDataFolder[kShellPathSize];     // ends in "/", empty when none was found
extern char g_szSettingsFile[kShellPathSize];   // data folder + "Quorvel.ini"
extern char g_szPictureDbPath[kShellPathSize];  // data folder + "Quorvel.dat"
extern char g_szLanguage[kLanguageSize];
extern char g_szVersion[kVersionTextSize];
extern char g_szFullVersion[kVersionTextSize];
extern char g_szChannelId[kChannelIdSize];
extern uint64_t g_nProgramStartTime;

// The game clock (ms of game time), the last frame's share of it, and the pointer in
// window coordinates, all written once per frame by the game manager.
extern DWORD g_dwGameClock;
extern DWORD g_dwGameFrameDelta;
extern int g_nMouseX;
extern int g_nMouseY;

// The image-effect script's start-up flag, set by the game manager's first step.
extern bool g_bZimStartup;

class COrv;
class CRezMgr;
// The engine while it exists (made by the game manager's Init), else null.
extern COrv* g_pOrv;
// The game's archives.
extern CRezMgr g_RezMgr;
// True when the engine exists and is valid.
bool IsEngineValid();

// CGameMgrDisplay, CGameMgrCommands: the text id of the notice box that command 42077
// shows, filled by whoever sends it.
const int kBoxTextIdSize = 256;
extern char g_szBoxTextId[kBoxTextIdSize];

// The game mode: 0 casual, 1 expert. Kept by the play screen, saved with a game.
extern int g_nGameMode;

class CGameApp;
class CGameWnd;
class CGameMgr;
// The game's application, window and manager (main runs the application).
extern CGameApp g_GameApp;
extern CGameWnd g_GameWnd;
extern CGameMgr g_GameMgr;

// The registration log of the global objects: their names in the order they were built.
int GetNumGlobalObjects();
// Null for an index outside 0..GetNumGlobalObjects() - 1.
const char* GetGlobalObjectName(int nIndex);
// Called with each object's name right before it is destroyed at exit; null removes it.
typedef void (*GLOBALDESTROYPROC)(const char* pszName);
void SetGlobalDestroyHook(GLOBALDESTROYPROC pfnHook);
