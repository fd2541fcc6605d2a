// The popup tip and the tip table.
#include "game/shell/boxes/CPopupTipState.h"

#include <cstdio>

#include "framework/CZorGameWnd.h"
#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/boxes/CMessageBoxButtonCtrl.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/CStartValues.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameDraw.h"
#include "game/shell/player/CUserProfile.h"
#include "game/shell/sound/GameSounds.h"
#include "game/shell/util/GameUtil.h"
#include "game/shell/util/TextFormat.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CVirtPage.h"
#include "platform/WinClock.h"
#include "platform/WinKeys.h"
#include "platform/WinMessages.h"

// Where the bubble points and which anchor it uses. Show sets them before the push and Init reads
// them, because the push itself carries only zeros.
int CPopupTipState::s_nPopupX = 0;
int CPopupTipState::s_nPopupY = 0;
int CPopupTipState::s_nAnchor = 0;
// The run-wide values above, put back by CStartValues::RestoreAll.
const StartValue CPopupTipState::s_aStartValues[] = {MakeStartValue(s_nPopupX), MakeStartValue(s_nPopupY),
                                                     MakeStartValue(s_nAnchor)};
const CStartValues CPopupTipState::s_startValues(s_aStartValues);

namespace
{
// The bubble pictures have one frame per anchor, since Init loads frame s_nAnchor, and they are
// loaded on demand from this group.
const char* const kBubbleSet = "GAME_POPUPTIPS_DIALOGS";
const char* const kBubbleGroup = "GAME_IMAGES_POPUPTIPS_DIALOGS";
const char* const kResumeSet = "GAME_POPUPTIPS_BUTTONS_RESUMEGAME";
const char* const kDisableSet = "GAME_POPUPTIPS_BUTTONS_DISABLETIPS";
const char* const kHeaderFont = "Cartoon";
const char* const kBodyFont = "Comic";
// Hilite on hover.
const DWORD kCtrlFlags = 128;
// The screen's centre, towards which an automatic bubble opens, and how far from it a
// spot still counts as on its middle row or column.
const int kScreenCentreX = 400;
const int kScreenCentreY = 300;
const int kCentreBand = 99;
// The diagonal anchors move the bubble by this share of its distances.
const float kDiagonalShare = 0.65f;
// Longest title and body a tip shows.
const int kTipTitleLength = 250;
const int kTipBodyLength = 1000;
// Text rectangles inside the bubble.
const int kHeaderInset = 50, kHeaderTop = 35, kHeaderBottom = 70;
const int kBodyInset = 44, kBodyTopBottom = 24;
const BYTE kHeaderShadowAlpha = 128;
const BYTE kBodyShadowAlpha = 100;
// The play screen's sub-state in which tips may show.
const int kPlaySubStatePlaying = 2;

// Row i is tip number i + 1. Rows with kTipAnchorAuto are resolved by ChooseTipAnchor. Anchor 5
// matches no case of TipBubblePoint and has zero column and row in TipBubbleCentre, so such a
// bubble is centred on the spot itself.
const GameplayTip kTips[kNumGameplayTips] = {
    {"TOKEN", 0, 0, kTipAnchorAuto, false},         {"SPEND_TOKENS", 0, 0, 5, false},
    {"UPGRADE_SCREEN", 0, 0, 5, true},              {"FIRST_HOLE", 6, 6, kTipAnchorAuto, false},
    {"SHIPPING_GOAL", 0, 0, kTipAnchorAuto, false}, {"BONUS_METER", 0, 0, 2, false},
    {"DROP_IN_WATER", 0, 0, 5, false},              {"HOW_TO_PLAY", 0, 0, 5, false},
    {"POWERUP_TIME", 0, 6, kTipAnchorAuto, false},  {"POWERUP_MONEY", 8, 8, kTipAnchorAuto, false},
    {"BUY_CITIES", 0, 0, 5, false},                 {"BUY_BARGES", 0, 0, 5, false},
};

// Set by SetTipMouseButtonQuery; while it is null, the Win32 mouse state is read.
bool (*s_pfnButtonQuery)() = nullptr;

bool IsLeftButtonHeld()
{
    if (s_pfnButtonQuery)
        return s_pfnButtonQuery();
    // The high bit of GetAsyncKeyState is set while the button is down at the moment of the call.
    return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
}

int Share(int d)
{
    // The cast truncates towards zero: d 6 gives 3 (from 3.9) and d 10 gives 6 (from 6.5).
    return (int)(kDiagonalShare * (float)d);
}
} // namespace

