/*
 * Runs the submit-name box as a message-box state. Init loads the box picture and fills the typed
 * line from the player's stored submit name, and CreateControls lays out the two buttons. Each
 * frame, Update runs the controls and redraws the name field only when the cursor blink changes.
 * OnChar edits the name as characters are typed, while Return and Escape become posted commands
 * that come back through OnCommand. OnCommand stores the name unless the box was cancelled,
 * restores the screen under the box, pops the state and then posts the closing notice.
 */
#include "game/puzzles/create/CSubmitPuzzleState.h"

#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameDraw.h"
#include "game/shell/player/CUserProfile.h"
#include "orv32/COrv.h"
#include "orv32/CSoundMgr.h"
#include "platform/WinMessages.h"

const char* const kSubmitNameFont = "Comic";
const char* const kSubmitTypeSound = "GAME_TICK";

namespace
{
const UINT kKeyReturn = 13;
const UINT kKeyEsc = 27;
// The text sits inside the field, inset 2 pixels left and right, 1 at the top, 2 at the bottom.
const int kInsetSide = 2, kInsetTop = 1, kInsetBottom = 2;
} // namespace

// Factory for this state; the caller takes the new object.
CZorGameState* CreateSubmitPuzzleState()
{
    return new CSubmitPuzzleState;
}

CSubmitPuzzleState::CSubmitPuzzleState()
{
}

int CSubmitPuzzleState::Show(bool bDarken)
{
    return ShowBoxState(STATE_SUBMITPUZZLE, bDarken);
}

bool CSubmitPuzzleState::Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags)
{
    m_pszImageSet = kBoxImageSet;
    m_nBoxFrame = kSubmitBoxFrame;
    LoadBoxFrame(m_pszImageSet, m_nBoxFrame);
    m_Name.Init(kSubmitNameBufferSize, kSubmitNameMaxLength);
    // The field starts with the name stored last time, so a player who has submitted before only
    // needs to confirm it.
    m_Name.SetText(g_CurrentUser.GetSubmitName());
    // The cursor starts shown, and its blink is timed from this game-clock reading.
    m_Name.SetCursor(true, g_dwGameClock);
    m_nDefaultCommand = (int)kCmdBoxOk;
    m_nCancelCommand = (int)kCmdBoxCancel;
    InitBox(nId, dwParam1, dwParam2, dwFlags);
    return true;
}

bool CSubmitPuzzleState::CreateControls()
{
    // Slots hold indexes from FindButtonIndex: submit in the first slot, cancel in the second, and
    // the zeroes leave the last two slots empty.
    g_BoxParams.anButtons[0] = FindButtonIndex((int)kCmdBoxSubmit);
    g_BoxParams.anButtons[1] = FindButtonIndex((int)kCmdBoxCancel);
    g_BoxParams.anButtons[2] = 0;
    g_BoxParams.anButtons[3] = 0;
    bool bCreated = CMessageBoxState::CreateControls();
    // Set again after the base CreateControls, so these values win over anything it assigned.
    m_nDefaultCommand = (int)kCmdBoxOk;
    m_nCancelCommand = (int)kCmdBoxCancel;
    return bCreated;
}

void CSubmitPuzzleState::DrawName(bool bOnSavedBackground)
{
    // The field in screen coordinates. With the box at (100, 50) it spans (136, 190) to (514,
    // 213), and the text rectangle is then (138, 191) to (512, 211).
    RECT rcField = {m_nBoxLeft + kSubmitFieldLeft, m_nBoxTop + kSubmitFieldTop, m_nBoxLeft + kSubmitFieldRight,
                    m_nBoxTop + kSubmitFieldBottom};
    RECT rcText = {rcField.left + kInsetSide, rcField.top + kInsetTop, rcField.right - kInsetSide,
                   rcField.bottom - kInsetBottom};
    DrawBoxEntryField(&m_Drawer, bOnSavedBackground, rcField, rcText, kSubmitNameFont, kSubmitNameSize,
                      m_Name.GetText());
}

bool CSubmitPuzzleState::DrawBox(bool bRedraw)
{
    // Nothing is drawn on top of a frame that failed, and the failure is passed up.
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
    // The field is redrawn only on frames where Blink returns true, not on every frame.
    if (m_Name.Blink(g_dwGameClock, kSubmitCursorBlinkMs))
        DrawName(false);
    PresentBox(false);
    return true;
}

bool CSubmitPuzzleState::OnChar(UINT nChar, UINT)
{
    // A character that Type does not take gives no redraw and no sound, but it is still consumed
    // by returning true.
    if (m_Name.Type(nChar))
    {
        DrawName(false);
        // The tick is skipped when the engine or its sound manager is missing.
        if (IsEngineValid() && g_pOrv->GetSoundMgr())
            g_pOrv->GetSoundMgr()->PlayByName(kSubmitTypeSound);
    }
    return true;
}

bool CSubmitPuzzleState::OnKeyDown(UINT nChar, UINT)
{
    // Return maps to submit and Escape to cancel; any other key maps to 0, which posts nothing.
    UINT nCommand = nChar == kKeyReturn ? kCmdBoxSubmit : (nChar == kKeyEsc ? kCmdBoxCancel : 0);
    if (nCommand)
        PostMessage(GameWindowHandle(), WM_COMMAND, (WPARAM)nCommand, (LPARAM)g_BoxParams.nContext);
    return true;
}

bool CSubmitPuzzleState::OnCommand(UINT, UINT nId, LPARAM)
{
    // Commands other than the three closing ones are left for other handlers.
    if (nId != kCmdBoxSubmit && nId != kCmdBoxOk && nId != kCmdBoxCancel)
        return false;
    if (nId != kCmdBoxCancel)
    {
        // The cursor is hidden first, so the stored text is the name alone without the trailing
        // cursor character.
        m_Name.SetCursor(false, g_dwGameClock);
        g_CurrentUser.SetSubmitName(m_Name.GetText());
    }
    g_BoxParams.nResult = (int)nId;
    // One last frame is run, then the final name is drawn onto the box's saved background before
    // the screen below is redrawn.
    Update();
    DrawName(true);
    // The state below redraws fully, so nothing of the box remains once it is popped.
    if (CBaseState* pUnder = ScreenUnder())
        pUnder->Redraw(true);
    // The pop deletes the box: what the post needs is taken first.
    HWND hWnd = GameWindowHandle();
    g_StateMgr.PopState();
    // lParam carries the closing command, so the receiver can tell kCmdBoxCancel from a submit.
    PostMessage(hWnd, WM_COMMAND, kCmdSubmitBoxClosed, (LPARAM)(int)nId);
    return true;
}
