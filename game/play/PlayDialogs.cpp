// The dialogs between levels: stand-in answers until they land.
#include "game/play/PlayDialogs.h"

const char* const kLevelSignLogic = "LevelSignLogic";
const char* const kGameOverSignLogic = "GameOverSignLogic";

void EndLevelDialogOnButton(UINT)
{
}

void EndLevelDialogClose()
{
}

void EndLevelDialogRedrawBody()
{
}

void GameOverDialogOnButton(UINT)
{
}

void GameOverDialogRedrawBody()
{
}
