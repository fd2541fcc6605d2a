#include "game/puzzles/PuzzleRegistration.h"

#include "game/puzzles/zim/CZorZimDirectSurfCustomImageDecoder.h"
#include "game/shell/core/CGameMgr.h"

void RegisterPuzzleContent()
{
    CGameMgr::RegisterImageDecoderCreator(CZorZimDirectSurfCustomImageDecoder::Create);
}
