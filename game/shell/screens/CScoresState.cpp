// The scores screen: tabs, tables, the tab highlights and the menu button.
#include "game/shell/screens/CScoresState.h"

#include <cstdio>
#include <cstring>

#include "framework/CZorGameWnd.h"
#include "framework/CZorGuiMgr.h"
#include "framework/CZorGuiOrv32ButtonCtrl.h"
#include "framework/CZorText.h"
#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/CStartValues.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellHighScores.h"
#include "game/shell/draw/GameDraw.h"
#include "game/shell/draw/GameImages.h"
#include "game/shell/draw/GameSprites.h"
#include "game/shell/util/GameUtil.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CSprite.h"
#include "orv32/CVirtPage.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "orv32/libs/DDrawMgr/DDrawTypes.h"
#include "platform/WinCursor.h"
#include "platform/WinMessages.h"

// Draws the scores screen onto the saved background page and then copies it forward. The layers
// are a background, the panel for the chosen tab, the tab strip with that tab lit, row 0 with the
// latest game and up to kScoreRows board rows. Tabs 1 to 3 show mode 0 boards and tabs 4 to 6 show
// mode 1 boards; the board kind is the tab's place within its three. Init builds hidden highlight
// sprites for hovered tabs, adds the flashing menu button and picks the first tab from the latest
// ranks. Clicking another tab redraws everything, and keys or the menu post a change to the title.
const int kScoresTabX[kScoresTabs] = {21, 146, 271, 402, 525, 647};
const char* const kScoreFont = "tahoma";

