/*
 * Runs the puzzle editor screen around one CCreateCar grid and the player's custom picture
 * database. Init loads the tile fix-up rules and the database, shows the first valid picture (or
 * makes a filled one), then builds the buttons and draws. Before paging, making, playing,
 * submitting, leaving or terminating, StorePicture copies the grid back into the shown picture,
 * and Term writes the database to disk. Each Update applies fix-ups to a dirty grid, polls the one
 * kept submit request, draws, and opens the help once. Mouse presses start grid strokes, which
 * moves continue while the starting button is still held.
 */
#include "game/puzzles/create/CCreateState.h"

#include "data/CZorFixup.h"
#include "framework/CZorGuiOrv32SpriteButtonCtrl.h"
#include "game/puzzles/CPictureDatabases.h"
#include "game/puzzles/PictureDbFile.h"
#include "game/puzzles/create/CSubmitPuzzleState.h"
#include "game/puzzles/create/TileFixups.h"
#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/boxes/CMessageBoxState.h"
#include "game/shell/boxes/CModeState.h"
#include "game/shell/boxes/MessageBoxLaunchers.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellServerPost.h"
#include "game/shell/draw/GameDraw.h"
#include "game/shell/player/CUserProfile.h"
#include "game/shell/player/ShellOptions.h"
#include "game/shell/sound/GameSounds.h"
#include "game/shell/util/GameGuid.h"
#include "game/shell/util/GameUtil.h"
#include "online/CZorServiceSettings.h"
#include "online/QueryEscape.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CFixedMgr.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "platform/WinKeys.h"
#include "platform/WinMessages.h"

#include <cstdio>
#include <cstring>

const char* const kPuzzleSubmitPath = "/ZorImageGridServer/ZorImageGridServer";

namespace
{
// One side button: the suffix of its image set name, its id (used both as control id and as
// command), and its screen position.
struct CreateButton
{
    const char* pszName;
    UINT nId;
    int x, y;
};
// The array is sized by kCreateButtonCount, so adding a button means raising that constant as well
// as adding an entry here.
const CreateButton kButtons[kCreateButtonCount] = {
    {"NEW", kCmdCreateNew, 80, 200},          {"DELETE", kCmdCreateDelete, 80, 250},
    {"DELETEALL", kCmdCreateDeleteAll, 80, 300}, {"HELP", kCmdCreateHelp, 80, 350},
    {"RESET", kCmdCreateReset, 720, 200},     {"INVERT", kCmdCreateInvert, 720, 250},
    {"RANDOM", kCmdCreateRandom, 720, 300},   {"FILLHOLES", kCmdCreateFillHoles, 720, 350},
    {"PREV", kCmdCreatePrev, 260, 120},       {"NEXT", kCmdCreateNext, 540, 120},
    {"MAIN", kCmdCreateMain, 185, 516},       {"PLAY", kCmdCreatePlay, 400, 516},
    {"SUBMIT", kCmdCreateSubmit, 615, 516},
};
// A button's image set is this prefix plus its name, e.g. "CREATE_BUTTONS_NEW".
const char* const kButtonSetPrefix = "CREATE_BUTTONS_";
const int kButtonDepth = 10;
const DWORD kButtonFlags = 128;

const char* const kScreenSet = "CREATE_SCREEN";
const int kScreenX = 400, kScreenY = 300;
const char* const kBackground = "Create";
const char* const kEraseSet = "CREATE_ERASE";
const int kEraseX = 398, kEraseY = 102;
// The page label "n of m".
const int kLabelLeft = 320, kLabelTop = 90, kLabelRight = 480, kLabelBottom = 150;
const char* const kLabelFont = "CARTOON";
const int kLabelSize = 1200;
const DWORD kLabelColour = 0xFFFFFFFF;
const BYTE kLabelShadowAlpha = 128;
const int kQuestionFontSize = 15;
const UINT kKeyEsc = 27;
const char* const kPuzzleNotSentText = "ZIS_MSG_PUZZLE_NOT_SENT";

// Upper-case digits indexed by a nibble 0..15.
const char kHexDigits[] = "0123456789ABCDEF";

// Posted, not sent: the command reaches the state manager through the message loop after the
// current handler has returned.
void Post(UINT nCommand, LPARAM lParam)
{
    PostMessage(GameWindowHandle(), WM_COMMAND, nCommand, lParam);
}

// The high bit of GetAsyncKeyState is set while the key is down at the time of the call.
bool IsHeldButton(int nKey)
{
    return (GetAsyncKeyState(nKey) & 0x8000) != 0;
}

// Hex digits and '-' only (an empty text passes).
bool IsGuidShaped(const char* pszText)
{
    // Each character must be in the set; "1A-b" passes, "1G" fails at 'G'.
    for (const char* p = pszText; *p; ++p)
        if (!strchr("0123456789ABCDEFabcdef-", *p))
            return false;
    return true;
}
} // namespace

