// The title screen: buttons, pictures, texts, music and the flows its buttons start.
#include "game/shell/screens/CTitleState.h"

#include <cstdio>

#include "framework/CZorGuiMgr.h"
#include "framework/CZorGuiOrv32SpriteButtonCtrl.h"
#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/boxes/CMessageBoxState.h"
#include "game/shell/boxes/CModeState.h"
#include "game/shell/boxes/COptionsState.h"
#include "game/shell/boxes/MessageBoxLaunchers.h"
#include "game/shell/core/CBuildParams.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CPictureDbBase.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/CStartValues.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellCommandIds.h"
#include "game/shell/core/ShellGlobals.h"
#include "game/shell/draw/GameDraw.h"
#include "game/shell/player/CUserList.h"
#include "game/shell/player/SaveGameFile.h"
#include "game/shell/player/ShellOptions.h"
#include "game/shell/sound/CMusicLoader.h"
#include "game/shell/sound/GameSounds.h"
#include "game/shell/util/GameUtil.h"
#include "game/shell/util/TextFormat.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CFixedMgr.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CSound.h"
#include "orv32/CSoundMgr.h"
#include "platform/WinClock.h"
#include "platform/WinCursor.h"
#include "platform/WinMessages.h"
#include "platform/WinShell.h"

// The font of both text lines that DrawScreen writes, the version line and the welcome line.
const char* const kTitleFont = "COMIC";
const char* const kMakerMarkSet = "TITLE_BUTTONS_ZORVANE";
const char* const kTitleMusic = "MUSIC_TITLE";

namespace
{
// Both live for the whole run: the title is made anew on every entry.
bool s_bLeaving = false;
// Set by the first OfferEmail call in a build with e-mail capture, so the offer is weighed at most
// once per run until ResetEmailOffer or CStartValues::RestoreAll clears it.
bool s_bEmailOfferDone = false;
// The run-wide values above, put back by CStartValues::RestoreAll.
const StartValue s_aStartValues[] = {MakeStartValue(s_bLeaving), MakeStartValue(s_bEmailOfferDone)};
const CStartValues s_startValues(s_aStartValues);

const char* const kLogo2Set = "TITLE_LOGO2";
// The delete question's header when its text is missing, and the texts' lengths.
const char* const kDeleteHeaderDefault = "Delete Profile?";
// The header buffer is one larger, so a header holds at most 63 characters plus its terminator.
const int kDeleteHeaderSize = 63;
const int kDeleteBodySize = 256;
const int kDbInfoSize = 256;

// One row of the fixed button table: the sprite set, the button's position, and the command it
// sends when pressed.
struct TitleButton
{
    const char* pszSet;
    int x, y;
    UINT nCommand;
};

// Queues the command to the game window instead of handling it now, so it runs from the message
// loop after the current handler has returned.
void Post(UINT nCommand, LPARAM lParam = 0)
{
    PostMessage(GameWindowHandle(), WM_COMMAND, nCommand, lParam);
}

// False when there is no game manager, so the play button then starts a new game.
bool HasSaveGame()
{
    return g_pGameMgr && g_pGameMgr->SaveGameExists();
}

// The more-games buttons open the build's address: without one they would do nothing,
// so they are left out (and the maker's mark stays a picture).
bool HasMoreGamesButton()
{
    return g_BuildParams.m_bMoreGamesButton && g_BuildParams.m_szMoreGamesUrl[0];
}

bool MakerMarkIsButton()
{
    // The mark becomes a button only when the more-games button exists too; otherwise DrawScreen
    // draws it as a picture in the same place.
    return HasMoreGamesButton() && g_BuildParams.m_bZorvaneButton;
}

// Looks up the title music through the sound manager, not the music loader; null when the engine
// is invalid or has no sound manager.
CSound* LoadedTitleMusic()
{
    if (!IsEngineValid() || !g_pOrv->GetSoundMgr())
        return nullptr;
    return g_pOrv->GetSoundMgr()->FindSound(kTitleMusic);
}

void AddButton(const char* pszSet, int x, int y, UINT nCommand, bool bFlash)
{
    // Once AddCtrl accepts the button, the manager holds it; if creation or adding fails, it is
    // deleted here, so no half-made button stays behind.
    CZorGuiOrv32SpriteButtonCtrl* pButton = new CZorGuiOrv32SpriteButtonCtrl;
    if (!pButton->CreateByName(kTitleButtonId, x, y, kTitleButtonDepth, (int)nCommand, g_pOrv, pszSet,
                               kTitleButtonFlags) ||
        !g_TitleGuiMgr.AddCtrl(pButton, true))
    {
        delete pButton;
        return;
    }
    // Only the play button flashes; a 999999 ms duration at 300 ms periods keeps it flashing for
    // the whole visit.
    if (bFlash)
        pButton->Flash(kPlayFlashDuration, kPlayFlashPeriod);
}

void DrawPicture(const char* pszSet, int x, int y)
{
    // A set missing from the image manager draws nothing, with no error.
    if (CImageSet* pSet = g_pOrv->GetImageMgr()->FindImageSet(pszSet))
        g_pOrv->GetFixedMgr()->CreateTileBySet(x, y, pSet, pSet->GetFirstFrame(), 0);
}
} // namespace

