// The common modal box and the generic box.
#include "game/shell/boxes/CMessageBoxState.h"

#include <cstring>

#include "framework/CZorGameWnd.h"
#include "framework/CZorGuiOrv32ButtonCtrl.h"
#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/boxes/CMessageBoxButtonCtrl.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/draw/GameDraw.h"
#include "game/shell/draw/GameImages.h"
#include "game/shell/util/GameUtil.h"
#include "game/shell/util/TextFormat.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CSoundMgr.h"
#include "orv32/CVirtPage.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "platform/StrFuncs.h"
#include "platform/WinClock.h"
#include "platform/WinCursor.h"
#include "platform/WinKeys.h"
#include "platform/WinMessages.h"
#include "platform/WinStringTable.h"

const char* const kBoxDefaultHeader = "GAME_MESSAGEBOXHEADERS_DEFAULT";
const char* const kBoxImageSet = "GAME_MESSAGEBOXES";
const char* const kBoxImageGroup = "GAME_IMAGES_MESSAGEBOXES";

namespace
{
// One row of the button table holds the command its button posts and the picture set its button is
// drawn from.
struct BoxButton
{
    int nCommand;
    const char* pszImageSet;
};

// A button's kind is its 1-based position in this table, stored in g_BoxParams.anButtons, with 0
// kept for no button. Reordering rows changes what stored kinds mean.
const BoxButton kButtons[] = {
    {(int)kCmdBoxOk, "GAME_BUTTONS_OK"},
    {(int)kCmdBoxCancel, "GAME_BUTTONS_CANCEL"},
    {(int)kCmdBoxYes, "GAME_BUTTONS_YES"},
    {(int)kCmdBoxNo, "GAME_BUTTONS_NO"},
    {(int)kCmdBoxNext, "GAME_BUTTONS_NEXT"},
    {(int)kCmdBoxBack, "GAME_BUTTONS_BACK"},
    {(int)kCmdBoxMoreGames, "GAME_BUTTONS_MOREGAMES"},
    {(int)kCmdBoxNoThanks, "GAME_BUTTONS_DLGNOTHANKS"},
    {(int)kCmdBoxSubmit, "GAME_BUTTONS_DLGSUBMIT"},
    {(int)kCmdBoxSend, "GAME_BUTTONS_SEND"},
    {(int)kCmdBoxContinueGame, "GAME_BUTTONS_CONTINUEGAME"},
    {(int)kCmdBoxNewGame, "GAME_BUTTONS_NEWGAME"},
};
const int kButtonKinds = (int)(sizeof(kButtons) / sizeof(kButtons[0]));

// These are standard Windows virtual-key codes compared with OnKeyDown's nChar: Return, Space,
// Escape, and the letters Y and N.
const UINT kKeyReturn = 13;
const UINT kKeySpaceBar = 32;
const UINT kKeyEsc = 27;
const UINT kKeyY = 89;
const UINT kKeyN = 78;

const char* const kPopupCue = "GAME_DIALOGPOPUP";
const char* const kHeaderFont = "Cartoon";
const char* const kBodyFont = "Comic";
const int kTitleHeaderSize = 128;
// The title drawn when no header picture exists sits one pixel lower.
const int kTitleHeaderDrop = 1;
// The fallback title's shadow uses this alpha, while a text header's shadow is drawn at 255.
const BYTE kTitleShadowAlpha = 128;
const BYTE kBodyShadowAlpha = 200;
// Button control id and flags of every box button.
const int kButtonCtrlId = 1;
const DWORD kButtonCtrlFlags = 128;
// Gaps of the button rows.
const int kTwoButtonGap = 20;
const int kThreeButtonInset = 30;
const int kFourButtonInset = 16;
// Longest string resources a show call takes.
const int kResHeaderLength = 253;
const int kResBodyLength = 1022;

// Width of the first image of the kind's picture set. A missing set or image falls back to
// kBoxMissingButtonWidth, so the layout still leaves room.
int ButtonWidth(int nKind)
{
    CImageSet* pSet = FindGameImageSet(CMessageBoxState::GetButtonImageSet(nKind));
    CImage* pImage = pSet ? pSet->GetFirstImage() : nullptr;
    return pImage ? pImage->GetWidth() : kBoxMissingButtonWidth;
}
} // namespace

