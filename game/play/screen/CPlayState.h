// The play screen, state 4 "PLAY": starts a new game or continues one, drives each level
// through its sub-states (set-up, play, end of level, dialogs, next level, game over),
// updates the counters, the belt, the tokens, the power-ups, the water and the station
// every frame, and takes the game's snapshot once a second while play runs. Made by the
// state manager (the play layer registers its creator), at most one at a time
// (g_pPlayState). Main thread only.
#pragma once

#include "game/shell/core/CPlayStateBase.h"

class CSound;

// The automatic snapshot's period, and the sub-state schedule's delays (ms of game time).
const DWORD kSnapshotPeriod = 1000;
const DWORD kCityDoneDelay = 101;
const DWORD kResumeDelay = 750;
const DWORD kEndDialogDelay = 250;
const DWORD kNextLevelDelay = 500;
const DWORD kScheduledSubDelay = 500;
// The end of a level: the riding pieces burst one second after it, one every 250 ms.
const DWORD kExplodeStartDelay = 1000;
const DWORD kExplodeInterval = 250;
const int kExplodeMax = 999;
// The end-game confirmation's delay to the game over and its click block (real time).
const DWORD kEndGameClickBlock = 750;
// The slow-frame-rate check: a sample every 500 ms; below 18 fps is slow; more than 24
// slow samples in a row ask the question.
const DWORD kSlowFpsSamplePeriod = 500;
const int kSlowFps = 18;
const int kSlowFpsSamples = 24;
// Sprites the play screen creates or clears.
const int kFlyingObjectId = 201;
const int kHintPopupId = 1301;
const int kHintPopup2Id = 1302;
const int kTrainSpriteIds[] = {1503, 1501, 1502, 1504, 1505};
// The play screen's counters in g_PlayCounters.
enum EPlayCounter
{
    PLAYCOUNTER_SCORE = 0,
    PLAYCOUNTER_LEVEL = 1,
    PLAYCOUNTER_GOAL = 2,
    PLAYCOUNTER_SALES = 3,
};
// The play screen's controls.
const int kCtrlQuit = 40020;
const int kCtrlMenu = 40019;
const int kCtrlHelp = 42060;
const int kCtrlMinimize = 2802;
const int kCtrlClose = 2803;
const int kWindowButtonDepth = 2999;
const DWORD kPlayButtonFlags = 128;

class CPlayState : public CPlayStateBase
{
public:
    CPlayState();
    ~CPlayState() override;

