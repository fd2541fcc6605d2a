// The generic logic functions.
#include "game/play/feedback/GenericLogics.h"

#include "framework/CZorFuncBase.h"
#include "game/play/feedback/LogicSupport.h"
#include "game/play/feedback/LogicWords.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/draw/GameSprites.h"
#include "game/shell/util/GameUtil.h"
#include "orv32/CFixedMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"

namespace
{
// Their own state numbers.
const int kStateRunning = 5;
// Used by AniAlphaForwardLogic and TileFadeInLogic while they fade.
const int kStateFading = 15;
// AlphaCycle alternates between the two fading states, and Flash between shown and hidden.
const int kStateFadingIn = 20001;
const int kStateFadingOut = 20002;
const int kStateShown = 20003;
const int kStateHidden = 20004;
// The moving and arrived states of GenericZorFuncBaseTXYLogic, with the same numbers as the flying
// objects' states.
const int kStateMoving = 90007;
const int kStateArrived = 90008;

// The animation given to a cycling sprite that has none of its own.
const char kCycleAni[] = "GAME_CYCLE100";
// Each fade of AlphaCycle takes 750 ms, so one fade out and back in takes 1500 ms.
const DWORD kAlphaPeriod = 750;
// For AniAlphaForwardLogic: frames 3..10 make 8 frames and a 600 ms window; a sprite without a set
// counts as 4 frames, giving 300 ms.
const DWORD kAniFrameMs = 75;
const int kFramesWithoutSet = 4;
// TileFadeInLogic's window length when no window was given.
const DWORD kTileFadeMs = 750;
// The flashes' phases: option words 0 (hidden ms), 1 (shown ms), 2 (accumulator).
const DWORD kAttentionHidden = 750, kAttentionShown = 250;
const DWORD kContinueHidden = 250, kContinueShown = 1250;

void StartCycle(CSprite* pSprite, CLogic* pLogic)
{
    Isolate(pSprite);
    // An animation already on the sprite is kept; only a sprite without one gets the default
    // cycle.
    if (!pSprite->HasAni())
        pSprite->SetAni(kCycleAni, FALSE);
    pLogic->SetState(kStateRunning);
}

// The animation cycle, with bRemove ending it once the clock reaches t0.
int Cycle(CDynamic* pObject, bool bRemove)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    if (!pSprite)
        return 1;
    if (pLogic->GetState() == kLogicStateFirst)
        StartCycle(pSprite, pLogic);
    else if (pLogic->GetState() == kStateRunning)
    {
        pSprite->Animate();
        // Here t0 is a deadline, not a start: the sprite is killed on the first frame at or after
        // it. Without bRemove the cycle never ends.
        if (bRemove && WordTime(pLogic, LW_T0) <= LogicNow())
            pSprite->Kill();
    }
    return 1;
}

// One frame of a flash: adds the frame delta to the phase's accumulator and turns to the
// other phase when the phase's time is reached.
void FlashPhase(CSprite* pSprite, CLogic* pLogic, bool bShow)
{
    if (bShow)
        ShowSprite(pSprite);
    else
        HideSprite(pSprite);
    // The accumulator restarts at 0, not at the overshoot. With a 250 ms phase and 40 ms frames it
    // reaches 280 on the seventh frame, the phase turns, and the extra 30 ms is dropped.
    DWORD dwAcc = WordTime(pLogic, LW_OPTION2) + g_dwGameFrameDelta;
    DWORD dwPhase = WordTime(pLogic, pLogic->GetState() == kStateHidden ? LW_OPTION0 : LW_OPTION1);
    if (dwAcc >= dwPhase)
    {
        dwAcc = 0;
        pLogic->SetState(pLogic->GetState() == kStateHidden ? kStateShown : kStateHidden);
    }
    pLogic->SetWord(LW_OPTION2, dwAcc);
}

int Flash(CDynamic* pObject, DWORD dwHidden, DWORD dwShown, int nFirstState)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    if (!pSprite)
        return 1;
    bool bFirst = pLogic->GetState() == kLogicStateFirst;
    if (bFirst)
    {
        HideSprite(pSprite);
        Isolate(pSprite);
        // The phase lengths go into option words so that FlashPhase can read them on every frame.
        pLogic->SetWord(LW_OPTION0, dwHidden);
        pLogic->SetWord(LW_OPTION1, dwShown);
        pLogic->SetWord(LW_OPTION2, 0);
        pLogic->SetState(nFirstState);
    }
    int nState = pLogic->GetState();
    // The first call counts its frame but leaves the sprite hidden.
    if (nState == kStateHidden || nState == kStateShown)
        FlashPhase(pSprite, pLogic, nState == kStateShown && !bFirst);
    return 1;
}
} // namespace

int AniCycle(CDynamic* pObject)
{
    return Cycle(pObject, false);
}

int AniCycleRemove(CDynamic* pObject)
{
    return Cycle(pObject, true);
}

// Works on any dynamic object, not just sprites: it changes nothing and is killed on the first
// frame at or after t0.
int DoNothingRemove(CDynamic* pObject)
{
    CLogic* pLogic = pObject ? pObject->GetLogic() : nullptr;
    if (!pLogic)
        return 1;
    if (pLogic->GetState() == kLogicStateFirst)
    {
        Isolate(pObject);
        pLogic->SetState(kStateRunning);
    }
    else if (pLogic->GetState() == kStateRunning && WordTime(pLogic, LW_T0) <= LogicNow())
        pObject->Kill();
    return 1;
}

