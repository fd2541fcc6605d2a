// The online services stand below the game: nothing of the shell.
#include "framework/CZorLog.h"
#include "game/shell/core/CGameMgr.h"
