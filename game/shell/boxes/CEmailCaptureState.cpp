// The e-mail capture box.
#include "game/shell/boxes/CEmailCaptureState.h"

#include <cstring>

#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellCommandIds.h"
#include "game/shell/draw/GameDraw.h"
#include "game/shell/player/ShellOptions.h"
#include "game/shell/sound/GameSounds.h"
#include "game/shell/util/GameUtil.h"
#include "orv32/COrv.h"
#include "platform/WinMessages.h"

namespace
{
// Character codes for Return and Esc, compared against OnKeyDown's nChar.
const UINT kKeyReturn = 13;
const UINT kKeyEsc = 27;
const char* const kAddressFont = "Comic";
const char* const kTypeCue = "GAME_TICK";
const char* const kRefusedCue = "GAME_DIALOGPOPUP";
} // namespace

// Static, so the typed text outlives the box object: Close pops, and thereby deletes, the box
// before the result is posted.
CTypedLine CEmailCaptureState::s_Address;

CEmailCaptureState::CEmailCaptureState()
{
}

int CEmailCaptureState::Show(bool bDarken)
{
    return ShowBoxState(STATE_EMAILCAPTURE, bDarken);
}

// The frame is loaded and the button indices are placed in the shared parameters before InitBox.
// The default and cancel commands are assigned afterwards, so these values are the ones in effect.
// Init always succeeds.
bool CEmailCaptureState::Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags)
{
    m_pszImageSet = kBoxImageSet;
    m_nBoxFrame = kEmailBoxFrame;
    LoadBoxFrame(m_pszImageSet, m_nBoxFrame);
    s_Address.Init(kEmailAddressSize, kEmailTypeLimit);
    s_Address.SetCursor(true, g_dwGameClock);
    g_BoxParams.anButtons[0] = FindButtonIndex((int)kCmdBoxSubmit);
    g_BoxParams.anButtons[1] = FindButtonIndex((int)kCmdBoxNoThanks);
    InitBox(nId, dwParam1, dwParam2, dwFlags);
    m_nDefaultCommand = (int)kCmdBoxOk;
    m_nCancelCommand = (int)kCmdBoxCancel;
    return true;
}

bool CEmailCaptureState::CreateControls()
{
    // Sets the indices again and empties the manager before the base creates the controls, so
    // recreating them does not add duplicate buttons.
    g_BoxParams.anButtons[0] = FindButtonIndex((int)kCmdBoxSubmit);
    g_BoxParams.anButtons[1] = FindButtonIndex((int)kCmdBoxNoThanks);
    m_GuiMgr.RemoveAll();
    return CMessageBoxState::CreateControls();
}

void CEmailCaptureState::DrawAddressLine(bool bToSavedBackground)
{
    // Both rectangles are offsets from the box's top-left corner.
    RECT rcField = {m_nBoxLeft + kEmailFieldLeft, m_nBoxTop + kEmailFieldTop, m_nBoxLeft + kEmailFieldRight,
                    m_nBoxTop + kEmailFieldBottom};
    RECT rcText = {m_nBoxLeft + kEmailTextLeft, m_nBoxTop + kEmailTextTop, m_nBoxLeft + kEmailTextRight,
                   m_nBoxTop + kEmailTextBottom};
    DrawBoxEntryField(&m_Drawer, bToSavedBackground, rcField, rcText, kAddressFont, kEmailFontSize,
                      s_Address.GetText());
}

bool CEmailCaptureState::DrawBox(bool bRedraw)
{
    // If the frame fails, the field is not drawn and the box is not shown.
    if (!DrawBoxFrame(bRedraw))
        return false;
    DrawAddressLine(false);
    return ShowBox();
}

bool CEmailCaptureState::OnChar(UINT nChar, UINT)
{
    // Every character is consumed; the field is redrawn and the tick plays only when Type accepts
    // it.
    if (s_Address.Type(nChar))
    {
        DrawAddressLine(false);
        PlayGameSound(kTypeCue);
    }
    return true;
}

bool CEmailCaptureState::OnKeyDown(UINT nChar, UINT)
{
    // Return means Submit and Esc means No Thanks. Both are posted with the box context as LPARAM
    // and reach OnCommand through the window's queue, not directly.
    UINT nCommand = nChar == kKeyReturn ? kCmdBoxSubmit : nChar == kKeyEsc ? kCmdBoxNoThanks : 0;
    if (nCommand)
        PostMessage(GameWindowHandle(), WM_COMMAND, nCommand, (LPARAM)g_BoxParams.nContext);
    return true;
}

bool CEmailCaptureState::Update()
{
    m_GuiMgr.Update();
    m_GuiMgr.Draw(false);
    // The field is redrawn only when Blink returns true, not on every frame.
    if (s_Address.Blink(g_dwGameClock, kEmailCursorBlinkMs))
        DrawAddressLine(false);
    PresentBox(true);
    return true;
}

bool CEmailCaptureState::OnCommand(UINT, UINT nId, LPARAM)
{
    if (nId == kCmdBoxSubmit)
    {
        // The cursor is switched off before validation, so whatever is drawn next has no cursor.
        s_Address.SetCursor(false, g_dwGameClock);
        // An invalid address is cleared and the refusal cue plays, but the box stays open for
        // another try.
        if (!IsValidEmail(s_Address.GetText()))
        {
            s_Address.SetText("");
            DrawAddressLine(false);
            PlayGameSound(kRefusedCue);
            return true;
        }
        // strncpy does not terminate a source that fills the limit, hence the explicit terminator.
        // Longer text is cut to kEmailSize - 1 bytes.
        strncpy(g_szEmail, s_Address.GetText(), kEmailSize - 1);
        g_szEmail[kEmailSize - 1] = 0;
        Close((int)kCmdBoxSubmit);
        return true;
    }
    if (nId == kCmdBoxNoThanks)
    {
        Close((int)kCmdBoxNoThanks);
        return true;
    }
    // Other commands return false and are left to other handlers.
    return false;
}

void CEmailCaptureState::Close(int nResult)
{
    // The result goes into the shared parameters before anything else, while the box still exists.
    g_BoxParams.nResult = nResult;
    Update();
    // The final field is drawn onto the saved background so it remains under the screen that is
    // redrawn next.
    DrawAddressLine(true);
    if (CBaseState* pUnder = ScreenUnder())
        pUnder->Redraw(true);
    // The window handle is read before PopState, because popping deletes this box and its members.
    HWND hWnd = GameWindowHandle();
    g_StateMgr.PopState();
    // The box is gone: only locals from here on.
    PostMessage(hWnd, WM_COMMAND, kCmdEmailResult, (LPARAM)nResult);
}