namespace
{
const char* const kBackgroundSet = "SCORES_BACKGROUND";
const char* const kTabsSet = "SCORES_TABS";
const char* const kHighlightSet = "SCORES_TABHIGHLIGHTS_GAME";
const char* const kCasualPanels = "SCORES_SCOREPANELS_CASUAL";
const char* const kExpertPanels = "SCORES_SCOREPANELS_EXPERT";
const char* const kStarsSet = "SCORES_STARS";
const char* const kMenuSet = "SCORES_BUTTONS_MENU";
const int kMenuCtrlId = 1;
const DWORD kMenuCtrlFlags = 128;
// Text cells: drawn one pixel left of the cell and inside its height (from kScoreTextRaise
// above it to its last row), in the renderer's style (top line from the line metrics,
// clipped, plus no wrap, and right or left alignment).
const UINT kCellStyle = 0x1C01 | 16;
const UINT kCellRight = 8, kCellLeft = 4;
const BYTE kCellShadowAlpha = 63;
// A name wider than its cell is cut after its last whole character that leaves room for the
// ellipsis (and a pixel of air), never through a glyph at the cell's edge.
const char kEllipsis[] = "...";
const int kCellTextAir = 2;
const size_t kFittedNameSize = kHighScoreNameSize + sizeof(kEllipsis);
const UINT kKeySpace = 32, kKeyReturn = 13, kKeyEsc = 27;

// Indexed by tab number 1 to kScoresTabs, with slot 0 unused. A slot stays null when its image or
// sprite could not be made.
CSprite* s_apHighlights[kScoresTabs + 1];
// False while Init draws the first time, so Draw does not flip and Redraw does not draw before
// set-up ends.
bool s_bReady = false;
// The run-wide values above, put back by CStartValues::RestoreAll.
const StartValue s_aStartValues[] = {MakeStartValue(s_apHighlights), MakeStartValue(s_bReady)};
const CStartValues s_startValues(s_aStartValues);

// Copies the whole image with its source colour key. Nothing happens when the page, the image or
// either surface is missing.
void BltTo(CVirtPage* pPage, CImage* pImage, int x, int y)
{
    if (!pPage || !pPage->GetSurface() || !pImage || !pImage->GetSurface())
        return;
    RECT rcSource = {0, 0, pImage->GetWidth(), pImage->GetHeight()};
    RECT rcDest = {x, y, x + pImage->GetWidth(), y + pImage->GetHeight()};
    pPage->GetSurface()->Blt(&rcDest, pImage->GetSurface(), &rcSource, DDBLT_WAIT | DDBLT_KEYSRC, nullptr);
}

// A picture drawn top-left at the point with its transparent colour, on the saved
// background and then the back page.
void DrawPicture(const char* pszSet, int nFrame, int x, int y)
{
    CImage* pImage = FindGameImage(pszSet, nFrame);
    if (!pImage)
        return;
    BltTo(g_pOrv->GetPageMgr()->GetVirtPage2(), pImage, x, y);
    BltTo(g_pOrv->GetPageMgr()->GetVirtPage1(), pImage, x, y);
}

CDirectSurf* SavedBackground()
{
    // Text and stars are drawn only to page 2; Draw copies it to page 1 afterwards.
    CVirtPage* pPage = IsEngineValid() ? g_pOrv->GetPageMgr()->GetVirtPage2() : nullptr;
    return pPage ? pPage->GetSurface() : nullptr;
}

// The text's width in the cells' font, 0 when it cannot be laid out.
int CellTextWidth(const char* pszText)
{
    // The box starts 10000 wide so the text is not cut while measuring, and the width is read as r
    // - l after the call.
    int l = 0, t = 0, r = 10000, b = 100;
    if (!g_ZorText.DrawToSurface(nullptr, pszText, l, t, r, b, kScoreFont, 0, kScoreTextSize, 0, 255, 0, 0, 0, 0, 0,
                                 kCellStyle | kCellLeft | CZorText::kStyleBounds, 0))
        return 0;
    return r - l;
}

// The name as it fits nWidth pixels: whole when it fits, else its longest start that fits
// with the ellipsis after it (cut between characters, trailing blanks dropped).
void FitCellName(const char* pszName, int nWidth, char (&szOut)[kFittedNameSize])
{
    char* pszOut = szOut;
    snprintf(pszOut, kFittedNameSize, "%s", pszName);
    if (CellTextWidth(pszOut) <= nWidth)
        return;
    // A name that is too wide backs off one character at a time: "Bob Smith" tries "Bob Smit...",
    // then "Bob Smi...", and so on until a try fits. When no try fits, the result is the ellipsis
    // alone.
    size_t n = strlen(pszOut);
    while (n > 0)
    {
        // Back over one character: its continuation bytes, then its lead byte.
        do
            --n;
        while (n > 0 && ((unsigned char)pszOut[n] & 0xC0) == 0x80);
        // Blanks before the cut are dropped so the ellipsis follows the last visible character:
        // "Bob " gives "Bob...".
        while (n > 0 && pszOut[n - 1] == ' ')
            --n;
        char szTry[kFittedNameSize];
        snprintf(szTry, sizeof(szTry), "%.*s%s", (int)n, pszOut, kEllipsis);
        // Reaching n of 0 accepts the try as it stands, so the loop always ends with a value in
        // szOut.
        if (CellTextWidth(szTry) <= nWidth || n == 0)
        {
            snprintf(pszOut, kFittedNameSize, "%s", szTry);
            return;
        }
    }
}

void DrawCell(const char* pszText, int nLeft, int nWidth, int nTop, bool bRight, bool bHighlight)
{
    CDirectSurf* pSurface = SavedBackground();
    if (!pSurface)
        return;
    RECT rc = {nLeft, nTop, nLeft + nWidth, nTop + kScoreRowHeight};
    // The cell is filled even for empty text, which wipes what the previous tab drew there.
    pSurface->FillRect(&rc, bHighlight ? kScoreHighlightCellColour : kScoreCellColour);
    if (!pszText || !pszText[0])
        return;
    // The renderer's rectangle edges are inclusive: the text stays in the cell's rows.
    int l = rc.left - 1, t = rc.top - kScoreTextRaise, r = rc.right - 1, b = rc.bottom - 1;
    DWORD dwColour = bHighlight ? kScoreHighlightColour : kScoreTextColour;
    NoteTextDrawn({pszText, l, t, r, b, kScoreFont, kScoreTextSize, dwColour});
    g_ZorText.DrawToSurface(pSurface, pszText, l, t, r, b, kScoreFont, 0, kScoreTextSize, dwColour, 255, 0, 0, 0,
                            kCellShadowAlpha, 0, kCellStyle | (bRight ? kCellRight : kCellLeft), 0);
}

void DrawNumberCell(int nValue, int nLeft, int nWidth, int nTop, bool bHighlight, const char* pszPrefix)
{
    char szNumber[kThousandsTextSize];
    // The four extra bytes leave room for the prefix, which is empty or "$".
    char szText[kThousandsTextSize + 4];
    FormatThousands(szNumber, nValue);
    snprintf(szText, sizeof(szText), "%s%s", pszPrefix, szNumber);
    DrawCell(szText, nLeft, nWidth, nTop, true, bHighlight);
}

void DrawStars(int nEfficiency, int nTop)
{
    int nWhole = 0;
    bool bHalf = false;
    // Efficiency is kept in thousandths of a percent: 73500 is 73.5%.
    CScoresState::GetStars(nEfficiency / 1000.0f, &nWhole, &bHalf);
    CImage* pWhole = FindGameImage(kStarsSet, 1);
    CImage* pHalf = FindGameImage(kStarsSet, 2);
    CVirtPage* pPage = g_pOrv->GetPageMgr()->GetVirtPage2();
    int x = kStarsX;
    for (int i = 0; i < nWhole; ++i, x += kStarPitch)
        BltTo(pPage, pWhole, x, nTop);
    if (bHalf)
        BltTo(pPage, pHalf, x, nTop);
}

int RowTop(int nRow)
{
    // Row 0 holds the latest game at its own height. Rows from 1 on follow at kScoreRowPitch from
    // kScoreRowsY, so row 1 sits at kScoreRowsY + kScoreRowPitch.
    return nRow == 0 ? kScoreRow0Y : kScoreRowsY + kScoreRowPitch * nRow;
}

// One row: rank (empty for 0), name, level, tokens, stars and score.
void DrawRow(int nRow, int nRank, const CHighScoreEntry& entry, bool bHighlight)
{
    int nTop = RowTop(nRow);
    if (nRank > 0)
        DrawNumberCell(nRank, kRankColumnX, kRankColumnWidth, nTop, bHighlight, "");
    else
        DrawCell("", kRankColumnX, kRankColumnWidth, nTop, true, bHighlight);
    char szName[kFittedNameSize];
    FitCellName(entry.GetName(), kNameColumnWidth - kCellTextAir, szName);
    DrawCell(szName, kNameColumnX, kNameColumnWidth, nTop, false, bHighlight);
    DrawNumberCell(entry.GetLevel(), kLevelColumnX, kLevelColumnWidth, nTop, bHighlight, "");
    DrawNumberCell(entry.GetTokens(), kTokensColumnX, kTokensColumnWidth, nTop, bHighlight, "");
    DrawStars(entry.GetEfficiency(), nTop);
    DrawNumberCell(entry.GetScore(), kScoreColumnX, kScoreColumnWidth, nTop, bHighlight, "$");
}

int BoardKindOfTab(int nTab)
{
    // Tabs 1 and 4 give 0, tabs 2 and 5 give 1, and tabs 3 and 6 give 2.
    return (nTab - 1) % 3;
}

void ChangeToTitle()
{
    PostMessage(GameWindowHandle(), WM_COMMAND, kCmdChangeState, (LPARAM)STATE_TITLE);
}
} // namespace

