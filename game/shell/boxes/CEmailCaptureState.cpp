// The e-mail capture box.
#include "game/shell/boxes/CEmailCaptureState.h"

#include <cstring>

#include "framework/CZorGameWnd.h"
#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellCommandIds.h"
#include "game/shell/draw/GameDraw.h"
#include "game/shell/player/ShellOptions.h"
#include "game/shell/sound/GameSounds.h"
#include "game/shell/util/GameUtil.h"
#include "orv32/CImageMgr.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CVirtPage.h"
#include "platform/WinMessages.h"

namespace
{
const UINT kKeyReturn = 13;
const UINT kKeyEsc = 27;
const UINT kCharBackspace = 8;
const UINT kFirstPrintable = 32;
const UINT kLastPrintable = 126;
const char* const kAddressFont = "Comic";
const char* const kTypeCue = "GAME_TICK";
const char* const kRefusedCue = "GAME_DIALOGPOPUP";
} // namespace

bool CEmailCaptureState::s_bCursorOn = true;
DWORD CEmailCaptureState::s_dwCursorTime = 0;

CEmailCaptureState::CEmailCaptureState()
{
    m_szAddress[0] = 0;
}

int CEmailCaptureState::Show(bool bDarken)
{
    return ShowBoxState(STATE_EMAILCAPTURE, bDarken);
}

bool CEmailCaptureState::Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags)
{
    m_pszImageSet = kBoxImageSet;
    m_nBoxFrame = kEmailBoxFrame;
    if (IsEngineValid() && g_pOrv->GetImageMgr())
        g_pOrv->GetImageMgr()->GetFrameOnDemand(m_pszImageSet, m_nBoxFrame, &g_RezMgr, kBoxImageGroup);
    m_szAddress[0] = kEmailCursorChar;
    m_szAddress[1] = 0;
    s_bCursorOn = true;
    s_dwCursorTime = g_dwGameClock;
    g_BoxParams.anButtons[0] = FindButtonIndex((int)kCmdBoxSubmit);
    g_BoxParams.anButtons[1] = FindButtonIndex((int)kCmdBoxNoThanks);
    InitBox(nId, dwParam1, dwParam2, dwFlags);
    m_nDefaultCommand = (int)kCmdBoxOk;
    m_nCancelCommand = (int)kCmdBoxCancel;
    return true;
}

bool CEmailCaptureState::CreateControls()
{
    g_BoxParams.anButtons[0] = FindButtonIndex((int)kCmdBoxSubmit);
    g_BoxParams.anButtons[1] = FindButtonIndex((int)kCmdBoxNoThanks);
    m_GuiMgr.RemoveAll();
    return CMessageBoxState::CreateControls();
}

void CEmailCaptureState::DrawAddressLine(bool bToSavedBackground)
{
    RECT rcField = {m_nBoxLeft + kEmailFieldLeft, m_nBoxTop + kEmailFieldTop, m_nBoxLeft + kEmailFieldRight,
                    m_nBoxTop + kEmailFieldBottom};
    RECT rcText = {m_nBoxLeft + kEmailTextLeft, m_nBoxTop + kEmailTextTop, m_nBoxLeft + kEmailTextRight,
                   m_nBoxTop + kEmailTextBottom};
    DrawBoxEntryField(&m_Drawer, bToSavedBackground, rcField, rcText, kAddressFont, kEmailFontSize, m_szAddress);
}

bool CEmailCaptureState::DrawBox(bool bRedraw)
{
    if (!DrawBoxFrame(bRedraw))
        return false;
    DrawAddressLine(false);
    return ShowBox();
}

bool CEmailCaptureState::OnChar(UINT nChar, UINT)
{
    size_t nLen = strlen(m_szAddress);
    bool bChanged = false;
    if (nChar == kCharBackspace)
    {
        if (nLen >= 2)
        {
            if (s_bCursorOn)
            {
                m_szAddress[nLen - 2] = kEmailCursorChar;
                m_szAddress[nLen - 1] = 0;
            }
            else
                m_szAddress[nLen - 1] = 0;
            bChanged = true;
        }
        else if (nLen == 1 && !s_bCursorOn)
        {
            m_szAddress[0] = 0;
            bChanged = true;
        }
    }
    else if (nChar >= kFirstPrintable && nChar <= kLastPrintable && nLen <= (size_t)kEmailTypeLimit)
    {
        if (s_bCursorOn)
        {
            m_szAddress[nLen - 1] = (char)nChar;
            m_szAddress[nLen] = kEmailCursorChar;
        }
        else
            m_szAddress[nLen] = (char)nChar;
        m_szAddress[nLen + 1] = 0;
        bChanged = true;
    }
    if (bChanged)
    {
        DrawAddressLine(false);
        PlayGameSound(kTypeCue);
    }
    return true;
}

bool CEmailCaptureState::OnKeyDown(UINT nChar, UINT)
{
    UINT nCommand = nChar == kKeyReturn ? kCmdBoxSubmit : nChar == kKeyEsc ? kCmdBoxNoThanks : 0;
    if (nCommand)
    {
        HWND hWnd = g_pGameMgr && g_pGameMgr->GetGameWnd() ? g_pGameMgr->GetGameWnd()->GetWindowRef() : nullptr;
        PostMessage(hWnd, WM_COMMAND, nCommand, (LPARAM)g_BoxParams.nContext);
    }
    return true;
}

bool CEmailCaptureState::Update()
{
    m_GuiMgr.Update();
    m_GuiMgr.Draw(false);
    if (g_dwGameClock - s_dwCursorTime > kEmailCursorBlinkMs)
    {
        size_t nLen = strlen(m_szAddress);
        if (s_bCursorOn)
        {
            if (nLen > 0)
                m_szAddress[nLen - 1] = 0;
        }
        else
        {
            m_szAddress[nLen] = kEmailCursorChar;
            m_szAddress[nLen + 1] = 0;
        }
        s_bCursorOn = !s_bCursorOn;
        DrawAddressLine(false);
        s_dwCursorTime = g_dwGameClock;
    }
    PresentBox(true);
    return true;
}

bool CEmailCaptureState::OnCommand(UINT, UINT nId, LPARAM)
{
    if (nId == kCmdBoxSubmit)
    {
        if (s_bCursorOn)
        {
            size_t nLen = strlen(m_szAddress);
            if (nLen > 0)
                m_szAddress[nLen - 1] = 0;
        }
        s_bCursorOn = false;
        s_dwCursorTime = g_dwGameClock;
        if (!IsValidEmail(m_szAddress))
        {
            m_szAddress[0] = 0;
            DrawAddressLine(false);
            PlayGameSound(kRefusedCue);
            return true;
        }
        strncpy(g_szEmail, m_szAddress, kEmailSize - 1);
        g_szEmail[kEmailSize - 1] = 0;
        Close((int)kCmdBoxSubmit);
        return true;
    }
    if (nId == kCmdBoxNoThanks)
    {
        Close((int)kCmdBoxNoThanks);
        return true;
    }
    return false;
}

void CEmailCaptureState::Close(int nResult)
{
    g_BoxParams.nResult = nResult;
    Update();
    DrawAddressLine(true);
    if (CBaseState* pUnder = ScreenUnder())
        pUnder->Redraw(true);
    HWND hWnd = g_pGameMgr && g_pGameMgr->GetGameWnd() ? g_pGameMgr->GetGameWnd()->GetWindowRef() : nullptr;
    g_StateMgr.PopState();
    // The box is gone: only locals from here on.
    PostMessage(hWnd, WM_COMMAND, kCmdEmailResult, (LPARAM)nResult);
}
