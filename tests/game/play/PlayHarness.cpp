/*
 * Implements the play-screen fixture by hooking the game's process-wide seams. SetUp swaps the
 * play screen's creator for CHarnessPlayState and points the key-state, random and wall-clock
 * hooks at static functions of this fixture; TearDown unhooks each one and resets the play globals
 * a test may have changed. The hooks read static fields (held keys, the random queue), so SetUp
 * clears those fields before any frame runs. Every frame goes through Frame, which steps the shell
 * and then records the sub-state, so SubHistory only sees sub-states current at a frame's end.
 * Input helpers move the pointer first and then call the window's handler, so the handler and the
 * manager see the same position.
 */
#include "tests/game/play/PlayHarness.h"
#include "tests/game/play/trains/TrainMgrTestAccess.h"
#include "tests/game/play/trains/VehicleTestAccess.h"

#include "game/play/rules/CCityMgr.h"
#include "game/play/screen/CPlayState.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/play/screen/PlayRegistration.h"
#include "game/play/trains/CTrainMgr.h"
#include "game/shell/boxes/BoxPattern.h"
#include "game/shell/boxes/CModeState.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/player/CUserProfile.h"
#include "game/shell/player/ShellOptions.h"
#include "game/shell/screens/CTitleState.h"
#include "game/shell/util/GameUtil.h"
#include "lib/ZorStd/ZorRand.h"
#include "lib/ZorStd/ZorTime.h"
#include "platform/WinKeys.h"
#include "platform/WinMessages.h"

// Static counters that every CHarnessPlayState bumps; SetUp zeroes them so each test counts only
// its own screens and snapshots.
int CHarnessPlayState::s_nSnapshotsAsked = 0;
int CHarnessPlayState::s_nBuilt = 0;
// Read by AsyncKeyState through the hook SetUp installs; static because that hook is a static
// member with no fixture pointer.
bool PlayTest::s_bShift = false;
bool PlayTest::s_bControl = false;
bool PlayTest::s_bLeftButton = false;
// Values NextRandom hands out front first, before it falls back to the seeded generator.
std::deque<int> PlayTest::s_random;

namespace
{
int64_t s_nWallSeconds = 0;
// Installed as the wall clock: each read returns one second more than the last, e.g. base, base+1,
// base+2 over three reads.
int64_t SteppingWallClock()
{
    return 1700000000 + s_nWallSeconds++;
}
} // namespace

void PlayTest::SetUp()
{
    ShellTest::SetUp();
    // The harness creator is registered after RegisterPlayWithShell, so it is the last one set for
    // STATE_PLAY and play screens are built as CHarnessPlayState.
    RegisterPlayWithShell();
    CStateMgr::RegisterStateCreator(STATE_PLAY, CreateHarnessPlayState);
    CHarnessPlayState::s_nSnapshotsAsked = 0;
    CHarnessPlayState::s_nBuilt = 0;
    s_bShift = s_bControl = s_bLeftButton = false;
    s_random.clear();
    SetAsyncKeyStateOverride(AsyncKeyState);
    // Seeding before installing the queue hook means that once the queue is empty the random
    // stream is the same in every run.
    ZorRandSeed(1);
    ZorSetRandSource(NextRandom);
    // The title goes straight to the mode box: no content download is offered.
    g_bNeverDownload = true;
    // Play globals are set to fixed values so no earlier test's leftovers apply.
    g_dwPlayClickBlockDeadline = 0;
    g_nDebugHint = 1;
    // Each read of the wall clock moves it a second on, so the water's warm-up ends after
    // two rounds instead of two real seconds.
    ZorSetWallClock(SteppingWallClock);
}

void PlayTest::TearDown()
{
    ShellTest::TearDown();
    // Every hook SetUp installed is taken out again, so no hook outlives the fixture whose static
    // fields it reads.
    CStateMgr::RegisterStateCreator(STATE_PLAY, nullptr);
    SetAsyncKeyStateOverride(nullptr);
    ZorSetRandSource(nullptr);
    ZorSetWallClock(nullptr);
    g_bDidSlowFps = false;
    g_bDisableWaterEffects = true;
    g_nStartLevel = 1;
    // A game started counts for the title's next new game (it then offers the download),
    // and a test that ends on the upgrade screen would have the next new game continue it.
    g_nGamesStartedThisRun = 0;
    g_bContinueGame = false;
}

