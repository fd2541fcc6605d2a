// The power-up icons, the hole icons and the thumbs-up sign.
#include "game/play/powerups/PowerupLogics.h"

#include "game/play/feedback/LogicSupport.h"
#include "game/play/feedback/LogicWords.h"
#include "game/play/powerups/CPowerupMgr.h"
#include "game/play/rules/CLevel.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/play/trains/CVehicle.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameImages.h"
#include "game/shell/draw/GameSprites.h"
#include "game/shell/sound/GameSounds.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"

namespace
{
// The animation both icons play; StartIcon sets it before the sprite is hidden, so it runs while
// the icon fades in.
const char kIconAni[] = "GAME_CYCLE100";
const char kHoleSet[] = "GAME_POWERUPS_HOLE";
const char kThumbsUpSet[] = "GAME_POWERUPS_THUMBSUP";
const char kThumbsUpAni[] = "GAME_CYCLE150";
// Fixed screen position of the thumbs-up sign, set on its first logic call rather than taken from
// its creator.
const int kThumbsUpX = 145, kThumbsUpY = 366;
// Where an icon's logic record keeps the instant value (set by its creator).
const int kInstantWord = LW_OPTION2;

// Opens a fade window that starts now and lasts kPowerupFadeMs, and moves the logic to nState. The
// fade states read the window back from LW_T0 and LW_T1.
void StartFade(CLogic* pLogic, int nState)
{
    StartWindow(pLogic, LogicNow(), kPowerupFadeMs, nState);
}

// A fade is done once the clock reaches the window's end. For example, a fade started at 1000 ms
// ends at 1350 ms.
bool FadeDone(CLogic* pLogic)
{
    return LogicNow() >= WordTime(pLogic, LW_T1);
}

// The first call of both icons: hidden and animated; an instant icon shows at once, any
// other starts fading in. True when it fades in.
bool StartIcon(CSprite* pSprite, CLogic* pLogic)
{
    Isolate(pSprite);
    pSprite->SetAni(kIconAni, FALSE);
    HideSprite(pSprite);
    // Creators store kPowerupInstant in the option word before the first call. Any other value
    // gives the 350 ms fade-in.
    if (WordInt(pLogic, kInstantWord) == kPowerupInstant)
    {
        ShowSprite(pSprite);
        SetOpaque(pSprite);
        pLogic->SetState(kPowerupIconShown);
        return false;
    }
    StartFade(pLogic, kPowerupIconFadingIn);
    return true;
}

// The fades shared by both icons; true when the state was one of them.
bool RunIconFade(CSprite* pSprite, CLogic* pLogic)
{
    switch (pLogic->GetState())
    {
    case kPowerupIconFadingIn:
        FadeIn(pSprite, WordTime(pLogic, LW_T0), WordTime(pLogic, LW_T1));
        if (FadeDone(pLogic))
        {
            SetOpaque(pSprite);
            pLogic->SetState(kPowerupIconShown);
        }
        // A fading-in icon still animates each frame. It switches to the shown state on the frame
        // its window closes.
        pSprite->Animate();
        return true;
    case kPowerupIconFadingOut:
        FadeOut(pSprite, WordTime(pLogic, LW_T0), WordTime(pLogic, LW_T1));
        pSprite->Animate();
        // Kill comes after the last Animate, so a faded-out icon is removed instead of returning
        // to the shown state.
        if (FadeDone(pLogic))
            pSprite->Kill();
        return true;
    default:
        return false;
    }
}

// The goal counts as met at equality. For example, a goal of 500 with 500 sales is met.
bool IsGoalMet()
{
    return g_LevelState.GetGoal() <= g_nLevelSales;
}

bool IsThumbsUpHidden()
{
    // Any of these four play sub-states keeps the thumbs-up sign out of view.
    return g_nPlaySubState == 0 || g_nPlaySubState == 1 || g_nPlaySubState == 3 || g_nPlaySubState == 12;
}
} // namespace

// Returns 1 on every path. The appear sound plays only for an icon that fades in, not for an
// instant one. A shown icon starts its fade-out as soon as play leaves PLAYSUB_PLAY, and
// RunIconFade kills it when the fade ends.
int PowerupIconLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    if (!pLogic)
        return 1;
    if (pLogic->GetState() == kLogicStateFirst)
    {
        if (StartIcon(pSprite, pLogic))
            PlaySoundPowerupAppear();
        return 1;
    }
    if (RunIconFade(pSprite, pLogic))
        return 1;
    if (pLogic->GetState() == kPowerupIconShown)
    {
        pSprite->Animate();
        if (g_nPlaySubState != PLAYSUB_PLAY)
            StartFade(pLogic, kPowerupIconFadingOut);
    }
    return 1;
}

