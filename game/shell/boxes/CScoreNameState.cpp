// The score-name box: name entry, cheater notice, working and failed faces, and the
// exchange of the six boards with the leaderboard server.
#include "game/shell/boxes/CScoreNameState.h"

#include <cstring>

#include "framework/CZorGameWnd.h"
#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/boxes/CMessageBoxButtonCtrl.h"
#include "game/shell/boxes/CMessageBoxRadioCtrl.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellHighScores.h"
#include "game/shell/draw/CTextDrawer.h"
#include "game/shell/draw/GameDraw.h"
#include "game/shell/player/CUserList.h"
#include "game/shell/player/ShellOptions.h"
#include "game/shell/util/GameUtil.h"
#include "game/shell/util/TextFormat.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CSoundMgr.h"
#include "orv32/CVirtPage.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "platform/WinClock.h"
#include "platform/WinMessages.h"

namespace
{
const char* const kWorkingSet = "GAME_WORKING";
const char* const kWorkingAnimSet = "GAME_WORKING_ANIMATION";
const char* const kCancelSet = "GAME_BUTTONS_CANCEL";
const char* const kCheckBoxSet = "GAME_CHECKBOXES";
const char* const kTickCue = "GAME_TICK";
const char* const kNameFont = "comic";
const int kNameFontSize = 16;
const char* const kNoticeFont = "TAHOMA";
const int kCheaterHeaderFontSize = 20;
const int kNoticeHeaderExtra = 4;
// Longest texts of the cheater notice.
const int kNoticeHeaderLength = 253;
const int kNoticeBodyLength = 1022;
// Layout height taken off the box for the OK row of the name-entry and failed faces.
const int kNameFaceLayoutCut = 10;
const int kFailedFaceLayoutCut = 48;
const int kCancelCtrlId = 1;
const int kCheckBoxCtrlId = 2;
const DWORD kCtrlFlags = 128;
// Ranks 1..20 are on a fetched world board.
const int kWorldBoardRows = 20;
const UINT kKeyReturn = 13;
const UINT kKeyEsc = 27;
} // namespace

// m_nAnimFrame starts at kWorkingFrames, so the first animation step wraps to frame 1.
CScoreNameState::CScoreNameState()
    : m_bWorking(false), m_bPosting(false), m_bFailed(false),
      m_bCloseAtOnce(false), m_bCheater(false), m_nAnimFrame(kWorkingFrames), m_nLastAnimTime(0),
      m_nPostingStart(0), m_nPostingStep(0)
{
}

bool CScoreNameState::Show(bool bDarken)
{
    // As in the other boxes, nothing is pushed while a box is up, and the result is true.
    if (g_StateMgr.HasPushedState())
        return true;
    g_BoxParams.bDarken = bDarken;
    return g_StateMgr.PushState(STATE_SCORENAME, 0, 0, 0);
}

// The posting stagger and the animation need milliseconds; the platform tick is the
// finest clock the game has (and the one tests script).
int64_t CScoreNameState::NowMs()
{
    return (int64_t)GetTickCount();
}