CZorGameState* CreateCreateState()
{
    return new CCreateState;
}

bool BuildSubmitQuery(const BYTE* pCells, const char* pszCreator, const char* pszGuid, const char* pszPassword,
                      const char* pszInstallGuid, char* pszQuery, int nQuerySize)
{
    // On any false return the query buffer is left unwritten.
    if (!pCells || !pszCreator || !pszGuid || !pszPassword || !pszInstallGuid || !pszQuery || nQuerySize < 1)
        return false;
    // Two characters per cell plus the terminator; for the 16 x 12 grid that is 384 characters.
    char szGrid[2 * kCreateCarCells + 1];
    for (int i = 0; i < kCreateCarCells; ++i)
    {
        // A cell holding 0x1F gives "1F", one holding 1 gives "01"; fix-up frame numbers go out as
        // they stand.
        szGrid[2 * i] = kHexDigits[pCells[i] >> 4];
        szGrid[2 * i + 1] = kHexDigits[pCells[i] & 0xF];
    }
    szGrid[2 * kCreateCarCells] = 0;
    // A malformed installation GUID does not fail the submit; it is sent as an empty value.
    if (!IsGuidShaped(pszInstallGuid))
    {
        LogPrintf("The installation GUID is not of the GUID shape; the submit leaves it out\n");
        pszInstallGuid = "";
    }
    // Every value may carry at most four characters for each of its own once escaped.
    const size_t kValueSize = 4 * kServiceTextSize + 1;
    char szCreator[kValueSize], szGuid[kValueSize], szPassword[kValueSize], szInstall[kValueSize];
    if (!EscapeQueryValue(pszCreator, szCreator, sizeof(szCreator)) ||
        !EscapeQueryValue(pszGuid, szGuid, sizeof(szGuid)) ||
        !EscapeQueryValue(pszPassword, szPassword, sizeof(szPassword)) ||
        !EscapeQueryValue(pszInstallGuid, szInstall, sizeof(szInstall)))
        return false;
    // snprintf returns the length the full query needs, so n >= nQuerySize means it was cut; with
    // 2048 bytes a 2048-character query fails.
    int n = snprintf(pszQuery, (size_t)nQuerySize,
                     "action=submit&imagegrid=%s&creator=%s&_guid=%s&password=%s&installguid=%s&game=qv"
                     "&dbsubset=default",
                     szGrid, szCreator, szGuid, szPassword, szInstall);
    return n > 0 && n < nQuerySize;
}

// No picture is current until Init picks one.
CCreateState::CCreateState()
    : m_nCurrentId(kEmptyPictureId), m_dwHelpTimer(0), m_nStrokeKey(0), m_pSubmitRequest(nullptr)
{
}

CCreateState::~CCreateState()
{
    // Gives the request back even when Term never ran.
    ReleaseSubmit();
}

// ---- Life ----

bool CCreateState::Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags)
{
    if (!CBaseState::Init(nId, dwParam1, dwParam2, dwFlags))
        return false;
    // Missing or unreadable rules leave the set empty, and the pass then changes nothing.
    g_Fixup.Free();
    DWORD dwSize = 0;
    // The buffer from LoadFixFile is owned here and freed whether or not the rules parsed.
    if (BYTE* pRules = LoadFixFile(nullptr, nullptr, nullptr, &dwSize))
    {
        if (!g_Fixup.LoadFromBuffer(pRules, dwSize))
            LogPrintf("The fix-up rules could not be read\n");
        delete[] pRules;
    }
    m_dwHelpTimer = 0;
    // Fill mode is on, so the grid's Reset fills every cell.
    m_Car.Init(kCreateCarX, kCreateCarY, true);
    OpenCustomPictureDb(true);
    // A negative index means no valid picture; AddFilledPicture then makes one, so there is always
    // a picture to show.
    int nFirst = g_CustomPictureMgr.GetFirstValidIndex();
    if (nFirst >= 0)
        m_nCurrentId = g_CustomPictureMgr.GetPictureAt(nFirst)->GetId();
    else
        AddFilledPicture();
    SelectPicture(m_nCurrentId);
    // SelectPicture already updated the paging buttons before any control existed, when FindCtrl
    // found nothing, so this is repeated once the buttons are made.
    CreateControls();
    UpdatePrevNextButtons();
    DrawPageLabel();
    Redraw(false);
    return true;
}