bool CTitleState::IsLeaving()
{
    return s_bLeaving;
}

void CTitleState::ResetEmailOffer()
{
    s_bEmailOfferDone = false;
}

// ---- Life ----

bool CTitleState::Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags)
{
    // If the base Init fails, nothing is set up and the state reports failure.
    if (!CBaseState::Init(nId, dwParam1, dwParam2, dwFlags))
        return false;
    // The flag is static and outlives the previous title, so it is cleared here; otherwise Update
    // would skip every frame.
    s_bLeaving = false;
    g_bCustomPuzzleGame = false;
    g_bGameActive = false;
    // Controls come before Redraw, because DrawScreen draws the manager's buttons.
    CreateControls();
    Redraw(false);
    SetCursorVisible(true);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    // The entry fade takes 750 ms; Update first starts the title music once the clock reaches the
    // entry time plus 1000 ms.
    StopMusic(kTitleEntryMusicFade);
    g_dwNextTitleMusicTime = g_dwGameClock + kTitleMusicDelay;
    OfferEmail();
    return true;
}

void CTitleState::OfferEmail()
{
    // The done flag is set before the other checks, so the offer is decided once per run even when
    // nothing gets posted.
    if (!g_BuildParams.m_bDoEmailCapture || s_bEmailOfferDone)
        return;
    s_bEmailOfferDone = true;
    if (g_bEmailPosted)
        return;
    // No stored address: the offer dialog is posted once per run after a 333 ms pause, which
    // blocks the thread; with an address stored, a result is posted as if OK had been pressed.
    if (!g_szEmail[0])
    {
        if (g_bDidEmailDlg)
            return;
        Sleep(kEmailOfferDelay);
        Post(kCmdEmailOffer);
        g_bDidEmailDlg = true;
        return;
    }
    Post(kCmdEmailResult, (LPARAM)kCmdBoxOk);
}

void CTitleState::Reset()
{
    if (IsEngineValid())
        g_pOrv->GetDynamicMgr()->DeleteAllObjects();
    CBaseState::Reset();
}

void CTitleState::Term()
{
    // Order: the base Term, the engine's dynamic objects, then the buttons, then Reset, which
    // deletes the dynamic objects again before the base Reset.
    CBaseState::Term();
    if (IsEngineValid())
        g_pOrv->GetDynamicMgr()->DeleteAllObjects();
    g_TitleGuiMgr.RemoveAll();
    Reset();
}

bool CTitleState::Exit(int nNextId)
{
    // The music is faded to silence over 1500 ms and queued for unloading, but only if it is
    // already loaded.
    if (CSound* pMusic = LoadedTitleMusic())
    {
        pMusic->FadeVolume(0, kTitleExitMusicFade, TRUE);
        g_MusicLoader.QueueUnload(kTitleMusic);
    }
    // Only for play, scores and create does the next music track start, with a 4000 ms fade-in;
    // the wait cursor shows while it starts.
    if (nNextId == STATE_PLAY || nNextId == STATE_SCORES || nNextId == STATE_CREATE)
    {
        SetCursor(LoadCursor(nullptr, IDC_WAIT));
        PlayNextMusicTrack(kPlayMusicFadeIn);
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
    }
    return true;
}

// ---- Buttons and drawing ----