bool PlayTest::StartOnTitle()
{
    WriteExeFile("build.zif", "[BUILD]\nSKIP_LOGO_1=true\n");
    // Start failing, or landing on any state but the title, gives false; otherwise one frame runs
    // on the title before true is returned.
    if (!Start() || CurrentStateId() != STATE_TITLE)
        return false;
    Frame();
    return true;
}

bool PlayTest::StartNewGame(int nMode)
{
    // A title already up is reused; otherwise the game is started on it first.
    if (CurrentStateId() != STATE_TITLE && !StartOnTitle())
        return false;
    g_CurrentUser.ResetTips();
    // Tips end up disabled unless SetNewPlayer asked for them; the default m_bNewTips of false
    // disables them.
    g_CurrentUser.SetDisableTips(!m_bNewTips);
    // Unless a new player was asked for, cities 1 through kCityCount are all marked shown.
    if (!m_bNewCities)
        for (int nCity = 1; nCity <= kCityCount; ++nCity)
            g_CurrentUser.SetCityShown(nCity);
    Post(kCmdTitleNewGame);
    // A posted command is only delivered by this frame, so the mode check must come after it.
    Frame();
    if (CurrentStateId() != STATE_MODE)
        return false;
    // Only 1 selects expert; 0 and any other value give casual.
    Post(nMode == 1 ? kCmdModeExpert : kCmdModeCasual);
    // Up to four pumps for the mode box to hand over to the play screen; the loop stops as soon as
    // it is up.
    for (int i = 0; i < 4 && CurrentStateId() != STATE_PLAY; ++i)
        Pump();
    // History restarts at the new game, its first entry being the sub-state the play screen opened
    // in.
    m_subs.clear();
    NoteSub();
    return IsPlayScreen();
}

void PlayTest::NoteSub()
{
    if (!Play())
        return;
    // Only changes are recorded: sub-states 2, 2, 3, 2 over four frames give the history 2, 3, 2;
    // with no play screen nothing is added.
    if (m_subs.empty() || m_subs.back() != Sub())
        m_subs.push_back(Sub());
}

void PlayTest::Frame(DWORD dwMs)
{
    Step(dwMs);
    NoteSub();
}

void PlayTest::Frames(int nFrames, DWORD dwMs)
{
    for (int i = 0; i < nFrames; ++i)
        Frame(dwMs);
}

void PlayTest::GameFrame(DWORD dwMs)
{
    // The game clock is advanced directly and the frame runs with 0 ms, so the real clock stands
    // still.
    g_dwGameClock += dwMs;
    Frame(0);
}

bool PlayTest::FramesUntilSub(int nSub, int nMaxFrames, DWORD dwMs)
{
    // The sub-state is checked before each frame, so no frame runs when it is already nSub.
    for (int i = 0; i < nMaxFrames && Sub() != nSub; ++i)
        Frame(dwMs);
    return Sub() == nSub;
}

void PlayTest::RunScript(const std::vector<PlayStep>& steps)
{
    for (const PlayStep& step : steps)
    {
        switch (step.kind)
        {
        case PlayStep::KEY:
            Key((UINT)step.nA, (UINT)step.nB);
            break;
        case PlayStep::LEFT_DOWN:
            LeftDown(step.nA, step.nB);
            break;
        case PlayStep::LEFT_UP:
            LeftUp(step.nA, step.nB);
            break;
        case PlayStep::RIGHT_DOWN:
            RightDown(step.nA, step.nB);
            break;
        case PlayStep::MOUSE_MOVE:
            MouseMove(step.nA, step.nB);
            break;
        case PlayStep::POST:
            Post((UINT)step.nA, step.nB);
            break;
        case PlayStep::SEND:
            Send((UINT)step.nA, step.nB);
            break;
        case PlayStep::NONE:
            break;
        }
        // Every step ends with one frame, NONE included, so a NONE step just lets nFrameMs pass.
        Frame(step.nFrameMs);
    }
}