// Runs the same start and fades as the cell icon, but plays no sound. Once shown, it is killed
// outright, with no fade-out, when play leaves PLAYSUB_PLAY or any vehicle is changing car or
// departing.
int PowerupHoleLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    if (!pLogic)
        return 1;
    if (pLogic->GetState() == kLogicStateFirst)
    {
        // Without the hole image set, the sprite keeps the image it was created with.
        if (CImageSet* pSet = FindGameImageSet(kHoleSet))
            pSprite->SetImageSetPtrFirstFrame(pSet);
        StartIcon(pSprite, pLogic);
        return 1;
    }
    if (RunIconFade(pSprite, pLogic))
        return 1;
    if (pLogic->GetState() == kPowerupIconShown)
    {
        pSprite->Animate();
        if (g_nPlaySubState != PLAYSUB_PLAY || g_TrainMgr.IsAnyVehicleInState(kVehicleNextCar) ||
            g_TrainMgr.IsAnyVehicleInState(kVehicleDeparting))
            pSprite->Kill();
    }
    return 1;
}

// Unlike the icons, the sign is never killed. kPowerupIconShown is its hidden waiting state, and a
// finished fade-out returns it there, so the sign can reappear each time the goal is met again.
int PowerupThumbsUpLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    if (!pLogic)
        return 1;
    switch (pLogic->GetState())
    {
    case kLogicStateFirst:
        Isolate(pSprite);
        pSprite->SetPosition(kThumbsUpX, kThumbsUpY);
        if (CImageSet* pSet = FindGameImageSet(kThumbsUpSet))
            pSprite->SetImageSetPtrFirstFrame(pSet);
        pSprite->SetAni(kThumbsUpAni, FALSE);
        HideSprite(pSprite);
        // Starts in the hidden waiting state. Only an instant sign whose goal is already met skips
        // straight to shown, without the fade-in or the goal cue.
        pLogic->SetState(kPowerupIconShown);
        if (WordInt(pLogic, kInstantWord) == kPowerupInstant && IsGoalMet())
        {
            ShowSprite(pSprite);
            SetOpaque(pSprite);
            pLogic->SetState(kThumbsUpShown);
        }
        break;
    case kPowerupIconShown:
        // Hidden: waits for the goal.
        if (IsGoalMet() && !IsThumbsUpHidden())
        {
            PlaySoundShippingGoalMet();
            StartFade(pLogic, kPowerupIconFadingIn);
        }
        break;
    case kPowerupIconFadingIn:
        FadeIn(pSprite, WordTime(pLogic, LW_T0), WordTime(pLogic, LW_T1));
        if (FadeDone(pLogic))
        {
            SetOpaque(pSprite);
            pLogic->SetState(kThumbsUpShown);
        }
        break;
    case kThumbsUpShown:
        // The hidden check comes first, so a sign hidden by the sub-state fades out without
        // playing the "not met" cue.
        if (IsThumbsUpHidden())
            StartFade(pLogic, kPowerupIconFadingOut);
        else if (!IsGoalMet())
        {
            PlaySoundShippingGoalNotMet();
            StartFade(pLogic, kPowerupIconFadingOut);
        }
        break;
    case kPowerupIconFadingOut:
        FadeOut(pSprite, WordTime(pLogic, LW_T0), WordTime(pLogic, LW_T1));
        if (FadeDone(pLogic))
        {
            HideSprite(pSprite);
            pLogic->SetState(kPowerupIconShown);
        }
        break;
    default:
        break;
    }
    pSprite->Animate();
    return 1;
}

// An existing sign is left as it is. The instant word is set before the first RunLogic so that the
// first call sees it. If the goal is not met, the sign still starts in its hidden waiting state.
bool RestoreThumbsUp()
{
    if (SpriteExistsById(kThumbsUpId))
        return true;
    if (!IsEngineValid())
        return false;
    CSprite* pSprite = g_pOrv->GetDynamicMgr()->CreateByLogicName(kThumbsUpId, 0, 0, 0, kThumbsUpLogic, 0);
    if (!pSprite || !pSprite->GetLogic())
        return false;
    pSprite->GetLogic()->SetWord(kInstantWord, kPowerupInstant);
    // Runs the logic once right away, so position, image and state are set before the next logic
    // pass.
    pSprite->RunLogic();
    return true;
}