// This gives a single OK button, box frame 1 and no offsets. nResult and pCurrentDrawer are not
// touched, so a closed box's result survives this reset.
void MessageBoxParams::SetDefaults()
{
    szHeader[0] = 0;
    bHeaderIsImage = false;
    szBody[0] = 0;
    anButtons[0] = CMessageBoxState::FindButtonIndex((int)kCmdBoxOk);
    anButtons[1] = anButtons[2] = anButtons[3] = 0;
    nBoxFrame = 1;
    nContext = 0;
    nHeaderFontSize = kBoxDefaultHeaderFontSize;
    nBodyFontSize = kBoxDefaultBodyFontSize;
    bDarken = false;
    nBoxOffsetX = nBoxOffsetY = nBodyOffsetY = 0;
}

// ---- Button table ----

int CMessageBoxState::FindButtonIndex(int nCommand)
{
    // The search is linear and returns i + 1 so that 0 can mean absent. Example: kCmdBoxCancel, in
    // the second row, gives 2.
    for (int i = 0; i < kButtonKinds; ++i)
        if (kButtons[i].nCommand == nCommand)
            return i + 1;
    return 0;
}

int CMessageBoxState::GetButtonCommand(int nIndex)
{
    // Both 0 and positions past the table map to command 0, so an empty button slot never yields a
    // command.
    return nIndex >= 1 && nIndex <= kButtonKinds ? kButtons[nIndex - 1].nCommand : 0;
}

const char* CMessageBoxState::GetButtonImageSet(int nIndex)
{
    return nIndex >= 1 && nIndex <= kButtonKinds ? kButtons[nIndex - 1].pszImageSet : nullptr;
}

// ---- Show calls ----

bool CMessageBoxState::Show(int nContext, const char* pszHeader, const char* pszBody, int nButton1, int nButton2,
                            int nButton3, int nButton4, bool bHeaderIsImage, int nBodyFontSize, bool bDarken)
{
    // Show keeps at most kBoxShownTextLength bytes of the body, the same limit the header always
    // gets.
    return ShowCut(nContext, pszHeader, pszBody, kBoxShownTextLength, nButton1, nButton2, nButton3, nButton4,
                   bHeaderIsImage, nBodyFontSize, bDarken);
}

bool CMessageBoxState::ShowCut(int nContext, const char* pszHeader, const char* pszBody, int nBodyLength,
                               int nButton1, int nButton2, int nButton3, int nButton4, bool bHeaderIsImage,
                               int nBodyFontSize, bool bDarken)
{
    // While a state is pushed, the shared parameters are left untouched so the box that is up
    // keeps its texts. The call still reports success.
    if (g_StateMgr.HasPushedState())
        return true;
    MessageBoxParams& p = g_BoxParams;
    // The header is always cut to kBoxShownTextLength bytes, whatever nBodyLength is.
    CopyTextUtf8(p.szHeader, kBoxShownTextLength + 1, pszHeader);
    p.bHeaderIsImage = bHeaderIsImage;
    // A picture header is not upper-cased because DrawBox looks its text up as an image set name
    // exactly as given.
    if (!bHeaderIsImage)
        UpperCaseAscii(p.szHeader);
    // The capacity is nBodyLength + 1 to leave room for the terminator, capped at kBoxBodySize.
    // Example: Show passes 255, giving 256; ShowByResId passes 1022, giving 1023; 2000 would be
    // capped at 1024.
    CopyTextUtf8(p.szBody, nBodyLength + 1 < kBoxBodySize ? nBodyLength + 1 : kBoxBodySize, pszBody);
    // Buttons outside the table are left out; the others keep their order.
    const int anCommands[kBoxButtonCount] = {nButton1, nButton2, nButton3, nButton4};
    // Example: buttons (OK, 0, Yes, unknown) become anButtons {1, 5, 0, 0}. Closing the gaps lets
    // CreateControls count buttons up to the first zero.
    int nSet = 0;
    // All slots are cleared first because the packing loop fills only the first nSet of them.
    for (int i = 0; i < kBoxButtonCount; ++i)
        p.anButtons[i] = 0;
    for (int nCommand : anCommands)
        if (int nKind = FindButtonIndex(nCommand))
            p.anButtons[nSet++] = nKind;
    p.nContext = nContext;
    p.nBodyFontSize = nBodyFontSize;
    p.bDarken = bDarken;
    // The pushed box's Init reads the parameters filled above, so they must be complete before
    // this push.
    if (g_StateMgr.PushState(STATE_MESSAGEBOX, 0, 0, 0))
        return true;
    // A refused push leaves no box to reset them.
    p.SetDefaults();
    return false;
}

