// The title screen's first face.
#include "game/shell/CTitleState.h"

#include <cstdio>

#include "game/shell/CUserProfile.h"
#include "game/shell/GameDraw.h"
#include "game/shell/GameUtil.h"
#include "game/shell/ShellGlobals.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CFixedMgr.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "platform/WinShell.h"

// The font name given to both texts the title screen draws.
const char* const kTitleFont = "COMIC";

bool CTitleState::Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags)
{
    if (!CBaseState::Init(nId, dwParam1, dwParam2, dwFlags))
        return false;
    // The first picture is drawn and flipped here, since Update only runs engine frames.
    Redraw(false);
    SetCursorVisible(true);
    return true;
}

void CTitleState::Reset()
{
    // Dynamic objects are cleared before the base reset.
    if (IsEngineValid())
        g_pOrv->GetDynamicMgr()->DeleteAllObjects();
    CBaseState::Reset();
}

void CTitleState::Term()
{
    CBaseState::Term();
    // Objects are cleared after the base teardown, and then Reset clears them again and resets the
    // base state.
    if (IsEngineValid())
        g_pOrv->GetDynamicMgr()->DeleteAllObjects();
    Reset();
}

bool CTitleState::Update()
{
    RunEngineFrame();
    return true;
}

void CTitleState::DrawScreen()
{
    if (!IsEngineValid())
        return;
    // Without a TITLE_SCREEN set no tile is made, and the background alone shows.
    if (CImageSet* pSet = g_pOrv->GetImageMgr()->FindImageSet("TITLE_SCREEN"))
        g_pOrv->GetFixedMgr()->CreateTileBySet(kTitleScreenX, kTitleScreenY, pSet, pSet->GetFirstFrame(), 0);
    g_pOrv->DrawFixed();
    g_pOrv->DrawDynamics();
    // Drawn on both pages, so the version line is on whichever page is shown.
    DrawTextOnBothPages(g_szFullVersion, kVersionLeft, kVersionTop, kVersionRight, kVersionBottom, kTitleFont, 0,
                        kVersionSize, kVersionColour, 255, 1, 1, kVersionShadowColour, kVersionShadowAlpha, 0,
                        kVersionStyle, kVersionLast);
    char szGreeting[kWelcomeGreetingSize];
    GetText("ZIS_TITLE_WELCOME_USER", szGreeting, sizeof(szGreeting), nullptr);
    char szWelcome[kWelcomeGreetingSize + kUserNameSize];
    // The buffer holds the longest greeting, one space and a name of kUserNameSize - 1 characters,
    // and snprintf cuts anything longer.
    snprintf(szWelcome, sizeof(szWelcome), "%s %s", szGreeting, g_CurrentUser.GetName());
    DrawTextOnBothPages(szWelcome, kWelcomeLeft, kWelcomeTop, kWelcomeRight, kWelcomeBottom, kTitleFont, 0,
                        kWelcomeSize, kWelcomeColour, 255, 1, 1, kWelcomeShadowColour, kWelcomeShadowAlpha, 0,
                        kWelcomeStyle, kWelcomeLast);
}

bool CTitleState::Redraw(bool bNoPresent)
{
    // The background loads before page 1 is restored from page 2. With bNoPresent true the flip is
    // skipped and presenting is left to the caller.
    LoadScreenBackground("Title", 2, false);
    if (IsEngineValid())
        g_pOrv->GetPageMgr()->RestorePage1FromPage2();
    DrawScreen();
    if (!bNoPresent && IsEngineValid())
        g_pOrv->GetPageMgr()->Flip();
    return true;
}
