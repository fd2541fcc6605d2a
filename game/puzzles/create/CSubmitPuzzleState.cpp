#include "game/puzzles/create/CSubmitPuzzleState.h"

#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameDraw.h"
#include "game/shell/player/CUserProfile.h"
#include "orv32/COrv.h"
#include "orv32/CSoundMgr.h"
#include "platform/StrFuncs.h"
#include "platform/WinMessages.h"

#include <cstring>

const char* const kSubmitNameFont = "Comic";
const char* const kSubmitTypeSound = "GAME_TICK";

bool CSubmitPuzzleState::s_bCursor = false;
DWORD CSubmitPuzzleState::s_dwBlinkTime = 0;

namespace
{
const UINT kKeyBackspace = 8;
const UINT kKeyReturn = 13;
const UINT kKeyEsc = 27;
const UINT kFirstPrintable = 32;
const UINT kLastPrintable = 126;
const char kCursor = '_';
// The text sits inside the field, inset 2 pixels left and right, 1 at the top, 2 at the bottom.
const int kInsetSide = 2, kInsetTop = 1, kInsetBottom = 2;
} // namespace

CZorGameState* CreateSubmitPuzzleState()
{
    return new CSubmitPuzzleState;
}

CSubmitPuzzleState::CSubmitPuzzleState() : m_szName()
{
}

int CSubmitPuzzleState::Show(bool bDarken)
{
    return ShowBoxState(STATE_SUBMITPUZZLE, bDarken);
}

int CSubmitPuzzleState::Length() const
{
    return (int)strlen(m_szName);
}

void CSubmitPuzzleState::ShowCursor(bool bShow)
{
    int n = Length();
    if (bShow && !s_bCursor && n + 1 < kSubmitNameBufferSize)
    {
        m_szName[n] = kCursor;
        m_szName[n + 1] = 0;
        s_bCursor = true;
    }
    else if (!bShow && s_bCursor)
    {
        if (n > 0)
            m_szName[n - 1] = 0;
        s_bCursor = false;
    }
}

bool CSubmitPuzzleState::Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags)
{
    m_pszImageSet = kBoxImageSet;
    m_nBoxFrame = kSubmitBoxFrame;
    LoadBoxFrame(m_pszImageSet, m_nBoxFrame);
    s_bCursor = false;
    StrCopyN(m_szName, g_CurrentUser.GetSubmitName(), kSubmitNameBufferSize - 1);
    ShowCursor(true);
    s_dwBlinkTime = g_dwGameClock;
    m_nDefaultCommand = (int)kCmdBoxOk;
    m_nCancelCommand = (int)kCmdBoxCancel;
    InitBox(nId, dwParam1, dwParam2, dwFlags);
    return true;
}

bool CSubmitPuzzleState::CreateControls()
{
    g_BoxParams.anButtons[0] = FindButtonIndex((int)kCmdBoxSubmit);
    g_BoxParams.anButtons[1] = FindButtonIndex((int)kCmdBoxCancel);
    g_BoxParams.anButtons[2] = 0;
    g_BoxParams.anButtons[3] = 0;
    bool bCreated = CMessageBoxState::CreateControls();
    m_nDefaultCommand = (int)kCmdBoxOk;
    m_nCancelCommand = (int)kCmdBoxCancel;
    return bCreated;
}

void CSubmitPuzzleState::DrawName(bool bOnSavedBackground)
{
    RECT rcField = {m_nBoxLeft + kSubmitFieldLeft, m_nBoxTop + kSubmitFieldTop, m_nBoxLeft + kSubmitFieldRight,
                    m_nBoxTop + kSubmitFieldBottom};
    RECT rcText = {rcField.left + kInsetSide, rcField.top + kInsetTop, rcField.right - kInsetSide,
                   rcField.bottom - kInsetBottom};
    DrawBoxEntryField(&m_Drawer, bOnSavedBackground, rcField, rcText, kSubmitNameFont, kSubmitNameSize, m_szName);
}

bool CSubmitPuzzleState::DrawBox(bool bRedraw)
{
    if (!DrawBoxFrame(bRedraw))
        return false;
    // The frame was just drawn on the saved-background page, which the box presents from.
    DrawName(false);
    return ShowBox();
}

bool CSubmitPuzzleState::Update()
{
    m_GuiMgr.Update();
    m_GuiMgr.Draw(false);
    if (g_dwGameClock - s_dwBlinkTime > kSubmitCursorBlinkMs)
    {
        ShowCursor(!s_bCursor);
        DrawName(false);
        s_dwBlinkTime = g_dwGameClock;
    }
    PresentBox(false);
    return true;
}

bool CSubmitPuzzleState::OnChar(UINT nChar, UINT)
{
    bool bChanged = false;
    int n = Length();
    if (nChar == kKeyBackspace)
    {
        if (n >= 2)
        {
            if (s_bCursor)
            {
                m_szName[n - 2] = kCursor;
                m_szName[n - 1] = 0;
            }
            else
                m_szName[n - 1] = 0;
            bChanged = true;
        }
        else if (n == 1 && !s_bCursor)
        {
            m_szName[0] = 0;
            bChanged = true;
        }
    }
    else if (nChar >= kFirstPrintable && nChar <= kLastPrintable && n <= kSubmitNameMaxLength)
    {
        if (s_bCursor)
        {
            m_szName[n - 1] = (char)nChar;
            m_szName[n] = kCursor;
            m_szName[n + 1] = 0;
        }
        else
        {
            m_szName[n] = (char)nChar;
            m_szName[n + 1] = 0;
        }
        bChanged = true;
    }
    if (bChanged)
    {
        DrawName(false);
        if (IsEngineValid() && g_pOrv->GetSoundMgr())
            g_pOrv->GetSoundMgr()->PlayByName(kSubmitTypeSound);
    }
    return true;
}

bool CSubmitPuzzleState::OnKeyDown(UINT nChar, UINT)
{
    UINT nCommand = nChar == kKeyReturn ? kCmdBoxSubmit : (nChar == kKeyEsc ? kCmdBoxCancel : 0);
    if (nCommand)
        PostMessage(GameWindowHandle(), WM_COMMAND, (WPARAM)nCommand, (LPARAM)g_BoxParams.nContext);
    return true;
}

bool CSubmitPuzzleState::OnCommand(UINT, UINT nId, LPARAM)
{
    if (nId != kCmdBoxSubmit && nId != kCmdBoxOk && nId != kCmdBoxCancel)
        return false;
    if (nId != kCmdBoxCancel)
    {
        ShowCursor(false);
        s_dwBlinkTime = g_dwGameClock;
        g_CurrentUser.SetSubmitName(m_szName);
    }
    g_BoxParams.nResult = (int)nId;
    Update();
    DrawName(true);
    if (CBaseState* pUnder = ScreenUnder())
        pUnder->Redraw(true);
    // The pop deletes the box: what the post needs is taken first.
    HWND hWnd = GameWindowHandle();
    g_StateMgr.PopState();
    PostMessage(hWnd, WM_COMMAND, kCmdSubmitBoxClosed, (LPARAM)(int)nId);
    return true;
}
