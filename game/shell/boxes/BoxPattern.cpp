// The shell boxes' shared opening and buttons.
#include "game/shell/boxes/BoxPattern.h"

#include "framework/CZorGameWnd.h"
#include "framework/CZorGuiMgr.h"
#include "game/shell/boxes/CMessageBoxButtonCtrl.h"
#include "game/shell/boxes/CMessageBoxState.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/CTextDrawer.h"
#include "game/shell/draw/GameDraw.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CVirtPage.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"

namespace
{
const DWORD kBoxButtonFlags = 128;
const DWORD kEntryFieldFill = 0xFF000000;
} // namespace

int ShowBoxState(int nStateId, bool bDarken)
{
    // One box at a time: while a state is pushed, this returns 1 without opening anything, and the
    // caller cannot tell the difference.
    if (g_StateMgr.HasPushedState())
        return 1;
    // Set before the push, because PushState creates and initialises the box, and the box reads
    // the shared parameters then.
    g_BoxParams.bDarken = bDarken;
    if (g_StateMgr.PushState(nStateId, 0, 0, 0))
        return 1;
    // A refused push leaves no box to put the defaults back.
    g_BoxParams.SetDefaults();
    return 0;
}

bool AddBoxButton(CZorGuiMgr* pGui, int nCtrlId, int x, int y, int nCommand, const char* pszSet)
{
    if (!pGui || !IsEngineValid())
        return false;
    // On success the manager owns the button. Every failure path deletes it here.
    CMessageBoxButtonCtrl* pButton = new CMessageBoxButtonCtrl;
    if (!pButton->CreateByName(nCtrlId, x, y, nCommand, g_pOrv, pszSet, 0, kBoxButtonFlags) ||
        !pGui->AddCtrl(pButton, true))
    {
        delete pButton;
        return false;
    }
    return true;
}

HWND GameWindowHandle()
{
    // Null when there is no manager or it has no window yet.
    if (g_pGameMgr && g_pGameMgr->GetGameWnd())
        return g_pGameMgr->GetGameWnd()->GetWindowRef();
    return nullptr;
}

void DrawBoxEntryField(CMessageBoxDrawer* pDrawer, bool bToSavedBackground, const RECT& rcField, const RECT& rcText,
                       const char* pszFont, int nSize, const char* pszText)
{
    // Uses the boxes' saved background only when asked and when it exists. Otherwise it falls back
    // to the engine's second virtual page.
    CDirectSurf* pTarget = bToSavedBackground ? CMessageBoxDrawer::GetSavedBackgroundSurface() : nullptr;
    if (!pTarget && IsEngineValid() && g_pOrv->GetPageMgr() && g_pOrv->GetPageMgr()->GetVirtPage2())
        pTarget = g_pOrv->GetPageMgr()->GetVirtPage2()->GetSurface();
    if (!pTarget)
        return;
    RECT rcFill = rcField;
    // The fill happens even for an empty text, so clearing the address leaves a blank field.
    pTarget->FillRect(&rcFill, kEntryFieldFill);
    CTextDrawer text;
    // If the text drawer fails to initialise, the field stays filled but shows no text; the drawer
    // is still marked dirty.
    if (pszText && pszText[0] && text.Init(pTarget, &g_ZorText))
    {
        text.SetFontName(pszFont);
        text.SetSize(nSize);
        text.SetColor(255, 255, 255);
        text.SetShadowColor(0, 0, 0);
        text.SetShadowOffset(0, 0);
        text.SetAlignment(kTextAlignLeft | kTextAlignTop | kTextAlignNoWrap);
        text.SetCentreVertically(false);
        text.SetClip(true);
        text.SetRect(rcText.left, rcText.top, rcText.right, rcText.bottom);
        text.DrawText(pszText);
    }
    // Marks the drawer dirty so the changed field is presented.
    if (pDrawer)
        pDrawer->SetDirty(true);
}
