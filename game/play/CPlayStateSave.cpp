// The play screen's save body: stand-in answers until the save body lands (no snapshot is
// ever written, and no saved game can be read).
#include "game/play/CPlayState.h"

BYTE* CPlayState::SaveGameData(BYTE*, int)
{
    return nullptr;
}

bool CPlayState::LoadGameData(const BYTE*, int)
{
    return false;
}