void CCreateState::Term()
{
    // A submit still on its way goes on without the screen; nobody is told how it ends.
    ReleaseSubmit();
    CBaseState::Term();
    // The shown picture is stored before invalid pictures are dropped, so edits that make it valid
    // keep it.
    StorePicture();
    g_CustomPictureMgr.DeleteInvalidPictures();
    // The save runs only when a path is known; a failed save is retried with the second argument
    // true, and only a double failure is logged.
    if (g_szCustomPictureDbPath[0] && !g_CustomPictureMgr.SaveToFile(g_szCustomPictureDbPath, false) &&
        !g_CustomPictureMgr.SaveToFile(g_szCustomPictureDbPath, true))
        LogPrintf("The player's picture database could not be saved\n");
    if (IsEngineValid())
        g_pOrv->GetDynamicMgr()->Clear();
    g_Fixup.Free();
    m_GuiMgr.RemoveAll();
    m_Car.Term();
    Reset();
}

void CCreateState::Reset()
{
    if (IsEngineValid())
        g_pOrv->GetDynamicMgr()->Clear();
    CBaseState::Reset();
}

bool CCreateState::Exit(int)
{
    // Leaving the screen keeps the grid's edits in the database.
    StorePicture();
    return true;
}

bool CCreateState::Resume(int)
{
    Redraw(false);
    return true;
}

// ---- Pictures ----

void CCreateState::AddFilledPicture()
{
    // The record is made from the freshly filled grid (cells of 1, before fix-ups) and named after
    // the current user.
    m_Car.Reset();
    BYTE record[kPictureRecordSize];
    m_Car.MakeRecord(record, g_CurrentUser.GetName());
    m_nCurrentId = g_CustomPictureMgr.GetNextFreeId();
    g_CustomPictureMgr.AddPictureRecord(m_nCurrentId, record);
}

void CCreateState::StorePicture()
{
    CPicture* pPicture = g_CustomPictureMgr.GetPictureById(m_nCurrentId);
    if (!pPicture)
        return;
    // Only a real change copies the grid and zeroes the use count, so paging past an unedited
    // picture keeps its count; the stored mask holds fix-up frame numbers, as the grid does.
    if (memcmp(pPicture->GetMask(), m_Car.GetCells(), kCreateCarCells) != 0)
    {
        memcpy(pPicture->GetMask(), m_Car.GetCells(), kCreateCarCells);
        pPicture->SetUseCount(0);
    }
}

void CCreateState::SelectPicture(int nId)
{
    const CPicture* pPicture = g_CustomPictureMgr.GetPictureById(nId);
    // An unknown id leaves the grid and the current id as they were.
    if (!pPicture)
        return;
    m_Car.LoadPicture(pPicture);
    m_nCurrentId = nId;
    // Also marks the grid dirty, so the next Update redraws it.
    ApplyFixups();
    UpdatePrevNextButtons();
    DrawPageLabel();
}

void CCreateState::NextPicture()
{
    StorePicture();
    int nId = g_CustomPictureMgr.GetNextId(m_nCurrentId);
    // At either end the neighbour id is kEmptyPictureId and nothing changes.
    if (nId != kEmptyPictureId)
        SelectPicture(nId);
}

void CCreateState::PrevPicture()
{
    StorePicture();
    int nId = g_CustomPictureMgr.GetPrevId(m_nCurrentId);
    if (nId != kEmptyPictureId)
        SelectPicture(nId);
}

void CCreateState::NewPicture()
{
    StorePicture();
    AddFilledPicture();
    SelectPicture(m_nCurrentId);
}

void CCreateState::DeletePicture()
{
    CPicture* pPicture = g_CustomPictureMgr.GetPictureById(m_nCurrentId);
    if (!pPicture)
        return;
    // Both neighbours are looked up before the picture is emptied.
    int nPrev = g_CustomPictureMgr.GetPrevId(m_nCurrentId);
    int nNext = g_CustomPictureMgr.GetNextId(m_nCurrentId);
    pPicture->Reset();
    if (nNext != kEmptyPictureId)
        SelectPicture(nNext);
    else if (nPrev != kEmptyPictureId)
        SelectPicture(nPrev);
    else
    {
        // With no neighbour left, a new filled picture keeps one to show.
        AddFilledPicture();
        SelectPicture(m_nCurrentId);
    }
}

