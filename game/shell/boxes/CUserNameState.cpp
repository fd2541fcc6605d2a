// The user name box.
#include "game/shell/boxes/CUserNameState.h"

#include "framework/CZorGameWnd.h"
#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameDraw.h"
#include "game/shell/player/CUserList.h"
#include "orv32/CFixedMgr.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/COrv.h"
#include "orv32/CSoundMgr.h"
#include "platform/WinMessages.h"

// These three are defined outside the unnamed namespace so that the header's extern declarations
// link to them.
const char* const kUserNameFieldSet = "USERNAME_EDIT";
const char* const kUserNameTypeSound = "GAME_TICK";
const char* const kUserNameFont = "Comic";

namespace
{
const char* const kUserNameImageSet = "USERNAME_DIALOG";
const int kEntryId = 0;
// The field picture shows frame 2 while the cursor is enabled and frame 1 otherwise.
const int kFieldFramePlain = 1;
const int kFieldFrameCursor = 2;
const BYTE kTextAlpha = 255;
const int kTextShadowOffset = 1;
const DWORD kTextShadowColour = 0x777777;
const BYTE kTextShadowAlpha = 100;
// Left-aligned, centred vertically on the line metrics, clipped to the rectangle.
const UINT kTextStyle = 0xC04;
// Extra letter spacing in 1/64 pixel.
const int kTextExtraSpacing = 75;

const UINT kKeyReturn = 13;
const UINT kKeyEsc = 27;

} // namespace

CUserNameState::CUserNameState() {}

CUserNameState::~CUserNameState() {}

bool CUserNameState::Show(bool bDarken)
{
    return ShowBoxState(STATE_USERNAME, bDarken) != 0;
}

bool CUserNameState::Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags)
{
    m_pszImageSet = kUserNameImageSet;
    m_nBoxFrame = 1;
    // The entry sits at (225,167) within the box, holds at most 25 characters and blinks its
    // cursor every 250 ms.
    m_Entry.Init(kEntryId, kUserNameEntryX, kUserNameEntryY, kUserNameMaxLength, kUserNameBlinkMs);
    m_Entry.SetCursorEnabled(true);
    m_nDefaultCommand = (int)kCmdBoxOk;
    m_nCancelCommand = (int)kCmdBoxCancel;
    InitBox(nId, dwParam1, dwParam2, dwFlags);
    return true;
}

void CUserNameState::DrawEntry()
{
    if (!IsEngineValid())
        return;
    // Trace for a box at (100,50): the field point is (327,219), and the text rectangle runs from
    // (140,199) to (514,239).
    const int x = GetFieldX(), y = GetFieldY();
    const bool bCursor = m_Entry.IsCursorEnabled();
    CImageSet* pField = g_pOrv->GetImageMgr() ? g_pOrv->GetImageMgr()->FindImageSet(kUserNameFieldSet) : nullptr;
    if (pField && g_pOrv->GetFixedMgr())
    {
        g_pOrv->GetFixedMgr()->CreateTileBySet(x, y, pField, bCursor ? kFieldFrameCursor : kFieldFramePlain, 0);
        g_pOrv->DrawFixed();
    }
    // The display text carries the cursor character when it is shown. The plain text is what OK
    // stores as the name.
    const char* pszText = bCursor ? m_Entry.GetDisplayText() : m_Entry.GetText();
    // The text is drawn on both pages, so it stays in place whichever page is flipped to.
    DrawTextOnBothPages(pszText, x - kUserNameTextHalfWidth, y - kUserNameTextHalfHeight, x + kUserNameTextHalfWidth,
                        y + kUserNameTextHalfHeight, kUserNameFont, 0, kUserNameTextSize,
                        bCursor ? kUserNameColour : kUserNameColourNoCursor, kTextAlpha, kTextShadowOffset,
                        kTextShadowOffset, kTextShadowColour, kTextShadowAlpha, 0, kTextStyle, kTextExtraSpacing);
    // Clearing the flag keeps Update from redrawing every frame. Only a blink or a typed character
    // sets it again.
    m_Entry.SetDirty(false);
}

bool CUserNameState::DrawBox(bool bRedraw)
{
    if (!DrawBoxFrame(bRedraw))
        return false;
    DrawEntry();
    return ShowBox();
}

bool CUserNameState::Update()
{
    m_GuiMgr.Update();
    m_GuiMgr.Draw(false);
    // The blink may mark the entry dirty, and only then is the field drawn again.
    m_Entry.UpdateBlink();
    if (m_Entry.IsDirty())
        DrawEntry();
    PresentBox(true);
    return true;
}

bool CUserNameState::OnChar(UINT nChar, UINT)
{
    // The tick plays only when Type accepted the character; a refused one stays silent but still
    // counts as handled.
    if (m_Entry.Type(nChar) && IsEngineValid() && g_pOrv->GetSoundMgr())
        g_pOrv->GetSoundMgr()->PlayByName(kUserNameTypeSound);
    return true;
}

bool CUserNameState::OnKeyDown(UINT nChar, UINT)
{
    UINT nCommand = 0;
    if (nChar == kKeyReturn)
        nCommand = kCmdBoxOk;
    else if (nChar == kKeyEsc)
        nCommand = kCmdBoxCancel;
    if (nCommand)
        PostMessage(GameWindowHandle(), WM_COMMAND, (WPARAM)nCommand, (LPARAM)g_BoxParams.nContext);
    return true;
}

void CUserNameState::Close(LPARAM lValue)
{
    // The screen under the box is redrawn before the pop, while the box still exists.
    if (CBaseState* pUnder = ScreenUnder())
        pUnder->Redraw(true);
    // The pop deletes the box: the window is taken first.
    HWND hWnd = GameWindowHandle();
    g_StateMgr.PopState();
    PostMessage(hWnd, WM_COMMAND, kCmdUserNameDone, lValue);
}

bool CUserNameState::OnCommand(UINT, UINT nId, LPARAM)
{
    if (nId == kCmdBoxOk)
    {
        // The entry is drawn once more before the box closes, so the last shown state matches the
        // name that is stored.
        Update();
        DrawEntry();
        // A stored profile of that name (letter case ignored) becomes current, else a new
        // one is added as current; either way the profile that was current is written
        // back and the users file saved first. An empty name or a full list adds nothing.
        if (CUserProfile* pStored = g_UserList.FindByName(m_Entry.GetText()))
            g_UserList.MakeCurrent(pStored);
        else
            g_UserList.AddUser(m_Entry.GetText(), true);
        Close((LPARAM)kUserNameAccepted);
        return true;
    }
    if (nId == kCmdBoxCancel)
    {
        // Only the Cancel path sets the shared result here; the OK path leaves it as it was.
        g_BoxParams.nResult = (int)kCmdBoxCancel;
        Update();
        DrawEntry();
        Close((LPARAM)kCmdBoxCancel);
        return true;
    }
    return false;
}
