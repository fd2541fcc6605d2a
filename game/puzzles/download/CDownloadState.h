// State 23, "DOWNLOAD": the puzzle download box. Before a new game it asks whether to fetch
// the puzzles other players sent to the puzzle-exchange server (unless told always or never
// to), fetches them on a post queue of its own, and merges them into the main picture
// database one entry per step while a working box counts them; at most once a run. Made
// and deleted by the state manager over the title screen; main thread only (the post
// object's worker runs beside it).
#pragma once

#include "game/puzzles/download/CImageGridList.h"
#include "game/shell/boxes/CMessageBoxState.h"
#include "online/CZorServerPost.h"

#include <cstdint>

class CMessageBoxRadioCtrl;

// The check boxes' commands: always / never cleared and ticked.
const UINT kCmdDownloadAlwaysOff = 42195;
const UINT kCmdDownloadAlwaysOn = 42196;
const UINT kCmdDownloadNeverOff = 42197;
const UINT kCmdDownloadNeverOn = 42198;

// Box pictures: the question and the failure in "GAME_MESSAGEBOXES", the working box in
// "GAME_WORKING".
const int kDownloadAskFrame = 21;
const int kDownloadFailedFrame = 23;
const int kDownloadWorkingFrame = 2;

// The whole merge takes about this long, one entry per step.
const int kDownloadMergeMs = 2000;
// The working box stays this long on the final count.
const int kDownloadCloseDelayMs = 1500;
const int kDownloadAnimStepMs = 150;
const int kDownloadAnimFrames = 5;
const int kDownloadAnimX = 397, kDownloadAnimY = 301;
// The count of added puzzles: a black field, from the box's top left (the fill leaves out
// the right and bottom edges), and where its text starts inside it.
const int kDownloadCountLeft = 276, kDownloadCountTop = 205, kDownloadCountRight = 312, kDownloadCountBottom = 222;
const int kDownloadCountTextX = 5, kDownloadCountTextY = 2;

// The request.
extern const char* const kDownloadPath; // "ZorImageGridServer/ZorImageGridServer"
const int kDownloadQuerySize = 1024;
const int kDownloadRequestSize = 4096;
const int kDownloadReplySize = 88803;
const int kDownloadVersionLength = 127;
const int kDownloadTimeoutSeconds = 180;
const int kDownloadTries = 3;
const int kDownloadRetrySeconds = 10;

// How the box starts its own post object: sets its transport (and, in tests, clocks) and
// initialises it. False when it cannot start (the failure box then shows).
typedef bool (*DownloadPostStartFn)(CZorServerPost* pPost);

class CDownloadState : public CMessageBoxState
{
public:
    enum Phase
    {
        kPhaseAsking = 1,
        kPhaseWaiting = 2,
        kPhaseAdding = 3,
        kPhaseAdded = 4,
        kPhaseFailed = 5,
        kPhaseClosing = 7,
        kPhaseCancelled = 8,
    };

    CDownloadState();
    ~CDownloadState() override;

    // Starts in CLOSING when NeverDownload is set or the download ran in this run (the box
    // then pops on its first update), in WAITING with AlwaysDownload, else ASKING. True
    // unless the base Init fails.
    bool Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags) override;
    void Term() override;
    // One frame; the box is deleted when it pops in CLOSING (true then).
    bool Update() override;
    // The box buttons and check boxes; nothing in CLOSING (false).
    bool OnCommand(UINT nCode, UINT nId, LPARAM lParam) override;
    // Escape posts CANCEL while working, OK otherwise; every key is taken but in CLOSING.
    bool OnKeyDown(UINT nChar, UINT nKeyCode) override;
    // False in CLOSING or without the engine's pages.
    bool Redraw(bool bRedraw) override;
    bool CreateControls() override;
    bool DrawBox(bool bRedraw) override;

    // The post object's starter (null: the game's HTTP transport with its own worker).
    static void SetPostStarter(DownloadPostStartFn pfnStart);

    // The query the box posts for the main database's highest id and the time (whole
    // seconds since 1601); false when it does not fit kDownloadQuerySize or a value cannot
    // be escaped.
    static bool BuildQuery(int nMaxId, int64_t nThisTime, char* pszQuery, int nSize);

    int GetPhase() const { return m_nPhase; }
    int GetAdded() const { return m_nAdded; }
    int GetDeleted() const { return m_nDeleted; }
    int GetStepInterval() const { return m_nStepInterval; }
    int GetNextEntry() const { return m_nNextEntry; }
    int GetAnimFrame() const { return m_nAnimFrame; }
    int GetBoxFrame() const { return m_nBoxFrame; }
    const char* GetBoxImageSet() const { return m_pszImageSet; }
    bool IsFinished() const { return m_bFinished; }
    CZorServerPost* GetPost() { return m_pPost; }
    const CImageGridList& GetEntries() const { return m_Entries; }
    // The count as the working box shows it: decimal, at least two digits.
    static void FormatCount(int nCount, char* pszText, int nSize);

    // The box's steps (public for the tests that drive them).
    void SetPhase(int nPhase);
    void ParseImageList(const char* pszText);
    // Phase ADDING over the reply's entries (null: none), spread over kDownloadMergeMs.
    void OnImageListReceived(const char* pszReply);
    void AddNextEntry();
    void Advance();

private:
    void ShowPhaseBox(const char* pszImageSet, int nFrame);
    void StartWorking();
    void UpdateGetImageList();
    void AbortRequest();
    void ShowFailure();
    void DrawCount();
    void AnimateWorking();
    void DeletePost();
    // The platform's millisecond tick; time spans on it are unsigned differences, so its
    // wrap is no jump.
    static DWORD NowMs();

    int m_nPhase;
    DWORD m_dwPhaseStart;
    int64_t m_nThisTime;
    bool m_bFinished;
    int m_nAdded;
    int m_nDeleted;
    CImageGridList m_Entries;
    int m_nNextEntry;
    DWORD m_dwLastStep;
    int m_nStepInterval;
    int m_nAnimFrame;
    DWORD m_dwLastFrameTime;
    CMessageBoxRadioCtrl* m_pAlwaysBox;
    CMessageBoxRadioCtrl* m_pNeverBox;
    CZorServerPost* m_pPost;
    CZorServerPost::CRequest* m_pRequest;
    char* m_pReply;
};

CZorGameState* CreateDownloadState();
