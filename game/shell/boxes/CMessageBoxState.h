// The common modal box: a box picture centred over a snapshot of the screen underneath,
// up to four picture buttons along its bottom edge, a header and a body text, keys and
// mouse; a pressed button stores its command as the result, pops the box and posts the
// box-closed command with the box's context. The generic box (state 5) is this class;
// the other boxes derive from it. Made and deleted by the state manager; main thread.
#pragma once

#include "framework/CZorGuiMgr.h"
#include "game/shell/boxes/CMessageBoxDrawer.h"
#include "game/shell/core/CBaseState.h"

class CVirtPage;

// Commands of the button table, and the box-closed command.
const UINT kCmdBoxOk = 42032;
const UINT kCmdBoxCancel = 42033;
const UINT kCmdBoxNext = 42034;
const UINT kCmdBoxBack = 42035;
const UINT kCmdBoxYes = 42036;
const UINT kCmdBoxNo = 42037;
const UINT kCmdBoxMoreGames = 42101;
const UINT kCmdBoxNoThanks = 42102;
const UINT kCmdBoxSubmit = 42103;
const UINT kCmdBoxSend = 42120;
const UINT kCmdBoxContinueGame = 42121;
const UINT kCmdBoxNewGame = 42122;
const UINT kCmdBoxClosed = 42045;
// The context of a box after which nothing follows.
const int kBoxContextNone = 42064;

// Geometry of the box picture's bands.
const int kBoxHeaderY = 40;         // header centre line below the box top
const int kBoxHeaderSideInset = 50; // header rectangle inset from the sides
const int kBoxBodyTop = 50;         // body top below the box top
const int kBoxBodyBottom = 40;      // body bottom above the box bottom
const int kBoxBodySideInset = 16;   // body inset from the sides
const int kBoxButtonLine = 38;      // button centre line above the box bottom
const int kBoxMissingButtonWidth = 108;
// While a game is in progress the box moves this far right and up.
const int kBoxInGameShiftX = 88;
const int kBoxInGameShiftY = 50;

const int kBoxHeaderSize = 256;
const int kBoxBodySize = 1024;
// Longest header and body a show call keeps.
const int kBoxShownTextLength = 255;
const int kBoxButtonCount = 4;
// The offline box: frame 12 (its check box's label in the picture) and frame 13 (no check
// box) share the look of a plate reading "offline"; the boxes write their lines below the
// plate, in this band from the box's top.
const int kOfflineBoxFrame = 13;
const int kOfflineTextTop = 66;
const int kOfflineTextBottom = 170;
const int kBoxDefaultHeaderFontSize = 32;
const int kBoxDefaultBodyFontSize = 15;
const int kAboutBodyFontSize = 13;

extern const char* const kBoxDefaultHeader; // "GAME_MESSAGEBOXHEADERS_DEFAULT"
extern const char* const kBoxImageSet;      // "GAME_MESSAGEBOXES"
extern const char* const kBoxImageGroup;    // "GAME_IMAGES_MESSAGEBOXES"

// The parameters shared by every box: a show call fills them before the push, the box
// reads them while it is up, and its end puts the defaults back (the result stays).
struct MessageBoxParams
{
    char szHeader[kBoxHeaderSize];
    bool bHeaderIsImage;
    char szBody[kBoxBodySize];
    int anButtons[kBoxButtonCount]; // positions in the button table, 0 for none
    int nBoxFrame;
    int nContext;
    int nHeaderFontSize;
    int nBodyFontSize;
    bool bDarken; // kept, never drawn
    int nBoxOffsetX;
    int nBoxOffsetY;
    int nBodyOffsetY;
    int nResult;
    CMessageBoxDrawer* pCurrentDrawer;

    // Every field but the result and the drawer.
    void SetDefaults();
};
extern MessageBoxParams g_BoxParams;

class CMessageBoxState : public CBaseState
{
public:
    CMessageBoxState();
    ~CMessageBoxState() override;