void SetTipMouseButtonQuery(bool (*pfnQuery)())
{
    s_pfnButtonQuery = pfnQuery;
}

const GameplayTip* FindGameplayTip(int nTip)
{
    // The bounds test comes first, so 0, negatives and 13 give null without reading the table; tip
    // 1 gives row 0.
    return nTip >= 1 && nTip <= kNumGameplayTips ? &kTips[nTip - 1] : nullptr;
}

int ChooseTipAnchor(int x, int y)
{
    // These are distances from the centre. Within 99 rows of it the bubble opens sideways: (600,
    // 350) gives 6 and (200, 380) gives 4. Below that band, (450, 500) gives 2 (ax 50) and (700,
    // 500) gives 3; above it, (100, 100) gives 7. The result is never 5 or kTipAnchorAuto.
    const int ax = x > kScreenCentreX ? x - kScreenCentreX : kScreenCentreX - x;
    const int ay = y > kScreenCentreY ? y - kScreenCentreY : kScreenCentreY - y;
    if (ay <= kCentreBand)
        return x > kScreenCentreX ? 6 : 4;
    if (y > kScreenCentreY)
        return ax <= kCentreBand ? 2 : (x > kScreenCentreX ? 3 : 1);
    return ax <= kCentreBand ? 8 : (x > kScreenCentreX ? 9 : 7);
}

void TipBubblePoint(int nAnchor, int x, int y, int dx, int dy, int* pX, int* pY)
{
    switch (nAnchor)
    {
    // The spot moves by the given distances, and the diagonals use only Share of them. Anchor 1
    // with dx 10, dy 30 at (300, 400) gives (306, 381).
    case 1: x += Share(dx); y -= Share(dy); break;
    case 2: y -= dy; break;
    case 3: x -= Share(dx); y -= Share(dy); break;
    case 4: x += dx; break;
    case 6: x -= dx; break;
    case 7: x += Share(dx); y += Share(dy); break;
    case 8: y += dy; break;
    case 9: x -= Share(dx); y += Share(dy); break;
    default: break;
    }
    *pX = x;
    *pY = y;
}

void TipBubbleCentre(int nAnchor, int x, int y, int w, int h, int* pX, int* pY)
{
    // Columns: anchors 1, 4, 7 open right, 3, 6, 9 left; rows: 1, 2, 3 up, 7, 8, 9 down.
    static const int kColumn[10] = {0, 1, 0, -1, 1, 0, -1, 1, 0, -1};
    static const int kRow[10] = {0, -1, -1, -1, 0, 0, 0, 1, 1, 1};
    if (nAnchor >= 1 && nAnchor <= 9)
    {
        // The halves use integer division. Anchor 3 with a 300 x 200 picture at (500, 400) gives
        // the centre (350, 300); anchors outside 1..9 keep the point as the centre.
        x += kColumn[nAnchor] * (w / 2);
        y += kRow[nAnchor] * (h / 2);
    }
    *pX = x;
    *pY = y;
}

bool ShowGameplayTip(int nTip, int x, int y)
{
    // Tip numbers index the table: anything outside it is refused, negative ones too.
    const GameplayTip* pTip = FindGameplayTip(nTip);
    // Every refusal happens before any text or state changes, so a refused tip is neither pushed
    // nor marked shown. With a box already up, Show would report true, so that case is turned away
    // here.
    if (!pTip || IsLeftButtonHeld() || g_StateMgr.HasPushedState())
        return false;
    // Outside a game there is no play state, and the sub-state is not looked at.
    if (g_pPlayState && g_nPlaySubState != kPlaySubStatePlaying)
        return false;
    char szTitleId[kTipTextIdSize], szBodyId[kTipTextIdSize];
    // snprintf cuts the ids to kTipTextIdSize - 1 characters.
    snprintf(szTitleId, sizeof(szTitleId), "ZIS_PT_TITLE_%s", pTip->pszName);
    snprintf(szBodyId, sizeof(szBodyId), "ZIS_PT_BODY_%s", pTip->pszName);
    if (!CPopupTipState::Show(szTitleId, szBodyId, x, y, pTip->nAnchor, pTip->dx, pTip->dy, pTip->bDarken))
        return false;
    g_CurrentUser.SetTipShown(nTip);
    return true;
}