bool CMessageBoxState::ShowById(int nContext, const char* pszHeader, const char* pszBodyId, int nButton1,
                                int nButton2, int nButton3, int nButton4, bool bHeaderIsImage, int nBodyFontSize,
                                bool bDarken)
{
    if (g_StateMgr.HasPushedState())
        return true;
    // The body is fetched into a kBoxBodySize buffer, then Show cuts it to kBoxShownTextLength
    // bytes.
    char szBody[kBoxBodySize];
    GetText(pszBodyId, szBody, sizeof(szBody), "");
    return Show(nContext, pszHeader, szBody, nButton1, nButton2, nButton3, nButton4, bHeaderIsImage, nBodyFontSize,
                bDarken);
}

bool CMessageBoxState::ShowByResId(int nContext, const char* pszHeader, int nBodyResId, int nButton1, int nButton2,
                                   int nButton3, int nButton4, bool bHeaderIsImage, int nBodyFontSize, bool bDarken)
{
    if (g_StateMgr.HasPushedState())
        return true;
    char szBody[kResBodyLength + 1];
    // A failed or empty load leaves an empty body, and the box still opens with its header and
    // buttons.
    if (LoadString(nullptr, nBodyResId, szBody, sizeof(szBody)) <= 0)
        szBody[0] = 0;
    return ShowCut(nContext, pszHeader, szBody, kResBodyLength, nButton1, nButton2, nButton3, nButton4,
                   bHeaderIsImage, nBodyFontSize, bDarken);
}

bool CMessageBoxState::ShowByResIds(int nContext, int nHeaderResId, int nBodyResId, int nButton1, int nButton2,
                                    int nButton3, int nButton4, bool bHeaderIsImage, int nBodyFontSize,
                                    bool bDarken)
{
    if (g_StateMgr.HasPushedState())
        return true;
    // The loaded header is at most 253 characters, which fits the 255 bytes ShowCut keeps.
    char szHeader[kResHeaderLength + 1];
    if (LoadString(nullptr, nHeaderResId, szHeader, sizeof(szHeader)) <= 0)
        szHeader[0] = 0;
    return ShowByResId(nContext, szHeader, nBodyResId, nButton1, nButton2, nButton3, nButton4, bHeaderIsImage,
                       nBodyFontSize, bDarken);
}

// ---- Life ----

CMessageBoxState::CMessageBoxState()
    : m_pszImageSet(nullptr), m_nBoxFrame(1), m_nDefaultCommand(0), m_nCancelCommand(0), m_bControlsCreated(false),
      m_bClockHeld(false), m_dwSavedClock(0), m_dwOpenTick(0), m_nScreenWidth(0), m_nScreenHeight(0), m_nBoxWidth(0),
      m_nBoxHeight(0), m_nHalfWidth(0), m_nHalfHeight(0), m_nBoxLeft(0), m_nBoxTop(0), m_rcBox{0, 0, 0, 0}
{
}

