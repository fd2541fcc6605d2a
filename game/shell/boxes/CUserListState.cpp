// The user list box.
#include "game/shell/boxes/CUserListState.h"

#include <cstdio>

#include "framework/CZorGameWnd.h"
#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/boxes/CMessageBoxButtonCtrl.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameDraw.h"
#include "game/shell/draw/GameImages.h"
#include "game/shell/player/CUserList.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/COrv.h"
#include "platform/WinClock.h"
#include "platform/WinMessages.h"

// Defined outside the unnamed namespace so that the header's extern declaration links to it.
// DrawNameIntoFrame draws every bar's name in this font.
const char* const kUserBarFont = "Comic";

namespace
{
const char* const kUserListImageSet = "USERLIST_DIALOG";
const char* const kNewButtonSet = "USERLIST_BUTTONS_NEW";
const char* const kDeleteButtonSet = "USERLIST_BUTTONS_DELETE";
const char* const kAcceptButtonSet = "USERLIST_BUTTONS_ACCEPT";
// Each row has its own button set, named by its row index: row 0 uses the name with 0 in place of
// %i, row 3 the name with 3.
const char* const kUserButtonSetFormat = "USERLIST_BUTTONS_USER%i";
const char* const kWhiteBarPrefix = "USERLIST_BARS_WHITE_";
const char* const kOrangeBarPrefix = "USERLIST_BARS_ORANGE_";
// The longest name built here is the orange prefix plus "MID", 24 characters with the terminator,
// which fits well within this size.
const int kSetNameSize = 64;

const DWORD kButtonCtrlFlags = 128;
const BYTE kNameAlpha = 255;
const int kNameShadowOffset = 1;
const DWORD kNameShadowColour = 0x000000;
const BYTE kNameShadowAlpha = 200;
// Centred both ways and clipped to the frame.
const UINT kNameStyle = 0x800;

const UINT kKeyReturn = 13;
const UINT kKeyEsc = 27;

// The frames of a bar button: normal, pressed and hilited; each copies the bar frame
// beside it.
struct BarFrame
{
    int nButtonFrame;
    int nBarFrame;
};
// Button frame 1 copies bar frame 1. Button frames 2 (pressed) and 4 (hilited) both copy bar frame
// 4, so they differ only in where the name sits. This table builds no button frame 3.
const BarFrame kBarFrames[] = {{1, 1}, {2, 4}, {4, 4}};

void UserButtonSetName(int nRow, char* pszName, int nSize)
{
    // snprintf cuts the name to nSize and always ends it with a terminator.
    snprintf(pszName, (size_t)nSize, kUserButtonSetFormat, nRow);
}

// The name into one frame of a bar button, in the frame's colours and size.
bool DrawNameIntoFrame(CImage* pFrame, int nButtonFrame, const char* pszName, bool bSelected)
{
    // Trace for a selected bar's pressed frame: it starts at (0,0), size 1300 and lavender. Frame
    // 2 shifts it to (2,1). Frame 2 is not 1, so the size becomes 1350 and the colour light grey.
    // Selected adds 50, giving size 1400 in white.
    int nLeft = 0, nTop = 0;
    int nSize = kUserBarNameSize;
    DWORD dwColour = kUserBarNameColour;
    if (nButtonFrame == 2)
    {
        nLeft += kUserBarPressedShiftX;
        nTop += kUserBarPressedShiftY;
    }
    if (nButtonFrame != 1)
    {
        nSize = kUserBarNameSizeLit;
        dwColour = kUserBarNameColourLit;
    }
    if (bSelected)
    {
        nSize += kUserBarSelectedGrowth;
        dwColour = kUserBarNameColourSelected;
    }
    // The text rectangle spans the whole frame, up to its last pixel on the right and bottom, and
    // kNameStyle centres the name in it.
    return DrawTextOnImage(pFrame, pszName, nLeft, nTop, pFrame->GetWidth() - 1, pFrame->GetHeight() - 1,
                           kUserBarFont, 0, nSize, dwColour, kNameAlpha, kNameShadowOffset, kNameShadowOffset,
                           kNameShadowColour, kNameShadowAlpha, 0, kNameStyle, 0);
}
} // namespace

// A selected row of -1 means no bar has been clicked yet. A click count of 0 keeps the first click
// from being taken as a double click.
CUserListState::CUserListState() : m_dwLastBarClick(0), m_nSelectedRow(-1), m_nBarClicks(0) {}

CUserListState::~CUserListState() {}

bool CUserListState::Show(bool bDarken)
{
    return ShowBoxState(STATE_USERLIST, bDarken) != 0;
}

