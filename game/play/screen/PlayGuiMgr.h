// The play screen's controls: its three picture buttons, the window's two sprite buttons
// in full screen, and the controls the gameplay parts add (the city sign's button, the
// dialogs' buttons). Filled by the play screen when it starts, emptied when it ends.
// Main thread only.
#pragma once

#include "framework/CZorGuiMgr.h"

extern CZorGuiMgr g_PlayGuiMgr;
