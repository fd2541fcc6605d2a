// The level-end signs' shared drop, bounce and close.
#include "game/play/dialogs/CDialogSign.h"

#include "framework/CZorFuncSimpVerticalBounce.h"
#include "framework/CZorGuiOrv32SpriteButtonCtrl.h"
#include "game/play/feedback/LogicSupport.h"
#include "game/play/feedback/LogicWords.h"
#include "game/play/screen/PlayGuiMgr.h"
#include "game/shell/draw/GameSprites.h"
#include "orv32/CLogic.h"
#include "orv32/CSprite.h"

namespace
{
const int kSignFrame = 1;

// The drop: a bounce mirrored about y 600 that starts 400 ms after the call, falls at
// 400 px/s with 800 px/s^2, keeps 0.065 of its energy at each of at most 4 bounces (the
// motion takes thousandths), and lasts 2350 ms; the sign's next step comes 200 ms later.
const int kBounceFlipHeight = 600;
const DWORD kDropDelay = 400;
const DWORD kDropTime = 2350;
const int kDropSpeed = 400000;
const int kDropAcceleration = 800000;
const int kDropMass = 150000;
const int kDropRetention = 65;
const int kDropBounces = 4;
const DWORD kAfterDropDelay = 200;

// The buttons: they fade in over 750 ms from 500 ms after they were made, then one flashes
// every 333 ms for 10 s.
const DWORD kButtonsDelay = 500;
const DWORD kButtonsFadeMs = 750;
const DWORD kButtonFlashMs = 10000;
const DWORD kButtonFlashPeriodMs = 333;

// The close: the parts and buttons fade out over 400 ms, then the sign over 700 ms.
const DWORD kPartsFadeOutMs = 400;
const DWORD kSignFadeOutMs = 700;

// Words of the sign's logic record: the time window of the running step, the once flag of
// its cue, start and resting y, the bounce segments last seen and the bounces counted; the
// pointer word holds the bounce motion.
const int kWordStart = LW_T0;
const int kWordEnd = LW_T1;
const int kWordOnce = LW_OPTION0;
const int kWordStartY = LW_Y0;
const int kWordRestY = LW_Y1;
const int kWordSegments = LW_OPTION1;
const int kWordBounces = LW_OPTION2;

// This is null until StartDrop stores a motion: Open clears the word, and StartDrop stores null
// when Init fails.
CZorFuncSimpVerticalBounceYFlip* MotionOf(CLogic* pLogic)
{
    return (CZorFuncSimpVerticalBounceYFlip*)pLogic->GetPointerWord(kLogicPointerWord);
}

// Clearing the word after the delete keeps a later FreeMotion, from StartDrop or the deleting
// step, from deleting the same motion twice.
void FreeMotion(CLogic* pLogic)
{
    delete MotionOf(pLogic);
    pLogic->SetPointerWord(kLogicPointerWord, nullptr);
}

// The result is null once the control is gone, as after FadePartsOut removed the buttons, so
// callers skip it.
CSprite* ButtonSprite(UINT nId)
{
    CZorGuiOrv32SpriteButtonCtrl* pButton = (CZorGuiOrv32SpriteButtonCtrl*)g_PlayGuiMgr.FindCtrl((int)nId);
    return pButton ? pButton->GetSprite() : nullptr;
}

// This is a ForEachSpriteInIdRange callback; pContext must point to an int transparency.
void SetPartTransparency(CSprite* pSprite, void* pContext)
{
    SetTranslucent(pSprite, *(int*)pContext);
}

// Resetting the part to opaque after hiding it means a part shown again does not keep the faded
// value.
void HidePart(CSprite* pSprite, void*)
{
    HideSprite(pSprite);
    SetOpaque(pSprite);
}
} // namespace

