// The play screen's test harness, over the shell's (ShellHarness.h): the whole game runs
// headless (memory display, silent sound) with the play layer registered, starts on the
// title and opens the play screen through the game's own new-game path. Tests drive it
// frame by frame: the real-time clock moves by the frame's time and the game clock follows
// it (at most 100 ms a frame), or the game clock moves alone; posted commands are
// delivered before the next frame's update, sent ones at once. Keys and mouse presses go
// through the game window's handlers; Shift, Control, the mouse buttons' held state, the
// pointer's position and the random source are the test's. A script is a list of steps
// of (frame time, input).
#pragma once

#include "tests/game/shell/ShellHarness.h"

#include <deque>
#include <functional>
#include <vector>

#include "game/play/screen/CPlayState.h"

// The play screen the harness registers: the game's own, counting the screens built and the
// snapshots asked of them.
class CHarnessPlayState : public CPlayState
{
public:
    CHarnessPlayState() { s_nBuilt++; }
    BYTE* SaveGameData(BYTE* pBuffer, int nCapacity) override
    {
        s_nSnapshotsAsked++;
        return CPlayState::SaveGameData(pBuffer, nCapacity);
    }
    static int s_nSnapshotsAsked;
    static int s_nBuilt;
};

// One step of a script: the input first (none, a key, a press, a command), then one frame
// of nFrameMs real time.
struct PlayStep
{
    enum Kind
    {
        NONE,
        KEY,         // nA = character code, nB = key code
        LEFT_DOWN,   // at (nA, nB)
        LEFT_UP,     // at (nA, nB)
        RIGHT_DOWN,  // at (nA, nB)
        MOUSE_MOVE,  // to (nA, nB)
        POST,        // command nA with value nB, posted
        SEND,        // command nA with value nB, sent
    };
    DWORD nFrameMs;
    Kind kind;
    int nA, nB;
};

class PlayTest : public ShellTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the game on the title (the first logo skipped); false when it did not come up.
    bool StartOnTitle();
    // From the title, a new game in the mode (0 casual, 1 expert) as the player starts one:
    // the new-game command, the mode box, the mode's button. True when the play screen is up
    // afterwards (its Init has run; no frame yet). The player has tips switched off and has
    // seen every city's sign, so no tip box or sign stops the level, unless the test asked
    // for a new player (SetNewPlayer) before.
    bool StartNewGame(int nMode = 0);
    // The next new game is played by a player who has seen no tip, with tips switched on
    // (bTips), and who has seen no city sign (bCities).
    void SetNewPlayer(bool bTips, bool bCities = true)
    {
        m_bNewTips = bTips;
        m_bNewCities = bCities;
    }

    // One frame: the real clock moves dwMs (the game clock follows, at most 100 ms), posted
    // messages are delivered, the manager updates.
    void Frame(DWORD dwMs = 25);
    // nFrames frames of dwMs each.
    void Frames(int nFrames, DWORD dwMs = 25);
    // One frame in which only the game clock moves by dwMs (the real clock stands still).
    void GameFrame(DWORD dwMs);
    // Frames of dwMs until the sub-state is nSub or nMaxFrames ran; true when it arrived.
    bool FramesUntilSub(int nSub, int nMaxFrames = 200, DWORD dwMs = 25);
    void RunScript(const std::vector<PlayStep>& steps);

    // Input through the game window's handlers.
    void Key(UINT nChar, UINT nKeyCode = 0);
    void LeftDown(int x, int y);
    void LeftUp(int x, int y);
    // A left press at the point and its release a frame later.
    void Press(int x, int y);
    void RightDown(int x, int y);
    void MouseMove(int x, int y);
    // Commands to the game window: posted (delivered before the next frame) or sent.
    void Post(UINT nId, LPARAM lParam = 0);
    void Send(UINT nId, LPARAM lParam = 0);
    // Held state as GetAsyncKeyState reports it.
    void HoldShift(bool bHeld) { s_bShift = bHeld; }
    void HoldControl(bool bHeld) { s_bControl = bHeld; }
    void HoldLeftButton(bool bHeld) { s_bLeftButton = bHeld; }
    // The pointer the manager reads once a frame (g_nMouseX, g_nMouseY).
    void SetMouse(int x, int y);
    // The random source: these values first (each folded into 0..0x7FFFFFFF), then a
    // seeded generator.
    void QueueRandom(std::initializer_list<int> values);

    // Read back.
    static CPlayState* Play();
    // Snapshots the game manager asked of the play screen (its save body) since SetUp.
    static int SnapshotsAsked() { return CHarnessPlayState::s_nSnapshotsAsked; }
    // Play screens built since SetUp.
    static int PlayScreensBuilt() { return CHarnessPlayState::s_nBuilt; }
    static int Sub();
    bool IsPlayScreen() const;
    // How often the command was offered to the game (posted or sent), with that value when
    // lValue is not -1.
    int TimesOffered(UINT nId, LPARAM lValue = -1) const;
    void ClearOffered() { m_mgr.m_commands.clear(); }
    // The sub-states the play screen was in at the end of each frame, in order, without
    // repeats.
    const std::vector<int>& SubHistory() const { return m_subs; }
    // The station cleared and given vehicle records (no cars) in these states.
    static void SetVehicleStates(std::initializer_list<int> states);

private:
    static CZorGameState* CreateHarnessPlayState();
    static short AsyncKeyState(int nVirtKey);
    static int NextRandom();
    void NoteSub();

    static bool s_bShift, s_bControl, s_bLeftButton;
    static std::deque<int> s_random;
    std::vector<int> m_subs;
    bool m_bNewTips = false;
    bool m_bNewCities = false;
};