void CCreateState::DeleteAll()
{
    g_CustomPictureMgr.DeleteAllPictures();
    // A filled picture is added at once so the database is never left empty on screen.
    AddFilledPicture();
    SelectPicture(m_nCurrentId);
}

void CCreateState::ApplyFixups()
{
    // Rewrites the filled cells as tile frames in place.
    ApplyTileFixups(g_Fixup, m_Car.GetCells());
    m_Car.SetDirty();
}

// ---- Boxes and commands ----

void CCreateState::ShowHelp()
{
    // Marked first, so Update's timer does not open the help again.
    g_CurrentUser.SetCreateHelpDisplayed(true);
    ShowOkBoxByIds("ZIS_CREATE_HELP_TITLE", "ZIS_CREATE_HELP_BODY", true, kBoxContextNone);
}

void CCreateState::PlayPuzzles()
{
    StorePicture();
    // The grid is stored first, so the count of playable pictures includes the edited layout.
    if (g_CustomPictureMgr.GetNumPlayablePictures() > 0)
    {
        g_bCustomPuzzleGame = true;
        CModeState::Show(true);
    }
    else
        ShowOkBoxByIds("ZIS_MSG_NO_VALID_PUZZLES_TITLE", "ZIS_MSG_NO_VALID_PUZZLES_BODY", true, kBoxContextNone);
}

void CCreateState::AskSubmit()
{
    StorePicture();
    // The box's close comes back as kCmdSubmitBoxClosed.
    CSubmitPuzzleState::Show(true);
}

bool CCreateState::SubmitPuzzle()
{
    // Only one request is kept; an earlier one is given back first.
    ReleaseSubmit();
    char szGuid[kGuidTextSize];
    char szQuery[kSubmitQuerySize];
    if (!MakeGuidString(szGuid, true) ||
        !BuildSubmitQuery(m_Car.GetCells(), g_CurrentUser.GetSubmitName(), szGuid,
                          g_ServiceSettings.GetPuzzleSubmitPassword(), g_szAppGuid, szQuery, sizeof(szQuery)) ||
        !g_ServerPost.PostString(g_ServiceSettings.GetPuzzleAddress(), kPuzzleSubmitPath, szQuery, 0, nullptr, 0,
                                 &m_pSubmitRequest, 0, kSubmitTimeoutSeconds, kSubmitTries, kSubmitRetrySeconds,
                                 nullptr))
    {
        // Cleared so that PollSubmit and IsSubmitPending see no request after a failure at any of
        // the three steps.
        m_pSubmitRequest = nullptr;
        ShowOfflineBoxById(kPuzzleNotSentText, true, kBoxContextNone);
        return false;
    }
    PlaySoundCreatePuzzleSubmitted();
    return true;
}

void CCreateState::PollSubmit()
{
    if (!m_pSubmitRequest)
        return;
    const BYTE nStatus = g_ServerPost.IsPending(m_pSubmitRequest);
    if (nStatus == kPostStatusPending)
        return;
    ReleaseSubmit();
    // A queue stopped under the request (status 0) no longer knows it: nothing to tell.
    if (nStatus != kPostStatusDone && nStatus != kPostStatusFree)
        ShowOfflineBoxById(kPuzzleNotSentText, true, kBoxContextNone);
}

void CCreateState::ReleaseSubmit()
{
    // Harmless with no request, so the destructor, Term and SubmitPuzzle all call it.
    if (m_pSubmitRequest)
        g_ServerPost.ReleaseRequest(m_pSubmitRequest);
    m_pSubmitRequest = nullptr;
}