CScoresState::CScoresState() : m_nTab(1), m_nMode(0)
{
}

int CScoresState::TabAt(int x, int y)
{
    for (int n = 1; n <= kScoresTabs; ++n)
    {
        // Each tab's box is grown by kTabHitMargin on every side, with inclusive edges. The
        // lowest-numbered tab wins where grown boxes overlap, and 0 means no tab.
        int l = kScoresTabX[n - 1] - kTabHitMargin, t = kTabTop - kTabHitMargin;
        int r = kScoresTabX[n - 1] + kTabWidth + kTabHitMargin, b = kTabTop + kTabHeight + kTabHitMargin;
        if (x >= l && x <= r && y >= t && y <= b)
            return n;
    }
    return 0;
}

int CScoresState::InitialTab(int nAllTimeRank, int nDailyRank, int nExpertLocalEntries, int nMode)
{
    int nTab;
    // Example: an all-time rank of 1 opens tab 3, or tab 6 in mode 1. With no rank in range and no
    // entries on the local mode 1 board, tab 2 opens.
    if (nAllTimeRank >= 1 && nAllTimeRank <= kScoreRows)
        nTab = 3;
    else if (nDailyRank >= 1 && nDailyRank <= kScoreRows)
        nTab = 2;
    else if (nExpertLocalEntries > 0)
        nTab = 1;
    else
        nTab = 2;
    return nMode == 1 ? nTab + 3 : nTab;
}

void CScoresState::GetStars(float fPercent, int* pnWhole, bool* pbHalf)
{
    static const struct
    {
        float fAtLeast;
        int nWhole;
        bool bHalf;
    } kSteps[] = {{95, 5, false}, {90, 4, true}, {80, 4, false}, {70, 3, true}, {60, 3, false},
                  {50, 2, true},  {40, 2, false}, {30, 1, true}, {20, 1, false}, {10, 0, true}};
    *pnWhole = 0;
    *pbHalf = false;
    // Thresholds run from high to low and the first one met wins: 95 gives five stars, 89.9 gives
    // four, and anything below 10 gives none.
    for (const auto& step : kSteps)
        if (fPercent >= step.fAtLeast)
        {
            *pnWhole = step.nWhole;
            *pbHalf = step.bHalf;
            return;
        }
}