void CTitleState::CreateControls()
{
    // The manager is emptied and initialised even when the engine is invalid; it then stays empty,
    // and Update tries again every frame.
    g_TitleGuiMgr.RemoveAll();
    g_TitleGuiMgr.Init(GameWindowHandle(), 0);
    if (!IsEngineValid())
        return;
    // The play button's command is chosen now: kCmdTitlePlaySaved when a save exists, else
    // kCmdTitleNewGame; the saved path checks again when pressed.
    const TitleButton kFixed[] = {
        {"TITLE_BUTTONS_PLAY", 400, 520, HasSaveGame() ? kCmdTitlePlaySaved : kCmdTitleNewGame},
        {"TITLE_BUTTONS_OPTIONS", 90, 440, kCmdOptions},
        {"TITLE_BUTTONS_SCORES", 90, 490, kCmdScoreName},
        {"TITLE_BUTTONS_EXIT", 90, 540, kCmdQuit},
        {"TITLE_BUTTONS_CREATEPUZZLES", 689, 149, kCmdTitleCreatePuzzles},
        {"TITLE_BUTTONS_CHANGEPROFILE", 400, 45, kCmdTitleChangeProfile},
    };
    for (const TitleButton& b : kFixed)
        AddButton(b.pszSet, b.x, b.y, b.nCommand, b.nCommand == kCmdTitlePlaySaved || b.nCommand == kCmdTitleNewGame);
    if (HasMoreGamesButton())
    {
        // A zero coordinate from the build means the default, so the button goes to (90, 110).
        int x = g_BuildParams.m_nMoreGamesButtonX ? g_BuildParams.m_nMoreGamesButtonX : kMoreGamesX;
        int y = g_BuildParams.m_nMoreGamesButtonY ? g_BuildParams.m_nMoreGamesButtonY : kMoreGamesY;
        AddButton("TITLE_BUTTONS_TITLEMOREGAMES", x, y, kCmdMoreGames, false);
    }
    // Both the maker's mark and the more-games button send kCmdMoreGames.
    if (MakerMarkIsButton())
        AddButton(kMakerMarkSet, kMakerMarkX, kMakerMarkY, kCmdMoreGames, false);
}

void CTitleState::DrawScreen()
{
    if (!IsEngineValid())
        return;
    // Layer order: the title picture, the optional second logo, the mark as a picture, the
    // buttons, then the fixed and dynamic layers, and the two text lines last, on both pages.
    DrawPicture("TITLE_SCREEN", kTitleScreenX, kTitleScreenY);
    if (g_BuildParams.m_bDoTitleLogo2)
        DrawPicture(kLogo2Set, g_BuildParams.m_nTitleLogo2X, g_BuildParams.m_nTitleLogo2Y);
    if (!MakerMarkIsButton())
        DrawPicture(kMakerMarkSet, kMakerMarkX, kMakerMarkY);
    g_TitleGuiMgr.Draw(true);
    g_pOrv->DrawFixed();
    g_pOrv->DrawDynamics();
    DrawTextOnBothPages(g_szFullVersion, kVersionLeft, kVersionTop, kVersionRight, kVersionBottom, kTitleFont, 0,
                        kVersionSize, kVersionColour, 255, 1, 1, kVersionShadowColour, kVersionShadowAlpha, 0,
                        kVersionStyle, kVersionLast);
    char szGreeting[kWelcomeGreetingSize];
    GetText("ZIS_TITLE_WELCOME_USER", szGreeting, sizeof(szGreeting), nullptr);
    // Sized for the greeting plus the name; snprintf cuts off anything longer and keeps the
    // terminator.
    char szWelcome[kWelcomeGreetingSize + kUserNameSize];
    snprintf(szWelcome, sizeof(szWelcome), "%s %s", szGreeting, g_CurrentUser.GetName());
    DrawTextOnBothPages(szWelcome, kWelcomeLeft, kWelcomeTop, kWelcomeRight, kWelcomeBottom, kTitleFont, 0,
                        kWelcomeSize, kWelcomeColour, 255, 1, 1, kWelcomeShadowColour, kWelcomeShadowAlpha, 0,
                        kWelcomeStyle, kWelcomeLast);
}

bool CTitleState::Redraw(bool bNoPresent)
{
    ShowScreenBackground("Title");
    DrawScreen();
    PresentBackPage(bNoPresent);
    return true;
}

