// The dialogs between levels: stand-in answers until they land.
#include "game/play/PlayDialogs.h"

const char* const kLevelSignLogic = "LevelSignLogic";

void EndLevelDialogOnButton(UINT)
{
}

void EndLevelDialogClose()
{
}

void EndLevelDialogRedrawBody()
{
}
