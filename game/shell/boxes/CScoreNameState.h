// State 8, "SCORENAME": the box after a finished game or the title's scores button. Its
// faces: the name under which the score is kept, a notice that a cheated game keeps no
// score, a working box while the six boards are exchanged with the leaderboard server,
// and a failed box. Made by the state factory when pushed; main thread only.
#pragma once

#include <cstdint>

#include "game/shell/boxes/CMessageBoxState.h"
#include "game/shell/widgets/CTypedLine.h"

// Posted with the box's result when the box closes from any face but a finished working one.
const UINT kCmdScoreNameClosed = 42066;
// The failed face's "no world records" check box cleared / set.
const UINT kCmdNoWorldRecordsOff = 42099;
const UINT kCmdNoWorldRecordsOn = 42100;
// The longest score name: the name, the cursor character and the terminator fill the buffer.
const int kScoreNameLength = 31;
const int kScoreNameBufferSize = kScoreNameLength + 2;
// Boards start at most this far apart.
const int kPostingStaggerMs = 333;
const int kPostingBoards = 6;
// Frame of "GAME_MESSAGEBOXES" of the name-entry, cheater and failed faces.
const int kScoreNameFrame = 5;
const int kCheaterFrame = 1;
const int kFailedFrame = 12;
// Working animation: frames 1..5 of "GAME_WORKING_ANIMATION", one step each 250 ms,
// centred at the first point, or the second while a game is in progress.
const int kWorkingFrames = 5;
const DWORD kWorkingStepMs = 250;
const int kWorkingAnimX = 397, kWorkingAnimY = 301;
const int kWorkingAnimInGameX = 485, kWorkingAnimInGameY = 251;
// The Cancel button's centre line above the working box's bottom.
const int kWorkingCancelLine = 51;
// The failed face's check box, from the box's top left.
const int kWorldRecordsBoxX = 35, kWorldRecordsBoxY = 263;
const int kWorldRecordsBoxExtraWidth = 200;
// The name field, from the box's top left.
const int kNameFieldLeft = 36, kNameFieldTop = 166, kNameFieldRight = 415, kNameFieldBottom = 190;
const DWORD kNameFieldColour = 0xFF080808;
const DWORD kCursorBlinkMs = 250;

class CScoreNameState : public CMessageBoxState
{
public:
    CScoreNameState();

    bool Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags) override;
    void Term() override;
    // True when the box popped (it is deleted then).
    bool Update() override;
    bool OnCommand(UINT nCode, UINT nId, LPARAM lParam) override;
    bool OnChar(UINT nChar, UINT nFlags) override;
    bool OnKeyDown(UINT nChar, UINT nKeyCode) override;
    bool Redraw(bool bNoPresent) override;
    bool CreateControls() override;
    bool DrawBox(bool bRedraw) override;

    // Pushes the box; true and nothing while another box is up.
    static bool Show(bool bDarken);

    const char* GetNameText() const { return m_Name.GetText(); }
    bool IsCursorOn() const { return m_Name.IsCursorOn(); }
    bool IsWorking() const { return m_bWorking; }
    bool IsPosting() const { return m_bPosting; }
    bool IsFailed() const { return m_bFailed; }
    bool IsCheaterNotice() const { return m_bCheater; }
    int GetBoxFrame() const { return m_nBoxFrame; }
    const char* GetBoxImageSet() const { return m_pszImageSet; }
    int GetPostingStep() const { return m_nPostingStep; }

    // Puts the latest entry into the fetched board of its kind (daily or all-time) of the
    // current game mode when its rank there is 1..20 and the board does not hold it at
    // that place already; a full board drops its last entry first.
    static void MergeLatestEntry(int nKind, int nRank);

private:
    void StartPosting();
    void PostingStep();
    void StepAnimation();
    void DrawNameLine();
    void ShowFailedFace();
    void DrawControlsIntoBackground();
    static int64_t NowMs();

    CTypedLine m_Name;
    bool m_bWorking;
    bool m_bPosting;
    bool m_bFailed;
    bool m_bCloseAtOnce;
    bool m_bCheater;
    int m_nAnimFrame;
    int64_t m_nLastAnimTime;
    int64_t m_nPostingStart;
    int m_nPostingStep;
};
