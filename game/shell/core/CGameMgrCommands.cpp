// The game manager's command table: screen changes, the standard boxes, quit, new and
// loaded games, the display switch, the records reset, web links and the results of the
// shell's boxes. The current state sees every command first.
#include "framework/CZorGameWnd.h"
#include "game/shell/boxes/BoxLinkCommands.h"
#include "game/shell/boxes/CMessageBoxState.h"
#include "game/shell/boxes/COptionsState.h"
#include "game/shell/boxes/MessageBoxLaunchers.h"
#include "game/shell/core/CBaseState.h"
#include "game/shell/core/CBuildParams.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CGameWnd.h"
#include "game/shell/core/CStartValues.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellCommandIds.h"
#include "game/shell/core/ShellHighScores.h"
#include "orv32/CImageMgr.h"
#include "orv32/COrv.h"
#include "platform/WinMessages.h"
#include "rez/CRezMgr.h"

// Counts the kCmdChangeState commands that reached this table, so not those the current state
// took; the list below makes CStartValues::RestoreAll put it back to its start value.
int g_nChangeStateCommandsHandled = 0;

namespace
{
// The run-wide value above, put back by CStartValues::RestoreAll.
const StartValue s_aStartValues[] = {MakeStartValue(g_nChangeStateCommandsHandled)};
const CStartValues s_startValues(s_aStartValues);
} // namespace

const UINT kAcceleratorCommands[kAcceleratorCommandCount] = {kCmdAbout,       kCmdEndGame, kCmdPlayAccept2, kCmdOptions,
                                                             kCmdPlayAccept1, kCmdRedraw,  kCmdQuit};

namespace
{
const char* const kQuitHeader = "GAME_MESSAGEBOXHEADERS_QUITCONFIRMATION";
const char* const kNoticeHeader = "GAME_MESSAGEBOXHEADERS_TARNWICKBAYS";
const char* const kRecordsHeader = "GAME_MESSAGEBOXHEADERS_HIGHSCORES";
// Resource path of the folder holding the records-reset header; LoadRecordsHeader loads its
// pictures as the image set named kRecordsHeader.
const char* const kRecordsHeaderPath = "GAME_IMAGES_MESSAGEBOXHEADERS_HIGHSCORES";

CZorGameState* Current()
{
    return g_StateMgr.GetCurrentState();
}

void ChangeTo(int nId)
{
    g_StateMgr.ChangeState(nId, 0, 0, 0);
}

// A box of the table: header picture, Yes/No or OK, darkened.
void ShowYesNo(int nContext, const char* pszHeader, const char* pszBodyId)
{
    // The context given here comes back with kCmdBoxClosed and picks the action in OnBoxClosed;
    // kCmdBoxYes is the only result that acts there.
    CMessageBoxState::ShowById(nContext, pszHeader, pszBodyId, kCmdBoxYes, kCmdBoxNo, 0, 0, true,
                               kCommandBoxBodySize, true);
}

void ShowOk(int nContext, const char* pszHeader, const char* pszBodyId)
{
    CMessageBoxState::ShowById(nContext, pszHeader, pszBodyId, kCmdBoxOk, 0, 0, 0, true, kCommandBoxBodySize, true);
}

// Pushes the box over the current state, which stays beneath it as the pushed state, where
// ChangeTo replaces it.
void PushBox(int nId)
{
    g_StateMgr.PushState(nId, 0, 0, 0);
}

void RedrawCurrent()
{
    if (CZorGameState* pState = Current())
        static_cast<CBaseState*>(pState)->Redraw(false);
}

// The records-reset question's header lives in its own folder and is loaded when asked.
void LoadRecordsHeader()
{
    // Nothing is loaded without a valid engine or when the set is already present, so asking for
    // the box again loads the pictures once.
    if (!IsEngineValid() || g_pOrv->GetImageMgr()->FindImageSet(kRecordsHeader))
        return;
    if (CRezDir* pDir = g_RezMgr.GetDirFromPath(kRecordsHeaderPath))
        g_pOrv->GetImageMgr()->LoadFromRezDir(pDir, kRecordsHeader, "_");
}
} // namespace

// Only a Yes answer acts: for the quit question the window is asked to close, for the records
// question every local high-score board is emptied; other contexts and answers do nothing.
void CGameMgr::OnBoxClosed(int nContext, int nResult)
{
    if (nResult != (int)kCmdBoxYes)
        return;
    if (nContext == kBoxContextQuit)
        PostClose();
    else if (nContext == kBoxContextRecordsReset)
        for (int i = 0; i < kLocalHighScoreBoards; ++i)
            g_HighScores[i].RemoveAll();
}

// Advances two frames through Update (clock, music, current state, sound effects) before the
// caller changes screen or opens a box.
void CGameMgr::RunTwoFrames()
{
    Update();
    Update();
}

