// The gameplay layer's registrations with the shell.
#include "game/play/PlayRegistration.h"

#include "game/play/CPlayState.h"
#include "game/play/CTrainMgr.h"
#include "game/play/CUpgradeState.h"
#include "game/play/GameLogics.h"
#include "game/play/GameWater.h"
#include "game/play/PieceShapes.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/sound/GameSounds.h"

// Installs the creators for the play and upgrade states, then gives the shell four function
// pointers to call later: logic registration, water release, the track layout source and the piece
// size class source.
void RegisterPlayWithShell()
{
    CStateMgr::RegisterStateCreator(STATE_PLAY, CreatePlayState);
    CStateMgr::RegisterStateCreator(STATE_UPGRADE, CreateUpgradeState);
    SetGameLogicsRegistrar(RegisterGameLogics);
    SetGameWaterReleaser(ReleaseGameWater);
    SetTrackLayoutSource(GetTrainMgrTrackLayout);
    SetPieceSizeClassSource(GetPieceSizeClass);
}