bool CScoresState::Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags)
{
    if (!CBaseState::Init(nId, dwParam1, dwParam2, dwFlags))
        return false;
    m_nTab = 1;
    for (int n = 1; n <= kScoresTabs; ++n)
    {
        s_apHighlights[n] = nullptr;
        CImage* pImage = FindGameImage(kHighlightSet, n);
        if (!pImage)
            continue;
        // Each sprite sits at the strip's origin plus its image's hotspot and starts hidden.
        CSprite* pSprite =
            g_pOrv->GetDynamicMgr()->CreateByLogicName(kTabHighlightSpriteId, kScoreTabsX + pImage->GetHotspotX(),
                                                       kScoreTabsY + pImage->GetHotspotY(), kTabHighlightDepth,
                                                       "DoNothing", 0);
        if (!pSprite)
            continue;
        pSprite->SetImageSet(kHighlightSet, n);
        pSprite->AddDrawFlags(DRAWF_HIDDEN);
        s_apHighlights[n] = pSprite;
    }
    s_bReady = false;
    ::SetCursor(LoadCursor(nullptr, IDC_ARROW));
    g_ScoresGuiMgr.RemoveAll();
    g_ScoresGuiMgr.Init(GameWindowHandle(), 0);
    CZorGuiOrv32ButtonCtrl* pMenu = new CZorGuiOrv32ButtonCtrl;
    // The button is kept only when both creation and adding succeed; otherwise it is deleted here.
    if (pMenu->CreateByName(kMenuCtrlId, kScoresMenuX, kScoresMenuY, kCmdScoresMenu, g_pOrv, kMenuSet, 0,
                            kMenuCtrlFlags) &&
        g_ScoresGuiMgr.AddCtrl(pMenu, true))
        pMenu->Flash(kScoresMenuFlashMs, kScoresMenuFlashPeriodMs);
    else
        delete pMenu;
    CHighScoreMgr* pExpertLocal = GetHighScoreBoard(kBoardKindLocal, 1);
    m_nMode = g_nGameMode == 1 ? 1 : 0;
    // The start tab already carries the mode, so m_nTab and m_nMode agree from the first Draw.
    m_nTab = InitialTab(g_nLatestAllTimeRank, g_nLatestDailyRank, pExpertLocal->GetNumEntries(), m_nMode);
    Draw();
    s_bReady = true;
    return true;
}

void CScoresState::Term()
{
    CBaseState::Term();
    if (IsEngineValid())
        RemoveSpritesById(kTabHighlightSpriteId, true);
    // Cleared along with the sprites removed above, so no slot still points at them.
    for (CSprite*& pSprite : s_apHighlights)
        pSprite = nullptr;
    g_ScoresGuiMgr.RemoveAll();
    Reset();
    g_bGameCheated = false;
}

void CScoresState::Draw()
{
    if (!IsEngineValid() || !g_pOrv->GetPageMgr())
        return;
    DrawPicture(kBackgroundSet, 1, 0, 0);
    g_ScoresGuiMgr.Draw(true);
    if (m_nMode == 1)
        DrawPicture(kExpertPanels, m_nTab - 3, kScorePanelX, kScorePanelY);
    else
        DrawPicture(kCasualPanels, m_nTab, kScorePanelX, kScorePanelY);
    DrawPicture(kTabsSet, 1, kScoreTabsX, kScoreTabsY);
    // The chosen tab is shown lit; pointing lights the others (OnMouseMove).
    DrawPicture(kHighlightSet, m_nTab, kScoreTabsX, kScoreTabsY);
    // Rows go onto page 2 only; the restore below carries them to page 1, and the GUI and fixed
    // layer are then drawn over it.
    DrawRows();
    g_pOrv->GetPageMgr()->RestorePage1FromPage2();
    g_ScoresGuiMgr.Draw(false);
    g_pOrv->DrawFixed();
    if (s_bReady)
        g_pOrv->Flip();
}