CPopupTipState::CPopupTipState() : m_dwOpenTime(0) {}

CPopupTipState::~CPopupTipState() {}

bool CPopupTipState::Show(const char* pszTitleId, const char* pszBodyId, int x, int y, int nAnchor, int dx, int dy,
                          bool bDarken)
{
    if (g_StateMgr.HasPushedState())
        return true;
    g_BoxParams.bDarken = bDarken;
    if (nAnchor == kTipAnchorAuto)
        nAnchor = ChooseTipAnchor(x, y);
    // The resolved anchor, never kTipAnchorAuto, is what Init and the getters see.
    TipBubblePoint(nAnchor, x, y, dx, dy, &s_nPopupX, &s_nPopupY);
    s_nAnchor = nAnchor;
    // Null ids become empty ones. Only the ids are kept; Init looks up their texts.
    CopyTextUtf8(g_szPopupTipTitleId, sizeof(g_szPopupTipTitleId), pszTitleId ? pszTitleId : "");
    CopyTextUtf8(g_szPopupTipBodyId, sizeof(g_szPopupTipBodyId), pszBodyId ? pszBodyId : "");
    g_BoxParams.nBodyFontSize = kTipBodyFontSize;
    g_BoxParams.nHeaderFontSize = kTipHeaderFontSize;
    if (g_StateMgr.PushState(STATE_POPUPTIP, 0, 0, 0))
        return true;
    // A refused push leaves no box to reset them.
    g_BoxParams.SetDefaults();
    return false;
}

bool CPopupTipState::Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags)
{
    // This is the start of the click guard that OnLButtonUp checks.
    m_dwOpenTime = timeGetTime();
    g_nLastTipTime = g_dwGameClock;
    m_pszImageSet = kBubbleSet;
    // The anchor also selects the picture frame, so each anchor has its own bubble picture.
    m_nBoxFrame = s_nAnchor;
    CImage* pBubble = nullptr;
    if (IsEngineValid() && g_pOrv->GetImageMgr())
        pBubble = g_pOrv->GetImageMgr()->GetFrameOnDemand(kBubbleSet, s_nAnchor, &g_RezMgr, kBubbleGroup);
    // A missing picture fails before any offset, text or box setup is written.
    if (!pBubble)
        return false;
    int cx = 0, cy = 0;
    TipBubbleCentre(s_nAnchor, s_nPopupX, s_nPopupY, pBubble->GetWidth(), pBubble->GetHeight(), &cx, &cy);
    // The box is placed by its offset from the screen's centre: a centre of (350, 300) gives
    // offsets (-50, 0).
    g_BoxParams.nBoxOffsetX = cx - kScreenCentreX;
    g_BoxParams.nBoxOffsetY = cy - kScreenCentreY;
    char szText[kBoxBodySize];
    GetText(g_szPopupTipTitleId, szText, sizeof(szText), "");
    // The header is kept to 250 characters and the body to 1000, whatever the length of the
    // looked-up text.
    CopyTextUtf8(g_BoxParams.szHeader, kTipTitleLength + 1, szText);
    GetText(g_szPopupTipBodyId, szText, sizeof(szText), "");
    CopyTextUtf8(g_BoxParams.szBody, kTipBodyLength + 1, szText);
    InitBox(nId, dwParam1, dwParam2, dwFlags);
    // Default and cancel both resume, so only the disable button switches tips off.
    m_nDefaultCommand = m_nCancelCommand = (int)kCmdTipResume;
    PlaySoundGameplayTip();
    return true;
}

