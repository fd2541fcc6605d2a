// The game-over dialog: stand-in answers until it lands.
#include "game/play/PlayDialogs.h"

const char* const kGameOverSignLogic = "GameOverSignLogic";

void GameOverDialogOnButton(UINT)
{
}

void GameOverDialogRedrawBody()
{
}