// The shared pointer is cleared only when it points at this box's drawer. Controls then get false
// from Draw instead of reaching a destroyed drawer, and another box's pointer is left alone.
CMessageBoxState::~CMessageBoxState()
{
    if (g_BoxParams.pCurrentDrawer == &m_Drawer)
        g_BoxParams.pCurrentDrawer = nullptr;
}

void CMessageBoxState::Reset()
{
    CBaseState::Reset();
}

CBaseState* CMessageBoxState::ScreenUnder()
{
    return static_cast<CBaseState*>(g_StateMgr.GetPushedState());
}

bool CMessageBoxState::Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags)
{
    // The image set and frame must be set before InitBox, which draws with them; derived boxes set
    // their own first.
    m_pszImageSet = kBoxImageSet;
    m_nBoxFrame = g_BoxParams.nBoxFrame;
    // The frame is loaded before drawing so that DrawBoxFrame finds it in the set.
    LoadBoxFrame(m_pszImageSet, m_nBoxFrame);
    // Both keys mean OK until CreateControls finds a Yes, No or Cancel button.
    m_nDefaultCommand = m_nCancelCommand = (int)kCmdBoxOk;
    // InitBox's result is ignored: the box stays pushed even when nothing was drawn.
    InitBox(nId, dwParam1, dwParam2, dwFlags);
    return true;
}

CVirtPage* CMessageBoxState::Page2()
{
    if (!IsEngineValid() || !g_pOrv->GetPageMgr())
        return nullptr;
    return g_pOrv->GetPageMgr()->GetVirtPage2();
}

void CMessageBoxState::LoadBoxFrame(const char* pszSet, int nFrame)
{
    if (IsEngineValid() && g_pOrv->GetImageMgr())
        g_pOrv->GetImageMgr()->GetFrameOnDemand(pszSet, nFrame, &g_RezMgr, kBoxImageGroup);
}

bool CMessageBoxState::InitBox(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags)
{
    // The open tick feeds OnLButtonDown's double-click guard. The game clock is saved so TermBox
    // can set it back to its value at opening.
    m_dwOpenTick = GetTickCount();
    m_dwSavedClock = g_dwGameClock;
    m_bClockHeld = true;
    // The drawer is published before any drawing, so controls created inside DrawBox draw through
    // it.
    g_BoxParams.pCurrentDrawer = &m_Drawer;
    CVirtPage* pPage2 = Page2();
    if (!pPage2 || !pPage2->GetSurface())
    {
        // Nothing to draw on; the box keeps its number and still answers the keys.
        CZorGameState::Init(nId, dwParam1, dwParam2, dwFlags);
        return false;
    }
    // The box rectangle covers the whole page until DrawBoxFrame narrows it to the box picture.
    m_rcBox = RECT{0, 0, pPage2->GetWidth(), pPage2->GetHeight()};
    if (!CBaseState::Init(nId, dwParam1, dwParam2, dwFlags))
        return false;
    // The screen under the box and the dynamics are drawn first, so the snapshot DrawBoxFrame
    // takes shows the current picture behind the box.
    if (CBaseState* pUnder = ScreenUnder())
        pUnder->Redraw(true);
    g_pOrv->DrawDynamics();
    m_Drawer.Init(g_pOrv, true, false, true);
    // The in-game shift applies only when no offset was set, so a box with its own offset keeps
    // it. Example: the generic box in game moves from (0, 0) to (88, -50). SetDefaults at the end
    // keeps shifts from adding up across boxes.
    if (g_pPlayState && g_BoxParams.nBoxOffsetX == 0 && g_BoxParams.nBoxOffsetY == 0)
    {
        g_BoxParams.nBoxOffsetX += kBoxInGameShiftX;
        if (nId != STATE_OPTIONS && nId != STATE_GAMEPLAY)
            g_BoxParams.nBoxOffsetY -= kBoxInGameShiftY;
    }
    DrawBox(false);
    // No pop-up cue plays for a box whose id is STATE_GAMEPLAY.
    if (nId != STATE_GAMEPLAY && g_pOrv->GetSoundMgr())
        g_pOrv->GetSoundMgr()->PlayByName(kPopupCue);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return true;
}