bool CUserListState::Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags)
{
    m_pszImageSet = kUserListImageSet;
    m_nBoxFrame = 1;
    // Resets the click state, so a double click can never be made of clicks from an earlier use of
    // the box.
    m_dwLastBarClick = 0;
    m_nSelectedRow = -1;
    m_nBarClicks = 0;
    // The keys work from the start, even when the box cannot be drawn.
    m_nDefaultCommand = (int)kCmdBoxOk;
    m_nCancelCommand = (int)kCmdBoxCancel;
    InitBox(nId, dwParam1, dwParam2, dwFlags);
    return true;
}

int CUserListState::UserBarCentreY(int nBoxTop, int nRow, int nBarHeight)
{
    // Trace for a box top of 100 and bars 40 high: row 0 is at 268, row 1 at 268+40+2=310, row 2
    // at 352, and row 4 at 268+160+2-5=425. The gap is added once for every row after the first,
    // not once per row.
    int y = nBoxTop + kUserBarTop;
    if (nRow > 0)
        y += nRow * nBarHeight + kUserBarGap;
    if (nRow == kUserBarLastRow)
        y -= kUserBarLastRowRaise;
    return y;
}

bool CUserListState::PrepareUserBarFrames(int nRow, const CUserProfile& profile, bool bSelected)
{
    char szBarSet[kSetNameSize], szButtonSet[kSetNameSize];
    // Row 0 takes the TOP pictures and row kUserBarLastRow (4) the BOT ones. Every other row, row
    // 5 included, takes MID.
    const char* pszPart = nRow == 0 ? "TOP" : nRow == kUserBarLastRow ? "BOT" : "MID";
    // The selected profile's bar uses the white pictures, every other bar the orange ones.
    snprintf(szBarSet, sizeof(szBarSet), "%s%s", bSelected ? kWhiteBarPrefix : kOrangeBarPrefix, pszPart);
    UserButtonSetName(nRow, szButtonSet, sizeof(szButtonSet));
    CImageSet* pBars = FindGameImageSet(szBarSet);
    CImageSet* pButtons = FindGameImageSet(szButtonSet);
    if (!pBars || !pButtons)
        return false;
    for (const BarFrame& frame : kBarFrames)
    {
        CImage* pBar = pBars->GetFrame(frame.nBarFrame);
        CImage* pButton = pButtons->GetFrame(frame.nButtonFrame);
        // The copy takes the whole picture: it fails unless both are the same size.
        if (!pBar || !pButton || pButton->CopyImage(pBar) != 1)
            return false;
        // The draw's result is ignored, so a frame whose name fails to draw still keeps the copied
        // bar picture.
        DrawNameIntoFrame(pButton, frame.nButtonFrame, profile.GetName(), bSelected);
    }
    return true;
}

bool CUserListState::AddUserBar(int nRow, const CUserProfile& profile, bool bSelected)
{
    if (!PrepareUserBarFrames(nRow, profile, bSelected))
        return false;
    char szButtonSet[kSetNameSize];
    UserButtonSetName(nRow, szButtonSet, sizeof(szButtonSet));
    // This cannot be null here: PrepareUserBarFrames has just found this set and its frame 4.
    CImage* pLit = FindGameImageSet(szButtonSet)->GetFrame(4);
    int x = m_nBoxLeft + m_nBoxWidth / 2 - kUserBarShiftX;
    int y = UserBarCentreY(m_nBoxTop, nRow, pLit->GetHeight());
    // A bar's control id and its command are the same value, so OnCommand can recover the row as
    // nId - kCmdUserBarFirst.
    int nId = (int)kCmdUserBarFirst + nRow;
    CMessageBoxButtonCtrl* pBar = new CMessageBoxButtonCtrl;
    // On success the control stays with the GUI manager. On any failure it is deleted here and the
    // row is left without a bar.
    if (!pBar->CreateByName(nId, x, y, nId, g_pOrv, szButtonSet, 0, kButtonCtrlFlags) ||
        !m_GuiMgr.AddCtrl(pBar, true))
    {
        delete pBar;
        return false;
    }
    return true;
}

void CUserListState::AddUserBars()
{
    // The current profile is found by GUID, and the bar whose profile is that same object is drawn
    // selected. When no profile matches, no bar is drawn white.
    const CUserProfile* pCurrent = g_UserList.FindByGuid(g_CurrentUser.GetGuid());
    for (int nRow = 0; nRow < g_UserList.GetNumUsers(); ++nRow)
    {
        const CUserProfile* pProfile = g_UserList.GetUser(nRow);
        AddUserBar(nRow, *pProfile, pProfile == pCurrent);
    }
}

void CUserListState::RefreshUserBars()
{
    // All six bar ids are removed before the bars are added again, so a row whose profile has gone
    // does not keep its old bar.
    for (UINT nId = kCmdUserBarFirst; nId <= kCmdUserBarLast; ++nId)
        m_GuiMgr.RemoveCtrlById((int)nId);
    AddUserBars();
}

