// State 9, "SCORES": the high-score tables. Six tabs (casual and expert; local, daily and
// all-time boards), up to 20 rows each, and above them the player's latest score with its
// rank on the shown board. Made by the state factory; main thread only.
#pragma once

#include "game/shell/core/CBaseState.h"
#include "game/shell/draw/TextColour.h"

// The menu button's command.
const UINT kCmdScoresMenu = 42075;
// Handled, nothing done.
const UINT kCmdScoresNothing = 42065;
const int kScoresTabs = 6;
// Tab n (1..6) is kTabWidth x kTabHeight at (kScoresTabX[n - 1], kTabTop); its hit area is
// kTabHitMargin larger on every side, edges included.
extern const int kScoresTabX[kScoresTabs];
const int kTabTop = 46, kTabWidth = 126, kTabHeight = 36;
const int kTabHitMargin = 2;
// The tab highlight sprites.
const int kTabHighlightSpriteId = 202;
const int kTabHighlightDepth = 1000;
// Where the panel and the tab strip are drawn.
const int kScorePanelX = 25, kScorePanelY = 81;
const int kScoreTabsX = 25, kScoreTabsY = 51;
// Rows: the player's line (0) and rows 1..20.
const int kScoreRows = 20;
const int kScoreRow0Y = 121;
const int kScoreRowsY = 134, kScoreRowPitch = 19, kScoreRowHeight = 16;
// A cell's text is laid out from this many pixels above the cell's top, so that its baseline
// lies 12 below the top and its descenders end inside the cell.
const int kScoreTextRaise = 1;
// Columns: left and width.
const int kRankColumnX = 101, kRankColumnWidth = 46;
const int kNameColumnX = 150, kNameColumnWidth = 230;
const int kLevelColumnX = 383, kLevelColumnWidth = 52;
const int kTokensColumnX = 438, kTokensColumnWidth = 67;
const int kStarsX = 511, kStarPitch = 16;
const int kScoreColumnX = 596, kScoreColumnWidth = 103;
// The cell fills are device pixels (0xAARRGGBB); the texts are renderer colours. The
// highlight's 0xF56723 reads as blue in the renderer's order but as our art's signal
// orange written 0xRRGGBB: it is the orange. Every text reads at a contrast of at least
// 4.5:1 on its cell: dark grey on the light cells (7:1), and the highlighted rows' cells
// are filled dark (the art's night blue), where the orange reads at 4.7:1.
const DWORD kScoreCellColour = 0xFFC1C1C1;
const DWORD kScoreHighlightCellColour = 0xFF1E2A44;
const DWORD kScoreTextColour = 0x323232;
const DWORD kScoreHighlightColour = TextColourFromRgb(0xF56723);
const int kScoreTextSize = 896; // 26.6 fixed point
extern const char* const kScoreFont;
// The menu button.
const int kScoresMenuX = 400, kScoresMenuY = 572;
const DWORD kScoresMenuFlashMs = 7777, kScoresMenuFlashPeriodMs = 300;

class CScoresState : public CBaseState
{
public:
    CScoresState();

    bool Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags) override;
    void Term() override;
    bool Enter(int) override { return true; }
    bool Exit(int) override { return true; }
    bool Update() override;
    bool Suspend(int) override { return true; }
    bool Resume(int) override { return Redraw(false); }
    bool OnCommand(UINT nCode, UINT nId, LPARAM lParam) override;
    bool OnKeyDown(UINT nChar, UINT nKeyCode) override;
    // The controls get the move first, then the tab highlights follow the pointer.
    bool OnMouseMove(WORD wFlags, int x, int y) override;
    // The controls get the press first, then a press on another tab shows that tab.
    bool OnLButtonDown(WORD wFlags, int x, int y) override;
    CZorGuiMgr* GetGuiMgr() override;
    bool Redraw(bool bNoPresent) override;

    void Draw();
    int GetTab() const { return m_nTab; }
    int GetShownMode() const { return m_nMode; }

    // The tab (1..6) whose hit area holds the point, 0 for none.
    static int TabAt(int x, int y);
    // The tab shown first: all-time when the latest all-time rank is 1..20, else daily when
    // the daily rank is, else local when the expert local board has entries, else daily;
    // the expert tabs (plus 3) in expert mode.
    static int InitialTab(int nAllTimeRank, int nDailyRank, int nExpertLocalEntries, int nMode);
    // Whole stars and a half star of an efficiency in percent.
    static void GetStars(float fPercent, int* pnWhole, bool* pbHalf);

private:
    void DrawRows();
    int m_nTab;
    int m_nMode;
};

class CZorGuiMgr;
// The scores screen's buttons (its menu button), made again whenever the screen starts.
extern CZorGuiMgr g_ScoresGuiMgr;