// ---- Frames and input ----

bool CTitleState::Update()
{
    // While leaving, no frame runs, so neither the buttons nor the music restart before the scores
    // screen takes over.
    if (s_bLeaving)
        return true;
    // Remakes the buttons when the manager is empty, for example after the download box's Resume
    // removed them.
    if (g_TitleGuiMgr.GetCount() == 0)
        CreateControls();
    g_TitleGuiMgr.Update();
    g_TitleGuiMgr.Draw(false);
    RunEngineFrame();
    // A signed difference, so that the music keeps its period across the clock's wrap.
    if ((int32_t)(g_dwGameClock - g_dwNextTitleMusicTime) >= 0)
    {
        // The next start is set before loading, so a failed load is retried only one period later.
        // Example: clock 5000 with next 5000 gives next 43000.
        g_dwNextTitleMusicTime = g_dwGameClock + kTitleMusicPeriod;
        if (CSound* pMusic = g_MusicLoader.Load(kTitleMusic, kTitleMusic))
            pMusic->PlayOnBuffer(g_nMusicVolume, 0, 0, FALSE);
    }
    return true;
}

void CTitleState::PressTwice()
{
    Update();
    Update();
}

CZorGuiMgr* CTitleState::GetGuiMgr()
{
    return &g_TitleGuiMgr;
}

bool CTitleState::Resume(int nPoppedId)
{
    switch (nPoppedId)
    {
    case STATE_SCORENAME:
        // The score fetch is done: the scores screen replaces the title.
        s_bLeaving = true;
        Post(kCmdScores);
        break;
    // After the download box: dynamics and buttons are cleared, and new game is posted; the next
    // Update remakes the buttons.
    case STATE_DOWNLOAD:
        if (IsEngineValid())
            g_pOrv->GetDynamicMgr()->DeleteAllObjects();
        g_TitleGuiMgr.RemoveAll();
        Post(kCmdTitleNewGame);
        break;
    default:
        // Any other box covered the screen, so it is drawn again.
        Redraw(false);
        break;
    }
    return true;
}

// ---- Commands ----

void CTitleState::OnNewGame()
{
    PressTwice();
    g_bCustomPuzzleGame = false;
    // Download is offered only if not refused for good or already done this run, and only after an
    // earlier run or a game already started. Example: the first run with no game started goes
    // straight to the mode box.
    bool bOfferDownload = !g_bNeverDownload && !g_bDownloadDoneThisRun &&
                          ((g_pGameMgr && g_pGameMgr->GetNumRuns() > 1) || g_nGamesStartedThisRun > 0);
    if (bOfferDownload)
        Post(kCmdDownload);
    else
        CModeState::Show(true);
}

void CTitleState::AskDeleteUser()
{
    char szHeader[kDeleteHeaderSize + 1];
    GetText("ZIS_TITLE_DELETE_USER", szHeader, sizeof(szHeader), kDeleteHeaderDefault);
    // An empty translated header also falls back to the default text.
    if (!szHeader[0])
        CopyTextUtf8(szHeader, sizeof(szHeader), kDeleteHeaderDefault);
    char szFormat[kDeleteBodySize];
    GetText("ZIS_BODY_DELETE_USER", szFormat, sizeof(szFormat), "");
    // The text is a translation, not code: only its one "%s" takes the name.
    char szBody[kBoxBodySize];
    FormatOneString(szBody, sizeof(szBody), szFormat, g_CurrentUser.GetName());
    ShowYesNoBoxWithHeader(szHeader, szBody, true, kBoxContextDeleteUser);
}

void CTitleState::OnUserListButton(int nValue)
{
    // Both notices use the user-notice context, whose closing reopens the player list.
    if (nValue == kUserListNew)
    {
        if (g_UserList.IsFull())
            ShowOkBoxById("ZIS_USER_MGR_FULL", true, kBoxContextUserNotice);
        else
            ShowBoxState(STATE_USERNAME, true);
    }
    else if (nValue == kUserListDelete)
    {
        if (g_UserList.GetNumUsers() <= 1)
            ShowOkBoxById("ZIS_USER_MGR_ONE", true, kBoxContextUserNotice);
        else
            AskDeleteUser();
    }
}

