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
    SetTranslucent(pSprite, MapClock(dwFrom, dwTo, 255, 0));
}

void FadeOut(CSprite* pSprite, DWORD dwFrom, DWORD dwTo)
{
    ShowSprite(pSprite);
    SetTranslucent(pSprite, MapClock(dwFrom, dwTo, 0, 255));
}

void PostLogicCommand(LPARAM nId, LPARAM nValue)
{
    if ((int)nId > 0)
        PostMessage(GameWindowHandle(), WM_COMMAND, (WPARAM)(int)nId, (LPARAM)(int)nValue);
}

DWORD WordTime(CLogic* pLogic, int nWord)
{
    return (DWORD)pLogic->GetWord(nWord);
}

int WordInt(CLogic* pLogic, int nWord)
{
    return (int)pLogic->GetWord(nWord);
}
