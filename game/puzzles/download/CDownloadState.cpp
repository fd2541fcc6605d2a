// The puzzle download box: its phases, boxes and controls, the request on its own post
// object, and the merge of the reply into the main picture database.
#include "game/puzzles/download/CDownloadState.h"

#include "data/ZorEnc.h"
#include "framework/CZorText.h"
#include "framework/CZorGuiCtrl.h"
#include "game/puzzles/CPictureDatabases.h"
#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/boxes/CMessageBoxRadioCtrl.h"
#include "game/shell/core/CBuildParams.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellGlobals.h"
#include "game/shell/draw/GameDraw.h"
#include "game/shell/draw/GameImages.h"
#include "game/shell/player/ShellOptions.h"
#include "game/shell/sound/GameSounds.h"
#include "game/shell/util/GameUtil.h"
#include "game/shell/util/TextFormat.h"
#include "lib/ZorStd/ZorTime.h"
#include "online/CZorHttpPostTransport.h"
#include "online/CZorServiceSettings.h"
#include "online/QueryEscape.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CVirtPage.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "platform/WinClock.h"
#include "platform/WinMessages.h"

#include <cstdio>
#include <cstring>
#include <new>

// Server path the request is posted to, on the puzzle address taken from the service settings.
const char* const kDownloadPath = "ZorImageGridServer/ZorImageGridServer";

namespace
{
const char* const kWorkingSet = "GAME_WORKING";
const char* const kWorkingAnimSet = "GAME_WORKING_ANIMATION";
const char* const kCheckBoxSet = "GAME_CHECKBOXES";
const char* const kDefaultLanguage = "english";
// Data sent unchanged, the reply raw and not checked by the queue: the list reader checks
// the reply's status itself.
const DWORD kDownloadPostFlags = kPostDataRaw | kPostReplyRaw | kPostNoReplyCheck;
const UINT kKeyEsc = 27;
const int kCheckBoxCtrlId = 2;
// No click sound.
const DWORD kCheckBoxFlags = ZORGUI_HILITE_ON_HOVER;
const int kCheckBoxSoundFlag = 0;
// The clickable area reaches right from the check box over its label, which the box's
// picture draws beside it, to the label's end and no further.
const int kAlwaysLabelReach = 143; // "Always download"
const int kNeverLabelReach = 135;  // "Never download"
// The button rows: positive moves up.
const int kAskRowUp = 73;
const int kWaitRowUp = -2;
const int kFailedRowUp = 57;
// The check boxes, from the box's top left.
const int kAskAlwaysX = 101, kAskAlwaysY = 259;
const int kAskNeverX = 101, kAskNeverY = 284;
const int kFailedNeverX = 84, kFailedNeverY = 261;
// The count: white text without a shadow, top-left with its lines by the font's metrics,
// clipped to the field. The first glyph stands by its own bearing: placed by the face's
// box, a face as wide as the game's fonts pushes the second digit over the field's edge.
const DWORD kCountFieldColour = 0xFF000000;
const char* const kCountFont = "Cartoon";
const int kCountCharHeight = 1000;
const DWORD kCountColour = 0xFFFFFF;
const BYTE kCountAlpha = 255;
const BYTE kCountShadowAlpha = 63;
const UINT kCountStyle =
    CZorText::kStyleTop | CZorText::kStyleLeft | CZorText::kStyleLineMetrics | CZorText::kStyleClip;

// Set by SetPostStarter; while it is null, requests start over HTTP through StartHttpPost.
DownloadPostStartFn s_pfnPostStarter = nullptr;

bool StartHttpPost(CZorServerPost* pPost)
{
    // The transport is attached before Init, whose result tells whether the post can be used.
    pPost->SetTransport(CZorHttpPostTransport::Get());
    return pPost->Init();
}
} // namespace

CZorGameState* CreateDownloadState()
{
    return new CDownloadState;
}