    // The base Init (false stops here), then a new game or the continued or loaded one, the
    // screen and the first sub-state. True also when a loaded game fails to be read: the
    // screen then leaves for the title and shows the load error.
    bool Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags) override;
    // Auto-saves a game that has not ended (the last snapshot), then tears the screen down.
    void Term() override;
    // ResetMembers.
    void Reset() override;
    bool Enter(int) override { return true; }
    // One frame (nothing at all in sub-state 11). True.
    bool Update() override;
    bool Suspend(int nPushedId) override;
    bool Resume(int nPoppedId) override;
    bool OnCommand(UINT nCode, UINT nId, LPARAM lParam) override;
    bool OnChar(UINT, UINT) override { return false; }
    bool OnKeyDown(UINT nChar, UINT nKeyCode) override;
    bool OnMouseMove(WORD wFlags, int x, int y) override;
    bool OnLButtonDown(WORD wFlags, int x, int y) override;
    bool OnRButtonDown(WORD wFlags, int x, int y) override;
    bool OnLButtonUp(WORD wFlags, int x, int y) override;
    bool RecreateImageSets() override;
    bool RestoreImageSets() override;
    // The background, the screen, the controls, the fixed layer, the sprites and the water;
    // presented unless bNoPresent. True.
    bool Redraw(bool bNoPresent) override;

    // The save body (written into the game manager's work buffer by its snapshot, read back
    // when a saved game is resumed).
    BYTE* SaveGameData(BYTE* pBuffer, int nCapacity) override;
    bool LoadGameData(const BYTE* pBody, int nLength) override;
    // The body of the game between levels, while the play screen is down (the upgrade
    // screen): the game as it stands, resumed as CONTINUE would go on, with the next
    // level's set-up due at once (sub-state 9, 1 scheduled). SaveGameData's result.
    static BYTE* SaveNextLevelData(BYTE* pBuffer, int nCapacity);

    // Enters the sub-state: its time starts at 0 and its entry action runs. False, and no
    // sub-state (0), for a number outside 1..12 (4 included) or a failed entry action.
    bool SetSub(int nSub);
    // Schedules the sub-state nDelayMs of game time from now; a later call replaces an
    // earlier one. It arrives as command 42021 in a later frame.
    void ScheduleSub(int nSub, DWORD dwDelayMs);
    // The snapshot of the game (CGameMgr::SnapshotGame): only while playing (sub-state 2);
    // with bRequireIdle also not while flying money is on its way or no car loads. The
    // snapshot's result.
    bool TakeSnapshot(bool bRequireIdle);
    bool IsPlaying() const;
    // The screen's pictures, counters, city picture, tokens and mode label; the water.
    void DrawScreen();
    void CreateControls();
    // The window's two buttons are shown and work only in full screen.
    void UpdateWindowButtons();
    // Sub-state, schedules and hint back to 0 (not the sub-state time or the snapshot
    // countdown).
    void ResetMembers();
    // The save question nothing opens: "CANTSAVERIGHTNOW" while not playing, else the
    // Yes/No question whose Yes saves and quits.
    void AskSaveAndQuit();

    int GetSub() const { return m_nSub; }
    int GetNextSub() const { return m_nNextSub; }
    DWORD GetNextSubTime() const { return m_nNextSubTime; }
    DWORD GetSubTime() const { return m_nSubTime; }
    DWORD GetSnapshotCountdown() const { return m_nSnapshotCountdown; }

    // In-game hints (CPlayStateHints.cpp).
    // The hint scheduler of each update; true when it started a hint this frame.
    bool UpdateHints();
    // Posts 44068 when the scheduled tip is due.
    void CheckHintDue();
    // The cursor hint n (0..9 following the mouse, 99 at its fixed place); false while a
    // hint popup is up.
    bool ShowCursorHint(int n);
    // Schedules a popup tip at (x, y) after nDelayMs; false when refused.
    bool ScheduleHint(int nTip, int x, int y, DWORD dwDelayMs);
    // The same at the tip's standard place; false for a tip without one.
    bool ScheduleStandardHint(int nTip, DWORD dwDelayMs);
    // Command 44068: shows the scheduled tip (unless tips were switched off or the tip was
    // seen meanwhile) and clears the schedule.
    void ShowScheduledHint();
    // The scheduled tip: due time (game clock, 0 = none), number and place.
    DWORD GetHintTime() const { return m_nHintTime; }
    int GetHintId() const { return m_nHintId; }
    int GetHintX() const { return m_nHintX; }
    int GetHintY() const { return m_nHintY; }

private:
    // Entry actions of the sub-states with work of their own.
    bool SetSub_Reset();
    bool SetSub_Play();
    bool SetSub_EndDialog();
    // A dialog's sign sprite at (0, 0), flagged for its logic's last call before deletion.
    void CreateDialogSign(int nId, int nDepth, const char* pszLogic);
    bool SetSub_GameOverEnd();
    static void RecordFinishedGame();
    bool SetSub_EndLevel();
    bool SetSub_NextLevel();
    bool SetSub_GameOver();
    // Steps of Update.
    void UpdateCounters();
    void RunScheduled();
    void CheckSlowFrameRate();
    void DrawFrameRateLine();
    // The level set-up's city and water step, and its city sign.
    void SetUpCity();
    void ShowCitySignOrGoOn();
    // Commands (CPlayStateCommands.cpp).
    bool OnGameCommand(UINT nId, LPARAM lParam);
    bool OnDebugCommand(UINT nId);
    bool OnMenuChoice(int nValue);
    bool OnBoxClosed(int nContext, int nResult);
    void ShowEndGameBox();
    void ShowQuitConfirmBox();
    void SaveAndQuit();
    void AddToken(bool bPowerup);
    void AwardSingles(int nCount, bool bOne);
    void OnDebugKey(UINT nChar);
    void ShowCarInfo();
    // The ambient loop "GAME_AMBIENT"; null when it is not loaded.
    static CSound* FindAmbient();
    // Two play updates, so that the screen under a box about to open is current.
    void RunTwoUpdates();
    // Posts a command to the game window (arrives in a later frame).
    static void Post(UINT nId, LPARAM lParam = 0);

    // Own fields, in order.
    int m_nSub;
    int m_nNextSub;
    DWORD m_nNextSubTime;
    UINT m_nNextCmd;
    DWORD m_nNextCmdTime;
    DWORD m_nSubTime;
    DWORD m_nHintTime;
    int m_nHintId;
    int m_nHintX;
    int m_nHintY;
    DWORD m_nSnapshotCountdown;
};

// A new game's values: start level, money, retries, counters, flags, a new GUID and start
// time, the game clock and the play time at 0; the current player's play count goes up.
// Called by Init only.
void ResetNewGame();
// The play screen while it is up, else null.
CPlayState* GetPlayState();
// A new play screen (the state manager's creator of state 4).
CZorGameState* CreatePlayState();
