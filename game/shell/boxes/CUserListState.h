// The user list box: one bar per stored profile (the current one white, the others
// orange) and the buttons NEW, DELETE and ACCEPT. A click on a bar makes that profile
// current at once; a second bar click soon after accepts. Closing posts
// kCmdUserListClosed with the closing command. Made and deleted by the state manager;
// main thread only.
#pragma once

#include "game/shell/boxes/CMessageBoxState.h"

class CUserProfile;

// Buttons of the box, and the command it posts when it closes (value: the closing id).
const UINT kCmdUserListAccept = 44071;
const UINT kCmdUserListDelete = 44072;
const UINT kCmdUserListNew = 44073;
const UINT kCmdUserListClosed = 44074;
// Control and command id of the bar of row 0; row r has kCmdUserBarFirst + r. The refresh
// clears the ids up to kCmdUserBarLast.
const UINT kCmdUserBarFirst = 51001;
const UINT kCmdUserBarLast = 51006;

// Two bar clicks closer than this accept the list.
const DWORD kUserBarDoubleClickMs = 350;
// The first bar click makes ACCEPT flash this long, on and off with this period.
const DWORD kUserListAcceptFlashMs = 7000;
const DWORD kUserListAcceptFlashPeriodMs = 333;

// Layout below the box top: the first bar's centre line, the buttons' centre line, the
// buttons' spacing, the bars' offset left of the box centre, the extra space below the
// first bar, and how much higher the last row sits.
const int kUserBarTop = 168;
const int kUserListButtonsTop = 340;
const int kUserListButtonSpacing = 112;
const int kUserBarShiftX = 2;
const int kUserBarGap = 2;
const int kUserBarLastRowRaise = 5;
const int kUserBarLastRow = 4;

// The name on a bar: font, sizes (1/64 point) and colours (0x00BBGGRR) of frame 1 and of
// frames 2 and 4, the growth of a selected bar's name, and where the frame-2 text moves.
// The rest colour is lavender (red 0xCA, blue 0xE5); the bar pictures are dark enough
// for all three to read.
extern const char* const kUserBarFont; // "Comic"
const int kUserBarNameSize = 1300;
const int kUserBarNameSizeLit = 1350;
const int kUserBarSelectedGrowth = 50;
const DWORD kUserBarNameColour = 0xE5A8CA;
const DWORD kUserBarNameColourLit = 0xE6E6E6;
const DWORD kUserBarNameColourSelected = 0xFFFFFF;
const int kUserBarPressedShiftX = 2;
const int kUserBarPressedShiftY = 1;

class CUserListState : public CMessageBoxState
{
public:
    CUserListState();
    ~CUserListState() override;

    // The box picture is "USERLIST_DIALOG" frame 1; Return accepts, Escape cancels.
    bool Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags) override;
    // Closes on OK, Cancel, NEW, DELETE and ACCEPT; selects on a bar with a profile.
    // False for any other command.
    bool OnCommand(UINT nCode, UINT nId, LPARAM lParam) override;
    // Return posts OK, Escape Cancel; every key counts as handled.
    bool OnKeyDown(UINT nChar, UINT nKeyCode) override;
    bool CreateControls() override;
    bool DrawBox(bool bRedraw) override;

    // Opens the box; true without doing anything while a box is up, else the push's result.
    static bool Show(bool bDarken);

    // Builds frames 1, 2 and 4 of row nRow's button set from the row's bar pictures with
    // the profile's name drawn in. False (the bar is left out) when a set or frame is
    // missing or a copy fails.
    static bool PrepareUserBarFrames(int nRow, const CUserProfile& profile, bool bSelected);
    // Centre line of row nRow's bar for a box at nBoxTop and bars nBarHeight high.
    static int UserBarCentreY(int nBoxTop, int nRow, int nBarHeight);

    int GetSelectedRow() const { return m_nSelectedRow; }
    int GetBarClicks() const { return m_nBarClicks; }

private:
    void AddUserBars();
    bool AddUserBar(int nRow, const CUserProfile& profile, bool bSelected);
    void RefreshUserBars();

    DWORD m_dwLastBarClick;
    int m_nSelectedRow;
    int m_nBarClicks;
};