void CDownloadState::SetPostStarter(DownloadPostStartFn pfnStart)
{
    // Replaces how later requests start; passing nullptr brings back the HTTP default.
    s_pfnPostStarter = pfnStart;
}

// The finest clock the game has (the file-time clock moves in whole seconds, which would
// move the animation once a second).
DWORD CDownloadState::NowMs()
{
    return GetTickCount();
}

// Starts in the closing phase with no post, request or reply buffer. m_nAnimFrame at
// kDownloadAnimFrames makes the first animation step wrap round to frame 1.
CDownloadState::CDownloadState()
    : m_nPhase(kPhaseClosing), m_dwPhaseStart(0), m_nThisTime(0), m_bFinished(false), m_nAdded(0), m_nDeleted(0),
      m_nNextEntry(0), m_dwLastStep(0), m_nStepInterval(0), m_nAnimFrame(kDownloadAnimFrames), m_dwLastFrameTime(0),
      m_pAlwaysBox(nullptr), m_pNeverBox(nullptr), m_pPost(nullptr), m_pRequest(nullptr), m_pReply(nullptr)
{
}

CDownloadState::~CDownloadState()
{
    // The post, whose request was handed m_pReply as its reply buffer, is deleted before that
    // buffer.
    DeletePost();
    delete[] m_pReply;
}

void CDownloadState::DeletePost()
{
    // The object's end frees its requests, the held one too.
    delete m_pPost;
    m_pPost = nullptr;
    // m_pPost being null is what UpdateGetImageList takes to mean that no request has been made
    // yet.
    m_pRequest = nullptr;
}

void CDownloadState::SetPhase(int nPhase)
{
    m_nPhase = nPhase;
    // The phase start time is used for the close delay in Update.
    m_dwPhaseStart = NowMs();
}

bool CDownloadState::Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags)
{
    m_bFinished = false;
    g_BoxParams.szBody[0] = 0;
    m_nAdded = m_nDeleted = 0;
    m_Entries.Free();
    m_nDefaultCommand = (int)kCmdBoxOk;
    m_nCancelCommand = (int)kCmdBoxCancel;
    // A player who chose never, or a download already done this run, gets no box: only the base
    // state is set up. Because m_bFinished is false, Update then pops the state on its first
    // frame.
    if (g_bNeverDownload || g_bDownloadDoneThisRun)
    {
        if (!CBaseState::Init(nId, dwParam1, dwParam2, dwFlags))
            return false;
        SetPhase(kPhaseClosing);
        return true;
    }
    // Marked before any request is made, so a later visit in this run closes at once even if this
    // download fails or is cancelled.
    g_bDownloadDoneThisRun = true;
    m_nAnimFrame = kDownloadAnimFrames;
    // With always download set, the question is skipped and the working box and its request start
    // at once.
    if (g_bAlwaysDownload)
    {
        SetPhase(kPhaseWaiting);
        m_pszImageSet = kWorkingSet;
        m_nBoxFrame = kDownloadWorkingFrame;
        InitBox(nId, dwParam1, dwParam2, dwFlags);
        StartWorking();
    }
    else
    {
        SetPhase(kPhaseAsking);
        m_pszImageSet = kBoxImageSet;
        m_nBoxFrame = kDownloadAskFrame;
        LoadBoxFrame(m_pszImageSet, m_nBoxFrame);
        InitBox(nId, dwParam1, dwParam2, dwFlags);
    }
    m_nDefaultCommand = (int)kCmdBoxOk;
    m_nCancelCommand = (int)kCmdBoxCancel;
    return true;
}

void CDownloadState::Term()
{
    m_Entries.Free();
    DeletePost();
    // Only the pointers to the check boxes are cleared here; the boxes are not deleted.
    m_pAlwaysBox = m_pNeverBox = nullptr;
    TermBox();
}

// ---- Boxes and controls ----

