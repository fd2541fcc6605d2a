// The shell's content-update client (online/CContentUpdateClient.h): defined with the other
// globals (ShellGlobals.cpp), linked to the global post queue and the shell's texts, then
// initialised by CGameMgr::Init and terminated by CGameMgr::Term. The game never asks it
// to fetch; the options keep its two update values. Main thread only.
#pragma once

#include "online/CContentUpdateClient.h"

extern CContentUpdateClient g_ContentUpdater;

// Hands the client the global post queue, the content service's address and the shell's
// texts (installation GUID, version, language, region, partner and channel ids).
void SetUpContentUpdater();