// The pointer word is cleared first so that StartDrop's FreeMotion never deletes a stale pointer.
// kObjectNotifyDelete goes with the kLogicStateDeleting step in Step, which frees the motion.
void CDialogSign::Open(CSprite* pSign, CLogic* pLogic) const
{
    pSign->AddFlags(kObjectNotifyDelete);
    pLogic->SetPointerWord(kLogicPointerWord, nullptr);
    Isolate(pSign);
    pLogic->SetWord(kWordOnce, 0);
    pLogic->SetWord(kWordSegments, 0);
    pSign->SetImageSet(m_pszSet, kSignFrame);
    pSign->SetPosition(m_nX, kDialogSignStartY);
    pLogic->SetState(kDialogSignDropStart);
}

void CDialogSign::SetButtonsTransparency(int nTransparency) const
{
    for (int i = 0; i < m_nButtons; ++i)
        if (CSprite* pSprite = ButtonSprite(m_pButtons[i]))
            SetTranslucent(pSprite, nTransparency);
}

// Buttons start at 255 and fade to 0, so they stay invisible until their window opens 500 ms from
// now and then fade in over 750 ms.
void CDialogSign::StartButtonsFade(CLogic* pLogic) const
{
    SetButtonsTransparency(255);
    SetWindow(pLogic, LogicNow() + kButtonsDelay, kButtonsFadeMs);
    pLogic->SetWord(kWordOnce, 0);
    pLogic->SetState(kDialogSignButtonsFade);
}

// The buttons cue fires once, on the first frame at or after the window start, and the once flag
// stops any repeat.
void CDialogSign::FadeButtonsIn(CLogic* pLogic, UINT nFlashing) const
{
    const DWORD dwNow = LogicNow();
    const DWORD dwStart = WordTime(pLogic, kWordStart), dwEnd = WordTime(pLogic, kWordEnd);
    if (dwNow >= dwStart && !pLogic->GetWord(kWordOnce))
    {
        m_cues.pfnButtons();
        pLogic->SetWord(kWordOnce, 1);
    }
    if (dwNow < dwEnd)
    {
        SetButtonsTransparency(MapClock(dwStart, dwEnd, 255, 0));
        return;
    }
    // After the window every button is set opaque outright, so none is left at a partial value. A
    // missing nFlashing control only skips the flash, and the state still moves to waiting.
    for (int i = 0; i < m_nButtons; ++i)
        if (CSprite* pSprite = ButtonSprite(m_pButtons[i]))
            SetOpaque(pSprite);
    if (CZorGuiCtrl* pFlashing = g_PlayGuiMgr.FindCtrl((int)nFlashing))
        pFlashing->Flash(kButtonFlashMs, kButtonFlashPeriodMs);
    pLogic->SetState(kDialogSignWaiting);
}

// The bounce starts 400 ms from now, and the window's end, 400 + 2350 = 2750 ms from now, is what
// ends the drop. The segment word is seeded with the segment at the start time, so the first
// bounce cue waits for a real change.
void CDialogSign::StartDrop(CSprite* pSign, CLogic* pLogic) const
{
    const DWORD dwStart = LogicNow() + kDropDelay;
    pLogic->SetWord(kWordStartY, pSign->GetY());
    pLogic->SetWord(kWordRestY, m_nRestY);
    SetWindow(pLogic, dwStart, kDropTime);
    pLogic->SetWord(kWordOnce, 0);
    FreeMotion(pLogic);
    // The motion's x is not used: the sign keeps its own.
    CZorFuncSimpVerticalBounceYFlip* pMotion = new CZorFuncSimpVerticalBounceYFlip;
    if (!pMotion->Init(kBounceFlipHeight, (int)dwStart, m_nX, pSign->GetY(), 0, kDropSpeed, 0, kDropAcceleration,
                       m_nRestY, kDropMass, kDropRetention, kDropBounces))
    {
        delete pMotion;
        pMotion = nullptr;
    }
    // When Init failed this stores null; Drop then never moves the sign until the window ends and
    // sets it to the resting y.
    pLogic->SetPointerWord(kLogicPointerWord, pMotion);
    pLogic->SetWord(kWordSegments, pMotion ? pMotion->GetSegmentIndex((int)dwStart) : 0);
    pLogic->SetWord(kWordBounces, 0);
    pLogic->SetState(kDialogSignDrop);
}