bool CTitleState::OnBoxClosed(int nContext, int nResult)
{
    switch (nContext)
    {
    case kBoxContextDeleteUser:
        // The profile is deleted only on Yes; the player list reopens in either case.
        if (nResult == (int)kCmdBoxYes)
        {
            // The GUID is copied first: clearing the current record empties it.
            char szGuid[kUserGuidSize];
            CopyTextUtf8(szGuid, sizeof(szGuid), g_CurrentUser.GetGuid());
            g_UserList.RemoveByGuid(szGuid);
            g_CurrentUser.Clear();
            // After the clear, the list names a current player again before the redraw.
            g_UserList.EnsureCurrentUser();
            // The welcome line above the list that opens next greets the new current player.
            Redraw(false);
        }
        Post(kCmdTitleChangeProfile);
        return true;
    case kBoxContextUserNotice:
        Post(kCmdTitleChangeProfile);
        return true;
    case kBoxContextNewOrContinue:
        if (nResult == (int)kCmdBoxContinueGame)
            Post(kCmdTitleContinue);
        else if (nResult == (int)kCmdBoxNewGame)
            Post(kCmdTitleNewGame);
        return true;
    default:
        // False tells the caller that the context is not one of the title's.
        return false;
    }
}

bool CTitleState::OnCommand(UINT, UINT nId, LPARAM lParam)
{
    switch (nId)
    {
    case kCmdTitleNewGame:
        OnNewGame();
        return true;
    case kCmdTitlePlaySaved:
        g_bCustomPuzzleGame = false;
        // The save can be gone by the time the button is pressed, so the press falls back to a new
        // game.
        if (!HasSaveGame())
        {
            Post(kCmdTitleNewGame);
            return true;
        }
        PressTwice();
        // The box's closing comes back as kCmdBoxClosed and reaches OnBoxClosed with the
        // new-or-continue context.
        ShowBoxByIdWithButtons("ZIS_MSG_NEW_OR_CONTINUE", true, kBoxContextNewOrContinue, kCmdBoxContinueGame,
                               kCmdBoxNewGame, kNewOrContinueBodySize);
        return true;
    case kCmdTitleContinue:
        PressTwice();
        if (HasSaveGame())
            SendMessage(GameWindowHandle(), WM_COMMAND, kCmdLoadGame, (LPARAM)g_nGameMode);
        else
            PlaySoundBadClick();
        return true;
    case kCmdTitleCreatePuzzles:
        PressTwice();
        // The create screen replaces the title through a state change instead of being pushed over
        // it.
        Post(kCmdChangeState, STATE_CREATE);
        return true;
    case kCmdTitleChangeProfile:
        PressTwice();
        g_UserList.EnsureCurrentUser();
        ShowBoxState(STATE_USERLIST, true);
        return true;
    case kCmdUserListButton:
        OnUserListButton((int)lParam);
        return true;
    case kCmdUserNameClosed:
        // A cancelled name box returns to the player list; any other result does nothing here.
        if (lParam == (LPARAM)kCmdBoxCancel)
            ShowBoxState(STATE_USERLIST, true);
        return true;
    case kCmdBoxClosed:
        // lParam carries the box context, while the pressed button's result is read from
        // g_BoxParams.
        return OnBoxClosed((int)lParam, g_BoxParams.nResult);
    case kCmdOptions:
        PressTwice();
        COptionsState::Show(true);
        return true;
    case kCmdPuzzleDbInfo:
        ShowPuzzleDatabaseInfo();
        return true;
    default:
        return false;
    }
}

void CTitleState::ShowPuzzleDatabaseInfo()
{
    // With no databases, all three counts show 0.
    const CPictureDbBase* pDatabases = GetPictureDatabases();
    char szBody[kDbInfoSize];
    snprintf(szBody, sizeof(szBody),
             "\n\nPuzzle database information:\nTotal pictures = %i\nTotal played = %i\nHighest ID = %i\n",
             pDatabases ? pDatabases->GetNumPictures() : 0, pDatabases ? pDatabases->GetNumUsedPictures() : 0,
             pDatabases ? pDatabases->GetMaxId() : 0);
    CMessageBoxState::Show(kBoxContextNone, kBoxDefaultHeader, szBody, kCmdBoxOk, 0, 0, 0, true,
                           kPuzzleDbInfoBodySize, true);
}