int AlphaCycle(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    if (!pSprite)
        return 1;
    int nState = pLogic->GetState();
    if (nState == kLogicStateFirst)
    {
        // StartPulse begins with a fade out. The period is kept in option word 0, which every
        // later frame passes to PulseFrame.
        StartPulse(pSprite, pLogic, kAlphaPeriod, kStateFadingOut);
        pLogic->SetWord(LW_OPTION0, kAlphaPeriod);
        return 1;
    }
    if (nState != kStateFadingOut && nState != kStateFadingIn)
        return 1;
    bool bOut = nState == kStateFadingOut;
    // When PulseFrame reports the phase complete, the direction turns.
    if (PulseFrame(pSprite, pLogic, bOut, 255, WordTime(pLogic, LW_OPTION0)))
        pLogic->SetState(bOut ? kStateFadingIn : kStateFadingOut);
    return 1;
}

int AniAlphaForwardLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    if (!pSprite)
        return 1;
    if (pLogic->GetState() == kLogicStateFirst)
    {
        HideSprite(pSprite);
        Isolate(pSprite);
        CImageSet* pSet = pSprite->GetImageSet();
        int nFrames = pSet ? pSet->GetLastFrame() - pSet->GetFirstFrame() + 1 : kFramesWithoutSet;
        // The fade window opens now and lasts 75 ms per frame.
        StartWindow(pLogic, LogicNow(), kAniFrameMs * (DWORD)nFrames, kStateFading);
    }
    if (pLogic->GetState() != kStateFading)
        return 1;
    pSprite->Animate();
    // An animation that finishes ends the sprite early; otherwise it is killed once t1 passes.
    if (pSprite->HasAni() && pSprite->IsAniFinished())
    {
        pSprite->Kill();
        return 1;
    }
    DWORD dwT1 = WordTime(pLogic, LW_T1);
    FadeOut(pSprite, WordTime(pLogic, LW_T0), dwT1);
    if (dwT1 <= LogicNow())
        pSprite->Kill();
    return 1;
}

int AttentionFlashLogic(CDynamic* pObject)
{
    return Flash(pObject, kAttentionHidden, kAttentionShown, kStateHidden);
}

int AttentionContinueFlashLogic(CDynamic* pObject)
{
    return Flash(pObject, kContinueHidden, kContinueShown, kStateShown);
}

int FlashLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    // Only the first call does anything: after that the blinking draw flags do the work.
    if (!pSprite || pLogic->GetState() != kLogicStateFirst)
        return 1;
    Isolate(pSprite);
    ShowSprite(pSprite);
    pSprite->AddDrawFlags(kDrawBlinking | kDrawBlinkHalfHidden);
    pLogic->SetState(kStateRunning);
    return 1;
}

int TileFadeInLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    if (!pSprite)
        return 1;
    DWORD dwNow = LogicNow();
    switch (pLogic->GetState())
    {
    case kLogicStateFirst:
        Isolate(pSprite);
        HideSprite(pSprite);
        pLogic->SetState(kStateRunning);
        // A zero t0 or t1 means no window was given. The default opens now and runs 750 ms, and
        // the sprite stays hidden until t0.
        if (!pLogic->GetWord(LW_T0) || !pLogic->GetWord(LW_T1))
            SetWindow(pLogic, dwNow, kTileFadeMs);
        break;
    case kStateRunning:
        if (WordTime(pLogic, LW_T0) <= dwNow)
            pLogic->SetState(kStateFading);
        break;
    case kStateFading:
    {
        DWORD dwT1 = WordTime(pLogic, LW_T1);
        FadeIn(pSprite, WordTime(pLogic, LW_T0), dwT1);
        if (dwT1 <= dwNow)
        {
            // At the end of the fade the image is left behind as a fixed tile at the sprite's
            // position, so the picture stays after the sprite is killed. Without a fixed manager
            // or an image the sprite is simply killed.
            COrv* pRoot = pSprite->GetRoot();
            if (pRoot && pRoot->GetFixedMgr() && pSprite->GetImage())
                pRoot->GetFixedMgr()->CreateTileByImage(pSprite->GetX(), pSprite->GetY(), pSprite->GetImage(), 0);
            pSprite->Kill();
        }
        break;
    }
    default:
        break;
    }
    return 1;
}

int GenericZorFuncBaseTXYLogic(CDynamic* pObject)
{
    CLogic* pLogic = pObject ? pObject->GetLogic() : nullptr;
    CZorFuncBaseTXY* pMotion = pLogic ? (CZorFuncBaseTXY*)pLogic->GetPointerWord(kLogicPointerWord) : nullptr;
    if (!pMotion)
        return 1;
    switch (pLogic->GetState())
    {
    case kLogicStateFirst:
        pLogic->SetState(kStateMoving);
        pObject->AddFlags(kObjectNotifyDelete);
        // fall through
    case kStateMoving:
    {
        DWORD dwNow = LogicNow();
        // Here t0 is the arrival time: the object follows the function until then, and from t0 on
        // it ends with EndFlight.
        if (dwNow < WordTime(pLogic, LW_T0))
        {
            int x = 0, y = 0;
            if (pMotion->GetXY((int)dwNow, &x, &y))
            {
                pObject->SetX(x);
                pObject->SetY(y);
            }
        }
        else
        {
            EndFlight(pObject, pLogic, kStateArrived);
        }
        break;
    }
    case kLogicStateDeleting:
        // The motion is deleted only when the flags word marks the logic as its owner. The word is
        // cleared either way, so later calls return at the null check.
        if (pLogic->GetWord(LW_FLAGS) & kLogicOwnsMotion)
            delete pMotion;
        pLogic->SetPointerWord(kLogicPointerWord, nullptr);
        break;
    default:
        break;
    }
    return 1;
}