void CMessageBoxState::Term()
{
    TermBox();
}

void CMessageBoxState::TermBox()
{
    CBaseState::Term();
    // The controls go and the flag is cleared together, so a later ShowBox creates them again.
    m_GuiMgr.RemoveAll();
    m_bControlsCreated = false;
    m_Drawer.Term();
    Reset();
    // The clock is restored only if InitBox saved it, so Term without a prior InitBox leaves the
    // game clock alone.
    if (m_bClockHeld)
        g_dwGameClock = m_dwSavedClock;
    m_bClockHeld = false;
    if (g_BoxParams.pCurrentDrawer == &m_Drawer)
        g_BoxParams.pCurrentDrawer = nullptr;
    // The defaults go back last; nResult stays for whoever handles the box-closed command.
    g_BoxParams.SetDefaults();
}

// ---- Drawing ----

bool CMessageBoxState::DrawBoxFrame(bool bRedraw)
{
    CVirtPage* pPage2 = Page2();
    if (!pPage2 || !pPage2->GetSurface())
        return false;
    CPageMgr* pPages = g_pOrv->GetPageMgr();
    // Redraw passes true and copies page 1; the first draw passes false and grabs the screen.
    // Either way the screen under the box was redrawn just before.
    if (bRedraw)
        pPages->SavePage1ToPage2();
    else
        pPages->GrabScreenToPage2();
    CImageSet* pSet = FindGameImageSet(m_pszImageSet);
    CImage* pImage = pSet ? pSet->GetFrame(m_nBoxFrame) : nullptr;
    // A missing box picture stops here with page 2 holding only the snapshot, and DrawBox then
    // draws no text or buttons.
    if (!pImage || !pImage->GetSurface())
        return false;
    m_nScreenWidth = pPage2->GetSurface()->GetWidth();
    m_nScreenHeight = pPage2->GetSurface()->GetHeight();
    m_nBoxWidth = pImage->GetWidth();
    m_nBoxHeight = pImage->GetHeight();
    m_nHalfWidth = m_nBoxWidth / 2;
    m_nHalfHeight = m_nBoxHeight / 2;
    // Example: on an 800x600 page, a 400x200 box with offset (88, -50) has left 400 - 200 + 88 =
    // 288 and top 300 - 100 - 50 = 150.
    m_nBoxLeft = m_nScreenWidth / 2 - m_nHalfWidth + g_BoxParams.nBoxOffsetX;
    m_nBoxTop = m_nScreenHeight / 2 - m_nHalfHeight + g_BoxParams.nBoxOffsetY;
    m_Drawer.DrawImage(m_nBoxLeft, m_nBoxTop, pImage->GetSurface(), true);
    // The backdrop is recorded so controls such as the slider can put the box picture back under
    // what they drew.
    m_Drawer.SetBackdrop(m_pszImageSet, m_nBoxFrame, m_nBoxLeft, m_nBoxTop);
    m_rcBox = RECT{m_nBoxLeft, m_nBoxTop, m_nBoxLeft + m_nBoxWidth, m_nBoxTop + m_nBoxHeight};
    return true;
}