bool CUserListState::CreateControls()
{
    m_GuiMgr.Init(GameWindowHandle(), 0);
    // Trace for a box at left 0 and 640 wide: cx is 320, so NEW, DELETE and ACCEPT are centred at
    // 208, 320 and 432.
    const int cx = m_nBoxLeft + m_nBoxWidth / 2;
    const int y = m_nBoxTop + kUserListButtonsTop;
    const struct
    {
        UINT nCommand;
        const char* pszSet;
        int x;
    } buttons[] = {
        {kCmdUserListNew, kNewButtonSet, cx - kUserListButtonSpacing},
        {kCmdUserListDelete, kDeleteButtonSet, cx},
        {kCmdUserListAccept, kAcceptButtonSet, cx + kUserListButtonSpacing},
    };
    for (const auto& button : buttons)
    {
        CMessageBoxButtonCtrl* pButton = new CMessageBoxButtonCtrl;
        // The engine is checked first, so CreateByName is not reached without it. A button that
        // fails is deleted and simply left out, and the method still returns true.
        if (!IsEngineValid() ||
            !pButton->CreateByName((int)button.nCommand, button.x, y, (int)button.nCommand, g_pOrv, button.pszSet,
                                   0, kButtonCtrlFlags) ||
            !m_GuiMgr.AddCtrl(pButton, true))
            delete pButton;
    }
    AddUserBars();
    // Once this is set, each later DrawBox rebuilds the bars through RefreshUserBars.
    m_bControlsCreated = true;
    return true;
}

bool CUserListState::DrawBox(bool bRedraw)
{
    if (!DrawBoxFrame(bRedraw))
        return false;
    if (m_bControlsCreated)
        RefreshUserBars();
    return ShowBox();
}

bool CUserListState::OnKeyDown(UINT nChar, UINT)
{
    UINT nCommand = 0;
    if (nChar == kKeyReturn)
        nCommand = kCmdBoxOk;
    else if (nChar == kKeyEsc)
        nCommand = kCmdBoxCancel;
    // Keys only post the command with the box context, so Return and Escape take the same
    // OnCommand path as button clicks.
    if (nCommand)
        PostMessage(GameWindowHandle(), WM_COMMAND, (WPARAM)nCommand, (LPARAM)g_BoxParams.nContext);
    return true;
}

bool CUserListState::OnCommand(UINT, UINT nId, LPARAM)
{
    if (nId == kCmdBoxOk || nId == kCmdBoxCancel || nId == kCmdUserListAccept || nId == kCmdUserListDelete ||
        nId == kCmdUserListNew)
    {
        // Before the pop, the controls are drawn once more into the saved background when there is
        // one, and the screen under the box is redrawn.
        Update();
        if (CDirectSurf* pSaved = CMessageBoxDrawer::GetSavedBackgroundSurface())
        {
            m_Drawer.SetTargetSurface(pSaved);
            m_GuiMgr.Draw(true);
        }
        if (CBaseState* pUnder = ScreenUnder())
            pUnder->Redraw(true);
        // The pop deletes the box: the window is taken first.
        HWND hWnd = GameWindowHandle();
        g_StateMgr.PopState();
        // The closing id travels as the value, so the receiver can tell OK, Cancel, NEW, DELETE
        // and ACCEPT apart.
        PostMessage(hWnd, WM_COMMAND, kCmdUserListClosed, (LPARAM)nId);
        return true;
    }
    if (nId < kCmdUserBarFirst || nId > kCmdUserBarLast)
        return false;
    const int nRow = (int)(nId - kCmdUserBarFirst);
    // A bar id whose row holds no profile is not handled.
    CUserProfile* pProfile = g_UserList.GetUser(nRow);
    if (!pProfile)
        return false;
    DWORD dwNow = timeGetTime();
    // The unsigned subtraction copes with timeGetTime wrapping. Trace: last click at 1000, now
    // 1200, gives 200 < 350, so OK is posted. This holds even when the second click is on a
    // different bar, which is then not selected.
    if (m_nBarClicks > 0 && dwNow - m_dwLastBarClick < kUserBarDoubleClickMs)
    {
        PostMessage(GameWindowHandle(), WM_COMMAND, kCmdBoxOk, (LPARAM)g_BoxParams.nContext);
        return true;
    }
    // Only a selecting click restarts the double-click timer.
    m_dwLastBarClick = dwNow;
    m_nSelectedRow = nRow;
    // The profile that was current is written back and the users file saved before the
    // switch, so nothing the player changed is lost.
    g_UserList.MakeCurrent(pProfile);
    RefreshUserBars();
    m_GuiMgr.Draw(true);
    // ACCEPT starts flashing only on the first selecting click. Later clicks count up without
    // restarting the flash.
    if (++m_nBarClicks == 1)
        if (CZorGuiCtrl* pAccept = m_GuiMgr.FindCtrl((int)kCmdUserListAccept))
            pAccept->Flash(kUserListAcceptFlashMs, kUserListAcceptFlashPeriodMs);
    return true;
}