void CDownloadState::ShowPhaseBox(const char* pszImageSet, int nFrame)
{
    m_pszImageSet = pszImageSet;
    m_nBoxFrame = nFrame;
    // The old phase's controls go, and m_bControlsCreated is cleared so the new phase's controls
    // count as not made yet.
    m_GuiMgr.RemoveAll();
    m_pAlwaysBox = m_pNeverBox = nullptr;
    m_bControlsCreated = false;
    g_BoxParams.szBody[0] = 0;
    BeginFadeOut();
    // The screen under the box is drawn again first, so that no edge of a taller box stays.
    Redraw(true);
}

bool CDownloadState::DrawBox(bool bRedraw)
{
    if (!DrawBoxFrame(bRedraw))
        return false;
    return ShowBox();
}

bool CDownloadState::Redraw(bool)
{
    // Nothing is drawn while closing or without an engine and page manager, and false reports that
    // no redraw happened.
    if (m_nPhase == kPhaseClosing || !IsEngineValid() || !g_pOrv->GetPageMgr())
        return false;
    // Drawing order: the state below, then the engine's moving parts, then the box on top.
    if (CBaseState* pUnder = ScreenUnder())
        pUnder->Redraw(true);
    g_pOrv->DrawDynamics();
    DrawBox(true);
    return true;
}

bool CDownloadState::CreateControls()
{
    m_GuiMgr.RemoveAll();
    m_pAlwaysBox = m_pNeverBox = nullptr;
    MessageBoxParams& p = g_BoxParams;
    for (int i = 0; i < kBoxButtonCount; ++i)
        p.anButtons[i] = 0;
    int nRowUp = 0;
    switch (m_nPhase)
    {
    case kPhaseAsking:
        p.anButtons[0] = FindButtonIndex((int)kCmdBoxYes);
        p.anButtons[1] = FindButtonIndex((int)kCmdBoxNo);
        nRowUp = kAskRowUp;
        break;
    case kPhaseWaiting:
        p.anButtons[0] = FindButtonIndex((int)kCmdBoxCancel);
        nRowUp = kWaitRowUp;
        break;
    case kPhaseFailed:
        p.anButtons[0] = FindButtonIndex((int)kCmdBoxOk);
        nRowUp = kFailedRowUp;
        break;
    // Phases without buttons count as having their controls, and the base call is skipped.
    default:
        m_bControlsCreated = true;
        return true;
    }
    // The row stands kBoxButtonLine above the box's bottom: move it by moving the bottom.
    m_nBoxHeight -= nRowUp;
    // In the asking phase, a 300-pixel-high box is treated as 227 while the buttons are placed, so
    // the row rises by 73; the waiting phase's -2 lowers the row by 2.
    bool bMade = CMessageBoxState::CreateControls();
    // The real height is restored, so only the button placement sees the shortened box.
    m_nBoxHeight += nRowUp;
    // Makes one unchecked check box at an offset from the box's top-left, widened right over its
    // label. A box that is not valid or that m_GuiMgr will not add is deleted and nullptr is
    // returned, so the phase carries on without it.
    auto addCheckBox = [this](int x, int y, int nReach, UINT nOff, UINT nOn) -> CMessageBoxRadioCtrl* {
        CMessageBoxRadioCtrl* pCheck = new CMessageBoxRadioCtrl;
        if (pCheck->CreateByName(kCheckBoxCtrlId, m_nBoxLeft + x, m_nBoxTop + y, (int)nOff, (int)nOn, g_pOrv,
                                 kCheckBoxSet, kCheckBoxSoundFlag, kCheckBoxFlags))
        {
            pCheck->ExtendRight(nReach);
            pCheck->SetCheck(0);
        }
        if (!pCheck->IsValid() || !m_GuiMgr.AddCtrl(pCheck, true))
        {
            delete pCheck;
            return nullptr;
        }
        return pCheck;
    };
    // The asking box offers both choices, the failed box offers only never, and the waiting box
    // offers none.
    if (m_nPhase == kPhaseAsking)
    {
        m_pAlwaysBox =
            addCheckBox(kAskAlwaysX, kAskAlwaysY, kAlwaysLabelReach, kCmdDownloadAlwaysOff, kCmdDownloadAlwaysOn);
        m_pNeverBox =
            addCheckBox(kAskNeverX, kAskNeverY, kNeverLabelReach, kCmdDownloadNeverOff, kCmdDownloadNeverOn);
    }
    else if (m_nPhase == kPhaseFailed)
        m_pNeverBox =
            addCheckBox(kFailedNeverX, kFailedNeverY, kNeverLabelReach, kCmdDownloadNeverOff, kCmdDownloadNeverOn);
    m_bControlsCreated = true;
    return bMade;
}

