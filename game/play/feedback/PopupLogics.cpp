// The popup hints and signs.
#include "game/play/feedback/PopupLogics.h"

#include "game/play/feedback/LogicSupport.h"
#include "game/play/feedback/LogicWords.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/draw/GameSprites.h"
#include "orv32/CImage.h"
#include "orv32/CLogic.h"
#include "orv32/CSprite.h"
#include "platform/WinWindow.h"

#include <stdlib.h>

namespace
{
enum EHintKind
{
    HINT_FOLLOWING, // PopupHintLogic
    HINT_STATIC,    // PopupStaticHintLogic
    HINT_CURSOR,    // PopupCursorHintLogic
};

const DWORD kHintLifetime = 16000;
const DWORD kStaticLifetime = 12000;
// The hint on this frame stays longer and must be read longer before a click elsewhere
// closes it.
const int kLongHintFrame = 10;
const DWORD kLongHintExtraLifetime = 5000;
const DWORD kStaticMinShown = 5000;
const DWORD kLongHintExtraShown = 7000;
const DWORD kFadeInMs = 750;
const DWORD kFadeOutMs = 250;
// How far the stored mouse position may be from a following hint's place.
const int kMouseReach = 32;
// The moving hints sit this far above the pointer.
const int kFollowingLift = 30;
const int kCursorLift = 32;

bool AnyInputThisFrame()
{
    return g_bKeyThisFrame || g_bRButtonThisFrame || g_bLButtonThisFrame;
}

bool MouseAwayFrom(int x, int y)
{
    return abs(g_nMouseX - x) > kMouseReach || abs(g_nMouseY - y) > kMouseReach;
}

bool ShouldClose(EHintKind kind, CSprite* pSprite, CLogic* pLogic)
{
    DWORD dwNow = LogicNow();
    if (WordTime(pLogic, LW_T0) <= dwNow || g_nPlaySubState != PLAYSUB_PLAY)
        return true;
    switch (kind)
    {
    case HINT_FOLLOWING:
        return AnyInputThisFrame() || MouseAwayFrom(WordInt(pLogic, LW_SAVED_X), WordInt(pLogic, LW_SAVED_Y));
    case HINT_CURSOR:
        return AnyInputThisFrame();
    case HINT_STATIC:
        return g_bLButtonThisFrame &&
               (IsPointNearSprite(pSprite, g_nMouseX, g_nMouseY, 0, 0) || WordTime(pLogic, LW_T1) <= dwNow);
    }
    return false;
}

// Fade in over [t2, t3]; true (and opaque, shown) once it is done.
bool FadeInStep(CSprite* pSprite, CLogic* pLogic)
{
    FadeIn(pSprite, WordTime(pLogic, LW_T2), WordTime(pLogic, LW_T3));
    if (WordTime(pLogic, LW_T3) > LogicNow())
        return false;
    SetOpaque(pSprite);
    pLogic->SetState(kPopupShown);
    return true;
}

// Starts the fade-out over the next kFadeOutMs.
void StartFadeOut(CLogic* pLogic)
{
    DWORD dwNow = LogicNow();
    pLogic->SetWord(LW_T2, dwNow);
    pLogic->SetWord(LW_T3, dwNow + kFadeOutMs);
    pLogic->SetState(kPopupFadingOut);
}

// Fade out over [t2, t3]; killed at its end.
void FadeOutStep(CSprite* pSprite, CLogic* pLogic)
{
    FadeOut(pSprite, WordTime(pLogic, LW_T2), WordTime(pLogic, LW_T3));
    if (WordTime(pLogic, LW_T3) <= LogicNow())
        pSprite->Kill();
}

// Puts the hint above the pointer, kept whole on the playfield: over the side panel it would
// cover the panel's buttons (QUIT stands right under the belt's left end), and at the
// playfield's edges it would be cut.
void FollowPointer(CSprite* pSprite, int nLift)
{
    POINT pt = {0, 0};
    GetMouse(&pt);
    int x = pt.x, y = pt.y - nLift;
    if (CImage* pImage = pSprite->GetImage())
    {
        const int nLeft = kPlayfield.left + pImage->GetHotspotX();
        const int nRight = kPlayfield.right + 1 - (pImage->GetWidth() - pImage->GetHotspotX());
        x = x < nLeft ? nLeft : x > nRight ? nRight : x;
        y = y < kPlayfield.top + pImage->GetHotspotY() ? kPlayfield.top + pImage->GetHotspotY() : y;
    }
    pSprite->SetX(x);
    pSprite->SetY(y);
}

// The first call of a popup or sign: hidden, out of the saved state, fading in over
// kFadeInMs from now.
void BeginFadeIn(CSprite* pSprite, CLogic* pLogic, DWORD dwNow)
{
    HideSprite(pSprite);
    Isolate(pSprite);
    pLogic->SetWord(LW_T2, dwNow);
    pLogic->SetWord(LW_T3, dwNow + kFadeInMs);
    pLogic->SetState(kPopupFadingIn);
}

// What one frame of a popup's cycle turned.
enum EPopupTurn
{
    POPUP_STEADY,
    POPUP_FADED_IN,
    POPUP_CLOSING,
};

// One frame of a popup after its first call: the fade-in, then the shown popup until
// bClose starts its fade-out, then the fade-out to its end. bClose counts only while shown.
EPopupTurn StepPopup(CSprite* pSprite, CLogic* pLogic, bool bClose)
{
    switch (pLogic->GetState())
    {
    case kPopupFadingIn:
        return FadeInStep(pSprite, pLogic) ? POPUP_FADED_IN : POPUP_STEADY;
    case kPopupShown:
        if (!bClose)
            return POPUP_STEADY;
        StartFadeOut(pLogic);
        return POPUP_CLOSING;
    case kPopupFadingOut:
        FadeOutStep(pSprite, pLogic);
        return POPUP_STEADY;
    default:
        return POPUP_STEADY;
    }
}

int PopupHint(CDynamic* pObject, EHintKind kind)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    if (!pLogic)
        return 1;
    DWORD dwNow = LogicNow();
    if (pLogic->GetState() == kLogicStateFirst)
    {
        BeginFadeIn(pSprite, pLogic, dwNow);
        DWORD dwLifetime = kind == HINT_STATIC ? kStaticLifetime : kHintLifetime;
        if (kind == HINT_STATIC && pSprite->GetFrame() == kLongHintFrame)
            dwLifetime += kLongHintExtraLifetime;
        pLogic->SetWord(LW_T0, dwNow + dwLifetime);
        pLogic->SetWord(LW_SAVED_X, pSprite->GetX());
        pLogic->SetWord(LW_SAVED_Y, pSprite->GetY());
        if (kind == HINT_FOLLOWING && MouseAwayFrom(pSprite->GetX(), pSprite->GetY()))
            pSprite->Kill();
    }
    if (StepPopup(pSprite, pLogic, ShouldClose(kind, pSprite, pLogic)) == POPUP_FADED_IN && kind == HINT_STATIC)
        pLogic->SetWord(LW_T1,
                        dwNow + kStaticMinShown + (pSprite->GetFrame() == kLongHintFrame ? kLongHintExtraShown : 0));
    if (kind != HINT_STATIC)
        FollowPointer(pSprite, kind == HINT_FOLLOWING ? kFollowingLift : kCursorLift);
    return 1;
}
} // namespace

