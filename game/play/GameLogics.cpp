// The game's logic table.
#include "game/play/GameLogics.h"

#include "game/play/CTokens.h"
#include "game/play/PieceLogic.h"
#include "game/play/TrainLogics.h"
#include "game/shell/screens/LogoLogics.h"
#include "orv32/CLogicMgr.h"
#include "orv32/COrv.h"

namespace
{
// The signature every logic in the table shares; each one returns an int to its caller.
typedef int (*GAMELOGICFN)(CDynamic*);

struct GameLogic
{
    GAMELOGICFN pfn;
    const char* pszName;
};

// The game's logics in their order; the parts still to come add theirs at their place.
const GameLogic kGameLogics[] = {
    {DoNothing, "DoNothing"},
    {LogoBallLogic, "LogoBallLogic"},
    {LogoStarLogic, "LogoStarLogic"},
    {LogoUrlLogic, "LogoUrlLogic"},
    {PieceLogic, kPieceLogicName},
    {PieceShadowLogic, kPieceShadowLogicName},
    {PiecePowerupLogic, kPiecePowerupLogicName},
    {PieceWaterSplashLogic, kPieceWaterSplashLogicName},
    {TrainCarLogic, "TrainCarLogic"},
    {TrainConnectorLogic, "TrainConnectorLogic"},
    {TimerFrameLogic, kTimerFrameLogic},
    {TimerBarLogic, "TimerBarLogic"},
    {TimerHandLogic, "TimerHandLogic"},
    {TimerDigitLogic, "TimerDigitLogic"},
    {TokenIconLogic, kTokenIconLogic},
};
// The count is taken from the table itself, so a new entry updates both the count and the bounds
// that GetGameLogicName checks.
const int kGameLogicCount = sizeof(kGameLogics) / sizeof(kGameLogics[0]);
} // namespace

int DoNothing(CDynamic*)
{
    // Does nothing on each pass and returns 1, like the other logics.
    return 1;
}

void RegisterGameLogics(COrv* pOrv)
{
    // A null engine, or one without a logic manager, registers nothing.
    CLogicMgr* pLogics = pOrv ? pOrv->GetLogicMgr() : nullptr;
    if (!pLogics)
        return;
    // Logics are registered in table order, each with 0 as the last argument.
    for (const GameLogic& logic : kGameLogics)
        pLogics->AddLogic(logic.pfn, logic.pszName, 0);
}

int GetGameLogicCount()
{
    return kGameLogicCount;
}

const char* GetGameLogicName(int nIndex)
{
    // An index outside the table gives null; index 0 is DoNothing.
    return nIndex >= 0 && nIndex < kGameLogicCount ? kGameLogics[nIndex].pszName : nullptr;
}