    // The generic box: "GAME_MESSAGEBOXES" in the shared frame, OK for both keys. True
    // even when nothing could be drawn: the box then still answers the keys.
    bool Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags) override;
    void Term() override;
    void Reset() override;
    bool Enter(int) override { return true; }
    bool Exit(int) override { return true; }
    bool Update() override;
    // Closes the box on a command of the button table; false for any other.
    bool OnCommand(UINT nCode, UINT nId, LPARAM lParam) override;
    bool OnPaint() override;
    bool OnChar(UINT, UINT) override { return false; }
    // Every key counts as handled.
    bool OnKeyDown(UINT nChar, UINT nKeyCode) override;
    // The controls' own answer; a press or a release always counts as handled.
    bool OnMouseMove(WORD wFlags, int x, int y) override;
    // A press within the double-click time of the box's opening belongs to the click that
    // opened it, made where the box now stands: it is taken and reaches no control. (A
    // release reaches a control only after a press on it.)
    bool OnLButtonDown(WORD wFlags, int x, int y) override;
    bool OnRButtonDown(WORD, int, int) override { return false; }
    bool Redraw(bool bRedraw) override;
    virtual bool CreateControls();
    virtual bool DrawBox(bool bRedraw);

    // Show calls fill the shared parameters and push the generic box; each returns true
    // and changes nothing while a box is up, else the push's result. Button commands
    // outside the table are left out; a text header is upper-cased.
    static bool ShowById(int nContext, const char* pszHeader, const char* pszBodyId, int nButton1, int nButton2,
                         int nButton3, int nButton4, bool bHeaderIsImage, int nBodyFontSize, bool bDarken);
    static bool Show(int nContext, const char* pszHeader, const char* pszBody, int nButton1, int nButton2,
                     int nButton3, int nButton4, bool bHeaderIsImage, int nBodyFontSize, bool bDarken);
    static bool ShowByResId(int nContext, const char* pszHeader, int nBodyResId, int nButton1, int nButton2,
                            int nButton3, int nButton4, bool bHeaderIsImage, int nBodyFontSize, bool bDarken);
    static bool ShowByResIds(int nContext, int nHeaderResId, int nBodyResId, int nButton1, int nButton2,
                             int nButton3, int nButton4, bool bHeaderIsImage, int nBodyFontSize, bool bDarken);

    // Position (1-based) of the command in the button table, 0 when absent.
    static int FindButtonIndex(int nCommand);
    // The command at a position; 0 outside the table.
    static int GetButtonCommand(int nIndex);
    // The button picture set at a position; null outside the table.
    static const char* GetButtonImageSet(int nIndex);
    // Centres x of nCount (1..4) buttons of the given widths in a box at nLeft, nWidth wide.
    static void LayOutButtons(int nCount, const int* anWidths, int nLeft, int nWidth, int* anCentreX);
    // Box fading is never switched on here; nothing.
    static void BeginFadeOut() {}

    int GetBoxLeft() const { return m_nBoxLeft; }
    int GetBoxTop() const { return m_nBoxTop; }
    int GetBoxWidth() const { return m_nBoxWidth; }
    int GetBoxHeight() const { return m_nBoxHeight; }
    int GetDefaultCommand() const { return m_nDefaultCommand; }
    int GetCancelCommand() const { return m_nCancelCommand; }
    CZorGuiMgr* GetGuiMgr() override { return &m_GuiMgr; }
    CMessageBoxDrawer* GetDrawer() { return &m_Drawer; }

protected:
    // The common start of every box, after its image set and frame are set: holds the game
    // clock, draws the box over the redrawn screen and plays the pop-up cue. False without
    // the engine's page 2 or when the base Init fails.
    bool InitBox(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags);
    // The common end: controls and drawer gone, game clock back, shared parameters reset.
    void TermBox();
    bool DrawBoxFrame(bool bRedraw);
    // A text in the look of the body (font, colour and shadow) at the size, centred both
    // ways and wrapped at blanks in the rectangle, on the page the box is drawn on.
    bool DrawBodyText(const char* pszText, int nLeft, int nTop, int nRight, int nBottom, int nSize);
    // The offline box's lines below its plate: the score server could not be reached and,
    // with bScoreKept, the score is kept on this computer.
    bool DrawOfflineNotice(bool bScoreKept);
    bool ShowBox();
    bool PresentBox(bool bForce);
    // Stores the result, pops the box and posts the box-closed command. The box is deleted
    // when this returns: the caller must return at once without touching a member.
    static void CloseBox(CMessageBoxState* pBox, int nCommand);
    // The suspended screen under the box, or null.
    static CBaseState* ScreenUnder();
    // The engine's saved-background page (page 2); null without the engine or its pages.
    static CVirtPage* Page2();
    // Loads a frame of a box picture set from the boxes' group when it is not loaded yet;
    // nothing without the engine.
    static void LoadBoxFrame(const char* pszSet, int nFrame);

private:
    // Show with the body cut to nBodyLength bytes (at most kBoxBodySize - 1), at a UTF-8
    // character boundary.
    static bool ShowCut(int nContext, const char* pszHeader, const char* pszBody, int nBodyLength, int nButton1,
                        int nButton2, int nButton3, int nButton4, bool bHeaderIsImage, int nBodyFontSize,
                        bool bDarken);

protected:

    const char* m_pszImageSet;
    int m_nBoxFrame;
    int m_nDefaultCommand;
    int m_nCancelCommand;
    CMessageBoxDrawer m_Drawer;
    CZorGuiMgr m_GuiMgr;
    bool m_bControlsCreated;
    bool m_bClockHeld;
    DWORD m_dwSavedClock;
    DWORD m_dwOpenTick; // the millisecond tick when the box opened
    int m_nScreenWidth, m_nScreenHeight;
    int m_nBoxWidth, m_nBoxHeight;
    int m_nHalfWidth, m_nHalfHeight;
    int m_nBoxLeft, m_nBoxTop;
    RECT m_rcBox;
};