bool CCreateState::OnCommand(UINT, UINT nId, LPARAM lParam)
{
    switch (nId)
    {
    case kCmdCreateNew:
        NewPicture();
        return true;
    case kCmdCreateDelete:
        DeletePicture();
        return true;
    case kCmdCreateDeleteAll:
        // Nothing is deleted yet; a Yes answer returns as kCmdBoxClosed with kBoxContextDeleteAll.
        ShowBoxByIdWithButtons("ZIS_MSG_CREATE_DELETEALL_CONFIRM", true, kBoxContextDeleteAll, (int)kCmdBoxYes,
                               (int)kCmdBoxNo, kQuestionFontSize);
        return true;
    case kCmdCreateHelp:
        ShowHelp();
        return true;
    case kCmdCreateReset:
        // These grid edits reach the database only when StorePicture next runs.
        m_Car.Reset();
        return true;
    case kCmdCreateInvert:
        m_Car.Invert();
        return true;
    case kCmdCreateRandom:
        m_Car.Randomize();
        return true;
    case kCmdCreateFillHoles:
        m_Car.FillHoles();
        return true;
    case kCmdCreatePrev:
        PrevPicture();
        return true;
    case kCmdCreateNext:
        NextPicture();
        return true;
    case kCmdCreateMain:
        // One Update runs first, applying any pending fix-ups and drawing, before the state change
        // is posted.
        Update();
        Post(kCmdChangeState, STATE_TITLE);
        return true;
    case kCmdCreatePlay:
        Update();
        if (g_pGameMgr && g_pGameMgr->SaveGameExists())
            ShowBoxByIdWithButtons("ZIS_MSG_CREATE_OVERWRITE_SAVE", true, kBoxContextOverwriteSave, (int)kCmdBoxYes,
                                   (int)kCmdBoxNo, kQuestionFontSize);
        else
            PlayPuzzles();
        return true;
    case kCmdCreateSubmit:
        Update();
        AskSubmit();
        return true;
    case kCmdSubmitBoxClosed:
        // Either OK or Submit in the submit box sends the puzzle.
        if (g_BoxParams.nResult == (int)kCmdBoxOk || g_BoxParams.nResult == (int)kCmdBoxSubmit)
            SubmitPuzzle();
        return true;
    case kCmdBoxClosed:
        if (lParam == kBoxContextOverwriteSave && g_BoxParams.nResult == (int)kCmdBoxYes)
        {
            PlayPuzzles();
            return true;
        }
        if (lParam == kBoxContextDeleteAll && g_BoxParams.nResult == (int)kCmdBoxYes)
        {
            DeleteAll();
            return true;
        }
        // Box closes of other contexts or answers are left unhandled.
        return false;
    default:
        return false;
    }
}

// ---- Frames and input ----

bool CCreateState::Update()
{
    m_dwHelpTimer += g_dwGameFrameDelta;
    // The controls are rebuilt whenever the GUI manager is empty, which covers a missing engine at
    // Init.
    if (m_GuiMgr.GetCount() == 0)
        CreateControls();
    if (m_Car.IsDirty())
    {
        // Fix-ups run before DrawIfDirty, so the tiles are drawn with frame numbers rather than
        // plain 1s.
        ApplyFixups();
        UpdatePrevNextButtons();
    }
    PollSubmit();
    m_GuiMgr.Update();
    m_GuiMgr.Draw(false);
    m_Car.DrawIfDirty();
    // With kCreateHelpDelayMs at 333, the help opens on the first frame after 333 ms of game time,
    // unless it was ever shown.
    if (!g_CurrentUser.IsCreateHelpDisplayed() && m_dwHelpTimer > kCreateHelpDelayMs)
        ShowHelp();
    RunEngineFrame();
    return true;
}

bool CCreateState::OnKeyDown(UINT nChar, UINT)
{
    // Only Escape (27) is handled.
    if (nChar != kKeyEsc)
        return false;
    Post(kCmdChangeState, STATE_TITLE);
    return true;
}

bool CCreateState::OnMouseMove(WORD wFlags, int x, int y)
{
    // A stroke whose button was let go where no release reached the screen ends here.
    if (m_Car.IsStroking())
    {
        // The key is the one recorded when the stroke began.
        if (IsHeldButton(m_nStrokeKey))
            m_Car.StrokeTo(x, y);
        else
            m_Car.EndStroke();
    }
    return CBaseState::OnMouseMove(wFlags, x, y);
}

bool CCreateState::OnLButtonDown(WORD wFlags, int x, int y)
{
    // The key is kept only when a stroke began (0 otherwise); the base handler still sees the
    // press for the buttons.
    m_nStrokeKey = m_Car.BeginStroke(x, y, true) ? CZorGuiMgr::GetLButtonKey() : 0;
    return CBaseState::OnLButtonDown(wFlags, x, y);
}