bool CMessageBoxState::DrawBox(bool bRedraw)
{
    if (!DrawBoxFrame(bRedraw))
        return false;
    const MessageBoxParams& p = g_BoxParams;
    // Page2() cannot be null here because DrawBoxFrame just checked it and its surface.
    CDirectSurf* pTarget = Page2()->GetSurface();
    int nLeft = m_nBoxLeft, nTop = m_nBoxTop, nWidth = m_nBoxWidth, nHeight = m_nBoxHeight;
    CImageSet* pHeaderSet = nullptr;
    if (p.bHeaderIsImage)
    {
        // The header text is tried as a picture set name, then the default header set; with
        // neither, the game title is drawn as text.
        pHeaderSet = FindGameImageSet(p.szHeader);
        if (!pHeaderSet)
            pHeaderSet = FindGameImageSet(kBoxDefaultHeader);
        if (!pHeaderSet)
        {
            char szTitle[kTitleHeaderSize];
            GetText("GAME_TITLE", szTitle, sizeof(szTitle), "Quorvel");
            UpperCaseAscii(szTitle);
            int nLine = nTop + kBoxHeaderY + kTitleHeaderDrop;
            // The fallback title differs from a text header only by its one-pixel drop and its
            // shadow alpha of kTitleShadowAlpha instead of 255.
            m_Drawer.DrawTextColoredShadow(pTarget, szTitle, nLeft + kBoxHeaderSideInset, nLine,
                                           nLeft + nWidth - kBoxHeaderSideInset, nLine, p.nHeaderFontSize, 2, 2,
                                           kHeaderFont, &g_ZorText, 255, kTitleShadowAlpha, 255, 255, 255, 242, 101,
                                           34);
        }
    }
    else
    {
        int nLine = nTop + kBoxHeaderY;
        m_Drawer.DrawTextColoredShadow(pTarget, p.szHeader, nLeft + kBoxHeaderSideInset, nLine,
                                       nLeft + nWidth - kBoxHeaderSideInset, nLine, p.nHeaderFontSize, 2, 2,
                                       kHeaderFont, &g_ZorText, 255, 255, 255, 255, 255, 242, 101, 34);
    }
    // The body band runs from kBoxBodyTop below the box top to kBoxBodyBottom above its bottom,
    // both moved by nBodyOffsetY. Example: top 150, height 200 and no offset give rows 200 to 310.
    DrawBodyText(p.szBody, nLeft + kBoxBodySideInset, nTop + p.nBodyOffsetY + kBoxBodyTop,
                 nLeft + nWidth - kBoxBodySideInset, nTop + nHeight + p.nBodyOffsetY - kBoxBodyBottom,
                 p.nBodyFontSize);
    // The header picture is drawn after the body text, so it lies over any text that runs into the
    // header band.
    if (pHeaderSet)
        m_Drawer.DrawFrameCentered(nLeft + nWidth / 2, nTop + kBoxHeaderY, pHeaderSet, m_nBoxFrame);
    // The controls are created on the first draw only, then drawn and presented on every draw.
    return ShowBox();
}

bool CMessageBoxState::DrawBodyText(const char* pszText, int nLeft, int nTop, int nRight, int nBottom, int nSize)
{
    CVirtPage* pPage2 = Page2();
    if (!pPage2 || !pPage2->GetSurface())
        return false;
    return m_Drawer.DrawText(pPage2->GetSurface(), pszText, nLeft, nTop, nRight, nBottom, nSize, 1, 1, kBodyFont,
                             &g_ZorText, 255, kBodyShadowAlpha);
}

bool CMessageBoxState::DrawOfflineNotice(bool bScoreKept)
{
    char szText[kBoxBodySize];
    // Missing strings come back empty, so the box shows only what was found.
    GetText("ZIS_MSG_SCORE_SERVER_OFFLINE", szText, sizeof(szText), "");
    if (bScoreKept)
    {
        char szKept[kBoxBodySize];
        GetText("ZIS_MSG_SCORE_KEPT", szKept, sizeof(szKept), "");
        // The kept-score line goes on its own line under the offline line, in the same buffer.
        StrCatN(szText, "\n", (int)sizeof(szText));
        StrCatN(szText, szKept, (int)sizeof(szText));
    }
    // The offline band from the box top is used instead of the body band, so the lines sit below
    // the plate.
    return DrawBodyText(szText, m_nBoxLeft + kBoxBodySideInset, m_nBoxTop + kOfflineTextTop,
                        m_nBoxLeft + m_nBoxWidth - kBoxBodySideInset, m_nBoxTop + kOfflineTextBottom,
                        kBoxDefaultBodyFontSize);
}