void CDownloadState::StartWorking()
{
    // The animation is timed from here, and the count is drawn at once rather than on the first
    // Update.
    m_dwLastFrameTime = NowMs();
    DrawCount();
}

void CDownloadState::ShowFailure()
{
    SetPhase(kPhaseFailed);
    // The failed frame is loaded before ShowPhaseBox makes it the box picture.
    LoadBoxFrame(kBoxImageSet, kDownloadFailedFrame);
    ShowPhaseBox(kBoxImageSet, kDownloadFailedFrame);
    PlaySoundDialogPopup();
}

void CDownloadState::FormatCount(int nCount, char* pszText, int nSize)
{
    // At least two digits with a leading zero: 7 shows as "07", and 123 shows as "123".
    snprintf(pszText, (size_t)nSize, "%02d", nCount);
}

void CDownloadState::DrawCount()
{
    // Draws straight onto Page2's surface; without that surface nothing is drawn.
    CVirtPage* pPage2 = Page2();
    CDirectSurf* pTarget = pPage2 ? pPage2->GetSurface() : nullptr;
    if (!pTarget)
        return;
    char szCount[16];
    FormatCount(m_nAdded, szCount, sizeof(szCount));
    RECT rcField = {m_nBoxLeft + kDownloadCountLeft, m_nBoxTop + kDownloadCountTop, m_nBoxLeft + kDownloadCountRight,
                    m_nBoxTop + kDownloadCountBottom};
    // The field is filled first, so the old digits do not show under the new ones.
    pTarget->FillRect(&rcField, kCountFieldColour);
    DrawTextOnSurface(pTarget, szCount, rcField.left + kDownloadCountTextX, rcField.top + kDownloadCountTextY,
                      rcField.right, rcField.bottom, kCountFont, 0, kCountCharHeight, kCountColour, kCountAlpha, 0, 0,
                      0, kCountShadowAlpha, 0, kCountStyle, 0);
    m_Drawer.SetDirty(true);
}

void CDownloadState::AnimateWorking()
{
    DWORD dwNow = NowMs();
    // Unsigned subtraction handles a wrap of the tick count: a last frame at 4294967290 and now at
    // 10 give 16.
    if (dwNow - m_dwLastFrameTime < (DWORD)kDownloadAnimStepMs)
        return;
    m_dwLastFrameTime = dwNow;
    // Cycles from 1 to kDownloadAnimFrames, and the frame advances even when the drawing below is
    // skipped.
    m_nAnimFrame = m_nAnimFrame % kDownloadAnimFrames + 1;
    CVirtPage* pPage2 = Page2();
    if (!pPage2 || !pPage2->GetSurface())
        return;
    CImageSet* pSet = FindGameImageSet(kWorkingAnimSet);
    if (!pSet)
        return;
    m_Drawer.DrawFrameCentered(kDownloadAnimX, kDownloadAnimY, pSet, m_nAnimFrame);
    m_Drawer.SetDirty(true);
}

// ---- The request ----

