#include "game/play/PlayRegistration.h"

#include "game/play/PieceShapes.h"
#include "game/shell/sound/GameSounds.h"

void RegisterPlayWithShell()
{
    SetPieceSizeClassSource(GetPieceSizeClass);
}