bool CScoreNameState::Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags)
{
    m_bCloseAtOnce = false;
    // Reset on every Init, so no name from an earlier box remains.
    m_Name.Init(kScoreNameBufferSize, kScoreNameLength - 1);
    m_bPosting = false;
    m_bFailed = false;
    m_bCheater = false;
    // Ranks and the latest entry are cleared so that nothing from an earlier game is merged:
    // MergeLatestEntry ignores rank 0 and a null entry.
    g_nLatestAllTimeRank = g_nLatestDailyRank = g_nLatestLocalRank = 0;
    g_pLatestHighScore = nullptr;
    // The boards from kBoardDailyExpert upward are emptied before the exchange fills them.
    for (int i = kBoardDailyExpert; i < kHighScoreBoards; ++i)
        g_HighScores[i].RemoveAll();
    m_nAnimFrame = kWorkingFrames;
    m_nLastAnimTime = 0;
    g_BoxParams.szHeader[0] = 0;
    g_BoxParams.szBody[0] = 0;

    CBaseState* pUnder = ScreenUnder();
    // Over the play screen the box asks for a name, or shows the cheater notice. Anywhere else it
    // goes straight to the working face and the exchange, or closes at once when world records are
    // off.
    m_bWorking = !(pUnder && pUnder->GetID() == STATE_PLAY);
    m_pszImageSet = kBoxImageSet;
    if (!m_bWorking)
    {
        if (g_bGameCheated)
        {
            m_bCheater = true;
            m_nBoxFrame = kCheaterFrame;
            g_BoxParams.bHeaderIsImage = false;
            g_BoxParams.nHeaderFontSize = kCheaterHeaderFontSize;
            GetText("NO_HIGH_SCORE_CHEATER_TITLE", g_BoxParams.szHeader, kNoticeHeaderLength + 1, "");
            UpperCaseAscii(g_BoxParams.szHeader);
            GetText("NO_HIGH_SCORE_CHEATER_BODY", g_BoxParams.szBody, kNoticeBodyLength + 1, "");
        }
        else
        {
            m_nBoxFrame = kScoreNameFrame;
            // The stored name is cut on a whole character.
            char szName[kScoreNameLength + 1];
            CopyTextUtf8(szName, sizeof(szName), g_CurrentUser.GetScoreName());
            m_Name.SetText(szName);
            m_Name.SetCursor(true, g_dwGameClock);
        }
        LoadBoxFrame(m_pszImageSet, m_nBoxFrame);
        InitBox(nId, dwParam1, dwParam2, dwFlags);
    }
    else if (!g_bDisableWorldRecords)
    {
        m_pszImageSet = kWorkingSet;
        m_nBoxFrame = 1;
        InitBox(nId, dwParam1, dwParam2, dwFlags);
        StartPosting();
    }
    else
    {
        // Nothing to exchange: the box pops in its first Update.
        CBaseState::Init(nId, dwParam1, dwParam2, dwFlags);
        // While this is set, Redraw draws nothing and OnChar, OnKeyDown and OnCommand ignore
        // input.
        m_bCloseAtOnce = true;
    }
    m_nDefaultCommand = (int)kCmdBoxOk;
    m_nCancelCommand = (int)kCmdBoxCancel;
    return true;
}

void CScoreNameState::Term()
{
    TermBox();
}

// ---- Drawing ----

void CScoreNameState::DrawNameLine()
{
    CVirtPage* pPage2 = Page2();
    CDirectSurf* pTarget = pPage2 ? pPage2->GetSurface() : nullptr;
    if (!pTarget)
        return;
    const int l = m_nBoxLeft, t = m_nBoxTop, r = m_nBoxLeft + m_nBoxWidth, b = m_nBoxTop + m_nBoxHeight;
    if (m_bCheater)
    {
        const MessageBoxParams& p = g_BoxParams;
        // The cheater notice takes the place of the name field; its header uses the header size
        // plus 4.
        m_Drawer.DrawTextColoredShadow(pTarget, p.szHeader, l + 50, t + 28, r - 50, t + 58,
                                       p.nHeaderFontSize + kNoticeHeaderExtra, 1, 1, kNoticeFont, &g_ZorText, 255,
                                       128, 253, 242, 167, 0, 0, 0);
        m_Drawer.DrawText(pTarget, p.szBody, l + 30, t + 50, r - 30, b - 40, p.nBodyFontSize, 1, 1, kNoticeFont,
                          &g_ZorText, 255, 63);
        m_Drawer.SetDirty(true);
        return;
    }
    // The field is filled on every call so that earlier text does not show through the new name.
    RECT rcField = {l + kNameFieldLeft, t + kNameFieldTop, l + kNameFieldRight, t + kNameFieldBottom};
    pTarget->FillRect(&rcField, kNameFieldColour);
    CTextDrawer text;
    if (text.Init(pTarget, &g_ZorText))
    {
        text.SetFontName(kNameFont);
        text.SetSize(kNameFontSize);
        text.SetColor(255, 255, 255);
        text.SetShadowColor(8, 8, 8);
        text.SetShadowOffset(0, 0);
        // The text is left and top aligned with no wrap, and clipped to the field inset 2 pixels
        // at each side, so a long name is cut instead of spilling over.
        text.SetAlignment(kTextAlignLeft | kTextAlignTop | kTextAlignNoWrap);
        text.SetClip(true);
        text.SetRect(l + kNameFieldLeft + 2, t + kNameFieldTop, l + kNameFieldRight - 2, t + kNameFieldBottom - 1);
        text.DrawText(m_Name.GetText());
        text.Term();
    }
    m_Drawer.SetDirty(true);
}

bool CScoreNameState::DrawBox(bool bRedraw)
{
    if (!DrawBoxFrame(bRedraw))
        return false;
    if (!m_bWorking && !m_bFailed)
        DrawNameLine();
    // The score is kept only when this box put it on the local board.
    if (m_bFailed)
        DrawOfflineNotice(g_pLatestHighScore != nullptr);
    return ShowBox();
}

