// The gameplay layer's registrations with the shell.
#include "game/play/screen/PlayRegistration.h"

#include "game/play/cargo/PieceShapes.h"
#include "game/play/dialogs/CUpgradeState.h"
#include "game/play/screen/CPlayState.h"
#include "game/play/screen/GameLogics.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/play/water/GameWater.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/sound/GameSounds.h"

// Each call hands the shell one of the gameplay layer's functions; the shell keeps them and calls
// them later.
void RegisterPlayWithShell()
{
    // The state manager builds the play screen through CreatePlayState when STATE_PLAY is asked
    // for, and the upgrade screen through CreateUpgradeState for STATE_UPGRADE.
    CStateMgr::RegisterStateCreator(STATE_PLAY, CreatePlayState);
    CStateMgr::RegisterStateCreator(STATE_UPGRADE, CreateUpgradeState);
    SetGameLogicsRegistrar(RegisterGameLogics);
    SetGameWaterReleaser(ReleaseGameWater);
    // The shell reads the track layout and the piece size classes through these two getters.
    SetTrackLayoutSource(GetTrainMgrTrackLayout);
    SetPieceSizeClassSource(GetPieceSizeClass);
}
