// The puzzle editor (state 20, "CREATE"): one picture of the player's own database at a
// time on a large car grid, paged through with PREV and NEXT, made, deleted, reset,
// inverted, randomised and hole-filled with the side buttons and painted with the mouse;
// every change is stored back into the database, PLAY starts a game of the player's
// puzzles through the mode box and SUBMIT sends the shown layout to the puzzle exchange.
// Made and deleted by the state manager; main thread only.
#pragma once

#include "framework/CZorGuiMgr.h"
#include "game/puzzles/create/CCreateCar.h"
#include "game/shell/core/CBaseState.h"
#include "online/CZorServerPost.h"

// The commands of the editor's buttons (each button's control id is its command).
const UINT kCmdCreateNew = 44214;
const UINT kCmdCreateDelete = 44216;
const UINT kCmdCreateDeleteAll = 44225;
const UINT kCmdCreateHelp = 43097;
const UINT kCmdCreateReset = 44217;
const UINT kCmdCreateInvert = 44218;
const UINT kCmdCreateRandom = 44220;
const UINT kCmdCreateFillHoles = 44226;
const UINT kCmdCreatePrev = 43096;
const UINT kCmdCreateNext = 43094;
const UINT kCmdCreateMain = 43098;
const UINT kCmdCreatePlay = 44219;
const UINT kCmdCreateSubmit = 43153;
const int kCreateButtonCount = 13;
// Contexts of the editor's question boxes.
const int kBoxContextOverwriteSave = 44223;
const int kBoxContextDeleteAll = 44227;
// The grid's centre on the screen.
const int kCreateCarX = 400, kCreateCarY = 310;
// The help opens by itself once this much game time has passed on the screen.
const DWORD kCreateHelpDelayMs = 333;

// The puzzle exchange's submit path and what a submit posts.
extern const char* const kPuzzleSubmitPath; // "/ZorImageGridServer/ZorImageGridServer"
const int kSubmitTimeoutSeconds = 180;
const int kSubmitTries = 3;
const int kSubmitRetrySeconds = 60;
// The longest submit query (escaped values included), terminator included.
const int kSubmitQuerySize = 2048;

// The submit query of a layout: the cells as upper-case hexadecimal pairs, the creator, a
// fresh GUID, the password and the installation's GUID, every value escaped. An
// installation GUID that is not hex digits and '-' only is sent empty. False when the
// query does not fit or an argument is null.
bool BuildSubmitQuery(const BYTE* pCells, const char* pszCreator, const char* pszGuid, const char* pszPassword,
                      const char* pszInstallGuid, char* pszQuery, int nQuerySize);

class CCreateState : public CBaseState
{
public:
    CCreateState();
    ~CCreateState() override;

    // The fix-up rules, the grid, the player's database (one filled picture when it holds
    // none), the buttons and the screen. False only when the base Init fails.
    bool Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags) override;
    // Stores the shown picture, drops the unplayable ones and writes the database; the
    // database stays loaded for a game started from here.
    void Term() override;
    void Reset() override;
    bool Enter(int) override { return true; }
    bool Exit(int) override;
    bool Update() override;
    bool Suspend(int) override { return true; }
    bool Resume(int) override;
    bool OnCommand(UINT nCode, UINT nId, LPARAM lParam) override;
    // Escape goes back to the title; other keys are not handled.
    bool OnKeyDown(UINT nChar, UINT nKeyCode) override;
    // A press on the grid starts a stroke, which the moves made with that button held
    // continue (the left button toggles the first cell, the right one fills it); see
    // CCreateCar::BeginStroke.
    bool OnMouseMove(WORD wFlags, int x, int y) override;
    bool OnLButtonDown(WORD wFlags, int x, int y) override;
    bool OnRButtonDown(WORD wFlags, int x, int y) override;
    bool OnLButtonUp(WORD wFlags, int x, int y) override;
    CZorGuiMgr* GetGuiMgr() override { return &m_GuiMgr; }
    bool RecreateImageSets() override { return CBaseState::RecreateImageSets(); }
    bool RestoreImageSets() override { return CBaseState::RestoreImageSets(); }
    bool Redraw(bool bNoPresent) override;

    void CreateControls();
    void UpdatePrevNextButtons();
    void DrawPageLabel();
    // Copies the grid into the shown picture; its use count goes to 0 when a byte changed.
    void StorePicture();
    // Shows the picture of that id (nothing for an id without one).
    void SelectPicture(int nId);
    void NextPicture();
    void PrevPicture();
    // A new filled picture under the next free id, named after the player, shown.
    void NewPicture();
    // Empties the shown picture and shows the next one, else the previous, else a new one.
    void DeletePicture();
    void DeleteAll();
    void ShowHelp();
    // A game of the player's playable puzzles through the mode box, else the box that says
    // there are none.
    void PlayPuzzles();
    void AskSubmit();
    // Queues the shown layout on the global post queue and keeps the request, so that the
    // player hears whether it went (PollSubmit); false when nothing was queued, and the
    // player is told at once that the puzzle could not be sent.
    bool SubmitPuzzle();
    // Once the kept request has ended: unless the server took it, the box that tells the
    // player the puzzle could not be sent. Nothing while it is still running.
    void PollSubmit();
    // True while a submitted puzzle waits for the server's answer.
    bool IsSubmitPending() const { return m_pSubmitRequest != nullptr; }
    // The screen picture, the buttons, the grid and the page label, onto a fixed layer
    // that starts empty each time.
    void DrawScreen();
    // Rewrites the grid's filled cells as tile frames with the loaded rules.
    void ApplyFixups();

    CCreateCar* GetCar() { return &m_Car; }
    int GetCurrentId() const { return m_nCurrentId; }
    DWORD GetHelpTimer() const { return m_dwHelpTimer; }

private:
    // NewPicture without storing the shown one first.
    void AddFilledPicture();
    // Gives the kept submit request back to the post queue.
    void ReleaseSubmit();

    CCreateCar m_Car;
    int m_nCurrentId;
    CZorGuiMgr m_GuiMgr;
    DWORD m_dwHelpTimer;
    // The key of the button whose press started the grid's stroke (0 for none).
    int m_nStrokeKey;
    // The submit on its way, held on the global post queue (null for none).
    CZorServerPost::CRequest* m_pSubmitRequest;
};

CZorGameState* CreateCreateState();