bool CScoreNameState::Redraw(bool)
{
    // While closing at once there is no box to draw.
    if (m_bCloseAtOnce || !IsEngineValid() || !g_pOrv->GetPageMgr())
        return false;
    if (CBaseState* pUnder = ScreenUnder())
        pUnder->Redraw(true);
    g_pOrv->DrawDynamics();
    return DrawBox(true);
}

bool CScoreNameState::CreateControls()
{
    m_GuiMgr.RemoveAll();
    MessageBoxParams& p = g_BoxParams;
    for (int i = 0; i < kBoxButtonCount; ++i)
        p.anButtons[i] = 0;
    if (m_bWorking)
    {
        // The working face has only Cancel, kWorkingCancelLine above the bottom.
        p.anButtons[0] = FindButtonIndex((int)kCmdBoxCancel);
        m_GuiMgr.Init(GameWindowHandle(), 0);
        CMessageBoxButtonCtrl* pCancel = new CMessageBoxButtonCtrl;
        if (!pCancel->CreateByName(kCancelCtrlId, m_nBoxLeft + m_nBoxWidth / 2,
                                   m_nBoxTop + m_nBoxHeight - kWorkingCancelLine, kCmdBoxCancel, g_pOrv, kCancelSet,
                                   0, kCtrlFlags) ||
            !m_GuiMgr.AddCtrl(pCancel, true))
            delete pCancel;
        m_bControlsCreated = true;
        return true;
    }
    p.anButtons[0] = FindButtonIndex((int)kCmdBoxOk);
    // The base class lays out the OK row for a box 10 (name face) or 48 (failed face) pixels
    // shorter. The height is restored right after.
    const int nCut = m_bFailed ? kFailedFaceLayoutCut : kNameFaceLayoutCut;
    m_nBoxHeight -= nCut;
    bool bMade = CMessageBoxState::CreateControls();
    m_nBoxHeight += nCut;
    if (m_bFailed)
    {
        // Its off and on commands set g_bDisableWorldRecords in OnCommand at once. It starts
        // checked when world records are already off.
        CMessageBoxRadioCtrl* pCheck = new CMessageBoxRadioCtrl;
        if (pCheck->CreateByName(kCheckBoxCtrlId, m_nBoxLeft + kWorldRecordsBoxX, m_nBoxTop + kWorldRecordsBoxY,
                                 kCmdNoWorldRecordsOff, kCmdNoWorldRecordsOn, g_pOrv, kCheckBoxSet, 0, kCtrlFlags))
        {
            pCheck->ExtendRight(kWorldRecordsBoxExtraWidth);
            pCheck->SetCheck(g_bDisableWorldRecords ? 1 : 0);
        }
        // IsValid also covers a failed CreateByName, so the check box is deleted in that case too.
        if (!pCheck->IsValid() || !m_GuiMgr.AddCtrl(pCheck, true))
            delete pCheck;
    }
    return bMade;
}

void CScoreNameState::DrawControlsIntoBackground()
{
    m_GuiMgr.Draw(true);
}

// ---- The exchange ----

void CScoreNameState::StartPosting()
{
    // With world records off, no exchange starts and m_bPosting stays false.
    if (g_bDisableWorldRecords)
        return;
    m_bPosting = true;
    m_nPostingStart = NowMs();
    m_nPostingStep = 0;
}

void CScoreNameState::MergeLatestEntry(int nKind, int nRank)
{
    // Rank 0 (nothing placed), ranks past 20 and a missing latest entry leave the board as
    // fetched.
    if (!g_pLatestHighScore || nRank < 1 || nRank > kWorldBoardRows)
        return;
    CHighScoreMgr* pBoard = GetHighScoreBoard(nKind, g_nGameMode);
    // A rank beyond the fetched entries finds no entry there: the latest one is missing.
    const CHighScoreEntry* pThere = pBoard->GetEntry(nRank - 1);
    // When the entry already stands at its rank, no copy is made. Otherwise the lowest entry of a
    // full board makes room for it.
    if (pThere && pThere->IsSame(*g_pLatestHighScore))
        return;
    if (pBoard->IsFull())
        pBoard->RemoveLast();
    pBoard->AddEntryCopy(g_pLatestHighScore);
}

