// The end-of-level dialog as the play screen reaches it (sprite 601, "LevelSignLogic"), its
// buttons and the redraw of its body after a display change; the game-over dialog is in
// GameOverDialog.h. Stand-in until the end-of-level dialog lands: its logic is not
// registered, so the sprite is never made, and the operations do nothing. Main thread only.
#pragma once

#include "game/play/GameOverDialog.h"
#include "platform/WinTypes.h"

const int kLevelSignId = 601;
const int kLevelSignDepth = 3000;
extern const char* const kLevelSignLogic;

// The end-of-level dialog's buttons (44051..44054, 44059).
void EndLevelDialogOnButton(UINT nCommand);
// Closes the end-of-level dialog (the game is over).
void EndLevelDialogClose();
void EndLevelDialogRedrawBody();