bool CPopupTipState::CreateControls()
{
    if (g_BoxParams.anButtons[0] < 1)
        return false;
    m_GuiMgr.Init(GameWindowHandle(), 0);
    // Both buttons share one line, 54 above the bubble's bottom. With m_nBoxLeft 100 and
    // m_nHalfWidth 200, resume sits at x 220 and disable at x 380.
    const int nLine = m_nBoxTop + m_nBoxHeight - kTipButtonLine;
    struct ButtonSpec
    {
        const char* pszSet;
        UINT nCommand;
        int x;
    } buttons[] = {
        {kResumeSet, kCmdTipResume, m_nBoxLeft + m_nHalfWidth / 2 + kTipButtonInset},
        {kDisableSet, kCmdTipDisable, m_nBoxLeft + m_nHalfWidth + m_nHalfWidth / 2 - kTipButtonInset},
    };
    for (const ButtonSpec& b : buttons)
    {
        CMessageBoxButtonCtrl* pButton = new CMessageBoxButtonCtrl;
        // A button that fails to load or to be added is deleted, and the other one is still made.
        // The controls count as made either way.
        if (!pButton->CreateByName((int)b.nCommand, b.x, nLine, (int)b.nCommand, g_pOrv, b.pszSet, 0, kCtrlFlags) ||
            !m_GuiMgr.AddCtrl(pButton, true))
            delete pButton;
    }
    m_bControlsCreated = true;
    return true;
}

bool CPopupTipState::DrawBox(bool bRedraw)
{
    if (!DrawBoxFrame(bRedraw))
        return false;
    CDirectSurf* pTarget = g_pOrv->GetPageMgr()->GetVirtPage2()->GetSurface();
    const MessageBoxParams& p = g_BoxParams;
    const int nRight = m_nBoxLeft + m_nBoxWidth, nBottom = m_nBoxTop + m_nBoxHeight;
    // The header and body rectangles are inset from the bubble's edges by the constants above and
    // drawn on page 2 before ShowBox.
    m_Drawer.DrawTextColored(pTarget, p.szHeader, m_nBoxLeft + kHeaderInset, m_nBoxTop + kHeaderTop,
                             nRight - kHeaderInset, m_nBoxTop + kHeaderBottom, p.nHeaderFontSize, 2, 2, kHeaderFont,
                             &g_ZorText, 255, kHeaderShadowAlpha, 255, 255, 255);
    m_Drawer.DrawText(pTarget, p.szBody, m_nBoxLeft + kBodyInset, m_nBoxTop + kBodyTopBottom, nRight - kBodyInset,
                      nBottom - kBodyTopBottom, p.nBodyFontSize, 1, 1, kBodyFont, &g_ZorText, 255, kBodyShadowAlpha);
    return ShowBox();
}

bool CPopupTipState::OnCommand(UINT, UINT nId, LPARAM)
{
    if (nId != kCmdTipResume && nId != kCmdTipDisable)
        return false;
    // The result is stored while the box still exists; the pop below removes it and nothing of it
    // is used afterwards.
    g_BoxParams.nResult = (int)nId;
    // Only the player who pressed it stops seeing tips.
    if (nId == kCmdTipDisable)
        g_CurrentUser.SetDisableTips(true);
    // The screen underneath is redrawn before the pop removes the bubble.
    Update();
    if (CBaseState* pUnder = ScreenUnder())
        pUnder->Redraw(true);
    g_StateMgr.PopState();
    return true;
}

bool CPopupTipState::OnLButtonUp(WORD wFlags, int x, int y)
{
    // Unsigned DWORD subtraction stays correct when timeGetTime wraps. Swallowed releases still
    // return true.
    if (timeGetTime() - m_dwOpenTime < kTipClickGuardMs)
        return true;
    // A release that no control takes closes the tip through the same resume command a button
    // would post.
    if (!m_GuiMgr.OnLButtonUp(wFlags, x, y))
        PostMessage(GameWindowHandle(), WM_COMMAND, kCmdTipResume, 0);
    return true;
}