void CScoreNameState::PostingStep()
{
    if (g_bDisableWorldRecords || !m_bPosting)
        return;
    // Boards below m_nPostingStep have been started and are polled. The rest count as running, so
    // the exchange cannot end before every board has started.
    int anStatus[kPostingBoards];
    for (int i = 0; i < kPostingBoards; ++i)
        anStatus[i] = i < m_nPostingStep ? g_HighScores[i].PollServer() : kServerRunning;
    if (m_nPostingStep < kPostingBoards)
    {
        const int n = m_nPostingStep;
        // Board n starts once n staggers have passed since the start, or sooner when board n - 1
        // is done or idle. Board 0 is due at once; board 2 starts at start + 2 * kPostingStaggerMs
        // unless board 1 finished first. At most one board starts per call.
        bool bDue = NowMs() >= m_nPostingStart + (int64_t)n * kPostingStaggerMs;
        bool bPreviousDone = n > 0 && (anStatus[n - 1] == kServerDone || anStatus[n - 1] == kServerIdle);
        if (bDue || bPreviousDone)
        {
            // The first kLocalHighScoreBoards boards send entries and the rest fetch. A start that
            // fails counts as a failure at once.
            bool bStarted = (n < kLocalHighScoreBoards ? g_HighScores[n].BeginPutEntriesToServer()
                                                       : g_HighScores[n].BeginGetEntriesFromServer()) != 0;
            anStatus[n] = bStarted ? kServerRunning : kServerFailed;
            ++m_nPostingStep;
        }
    }
    bool bFailed = false, bRunning = false;
    for (int nStatus : anStatus)
    {
        bFailed = bFailed || nStatus == kServerFailed;
        bRunning = bRunning || nStatus == kServerRunning;
    }
    // Any failure ends the exchange even while other boards still run; otherwise the exchange ends
    // only when nothing runs.
    if (!bFailed && bRunning)
        return;
    m_bPosting = false;
    m_bWorking = false;
    // On failure every board is cancelled, whether finished or not.
    if (bFailed)
    {
        for (int i = 0; i < kPostingBoards; ++i)
            g_HighScores[i].CancelServer();
        ShowFailedFace();
        return;
    }
    // Merged after the fetch, so the player's own score shows on the world boards even when the
    // fetched list lacks it.
    MergeLatestEntry(kBoardKindDaily, g_nLatestDailyRank);
    MergeLatestEntry(kBoardKindAllTime, g_nLatestAllTimeRank);
}

void CScoreNameState::ShowFailedFace()
{
    m_bFailed = true;
    m_bWorking = false;
    m_pszImageSet = kBoxImageSet;
    m_nBoxFrame = kFailedFrame;
    // The failed frame replaces the working picture. The controls are dropped and marked unmade,
    // so they are built again, and CreateControls' failed-face branch adds the check box.
    LoadBoxFrame(m_pszImageSet, m_nBoxFrame);
    m_GuiMgr.RemoveAll();
    m_bControlsCreated = false;
    DrawBox(false);
}

void CScoreNameState::StepAnimation()
{
    int64_t nNow = NowMs();
    // Steps at most once per kWorkingStepMs. The time is recorded before the surface checks, so
    // frames advance even when nothing can be drawn.
    if (nNow - m_nLastAnimTime < (int64_t)kWorkingStepMs)
        return;
    m_nLastAnimTime = nNow;
    // Cycles 1..kWorkingFrames: from kWorkingFrames, the next frame is 1.
    m_nAnimFrame = m_nAnimFrame % kWorkingFrames + 1;
    CVirtPage* pPage2 = Page2();
    if (!pPage2 || !pPage2->GetSurface())
        return;
    CImageSet* pSet = g_pOrv->GetImageMgr() ? g_pOrv->GetImageMgr()->FindImageSet(kWorkingAnimSet) : nullptr;
    if (!pSet)
        return;
    // Inside a game the animation is drawn at its own position.
    if (g_pPlayState)
        m_Drawer.DrawFrameCentered(kWorkingAnimInGameX, kWorkingAnimInGameY, pSet, m_nAnimFrame);
    else
        m_Drawer.DrawFrameCentered(kWorkingAnimX, kWorkingAnimY, pSet, m_nAnimFrame);
    m_Drawer.SetDirty(true);
}

// ---- Frames and input ----