bool CDownloadState::BuildQuery(int nMaxId, int64_t nThisTime, char* pszQuery, int nSize)
{
    if (!pszQuery || nSize < 1)
        return false;
    char szVersion[kDownloadVersionLength + 1];
    CopyTextUtf8(szVersion, sizeof(szVersion), g_szFullVersion);
    // start asks for entries after the highest id already held, so a max id of 41 gives start=42;
    // lasttime is always sent as 0.
    int n = snprintf(pszQuery, (size_t)nSize, "action=get&limit=0&start=%i&lasttime=%lld&thistime=%lld",
                     nMaxId + 1, 0LL, (long long)nThisTime);
    // A negative result, or text that did not fit, makes the query unusable.
    if (n < 0 || n >= nSize)
        return false;
    // An empty language or region falls back to the defaults.
    const char* pszLanguage = g_szLanguage[0] ? g_szLanguage : kDefaultLanguage;
    const char* pszRegion = g_BuildParams.m_szRegion[0] ? g_BuildParams.m_szRegion : kDefaultRegion;
    const size_t nQuerySize = (size_t)nSize;
    if (!AppendEscapedQueryField(pszQuery, nQuerySize, "&installguid=", g_szAppGuid) ||
        !AppendEscapedQueryField(pszQuery, nQuerySize, "&version=", szVersion) ||
        !AppendEscapedQueryField(pszQuery, nQuerySize, "&language=", pszLanguage) ||
        !AppendEscapedQueryField(pszQuery, nQuerySize, "&region=", pszRegion))
        return false;
    // The partner and channel ids are sent only when set, and any failed append fails the whole
    // query.
    if (g_BuildParams.m_szVersionSuffix[0] &&
        !AppendEscapedQueryField(pszQuery, nQuerySize, "&partnerid=", g_BuildParams.m_szVersionSuffix))
        return false;
    if (g_szChannelId[0] && !AppendEscapedQueryField(pszQuery, nQuerySize, "&channelid=", g_szChannelId))
        return false;
    return true;
}

void CDownloadState::UpdateGetImageList()
{
    if (m_nPhase != kPhaseWaiting)
        return;
    LogPrintf("CDownloadState::UpdateGetImageList() - ENTER\n");
    if (!m_pPost)
    {
        LogPrintf("CDownloadState::UpdateGetImageList() - First update\n");
        m_pPost = new (std::nothrow) CZorServerPost;
        DownloadPostStartFn pfnStart = s_pfnPostStarter ? s_pfnPostStarter : StartHttpPost;
        if (!m_pPost || !pfnStart(m_pPost))
        {
            // Each setup failure shows the failed box and frees the post. The phase becomes
            // failed, so later Updates stop calling this.
            ShowFailure();
            DeletePost();
            LogPrintf("CDownloadState::UpdateGetImageList() - ERROR: The post object failed to initialise\n");
            return;
        }
        // The request time, in seconds since 1601, is sent as thistime.
        m_nThisTime = GetSecondsSince1601();
        char szVersion[kDownloadVersionLength + 1];
        CopyTextUtf8(szVersion, sizeof(szVersion), g_szFullVersion);
        LogPrintf("CDownloadState::UpdateGetNewImageGrids() - sVersion = %s\n", szVersion);
        char szQuery[kDownloadQuerySize];
        char szRequest[kDownloadRequestSize];
        if (!BuildQuery(g_PictureMgr.GetMaxId(), m_nThisTime, szQuery, sizeof(szQuery)) ||
            !ZorEncBuildRequest(szQuery, szRequest, sizeof(szRequest), 0))
        {
            ShowFailure();
            DeletePost();
            LogPrintf("CDownloadState::UpdateGetImageList() - ERROR: Can't encrypt string\n");
            return;
        }
        // The reply buffer is made once and kept across requests, with one byte more than the size
        // handed to the post.
        if (!m_pReply)
            m_pReply = new (std::nothrow) char[kDownloadReplySize + 1];
        if (m_pReply)
            m_pReply[0] = 0;
        if (!m_pReply || !m_pPost->PostString(g_ServiceSettings.GetPuzzleAddress(), kDownloadPath, szRequest,
                                              kDownloadPostFlags, m_pReply, kDownloadReplySize, &m_pRequest, 0,
                                              kDownloadTimeoutSeconds, kDownloadTries, kDownloadRetrySeconds,
                                              nullptr))
        {
            ShowFailure();
            DeletePost();
            LogPrintf("CDownloadState::UpdateGetImageList() - ERROR: Post failed\n");
        }
        return;
    }
    LogPrintf("CDownloadState::UpdateGetImageList() - Checking if complete\n");
    // Any status other than pending ends the request, and only done means a reply arrived.
    const BYTE nStatus = m_pPost->IsPending(m_pRequest);
    if (nStatus == kPostStatusPending)
    {
        LogPrintf("CDownloadState::UpdateGetImageList() - EXIT (bottom)\n");
        return;
    }
    const bool bAnswered = nStatus == kPostStatusDone;
    // The reply text is read through the request, so it is parsed before the request is released.
    if (bAnswered)
        OnImageListReceived(m_pPost->GetReplyText(m_pRequest, m_pReply, kDownloadReplySize));
    m_pPost->ReleaseRequest(m_pRequest);
    m_pPost->Term();
    DeletePost();
    if (!bAnswered)
    {
        // No server answered (none reachable, or not in time): the player is told so, as
        // when the request cannot start, instead of being shown a count of nothing.
        ShowFailure();
        LogPrintf("CDownloadState::UpdateGetImageList() - ERROR: No reply (status %d)\n", (int)nStatus);
        return;
    }
    LogPrintf("CDownloadState::UpdateGetImageList() - EXIT (nState != WAITING)\n");
}

