// The game's global post queue: it carries the e-mail capture post now and the leaderboard,
// content-update and puzzle posts later. Defined in ShellGlobals.cpp at its place in the
// global order, started by CGameMgr::Init (over the HTTP transport, online/
// CZorHttpPostTransport.h) and stopped by CGameMgr::Term; its worker runs beside the main
// thread (online/CZorServerPost.h).
#pragma once

#include "online/CZorServerPost.h"

extern CZorServerPost g_ServerPost;