void CScoresState::DrawRows()
{
    const int nKind = BoardKindOfTab(m_nTab);
    CHighScoreMgr* pBoard = GetHighScoreBoard(nKind, m_nMode);
    const CHighScoreEntry* pLatest = g_pLatestHighScore;
    // Searched afresh on each draw among the first kScoreRows entries and matched by game GUID. It
    // stays 0 when not found, or when another board kind or mode is shown.
    g_nLatestLocalRank = 0;
    if (pLatest && nKind == kBoardKindLocal && m_nMode == g_nGameMode)
    {
        int nRank = 1;
        for (const CHighScoreEntry* p = pBoard->GetFirstEntry(); p && nRank <= kScoreRows;
             p = pBoard->GetNextEntry(), ++nRank)
            if (strcmp(p->GetGameGuid(), pLatest->GetGameGuid()) == 0)
            {
                g_nLatestLocalRank = nRank;
                break;
            }
    }
    const int nLatestRank = nKind == kBoardKindLocal   ? g_nLatestLocalRank
                            : nKind == kBoardKindDaily ? g_nLatestDailyRank
                                                       : g_nLatestAllTimeRank;
    if (pLatest && m_nMode == g_nGameMode)
        DrawRow(0, pLatest->GetScore() >= 1 ? nLatestRank : 0, *pLatest, true);
    bool bHighlighted = false;
    int nRow = 1;
    // With nLatestRank 3, rows 1 and 2 cannot be lit even if they match. With 0, any row may be
    // lit, and at most one row is.
    for (const CHighScoreEntry* p = pBoard->GetFirstEntry(); p && nRow <= kScoreRows;
         p = pBoard->GetNextEntry(), ++nRow)
    {
        // Without a rank on this board (offline, or beyond the table) the first row with
        // the same name, score and level is the player's.
        bool bHighlight = !bHighlighted && pLatest && m_nMode == g_nGameMode && nRow >= nLatestRank &&
                          strcmp(p->GetName(), pLatest->GetName()) == 0 &&
                          p->GetScore() == pLatest->GetScore() && p->GetLevel() == pLatest->GetLevel();
        bHighlighted = bHighlighted || bHighlight;
        DrawRow(nRow, nRow, *p, bHighlight);
    }
}

bool CScoresState::Redraw(bool bNoPresent)
{
    if (!IsEngineValid() || !g_pOrv->GetPageMgr())
        return false;
    if (s_bReady)
        Draw();
    if (!bNoPresent)
        g_pOrv->GetPageMgr()->PresentVirtPage(1);
    return true;
}

bool CScoresState::Update()
{
    g_ScoresGuiMgr.Update();
    g_ScoresGuiMgr.Draw(false);
    RunEngineFrame();
    return true;
}

bool CScoresState::OnCommand(UINT, UINT nId, LPARAM)
{
    if (nId == kCmdScoresMenu)
    {
        // Two frames of GUI update and engine run pass before the title change is posted.
        Update();
        Update();
        ChangeToTitle();
        return true;
    }
    // Returns true for this id and false for any other.
    return nId == kCmdScoresNothing;
}

bool CScoresState::OnKeyDown(UINT nChar, UINT)
{
    // Every key is reported as handled, whether or not it leaves the screen.
    if (nChar == kKeySpace || nChar == kKeyReturn || nChar == kKeyEsc)
        ChangeToTitle();
    return true;
}

bool CScoresState::OnMouseMove(WORD wFlags, int x, int y)
{
    CBaseState::OnMouseMove(wFlags, x, y);
    int nTab = TabAt(x, y);
    for (int n = 1; n <= kScoresTabs; ++n)
    {
        if (!s_apHighlights[n])
            continue;
        // Draw already paints the current tab's highlight into the picture, so that tab's sprite
        // stays hidden.
        if (n == nTab && nTab != m_nTab)
            s_apHighlights[n]->RemoveDrawFlags(DRAWF_HIDDEN);
        else
            s_apHighlights[n]->AddDrawFlags(DRAWF_HIDDEN);
    }
    return true;
}

bool CScoresState::OnLButtonDown(WORD wFlags, int x, int y)
{
    CBaseState::OnLButtonDown(wFlags, x, y);
    int nTab = TabAt(x, y);
    if (nTab && nTab != m_nTab)
    {
        // The tab alone decides the mode: tabs 4 to 6 are mode 1.
        m_nMode = nTab >= 4 ? 1 : 0;
        m_nTab = nTab;
        Draw();
        // Rechecks the highlights at the same point, so the newly chosen tab's sprite is hidden.
        OnMouseMove(wFlags, x, y);
    }
    return true;
}

CZorGuiMgr* CScoresState::GetGuiMgr()
{
    return &g_ScoresGuiMgr;
}