bool CMessageBoxState::ShowBox()
{
    // Controls are created once per box; later redraws reuse them until TermBox removes them.
    if (!m_bControlsCreated)
        CreateControls();
    m_GuiMgr.Draw(true);
    PresentBox(true);
    return true;
}

bool CMessageBoxState::PresentBox(bool bForce)
{
    return m_Drawer.Present(bForce);
}

void CMessageBoxState::LayOutButtons(int nCount, const int* anWidths, int nLeft, int nWidth, int* anCentreX)
{
    // Example for two buttons: left 288, width 400, widths 100 and 120 give centre 488, d 120 and
    // centres 428 and 548. Only the first width counts, so the edge gap is 20 only for equal
    // widths.
    int nCentre = nLeft + nWidth / 2;
    switch (nCount)
    {
    case 1:
        anCentreX[0] = nCentre;
        break;
    case 2:
    {
        int d = anWidths[0] + kTwoButtonGap;
        anCentreX[0] = nCentre - d / 2;
        anCentreX[1] = anCentreX[0] + d;
        break;
    }
    // The outer buttons' edges sit kThreeButtonInset in from the box sides and the middle one is
    // centred. Unequal widths make the two gaps differ.
    case 3:
        anCentreX[0] = nLeft + kThreeButtonInset + anWidths[0] / 2;
        anCentreX[1] = nCentre;
        anCentreX[2] = nLeft + nWidth - kThreeButtonInset - anWidths[2] / 2;
        break;
    // With four buttons the outer centres, not edges, sit kFourButtonInset in, and the centres are
    // evenly spaced. Example: left 288, width 400 gives 304, 426, 550 and 672.
    case 4:
    {
        int x1 = nLeft + kFourButtonInset, x4 = nLeft + nWidth - kFourButtonInset;
        int d = (x4 - x1) / 3;
        anCentreX[0] = x1;
        anCentreX[1] = x1 + d;
        anCentreX[2] = x4 - d;
        anCentreX[3] = x4;
        break;
    }
    // Any other count leaves anCentreX untouched, so callers pass 1 to 4.
    default:
        break;
    }
}

bool CMessageBoxState::CreateControls()
{
    const MessageBoxParams& p = g_BoxParams;
    // With no first button no controls are made, and the keys still post the OK set by Init.
    if (!p.anButtons[0])
        return false;
    m_GuiMgr.Init(GameWindowHandle(), 0);
    // Counting stops at the first zero, which ShowCut's packing places after every real button.
    int nCount = 1;
    while (nCount < kBoxButtonCount && p.anButtons[nCount])
        ++nCount;
    int anWidths[kBoxButtonCount], anX[kBoxButtonCount];
    for (int i = 0; i < nCount; ++i)
        anWidths[i] = ButtonWidth(p.anButtons[i]);
    LayOutButtons(nCount, anWidths, m_nBoxLeft, m_nBoxWidth, anX);
    // The button row's centre line sits kBoxButtonLine above the box's bottom edge.
    int nLine = m_nBoxTop + m_nBoxHeight - kBoxButtonLine;
    for (int i = 0; i < nCount; ++i)
    {
        // The key mapping is set whether or not the control was created. If two matching buttons
        // exist, the later one in the row takes the key.
        int nCommand = GetButtonCommand(p.anButtons[i]);
        CMessageBoxButtonCtrl* pButton = new CMessageBoxButtonCtrl;
        // A control that fails to create or to be added is deleted here; an added one stays with
        // m_GuiMgr until RemoveAll in TermBox.
        if (!pButton->CreateByName(kButtonCtrlId, anX[i], nLine, nCommand, g_pOrv, GetButtonImageSet(p.anButtons[i]),
                                   0, kButtonCtrlFlags) ||
            !m_GuiMgr.AddCtrl(pButton, true))
            delete pButton;
        // The keys keep working for a button whose picture is missing.
        if (nCommand == (int)kCmdBoxOk || nCommand == (int)kCmdBoxYes)
            m_nDefaultCommand = nCommand;
        else if (nCommand == (int)kCmdBoxCancel || nCommand == (int)kCmdBoxNo)
            m_nCancelCommand = nCommand;
    }
    m_bControlsCreated = true;
    return true;
}

