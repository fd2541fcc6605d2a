// The steps every game logic function shares.
#include "game/play/feedback/LogicSupport.h"

#include "game/play/feedback/LogicWords.h"
#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/util/GameUtil.h"
#include "orv32/CLogic.h"
#include "orv32/CSprite.h"
#include "platform/WinMessages.h"

DWORD LogicNow()
{
    return g_dwGameClock;
}

void Isolate(CDynamic* pObject)
{
    pObject->AddFlags(kObjectNoCollide);
}

void HideSprite(CSprite* pSprite)
{
    pSprite->AddDrawFlags(kDrawHidden);
}

void ShowSprite(CSprite* pSprite)
{
    pSprite->RemoveDrawFlags(kDrawHidden);
}

void SetTranslucent(CSprite* pSprite, int nTransparency)
{
    pSprite->AddDrawFlags(kDrawTranslucent);
    // The value is clamped to 0..255 before the BYTE cast. Without the clamp, 300 would wrap to 44
    // and turn a sprite meant to be invisible almost opaque.
    pSprite->SetAlpha((BYTE)(nTransparency < 0 ? 0 : nTransparency > 255 ? 255 : nTransparency));
}

void SetOpaque(CSprite* pSprite)
{
    pSprite->RemoveDrawFlags(kDrawTranslucent);
}

int MapClock(DWORD dwFrom, DWORD dwTo, int nA, int nB)
{
    return (int)MapRange64(dwFrom, dwTo, nA, nB, LogicNow());
}

void FadeIn(CSprite* pSprite, DWORD dwFrom, DWORD dwTo)
{
    ShowSprite(pSprite);
    // The sprite is shown first because a sprite hidden by HideSprite stays hidden however
    // translucent it is. FadeOut does the same for a sprite that was still hidden.
    SetTranslucent(pSprite, MapClock(dwFrom, dwTo, 255, 0));
}

void FadeOut(CSprite* pSprite, DWORD dwFrom, DWORD dwTo)
{
    ShowSprite(pSprite);
    SetTranslucent(pSprite, MapClock(dwFrom, dwTo, 0, 255));
}

void SetWindow(CLogic* pLogic, DWORD dwStart, DWORD dwLength)
{
    pLogic->SetWord(LW_T0, (LPARAM)dwStart);
    // The end is an unsigned sum. A start near the top of the DWORD range wraps, which leaves t1
    // below t0.
    pLogic->SetWord(LW_T1, (LPARAM)(dwStart + dwLength));
}

void StartWindow(CLogic* pLogic, DWORD dwStart, DWORD dwLength, int nState)
{
    SetWindow(pLogic, dwStart, dwLength);
    pLogic->SetState(nState);
}

void NextStateAfter(CLogic* pLogic, int nState, DWORD dwDelay)
{
    pLogic->SetState(nState);
    pLogic->SetDelay(dwDelay);
}

void StartPulse(CSprite* pSprite, CLogic* pLogic, DWORD dwHalf, int nState)
{
    Isolate(pSprite);
    pSprite->AddDrawFlags(kDrawTranslucent);
    StartWindow(pLogic, LogicNow(), dwHalf, nState);
}

bool PulseFrame(CSprite* pSprite, CLogic* pLogic, bool bRising, DWORD dwPeak, DWORD dwHalf)
{
    const DWORD dwNow = LogicNow();
    const DWORD dwT1 = WordTime(pLogic, LW_T1);
    // While falling, the alpha runs from 255 down to 255 - dwPeak. With dwPeak 200 that is 255
    // down to 55.
    const DWORD dwLevel = MapRangeUnsigned(WordTime(pLogic, LW_T0), dwT1, 0, dwPeak, dwNow);
    pSprite->SetAlpha((BYTE)(bRising ? dwLevel : 255 - dwLevel));
    // At the clock exactly equal to t1 the frame still returns false, so the peak is drawn before
    // the pulse turns.
    if (dwNow <= dwT1)
        return false;
    // The next window opens at the current clock, not at the old t1, so each half period lasts
    // dwHalf from the frame that turned it.
    SetWindow(pLogic, dwNow, dwHalf);
    return true;
}

void PostLogicCommand(LPARAM nId, LPARAM nValue)
{
    // The id is checked as an int, so 0 and negative ids post nothing.
    if ((int)nId > 0)
        PostMessage(GameWindowHandle(), WM_COMMAND, (WPARAM)(int)nId, (LPARAM)(int)nValue);
}

void PostCarriedCommand(CLogic* pLogic)
{
    PostLogicCommand(pLogic->GetWord(LW_CMD_ID), pLogic->GetWord(LW_CMD_VALUE));
}

void EndFlight(CDynamic* pObject, CLogic* pLogic, int nDoneState)
{
    // The posted command is handled in a later frame, after the object is already killed.
    pObject->Kill();
    pLogic->SetState(nDoneState);
    PostCarriedCommand(pLogic);
}

DWORD WordTime(CLogic* pLogic, int nWord)
{
    // Both casts keep only the low 32 bits of the word where LPARAM is wider.
    return (DWORD)pLogic->GetWord(nWord);
}

int WordInt(CLogic* pLogic, int nWord)
{
    return (int)pLogic->GetWord(nWord);
}
