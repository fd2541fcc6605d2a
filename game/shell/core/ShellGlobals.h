// The start-up state of the game shell, found by the game manager's Init before anything
// else runs (folders, file names, language, version texts, channel id, start time), and
// the registration log of the global objects. Every global object is defined in
// ShellGlobals.cpp in one order, but declared in the header of the module it belongs to.
// Main thread only.
#pragma once

#include "platform/WinTypes.h"

// Lengths of the process-wide texts, terminator included.
const int kShellPathSize = 1024;
const int kLanguageSize = 1024;
const int kChannelIdSize = 129;
const int kVersionTextSize = 1100;

extern char g_szDataFolder[kShellPathSize];     // ends in "/", empty when none was found
extern char g_szSettingsFile[kShellPathSize];   // data folder + "Quorvel.ini"
extern char g_szPictureDbPath[kShellPathSize];  // data folder + "Quorvel.dat"
extern char g_szLanguage[kLanguageSize];
extern char g_szVersion[kVersionTextSize];
extern char g_szFullVersion[kVersionTextSize];
extern char g_szChannelId[kChannelIdSize];
extern uint64_t g_nProgramStartTime;

// The registration log of the global objects: their names in the order they were built.
int GetNumGlobalObjects();
// Null for an index outside 0..GetNumGlobalObjects() - 1.
const char* GetGlobalObjectName(int nIndex);
// Called with each object's name right before it is destroyed at exit; null removes it.
typedef void (*GLOBALDESTROYPROC)(const char* pszName);
void SetGlobalDestroyHook(GLOBALDESTROYPROC pfnHook);