bool CScoreNameState::Update()
{
    // The box pops in its first frame and returns true; nothing of it is used after the pop.
    if (m_bCloseAtOnce)
    {
        DrawControlsIntoBackground();
        g_StateMgr.PopState();
        return true;
    }
    m_GuiMgr.Update();
    m_GuiMgr.Draw(false);
    // On the name face, the cursor blink redraws only the name line.
    if (m_bWorking)
    {
        // Once the face has failed, the animation stops and the box waits for OK.
        PostingStep();
        if (!m_bFailed)
            StepAnimation();
        // When the exchange finishes without failure, the box closes by itself, and no result is
        // posted.
        if (!m_bWorking && !m_bFailed)
        {
            DrawControlsIntoBackground();
            g_StateMgr.PopState();
            return true;
        }
    }
    else if (!m_bFailed && !m_bCheater && m_Name.Blink(g_dwGameClock, kCursorBlinkMs))
        DrawNameLine();
    PresentBox(true);
    return false;
}

bool CScoreNameState::OnChar(UINT nChar, UINT)
{
    // Typing works only on the name-entry face; the other faces let the key through.
    if (m_bCloseAtOnce || m_bWorking || m_bFailed || m_bCheater)
        return false;
    if (m_Name.Type(nChar))
    {
        DrawNameLine();
        if (IsEngineValid() && g_pOrv->GetSoundMgr())
            g_pOrv->GetSoundMgr()->PlayByName(kTickCue);
    }
    // Returns true even for a character the field refuses.
    return true;
}

bool CScoreNameState::OnKeyDown(UINT nChar, UINT)
{
    if (m_bCloseAtOnce)
        return false;
    int nCommand = 0;
    // Return is ignored while working. Esc cancels the exchange while working and otherwise acts
    // as OK, so Esc also keeps the typed name.
    if (nChar == kKeyReturn && !m_bWorking)
        nCommand = (int)kCmdBoxOk;
    else if (nChar == kKeyEsc)
        nCommand = m_bWorking ? (int)kCmdBoxCancel : (int)kCmdBoxOk;
    if (nCommand)
        PostMessage(GameWindowHandle(), WM_COMMAND, (WPARAM)nCommand, (LPARAM)g_BoxParams.nContext);
    return true;
}

bool CScoreNameState::OnCommand(UINT, UINT nId, LPARAM)
{
    if (m_bCloseAtOnce)
        return false;
    if (nId == kCmdNoWorldRecordsOff || nId == kCmdNoWorldRecordsOn)
    {
        // The check box changes the setting at once, whatever the face.
        g_bDisableWorldRecords = nId == kCmdNoWorldRecordsOn;
        return true;
    }
    // OK on the name or cheater face keeps the score only for a non-cheater, then starts the
    // exchange if world records are on. With them off, control falls through to the close below.
    if (nId == kCmdBoxOk && !m_bWorking && !m_bFailed)
    {
        m_Name.SetCursor(false, g_dwGameClock);
        if (!m_bCheater)
        {
            AddCurrentHighScore(m_Name.GetText());
            // The name goes through the game manager when one exists, and otherwise straight to
            // the player.
            if (g_pGameMgr)
                g_pGameMgr->SetScoreName(m_Name.GetText());
            else
                g_CurrentUser.SetScoreName(m_Name.GetText());
        }
        if (!g_bDisableWorldRecords)
        {
            m_bWorking = true;
            // The cheater flag is cleared so the working face draws without the notice.
            m_bCheater = false;
            StartPosting();
            m_pszImageSet = kWorkingSet;
            m_nBoxFrame = 1;
            m_GuiMgr.RemoveAll();
            m_bControlsCreated = false;
            DrawBox(true);
            // Returning false keeps the box up for the exchange.
            return false;
        }
    }
    if (nId == kCmdBoxCancel && m_bWorking)
    {
        // Only the boards of a running exchange are cancelled. Cancel then shows the failed face,
        // where OK closes the box.
        if (m_bPosting)
            for (int i = 0; i < kPostingBoards; ++i)
                g_HighScores[i].CancelServer();
        m_bPosting = false;
        ShowFailedFace();
        return false;
    }
    // An OK while the exchange runs (a second Return in the same frame) is ignored.
    if ((nId != kCmdBoxOk && nId != kCmdBoxCancel) || m_bWorking)
        return false;
    // The close: the pop deletes the box, so what the post needs is taken first.
    g_BoxParams.nResult = (int)nId;
    m_GuiMgr.Update();
    DrawControlsIntoBackground();
    const LPARAM nResult = (LPARAM)nId;
    HWND hWnd = GameWindowHandle();
    g_StateMgr.PopState();
    // The closed command carries the OK or Cancel id as its lParam.
    PostMessage(hWnd, WM_COMMAND, kCmdScoreNameClosed, nResult);
    return true;
}
