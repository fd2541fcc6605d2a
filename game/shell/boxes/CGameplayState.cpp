// The tips box.
#include "game/shell/boxes/CGameplayState.h"

#include "framework/CZorGameWnd.h"
#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/boxes/CMessageBoxButtonCtrl.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/sound/GameSounds.h"
#include "orv32/CImageMgr.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CVirtPage.h"
#include "platform/WinMessages.h"

namespace
{
const char* const kTipsSet = "GAME_TIPS";
const char* const kTipsGroup = "GAME_IMAGES_TIPS";
const char* const kResumeSet = "GAME_BUTTONS_TIPSRESUME";
const char* const kNextSet = "GAME_BUTTONS_TIPSNEXT";
const char* const kPreviousSet = "GAME_BUTTONS_TIPSPREVIOUS";
// Hilite on hover.
const DWORD kCtrlFlags = 128;
const UINT kKeyReturn = 13;
const UINT kKeySpaceBar = 32;
const UINT kKeyEsc = 27;

bool HasSavedBackground()
{
    return IsEngineValid() && g_pOrv->GetPageMgr() && g_pOrv->GetPageMgr()->GetVirtPage2() &&
           g_pOrv->GetPageMgr()->GetVirtPage2()->GetSurface();
}
} // namespace

CGameplayState::CGameplayState() {}

CGameplayState::~CGameplayState() {}

// Opens only when no box is pushed; otherwise it returns true and leaves g_BoxParams untouched, so
// bDarken is stored just before the push that reads the parameters.
bool CGameplayState::Show(bool bDarken)
{
    if (g_StateMgr.HasPushedState())
        return true;
    g_BoxParams.bDarken = bDarken;
    return g_StateMgr.PushState(STATE_GAMEPLAY, 0, 0, 0);
}

// The image set and frame are set even without an engine, so the box always points at the page;
// the frame number is the page number, loaded on demand from kTipsGroup.
void CGameplayState::UsePage(int nPage)
{
    m_pszImageSet = kTipsSet;
    m_nBoxFrame = nPage;
    if (IsEngineValid() && g_pOrv->GetImageMgr())
        g_pOrv->GetImageMgr()->GetFrameOnDemand(kTipsSet, nPage, &g_RezMgr, kTipsGroup);
}

// Each opening starts at page 1, and the page's frame is chosen before InitBox runs; Ok and Cancel
// are the default and cancel commands, which both lead to OnCommand's closing branch.
bool CGameplayState::Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags)
{
    g_nCurrentTipPage = 1;
    UsePage(g_nCurrentTipPage);
    InitBox(nId, dwParam1, dwParam2, dwFlags);
    m_nDefaultCommand = (int)kCmdBoxOk;
    m_nCancelCommand = (int)kCmdBoxCancel;
    PlaySoundGameplayTip();
    return true;
}

bool CGameplayState::Update()
{
    m_GuiMgr.Update();
    m_GuiMgr.Draw(false);
    PresentBox(true);
    return true;
}

// Buttons sit on one line kTipsButtonLine above the box bottom. For example, with box left 100,
// half width 200, top 50 and height 300, Resume is at x 300, Next at 440 and Previous at 160, all
// on y 306.
bool CGameplayState::CreateControls()
{
    m_GuiMgr.Init(GameWindowHandle(), 0);
    const int nCentreX = m_nBoxLeft + m_nHalfWidth;
    const int nLine = m_nBoxTop + m_nBoxHeight - kTipsButtonLine;
    struct ButtonSpec
    {
        int nCtrlId;
        const char* pszSet;
        UINT nCommand;
        int x;
        bool bDisabled;
    } buttons[] = {
        {kTipsResumeCtrlId, kResumeSet, kCmdBoxOk, nCentreX, false},
        {kTipsNextCtrlId, kNextSet, kCmdTipsNext, nCentreX + kTipsButtonSpread,
         g_nCurrentTipPage >= g_nNumTipPages},
        {kTipsPreviousCtrlId, kPreviousSet, kCmdTipsPrevious, nCentreX - kTipsButtonSpread, g_nCurrentTipPage <= 1},
    };
    // A button that fails to be created or added is deleted here and skipped; the others still
    // appear, and the controls count as created either way.
    for (const ButtonSpec& b : buttons)
    {
        CMessageBoxButtonCtrl* pButton = new CMessageBoxButtonCtrl;
        if (!pButton->CreateByName(b.nCtrlId, b.x, nLine, (int)b.nCommand, g_pOrv, b.pszSet, 0, kCtrlFlags) ||
            !m_GuiMgr.AddCtrl(pButton, true))
        {
            delete pButton;
            continue;
        }
        // Previous is disabled on page 1 and Next on the last page; with a single page both are.
        if (b.bDisabled)
            pButton->Disable();
    }
    m_bControlsCreated = true;
    return true;
}

bool CGameplayState::DrawBox(bool bRedraw)
{
    if (!DrawBoxFrame(bRedraw))
        return false;
    return ShowBox();
}

// The direction is worked out before UsePage overwrites m_nBoxFrame with the new page: turning
// from 2 to 3 gives 3 > 2, so kCmdTipsNext. The old page is drawn once more, then its controls are
// emptied so the new page's enabled states can apply.
void CGameplayState::TurnTo(int nPage)
{
    g_nCurrentTipPage = nPage;
    g_BoxParams.nResult = nPage > m_nBoxFrame ? (int)kCmdTipsNext : (int)kCmdTipsPrevious;
    Update();
    UsePage(nPage);
    // The pages share one size: the new one covers the old one where it is drawn.
    m_GuiMgr.RemoveAll();
    m_bControlsCreated = false;
    DrawBox(false);
}

bool CGameplayState::OnCommand(UINT, UINT nId, LPARAM)
{
    switch (nId)
    {
    // Even though the boundary buttons are disabled, the page bounds are checked again here; out
    // of range only the bad-click sound plays, and the command still counts as handled.
    case kCmdTipsNext:
        if (g_nCurrentTipPage >= g_nNumTipPages)
            PlaySoundBadClick();
        else
            TurnTo(g_nCurrentTipPage + 1);
        return true;
    case kCmdTipsPrevious:
        if (g_nCurrentTipPage <= 1)
            PlaySoundBadClick();
        else
            TurnTo(g_nCurrentTipPage - 1);
        return true;
    case kCmdBoxOk:
    case kCmdBoxCancel:
    {
        // The controls are drawn into the saved background only when page 2 has a surface, and the
        // screen underneath redraws so that the box leaves the screen before the pop.
        g_BoxParams.nResult = (int)nId;
        Update();
        if (HasSavedBackground())
            m_GuiMgr.Draw(true);
        if (CBaseState* pUnder = ScreenUnder())
            pUnder->Redraw(true);
        // The pop deletes the box: the post uses only what is taken before it.
        const int nResult = (int)nId;
        HWND hWnd = GameWindowHandle();
        g_StateMgr.PopState();
        PostMessage(hWnd, WM_COMMAND, kCmdTipsClosed, (LPARAM)nResult);
        return true;
    }
    default:
        return false;
    }
}

// Posting queues kCmdBoxOk instead of closing inside the key handler, with the box context as the
// value; every other key is swallowed.
bool CGameplayState::OnKeyDown(UINT nChar, UINT)
{
    if (nChar == kKeyReturn || nChar == kKeySpaceBar || nChar == kKeyEsc)
        PostMessage(GameWindowHandle(), WM_COMMAND, kCmdBoxOk, (LPARAM)g_BoxParams.nContext);
    return true;
}