void CDownloadState::AbortRequest()
{
    // Only a waiting request can be aborted; other phases are left as they are.
    if (m_nPhase != kPhaseWaiting)
        return;
    if (m_pPost)
    {
        m_pPost->CancelRequest(m_pRequest);
        m_pPost->Term();
        DeletePost();
    }
    // Advance replaces cancelled with closing straight after.
    SetPhase(kPhaseCancelled);
}

// ---- The merge ----

void CDownloadState::ParseImageList(const char* pszText)
{
    m_Entries.Parse(pszText, kDownloadReplySize);
}

void CDownloadState::OnImageListReceived(const char* pszReply)
{
    SetPhase(kPhaseAdding);
    ParseImageList(pszReply);
    int nCount = m_Entries.GetCount();
    // Spreads the merge over kDownloadMergeMs: with a merge time of 2000 ms and 8 entries, a step
    // comes every 250 ms. No entries gives 0.
    m_nStepInterval = nCount > 0 ? kDownloadMergeMs / nCount : 0;
    // With m_dwLastStep at 0, the first step is due as soon as the game clock has passed the
    // interval.
    m_dwLastStep = 0;
    m_nNextEntry = 0;
}

void CDownloadState::AddNextEntry()
{
    if (m_nPhase != kPhaseAdding)
        return;
    if (m_nNextEntry < m_Entries.GetCount())
    {
        // One entry per interval, timed on the game clock.
        if (g_dwGameClock - m_dwLastStep < (DWORD)m_nStepInterval)
            return;
        // Only entries reported as added raise the count, while MergeEntry counts deletions
        // through m_nDeleted.
        if (m_Entries.MergeEntry(m_nNextEntry, &g_PictureMgr, &m_nDeleted) == kGridMergeAdded)
            m_nAdded++;
        m_nNextEntry++;
        m_dwLastStep = g_dwGameClock;
        // With entries left, the merge waits for the next call. After the last entry, or with none
        // at all, it falls through and finishes in the same call.
        if (m_nNextEntry < m_Entries.GetCount())
            return;
    }
    // The database is written only when the merge added or deleted something.
    if (m_nAdded > 0 || m_nDeleted >= 1)
        g_PictureMgr.SaveToFile(g_szPictureDbPath, false);
    m_Entries.Free();
    m_bFinished = true;
    // The final count, which the closing phase shows for its delay.
    DrawCount();
    SetPhase(kPhaseAdded);
    // From the added phase, Advance moves to closing, where Update keeps the count on screen for
    // kDownloadCloseDelayMs before popping.
    Advance();
}