// The slide-in cue fires once when the window opens. The sign keeps m_nX, and only the motion's y
// is applied.
void CDialogSign::Drop(CSprite* pSign, CLogic* pLogic) const
{
    const DWORD dwNow = LogicNow();
    if (dwNow >= WordTime(pLogic, kWordStart) && !pLogic->GetWord(kWordOnce))
    {
        m_cues.pfnSlideIn();
        pLogic->SetWord(kWordOnce, 1);
    }
    if (CZorFuncSimpVerticalBounceYFlip* pMotion = MotionOf(pLogic))
    {
        int x = 0, y = 0;
        if (pMotion->GetXY((int)dwNow, &x, &y))
            pSign->SetPosition(m_nX, y);
        const int nSegments = pMotion->GetSegmentIndex((int)dwNow);
        // A cue fires on each new segment from 1 on, and segment 0 never cues. pfnBounce gets the
        // count of earlier bounces: 0, then 1, and so on.
        if (nSegments != WordInt(pLogic, kWordSegments) && nSegments >= 1)
        {
            pLogic->SetWord(kWordSegments, nSegments);
            const int nBounce = WordInt(pLogic, kWordBounces);
            m_cues.pfnBounce(nBounce);
            pLogic->SetWord(kWordBounces, nBounce + 1);
        }
    }
    // At the window's end the sign is set to exactly m_nRestY, whatever the motion last gave, and
    // the header state follows 200 ms later.
    if (dwNow >= WordTime(pLogic, kWordEnd))
    {
        pSign->SetPosition(m_nX, m_nRestY);
        NextStateAfter(pLogic, kDialogSignHeader, kAfterDropDelay);
    }
}

// Parts and buttons fade the same way, from 0 to 255, over the window Step opened in the closing
// state. At its end the parts are hidden and the button controls are removed.
void CDialogSign::FadePartsOut(CLogic* pLogic) const
{
    const DWORD dwEnd = WordTime(pLogic, kWordEnd);
    if (LogicNow() < dwEnd)
    {
        int nTransparency = MapClock(WordTime(pLogic, kWordStart), dwEnd, 0, 255);
        SetButtonsTransparency(nTransparency);
        ForEachSpriteInIdRange(m_nFirstPartId, m_nLastPartId, SetPartTransparency, &nTransparency);
        return;
    }
    ForEachSpriteInIdRange(m_nFirstPartId, m_nLastPartId, HidePart, nullptr);
    for (int i = 0; i < m_nButtons; ++i)
        g_PlayGuiMgr.RemoveCtrlById((int)m_pButtons[i]);
    pLogic->SetState(kDialogSignFadeStart);
}

// The closing sequence takes 400 ms for the parts, then 700 ms for the sign, before
// kDialogSignDone. The result is false for any state not listed, such as kDialogSignHeader or
// kDialogSignButtonsFade, which this switch does not run.
bool CDialogSign::Step(CSprite* pSign, CLogic* pLogic) const
{
    const DWORD dwNow = LogicNow();
    switch (pLogic->GetState())
    {
    case kDialogSignDropStart:
        StartDrop(pSign, pLogic);
        return true;
    case kDialogSignDrop:
        Drop(pSign, pLogic);
        return true;
    case kDialogSignWaiting:
        return true;
    case kDialogSignClosing:
        SetWindow(pLogic, dwNow, kPartsFadeOutMs);
        m_cues.pfnFadeOut();
        pLogic->SetState(kDialogSignFadeParts);
        return true;
    case kDialogSignFadeParts:
        FadePartsOut(pLogic);
        return true;
    case kDialogSignFadeStart:
        SetWindow(pLogic, dwNow, kSignFadeOutMs);
        pLogic->SetState(kDialogSignFade);
        return true;
    case kDialogSignFade:
        FadeOut(pSign, WordTime(pLogic, kWordStart), WordTime(pLogic, kWordEnd));
        if (dwNow >= WordTime(pLogic, kWordEnd))
            pLogic->SetState(kDialogSignDone);
        return true;
    case kLogicStateDeleting:
        // This frees the bounce motion the pointer word owns.
        FreeMotion(pLogic);
        return true;
    default:
        return false;
    }
}