int PopupHintLogic(CDynamic* pObject)
{
    return PopupHint(pObject, HINT_FOLLOWING);
}

int PopupStaticHintLogic(CDynamic* pObject)
{
    return PopupHint(pObject, HINT_STATIC);
}

int PopupCursorHintLogic(CDynamic* pObject)
{
    return PopupHint(pObject, HINT_CURSOR);
}

int SignLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    if (!pLogic)
        return 1;
    if (pLogic->GetState() == kLogicStateFirst)
        BeginFadeIn(pSprite, pLogic, LogicNow());
    if (StepPopup(pSprite, pLogic, AnyInputThisFrame()) == POPUP_CLOSING)
        PostCarriedCommand(pLogic);
    return 1;
}

int FadeInOutSignLogic(CDynamic* pObject)
{
    CLogic* pLogic;
    CSprite* pSprite = SpriteWithLogic(pObject, &pLogic);
    if (!pLogic)
        return 1;
    DWORD dwNow = LogicNow();
    DWORD dwT0 = WordTime(pLogic, LW_T0), dwT1 = WordTime(pLogic, LW_T1);
    switch (pLogic->GetState())
    {
    case kLogicStateFirst:
        HideSprite(pSprite);
        Isolate(pSprite);
        pLogic->SetWord(LW_OPTION0, dwT1 - dwT0);
        pLogic->SetState(kPopupFadingIn);
        break;
    case kPopupFadingIn:
        if (dwT0 > dwNow)
            break;
        FadeIn(pSprite, dwT0, dwT1);
        if (dwT1 <= dwNow)
        {
            SetOpaque(pSprite);
            pLogic->SetState(kPopupShown);
        }
        break;
    case kPopupShown:
        if (AnyInputThisFrame())
        {
            StartWindow(pLogic, dwNow, WordTime(pLogic, LW_OPTION0), kPopupFadingOut);
        }
        break;
    case kPopupFadingOut:
        FadeOut(pSprite, dwT0, dwT1);
        if (dwT1 <= dwNow)
            pSprite->Kill();
        break;
    default:
        break;
    }
    return 1;
}