bool CGameMgr::OnCommand(UINT nCode, UINT nId, LPARAM lParam)
{
    // The current state sees the command first; a true answer ends handling here, so a state can
    // take over any id of this table.
    if (CZorGameState* pState = Current())
        if (pState->OnCommand(nCode, nId, lParam))
            return true;

    switch (nId)
    {
    case kCmdTitle:
    case kCmdReenterTitle:
        ChangeTo(STATE_TITLE);
        return true;
    case kCmdQuit:
        RunTwoFrames();
        // Quitting during play asks first; from any other screen the close is posted at once.
        if (g_StateMgr.GetCurrentStateId() == STATE_PLAY)
            ShowYesNo(kBoxContextQuit, kQuitHeader, "MSG_QUITCONFIRMATION_PLAY");
        else
            PostClose();
        return true;
    case kCmdNewGame:
        OnNewGame();
        return true;
    case kCmdAbout:
        ShowAboutBox();
        return true;
    case kCmdToggleScreen:
        ToggleScreen();
        return true;
    case kCmdSelectScreen:
        RunTwoFrames();
        ChangeTo(STATE_SELECT);
        return true;
    case kCmdOptions:
        COptionsState::Show(true);
        return true;
    case kCmdChangeState:
        g_nChangeStateCommandsHandled++;
        // A request for the state just built and still untouched is dropped, so a repeated request
        // does not rebuild it.
        g_StateMgr.ChangeStateOnRequest((int)lParam);
        return true;
    case kCmdBoxClosed:
        // lParam carries the box's context; the answer is read from g_BoxParams.
        OnBoxClosed((int)lParam, g_BoxParams.nResult);
        return true;
    case kCmdMenu:
        PushBox(STATE_MENU);
        return true;
    case kCmdRecordsRequest:
        // Only the reset request opens a box; any other lParam is swallowed, with the command
        // still reported handled.
        if (lParam == (LPARAM)kRecordsResetRequest)
        {
            LoadRecordsHeader();
            ShowYesNo(kBoxContextRecordsReset, kRecordsHeader, "MSG_RESETHOMERECORDSCONFIRMATON");
        }
        return true;
    case kCmdOptionsBox:
        RunTwoFrames();
        PushBox(STATE_OPTIONS);
        return true;
    case kCmdRedraw:
    case kCmdRedraw2:
        RedrawCurrent();
        return true;
    case kCmdResourceBox:
    case kCmdResourceBox2:
        // lParam is the resource id of the body text; the box has the default header, one OK
        // button and no context, so closing it does nothing in OnBoxClosed.
        CMessageBoxState::ShowByResId(kBoxContextNone, kBoxDefaultHeader, (int)lParam, kCmdBoxOk, 0, 0, 0, true,
                                      kCommandBoxBodySize, true);
        return true;
    case kCmdScoreName:
        RunTwoFrames();
        PushBox(STATE_SCORENAME);
        return true;
    case kCmdScores:
        RunTwoFrames();
        ChangeTo(STATE_SCORES);
        return true;
    case kCmdNoticeBox:
        // The body text id must be in g_szBoxTextId before this command is sent, as ToggleScreen
        // does with its windowed-mode notice.
        ShowOk(kBoxContextNone, kNoticeHeader, g_szBoxTextId);
        return true;
    case kCmdTitleUnlessCurrent:
        if (g_StateMgr.GetCurrentStateId() != STATE_TITLE)
            ChangeTo(STATE_TITLE);
        return true;
    case kCmdEmailResult:
        PostEmailAddress((int)lParam);
        return true;
    case kCmdEmailOffer:
        ShowEmailCaptureBox();
        return true;
    case kCmdMoreGames:
        RunTwoFrames();
        OpenWebLink(g_BuildParams.m_szMoreGamesUrl);
        return true;
    case kCmdWebLinkQuestion:
        OnWebLinkQuestion((int)lParam);
        return true;
    case kCmdLaunchPendingLink:
        LaunchPendingLink((int)lParam);
        return true;
    case kCmdPlay:
        // Play already built by the last change and untouched, whether current or under a box, is
        // not built again.
        if (g_StateMgr.RepeatsUntouchedChange(STATE_PLAY))
            return true;
        RunTwoFrames();
        ChangeTo(STATE_PLAY);
        return true;
    case kCmdLoadGame:
        OnLoadGame();
        return true;
    case kCmdDownload:
        RunTwoFrames();
        PushBox(STATE_DOWNLOAD);
        return true;
    case kCmdLoadGameError:
        ShowLoadGameError();
        return true;
    default:
        // Ids not in this table go to the framework's handler.
        return CZorGameMgr::OnCommand(nCode, nId, lParam);
    }
}
