// The two dialogs between levels as the play screen reaches them: the end-of-level dialog
// (sprite 601, "LevelSignLogic") and the game-over dialog (sprite 701,
// "GameOverSignLogic"), their buttons and the redraw of their bodies after a display
// change. Stand-in until the dialogs land: no dialog logic is registered, so the sprites
// are never made, and the operations do nothing. Main thread only.
#pragma once

#include "platform/WinTypes.h"

const int kLevelSignId = 601;
const int kLevelSignDepth = 3000;
extern const char* const kLevelSignLogic;
const int kGameOverSignId = 701;
const int kGameOverSignDepth = 3100;
extern const char* const kGameOverSignLogic;

// The end-of-level dialog's buttons (44051..44054, 44059).
void EndLevelDialogOnButton(UINT nCommand);
// Closes the end-of-level dialog (the game is over).
void EndLevelDialogClose();
void EndLevelDialogRedrawBody();
// The game-over dialog's button (44055).
void GameOverDialogOnButton(UINT nCommand);
void GameOverDialogRedrawBody();