bool CMessageBoxState::Redraw(bool)
{
    if (!IsEngineValid() || !g_pOrv->GetPageMgr())
        return false;
    // This follows InitBox's order: the screen under the box, then the dynamics, then the box
    // drawn over a copy of page 1.
    if (CBaseState* pUnder = ScreenUnder())
        pUnder->Redraw(true);
    g_pOrv->DrawDynamics();
    return DrawBox(true);
}

// ---- Frames and input ----

bool CMessageBoxState::Update()
{
    // Each frame updates the controls, draws them and presents the box.
    m_GuiMgr.Update();
    m_GuiMgr.Draw(false);
    PresentBox(true);
    return true;
}

bool CMessageBoxState::OnPaint()
{
    PresentBox(true);
    return true;
}

void CMessageBoxState::CloseBox(CMessageBoxState* pBox, int nCommand)
{
    // The result is set before the pop, and TermBox's SetDefaults leaves it in place.
    g_BoxParams.nResult = nCommand;
    pBox->Update();
    // The screen under the box is redrawn before the pop so that the box no longer shows.
    if (CBaseState* pUnder = ScreenUnder())
        pUnder->Redraw(true);
    // The pop ends the box (its end resets the shared parameters) and deletes it: what
    // the post needs is taken first.
    int nContext = g_BoxParams.nContext;
    HWND hWnd = GameWindowHandle();
    g_StateMgr.PopState();
    // The saved window and context are used because the box is already deleted at this point.
    PostMessage(hWnd, WM_COMMAND, kCmdBoxClosed, (LPARAM)nContext);
}

bool CMessageBoxState::OnCommand(UINT, UINT nId, LPARAM)
{
    // Commands outside the table, including kCmdBoxClosed, return false and leave the box up.
    if (!FindButtonIndex((int)nId))
        return false;
    // CloseBox deletes this box, so nothing may touch a member after it.
    CloseBox(this, (int)nId);
    return true;
}

bool CMessageBoxState::OnKeyDown(UINT nChar, UINT)
{
    const MessageBoxParams& p = g_BoxParams;
    // This checks the shown buttons, so Y and N act only when a Yes or No button exists.
    auto hasButton = [&](UINT nCommand) {
        for (int nKind : p.anButtons)
            if (nKind && GetButtonCommand(nKind) == (int)nCommand)
                return true;
        return false;
    };
    int nCommand = 0;
    // Keys do not close the box directly. They post the command, which comes back through
    // OnCommand and CloseBox.
    if (nChar == kKeyReturn || nChar == kKeySpaceBar)
        nCommand = m_nDefaultCommand;
    else if (nChar == kKeyEsc)
        nCommand = m_nCancelCommand;
    else if (nChar == kKeyY && hasButton(kCmdBoxYes))
        nCommand = m_nDefaultCommand;
    else if (nChar == kKeyN && hasButton(kCmdBoxNo))
        nCommand = m_nCancelCommand;
    // Keys that map to nothing post nothing, yet still count as handled.
    if (nCommand)
        PostMessage(GameWindowHandle(), WM_COMMAND, (WPARAM)nCommand, (LPARAM)p.nContext);
    return true;
}

bool CMessageBoxState::OnMouseMove(WORD wFlags, int x, int y)
{
    return m_GuiMgr.OnMouseMove(wFlags, x, y);
}

// DWORD subtraction gives the right elapsed time even across the tick counter's wraparound.
bool CMessageBoxState::OnLButtonDown(WORD wFlags, int x, int y)
{
    // The second press of a double click on the button that opened the box lands on
    // whatever of the box lies under it.
    if (GetTickCount() - m_dwOpenTick < GetDoubleClickTime())
        return true;
    return CBaseState::OnLButtonDown(wFlags, x, y);
}
