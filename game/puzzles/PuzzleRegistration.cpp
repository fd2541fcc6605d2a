/*
 * Hands the shell's registries the puzzle layer's factory functions and the global picture
 * databases. The editor, submit and download states are created later through the registered
 * creators, keyed by their state constants.
 */
#include "game/puzzles/PuzzleRegistration.h"

#include "game/puzzles/CPictureDatabases.h"
#include "game/puzzles/create/CCreateState.h"
#include "game/puzzles/create/CSubmitPuzzleState.h"
#include "game/puzzles/download/CDownloadState.h"
#include "game/puzzles/zim/CZorZimDirectSurfCustomImageDecoder.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStateMgr.h"

void RegisterPuzzleContent()
{
    CGameMgr::RegisterImageDecoderCreator(CZorZimDirectSurfCustomImageDecoder::Create);
    RegisterPictureDatabases(&g_PictureDatabases);
    CStateMgr::RegisterStateCreator(STATE_CREATE, CreateCreateState);
    CStateMgr::RegisterStateCreator(STATE_SUBMITPUZZLE, CreateSubmitPuzzleState);
    CStateMgr::RegisterStateCreator(STATE_DOWNLOAD, CreateDownloadState);
}