void PlayTest::Key(UINT nChar, UINT nKeyCode)
{
    m_wnd.OnKeyDown(nChar, nKeyCode);
}

void PlayTest::LeftDown(int x, int y)
{
    SetMouse(x, y);
    m_wnd.OnLButtonDown(0, x, y);
}

void PlayTest::LeftUp(int x, int y)
{
    SetMouse(x, y);
    m_wnd.OnLButtonUp(0, x, y);
}

void PlayTest::Press(int x, int y)
{
    LeftDown(x, y);
    // The frame between press and release lets the game see the button down for one update.
    Frame();
    LeftUp(x, y);
}

void PlayTest::RightDown(int x, int y)
{
    SetMouse(x, y);
    m_wnd.OnRButtonDown(0, x, y);
}

void PlayTest::MouseMove(int x, int y)
{
    SetMouse(x, y);
    m_wnd.OnMouseMove(0, x, y);
}

void PlayTest::Post(UINT nId, LPARAM lParam)
{
    // Posted commands wait in the queue for the next frame; Send below runs the handler before it
    // returns.
    PostMessage(GameWindowHandle(), WM_COMMAND, nId, lParam);
}

void PlayTest::Send(UINT nId, LPARAM lParam)
{
    SendMessage(GameWindowHandle(), WM_COMMAND, nId, lParam);
}

void PlayTest::SetMouse(int x, int y)
{
    // Both the manager's copy and the globals are written, so a handler called now and the next
    // frame agree on the position.
    m_mgr.m_bHasMouse = true;
    m_mgr.m_nMouseX = g_nMouseX = x;
    m_mgr.m_nMouseY = g_nMouseY = y;
}

void PlayTest::QueueRandom(std::initializer_list<int> values)
{
    // Appends, so successive calls queue their values in call order behind any not yet drawn.
    s_random.insert(s_random.end(), values.begin(), values.end());
}

CPlayState* PlayTest::Play()
{
    return GetPlayState();
}

int PlayTest::Sub()
{
    // -1 stands for no play screen.
    return Play() ? Play()->GetSub() : -1;
}

bool PlayTest::IsPlayScreen() const
{
    return CurrentStateId() == STATE_PLAY && Play() != nullptr;
}

int PlayTest::TimesOffered(UINT nId, LPARAM lValue) const
{
    int n = 0;
    for (const auto& c : m_mgr.m_commands)
        n += c.first == nId && (lValue == -1 || c.second == lValue);
    return n;
}

void PlayTest::SetVehicleStates(std::initializer_list<int> states)
{
    std::vector<int> v(states);
    // The manager is cleared first, so an empty list leaves no vehicles at all.
    g_TrainMgr.Clear();
    CTrainMgrTestAccess::SetVehicleCount(g_TrainMgr, (int)v.size());
    for (size_t i = 0; i < v.size() && i < (size_t)kMaxVehicles; ++i)
        CVehicleTestAccess::ForceState(CTrainMgrTestAccess::GetVehicleRecord(g_TrainMgr, (int)i), v[i]);
}

CZorGameState* PlayTest::CreateHarnessPlayState()
{
    return new CHarnessPlayState;
}

short PlayTest::AsyncKeyState(int nVirtKey)
{
    bool bHeld = (nVirtKey == VK_SHIFT && s_bShift) || (nVirtKey == VK_CONTROL && s_bControl) ||
                 (nVirtKey == VK_LBUTTON && s_bLeftButton);
    // The high bit is the one GetAsyncKeyState sets for a held key; every other key reads as up.
    return bHeld ? (short)0x8000 : 0;
}

int PlayTest::NextRandom()
{
    // An empty queue falls through to the seeded generator: the hook is removed for that one draw
    // so ZorRand does not call back here, and it is restored before returning.
    if (s_random.empty())
    {
        // The seeded generator under the queue.
        ZorSetRandSource(nullptr);
        int n = ZorRand();
        ZorSetRandSource(NextRandom);
        return n;
    }
    int n = s_random.front();
    s_random.pop_front();
    return n;
}