void CDownloadState::Advance()
{
    switch (m_nPhase)
    {
    case kPhaseWaiting:
        // Cancelling while waiting aborts the request and closes with no delay, because
        // m_bFinished is still false.
        AbortRequest();
        SetPhase(kPhaseClosing);
        break;
    case kPhaseAdding:
        // A zero interval does not stop the merge: the remaining entries go one per frame.
        m_nStepInterval = 0;
        break;
    default:
        SetPhase(kPhaseClosing);
        break;
    }
}

// ---- Frames and input ----

bool CDownloadState::Update()
{
    // Pops at once when nothing finished, or once the delay has run after a finished merge.
    if (m_nPhase == kPhaseClosing && (!m_bFinished || NowMs() - m_dwPhaseStart > (DWORD)kDownloadCloseDelayMs))
    {
        if (CMessageBoxDrawer::GetSavedBackgroundSurface())
        {
            m_Drawer.SetTargetSurface(CMessageBoxDrawer::GetSavedBackgroundSurface());
            m_GuiMgr.Draw(true);
        }
        g_StateMgr.PopState();
        return true;
    }
    m_GuiMgr.Update();
    m_GuiMgr.Draw(false);
    if (m_nPhase == kPhaseWaiting)
        UpdateGetImageList();
    else if (m_nPhase == kPhaseAdding)
        AddNextEntry();
    if (m_nPhase == kPhaseWaiting || m_nPhase == kPhaseAdding || m_nPhase == kPhaseAdded)
    {
        DrawCount();
        AnimateWorking();
    }
    PresentBox(false);
    return false;
}

bool CDownloadState::OnCommand(UINT, UINT nId, LPARAM)
{
    // Once closing, commands and keys are left to other handlers.
    if (m_nPhase == kPhaseClosing)
        return false;
    switch (nId)
    {
    case kCmdDownloadAlwaysOn:
        // The two choices exclude each other: ticking always clears never, and ticking never
        // clears always.
        if (m_nPhase == kPhaseAsking && m_pNeverBox)
            m_pNeverBox->SetCheck(0);
        // The settings change at once, before YES or NO is pressed.
        g_bNeverDownload = false;
        g_bAlwaysDownload = true;
        return true;
    case kCmdDownloadAlwaysOff:
        g_bAlwaysDownload = false;
        return true;
    case kCmdDownloadNeverOn:
        if (m_nPhase == kPhaseAsking && m_pAlwaysBox)
            m_pAlwaysBox->SetCheck(0);
        g_bAlwaysDownload = false;
        g_bNeverDownload = true;
        return true;
    case kCmdDownloadNeverOff:
        g_bNeverDownload = false;
        return true;
    case kCmdBoxYes:
    case kCmdBoxOk:
        if (m_nPhase == kPhaseAsking)
        {
            // "Never" ticked before YES: no request is made, and the box closes at once.
            if (g_bNeverDownload)
            {
                SetPhase(kPhaseClosing);
                return true;
            }
            SetPhase(kPhaseWaiting);
            ShowPhaseBox(kWorkingSet, kDownloadWorkingFrame);
            StartWorking();
            return true;
        }
        // In any phase after asking, OK acts like cancel: run one frame, then Advance moves the
        // phase on.
        Update();
        Advance();
        return true;
    case kCmdBoxNo:
    case kCmdBoxCancel:
        Update();
        Advance();
        return true;
    default:
        return false;
    }
}

bool CDownloadState::OnKeyDown(UINT nChar, UINT)
{
    if (m_nPhase == kPhaseClosing)
        return false;
    if (nChar == kKeyEsc)
    {
        // Escape cancels while work is going on and confirms otherwise, posted as a command with
        // the box's context.
        bool bWorking = m_nPhase == kPhaseWaiting || m_nPhase == kPhaseAdding;
        PostMessage(GameWindowHandle(), WM_COMMAND, (WPARAM)(bWorking ? kCmdBoxCancel : kCmdBoxOk),
                    (LPARAM)g_BoxParams.nContext);
    }
    return true;
}
