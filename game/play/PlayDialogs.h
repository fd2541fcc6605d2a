// The game-over dialog as the play screen reaches it (sprite 701, "GameOverSignLogic"), its
// button and the redraw of its body after a display change. Stand-in until the dialog
// lands: no dialog logic is registered, so the sprite is never made, and the operations do
// nothing. The end-of-level dialog is EndLevelDialog.h. Main thread only.
#pragma once

#include "platform/WinTypes.h"

const int kGameOverSignId = 701;
const int kGameOverSignDepth = 3100;
extern const char* const kGameOverSignLogic;

// The game-over dialog's button (44055).
void GameOverDialogOnButton(UINT nCommand);
void GameOverDialogRedrawBody();