bool CCreateState::OnRButtonDown(WORD, int x, int y)
{
    // The right press fills the first cell instead of toggling it and is not passed to the base
    // handler.
    m_nStrokeKey = m_Car.BeginStroke(x, y, false) ? CZorGuiMgr::GetRButtonKey() : 0;
    return true;
}

bool CCreateState::OnLButtonUp(WORD wFlags, int x, int y)
{
    // Only a left release ends a left stroke; a right stroke ends in OnMouseMove once its button
    // is no longer held.
    if (m_nStrokeKey == CZorGuiMgr::GetLButtonKey())
        m_Car.EndStroke();
    return CBaseState::OnLButtonUp(wFlags, x, y);
}

// ---- Drawing ----

void CCreateState::CreateControls()
{
    // Emptied first so repeated calls never duplicate buttons; without an engine it stays empty
    // and Update calls this again each frame.
    m_GuiMgr.RemoveAll();
    m_GuiMgr.Init(GameWindowHandle(), 0);
    if (!IsEngineValid())
        return;
    for (const CreateButton& b : kButtons)
    {
        char szSet[64];
        snprintf(szSet, sizeof(szSet), "%s%s", kButtonSetPrefix, b.pszName);
        CZorGuiOrv32SpriteButtonCtrl* pButton = new CZorGuiOrv32SpriteButtonCtrl;
        // A button that fails to be created or added is deleted here.
        if (!pButton->CreateByName((int)b.nId, b.x, b.y, kButtonDepth, (int)b.nId, g_pOrv, szSet, kButtonFlags) ||
            !m_GuiMgr.AddCtrl(pButton, true))
            delete pButton;
    }
}

void CCreateState::UpdatePrevNextButtons()
{
    const bool bAny = g_CustomPictureMgr.GetNumPictures() > 0;
    const struct
    {
        UINT nId;
        bool bEnabled;
    } kPaging[] = {
        {kCmdCreatePrev, bAny && g_CustomPictureMgr.GetPrevId(m_nCurrentId) != kEmptyPictureId},
        {kCmdCreateNext, bAny && g_CustomPictureMgr.GetNextId(m_nCurrentId) != kEmptyPictureId},
    };
    for (const auto& paging : kPaging)
        if (CZorGuiCtrl* pCtrl = m_GuiMgr.FindCtrl((int)paging.nId))
        {
            // A control's state is changed only when it differs from the wanted one.
            if (paging.bEnabled && pCtrl->IsDisabled())
                pCtrl->Enable();
            else if (!paging.bEnabled && !pCtrl->IsDisabled())
                pCtrl->Disable();
        }
}

void CCreateState::DrawPageLabel()
{
    if (!IsEngineValid())
        return;
    // The erase tile covers the old label first; with no pictures only that erase is drawn.
    g_pOrv->GetFixedMgr()->CreateTileByName(kEraseX, kEraseY, kEraseSet, 1, 0);
    g_pOrv->DrawFixed();
    const int nCount = g_CustomPictureMgr.GetNumPictures();
    if (nCount < 1)
        return;
    char szLabel[32];
    // The ordinal of the shown picture and the total, e.g. "2 of 5".
    snprintf(szLabel, sizeof(szLabel), "%i of %i", g_CustomPictureMgr.GetOrdinalOfId(m_nCurrentId), nCount);
    DrawTextOnBothPages(szLabel, kLabelLeft, kLabelTop, kLabelRight, kLabelBottom, kLabelFont, 0, kLabelSize,
                        kLabelColour, 255, 1, 1, 0, kLabelShadowAlpha, 0, 0, 0);
}

void CCreateState::DrawScreen()
{
    if (!IsEngineValid())
        return;
    // The layer holds what this screen put there only; it starts empty so that it never
    // grows with the edits.
    g_pOrv->GetFixedMgr()->DeleteAll();
    // The screen picture goes on first, then the buttons and the grid's tiles above it; the label
    // draws its own erase tile afterwards.
    g_pOrv->GetFixedMgr()->CreateTileByName(kScreenX, kScreenY, kScreenSet, 1, 0);
    m_GuiMgr.Draw(true);
    m_Car.Draw();
    g_pOrv->DrawFixed();
    g_pOrv->DrawDynamics();
    DrawPageLabel();
}

bool CCreateState::Redraw(bool bNoPresent)
{
    // The background is shown even without an engine; the result is always true.
    ShowScreenBackground(kBackground);
    if (!IsEngineValid())
        return true;
    DrawScreen();
    PresentBackPage(bNoPresent);
    return true;
}
