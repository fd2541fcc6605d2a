// The game's logic table.
#include "game/play/screen/GameLogics.h"

#include "game/play/cargo/PieceLogic.h"
#include "game/play/dialogs/EndLevelDialog.h"
#include "game/play/dialogs/EndLevelParts.h"
#include "game/play/dialogs/GameOverDialog.h"
#include "game/play/feedback/ExplodeImagePieces.h"
#include "game/play/feedback/FlyingObjects.h"
#include "game/play/feedback/GenericLogics.h"
#include "game/play/feedback/PopupLogics.h"
#include "game/play/feedback/ScoreFeedback.h"
#include "game/play/feedback/ScoreLogics.h"
#include "game/play/powerups/PowerupLogics.h"
#include "game/play/rules/CCityMgr.h"
#include "game/play/rules/CTokens.h"
#include "game/play/trains/TrainDecorLogics.h"
#include "game/play/trains/TrainLogics.h"
#include "game/shell/screens/LogoLogics.h"
#include "orv32/CLogicMgr.h"
#include "orv32/COrv.h"

namespace
{
// Each logic receives the engine object it drives and returns an int to the engine.
typedef int (*GAMELOGICFN)(CDynamic*);

// A logic function and the name under which the engine's logic manager files it; objects are
// created by naming it, as ShowCursorHint does with "PopupCursorHintLogic", so a name here must
// match its callers exactly.
struct GameLogic
{
    GAMELOGICFN pfn;
    const char* pszName;
};

// The game's logics in their order (the logo logics are the shell's).
const GameLogic kGameLogics[] = {
    {AniCycle, "AniCycle"},
    {DoNothing, "DoNothing"},
    {AniCycleRemove, "AniCycleRemove"},
    {DoNothingRemove, "DoNothingRemove"},
    {AlphaCycle, "AlphaCycle"},
    {FlyingObjectLogic, "FlyingObjectLogic"},
    {DirectFlyingObjectLogic, "DirectFlyingObjectLogic"},
    {PopupHintLogic, "PopupHintLogic"},
    {PopupStaticHintLogic, "PopupStaticHintLogic"},
    {PopupCursorHintLogic, "PopupCursorHintLogic"},
    {AniAlphaForwardLogic, "AniAlphaForwardLogic"},
    {SignLogic, "SignLogic"},
    {FadeInOutSignLogic, "FadeInOutSignLogic"},
    {AttentionFlashLogic, "AttentionFlashLogic"},
    {AttentionContinueFlashLogic, "AttentionContinueFlashLogic"},
    {FlashLogic, "FlashLogic"},
    {TileFadeInLogic, "TileFadeInLogic"},
    {GenericZorFuncBaseTXYLogic, "GenericZorFuncBaseTXYLogic"},
    {LogoBallLogic, "LogoBallLogic"},
    {LogoStarLogic, "LogoStarLogic"},
    {LogoUrlLogic, "LogoUrlLogic"},
    {ScoreNumberLogic, "ScoreNumberLogic"},
    {ScoreDigitLogic, "ScoreDigitLogic"},
    {ScoreAlphaOutLogic, "ScoreAlphaOutLogic"},
    {ScoreAlphaDestLogic, "ScoreAlphaDestLogic"},
    {ScoreSingleAddLogic, "ScoreSingleAddLogic"},
    {PieceLogic, kPieceLogicName},
    {PieceShadowLogic, kPieceShadowLogicName},
    {PiecePowerupLogic, kPiecePowerupLogicName},
    {PieceWaterSplashLogic, kPieceWaterSplashLogicName},
    {TrainCarLogic, "TrainCarLogic"},
    {TrainRowPackLogic, "TrainRowPackLogic"},
    {TrainTimerLogic, "TrainTimerLogic"},
    {TrainTimerDigitLogic, "TrainTimerDigitLogic"},
    {TrainLightLogic, "TrainLightLogic"},
    {TrainWakeLogic, "TrainWakeLogic"},
    {TrainConnectorLogic, "TrainConnectorLogic"},
    {TrainCanvasLogic, "TrainCanvasLogic"},
    {LevelSignLogic, kLevelSignLogic},
    {LevelHeaderLogic, "LevelHeaderLogic"},
    {LevelStarLogic, "LevelStarLogic"},
    {LevelBodyLogic, "LevelBodyLogic"},
    {LevelSuccessLogic, "LevelSuccessLogic"},
    {GameOverSignLogic, kGameOverSignLogic},
    {GameOverHeaderLogic, "GameOverHeaderLogic"},
    {GameOverStarLogic, "GameOverStarLogic"},
    {GameOverBodyLogic, "GameOverBodyLogic"},
    {GameOverSuccessLogic, "GameOverSuccessLogic"},
    {ExplodeImagePiecesLogic, "ExplodeImagePiecesLogic"},
    {TimerFrameLogic, kTimerFrameLogic},
    {TimerBarLogic, "TimerBarLogic"},
    {TimerHandLogic, "TimerHandLogic"},
    {TimerDigitLogic, "TimerDigitLogic"},
    {MatchItemLogic, "MatchItemLogic"},
    {TokenIconLogic, kTokenIconLogic},
    {PowerupIconLogic, "PowerupIconLogic"},
    {PowerupHoleLogic, "PowerupHoleLogic"},
    {PowerupThumbsUpLogic, "PowerupThumbsUpLogic"},
    {CitySignLogic, kCitySignLogic},
    {CityTransitionLogic, kCityTransitionLogic},
};
// Taken from the table's size, so adding or removing an entry updates the count and
// GetGameLogicName's bounds together.
const int kGameLogicCount = sizeof(kGameLogics) / sizeof(kGameLogics[0]);
} // namespace

// Returns 1 whatever the object, and touches nothing.
int DoNothing(CDynamic*)
{
    return 1;
}

// Files the table in order, so the manager sees the same order each start-up; a null engine or a
// null logic manager files nothing.
void RegisterGameLogics(COrv* pOrv)
{
    CLogicMgr* pLogics = pOrv ? pOrv->GetLogicMgr() : nullptr;
    if (!pLogics)
        return;
    // Each entry is added with 0 as the last argument.
    for (const GameLogic& logic : kGameLogics)
        pLogics->AddLogic(logic.pfn, logic.pszName, 0);
}

// The number of entries in the table.
int GetGameLogicCount()
{
    return kGameLogicCount;
}

// An index below 0 or at or past the count gives null instead of reading outside the table.
const char* GetGameLogicName(int nIndex)
{
    return nIndex >= 0 && nIndex < kGameLogicCount ? kGameLogics[nIndex].pszName : nullptr;
}
