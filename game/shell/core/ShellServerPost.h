// The game's global post queue: it carries the e-mail capture post now and the leaderboard,
// content-update and puzzle posts later. Defined in ShellGlobals.cpp at its place in the
// global order, started by CGameMgr::Init and stopped by CGameMgr::Term; its worker runs
// beside the main thread (online/CZorServerPost.h). No transport is set yet, so every try
// of a queued post fails and the request ends quietly.
#pragma once

#include "online/CZorServerPost.h"

extern CZorServerPost g_ServerPost;
