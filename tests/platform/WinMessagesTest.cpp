/*
 * Exercises the Win32-style message layer: PostMessage queues a message on the host event queue
 * and PumpMessages later dispatches what was queued, while SendMessage dispatches at once.
 * Dispatch offers a message first to the target registered for its window and, if that target
 * declines, to the application target. A recording target logs every call and can decline or
 * repost commands. The fixture registers the application target before each test and, on teardown,
 * clears both targets and ends the queue. Further tests cover posting from a second thread,
 * telling the queue's own SDL events from foreign ones, and focus events.
 */
#include "platform/CMessageTarget.h"
#include "platform/WinClock.h"
#include "platform/WinMessages.h"
#include "platform/host/CHostEventQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace
{
// A fixed handle value that serves as the window for posts and sends and as the key for the
// per-window target.
HWND const kMainWindow = (HWND)0x1000;

class CRecordingTarget : public CMessageTarget
{
public:
    // One logged callback; equality compares the kind and both parameters so that whole call lists
    // can be compared.
    struct Call
    {
        std::string strKind;
        WPARAM wParam;
        LPARAM lParam;
        bool operator==(const Call& other) const
        {
            return strKind == other.strKind && wParam == other.wParam && lParam == other.lParam;
        }
    };

    bool OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        m_calls.push_back({"command", wParam, lParam});
        // Reposting is skipped when the command already carries the repost id, so each original
        // command yields one repost and the reposts never post again.
        if (m_nRepostId != 0 && LOWORD(wParam) != m_nRepostId)
            PostMessage(kMainWindow, WM_COMMAND, m_nRepostId, 0);
        // Returning false declines the command, which lets dispatch pass it on to the application
        // target.
        return m_bTakeCommands;
    }

    bool OnClose() override
    {
        m_calls.push_back({"close", 0, 0});
        return true;
    }

    bool OnSysCommand(WPARAM wParam, LPARAM lParam) override
    {
        m_calls.push_back({"syscommand", wParam, lParam});
        return m_bTakeCommands;
    }

    bool OnActivateApp(bool bActive, DWORD dwThreadId) override
    {
        m_calls.push_back({"activate", (WPARAM)bActive, (LPARAM)dwThreadId});
        return true;
    }

    std::vector<Call> m_calls;
    bool m_bTakeCommands = true;
    WORD m_nRepostId = 0;  // when set, every other command posts this one
};

class MessagesTest : public ::testing::Test
{
protected:
    void SetUp() override { SetApplicationMessageTarget(&m_app); }
    // Unregisters both targets and ends the queue so the next test begins with no target and no
    // queue left over.
    void TearDown() override
    {
        SetApplicationMessageTarget(nullptr);
        SetWindowMessageTarget(kMainWindow, nullptr);
        CHostEventQueue::Term();
    }
    CRecordingTarget m_app;
};
}

TEST_F(MessagesTest, PostedCommandsArriveAfterThePumpInPostingOrder)
{
    // PostMessage returns 0 once the message is queued; no handler runs until PumpMessages.
    EXPECT_EQ(0, PostMessage(kMainWindow, WM_COMMAND, 40010, 25));
    EXPECT_EQ(0, PostMessage(kMainWindow, WM_COMMAND, MAKELONG(40014, 1), -5));
    EXPECT_EQ(0, PostMessage(kMainWindow, WM_COMMAND, 40002, 0x7FFFFFFF));
    EXPECT_TRUE(m_app.m_calls.empty());

    // PumpMessages returns how many messages it dispatched.
    EXPECT_EQ(3, PumpMessages());
    std::vector<CRecordingTarget::Call> expected = {
        {"command", 40010, 25},
        {"command", (WPARAM)(DWORD)MAKELONG(40014, 1), -5},
        {"command", 40002, 0x7FFFFFFF},
    };
    EXPECT_EQ(expected, m_app.m_calls);
    // The high word 1 packed by MAKELONG survives the trip through the queue alongside the low
    // word 40014.
    EXPECT_EQ(1, HIWORD(m_app.m_calls[1].wParam));
    EXPECT_EQ(40014, LOWORD(m_app.m_calls[1].wParam));
    EXPECT_EQ(0, PumpMessages());
}

TEST_F(MessagesTest, MessagePostedByAHandlerWaitsForTheNextPump)
{
    m_app.m_nRepostId = 7;
    PostMessage(kMainWindow, WM_COMMAND, 1, 0);
    PostMessage(kMainWindow, WM_COMMAND, 2, 0);

    // The handler's reposts are queued during this pump but are not dispatched by it, so the count
    // covers only the two messages queued before it began.
    EXPECT_EQ(2, PumpMessages());
    ASSERT_EQ(2u, m_app.m_calls.size());
    EXPECT_EQ(2, PumpMessages());  // the two reposts, in order
    ASSERT_EQ(4u, m_app.m_calls.size());
    EXPECT_EQ(7u, m_app.m_calls[2].wParam);
    EXPECT_EQ(7u, m_app.m_calls[3].wParam);
}

TEST_F(MessagesTest, CloseAndSystemCommandsReachTheirTargetsAndOtherMessagesReachNobody)
{
    // The pump counts WM_CHAR but no target handles it, so only the system command and the close
    // are logged.
    PostMessage(kMainWindow, WM_SYSCOMMAND, 61472, 99);
    PostMessage(kMainWindow, WM_CHAR, 'a', 0);
    PostMessage(kMainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(3, PumpMessages());
    // A posted system command carries no lParam.
    std::vector<CRecordingTarget::Call> expected = {{"syscommand", 61472, 0}, {"close", 0, 0}};
    EXPECT_EQ(expected, m_app.m_calls);
}

TEST_F(MessagesTest, SystemCommandsGoToTheWindowFirst)
{
    CRecordingTarget window;
    SetWindowMessageTarget(kMainWindow, &window);
    PostMessage(kMainWindow, WM_SYSCOMMAND, 61472, 0);
    // Posting alone reaches no target; the window target gets the message only when it is pumped.
    EXPECT_TRUE(window.m_calls.empty());
    EXPECT_EQ(1, PumpMessages());
    std::vector<CRecordingTarget::Call> expected = {{"syscommand", 61472, 0}};
    EXPECT_EQ(expected, window.m_calls);
    // Once the window takes the command, it is not offered to the application.
    EXPECT_TRUE(m_app.m_calls.empty());

    // Declined by the window, a sent one goes on to the application at once.
    window.m_bTakeCommands = false;
    EXPECT_EQ(0, SendMessage(kMainWindow, WM_SYSCOMMAND, 0xF030, 5));
    ASSERT_EQ(1u, m_app.m_calls.size());
    EXPECT_EQ((CRecordingTarget::Call{"syscommand", 0xF030, 5}), m_app.m_calls[0]);
    m_app.m_bTakeCommands = false;
    // When both targets decline, SendMessage reports MSGERR_NOT_HANDLED.
    EXPECT_EQ(MSGERR_NOT_HANDLED, SendMessage(kMainWindow, WM_SYSCOMMAND, 0xF030, 0));
}

TEST_F(MessagesTest, SentCommandIsHandledBeforeSendReturns)
{
    CRecordingTarget window;
    window.m_bTakeCommands = false;
    SetWindowMessageTarget(kMainWindow, &window);

    // The window declines, so the command travels on to the application.
    EXPECT_EQ(0, SendMessage(kMainWindow, WM_COMMAND, 40020, 3));
    ASSERT_EQ(1u, window.m_calls.size());
    ASSERT_EQ(1u, m_app.m_calls.size());
    EXPECT_EQ(40020u, m_app.m_calls[0].wParam);
    EXPECT_EQ(3, m_app.m_calls[0].lParam);

    // A null window goes to the application directly.
    EXPECT_EQ(0, SendMessage(nullptr, WM_COMMAND, 40021, 0));
    EXPECT_EQ(1u, window.m_calls.size());
    EXPECT_EQ(2u, m_app.m_calls.size());

    // Private messages are taken by nobody, a close among them.
    EXPECT_EQ(MSGERR_NOT_HANDLED, SendMessage(kMainWindow, WM_CLOSE, 0, 0));
    m_app.m_bTakeCommands = false;
    // The application declining a command gives MSGERR_NOT_HANDLED, yet its call is still logged,
    // making three.
    EXPECT_EQ(MSGERR_NOT_HANDLED, SendMessage(kMainWindow, WM_COMMAND, 1, 0));
    EXPECT_EQ(3u, m_app.m_calls.size());
    // Sent messages are never queued, so there is nothing left to pump.
    EXPECT_EQ(0, PumpMessages());
}

namespace
{
const int kPostsPerThread = 500;
// Each thread puts its tag in the command's high word and its post index in the low word and in
// lParam; the tags index nNext below, so they must stay 1 and 2.
const WORD kWorkerTag = 1;
const WORD kMainTag = 2;

// An SDL thread, so that SDL frees its per-thread data when the thread ends.
SDL_Thread* StartPoster(SDL_ThreadFunction pfnBody, void* pData)
{
    return SDL_CreateThread(pfnBody, "poster", pData);
}
}

TEST_F(MessagesTest, PostsFromAnotherThreadWhileTheLoopPumpsArriveOnceInOrder)
{
    // The main thread starts the queue; the worker posts while the main loop posts and pumps.
    ASSERT_TRUE(CHostEventQueue::Init());
    std::atomic<bool> bWorkerDone(false);
    SDL_Thread* pPoster = StartPoster(
        [](void* pDone) -> int {
            for (int i = 0; i < kPostsPerThread; i++)
                PostMessage(kMainWindow, WM_COMMAND, MAKELONG(i, kWorkerTag), i);
            static_cast<std::atomic<bool>*>(pDone)->store(true);
            return 0;
        },
        &bWorkerDone);
    ASSERT_NE(nullptr, pPoster);

    int nMainPosted = 0;
    for (;;)
    {
        // The flag is read before this iteration's pump. If the worker had finished by then, all
        // its posts were queued before the pump began, so a pump that finds nothing proves none
        // are left. Read after the pump, the flag could be set after posts that the pump never
        // saw.
        bool bDone = bWorkerDone.load();
        if (nMainPosted < kPostsPerThread)
        {
            EXPECT_EQ(0, PostMessage(kMainWindow, WM_COMMAND, MAKELONG(nMainPosted, kMainTag),
                                     nMainPosted));
            nMainPosted++;
        }
        // Once the worker has finished, one more pump takes everything it posted.
        if (PumpMessages() == 0 && bDone && nMainPosted == kPostsPerThread)
            break;
    }
    SDL_WaitThread(pPoster, nullptr);

    // Slot 0 is unused; slots 1 and 2 hold the next low word expected from each tag, so any loss,
    // duplicate or reordering within one thread fails the check.
    int nNext[3] = {0, 0, 0};
    for (const CRecordingTarget::Call& call : m_app.m_calls)
    {
        WORD nTag = HIWORD(call.wParam);
        ASSERT_TRUE(nTag == kWorkerTag || nTag == kMainTag) << call.wParam;
        EXPECT_EQ(nNext[nTag], (int)LOWORD(call.wParam)) << "thread " << nTag;
        EXPECT_EQ((LPARAM)LOWORD(call.wParam), call.lParam);
        nNext[nTag] = LOWORD(call.wParam) + 1;
    }
    EXPECT_EQ(kPostsPerThread, nNext[kWorkerTag]);
    EXPECT_EQ(kPostsPerThread, nNext[kMainTag]);
    // 1000 calls in all, with 500 per tag reached in order, means each post arrived exactly once.
    EXPECT_EQ(2u * kPostsPerThread, m_app.m_calls.size());
}

TEST_F(MessagesTest, PostFromAnotherThreadNeverStartsTheQueue)
{
    // Requires that SDL's events subsystem is not running when the test starts.
    ASSERT_EQ(0u, SDL_WasInit(SDL_INIT_EVENTS));
    LONG nResult = 0;
    SDL_Thread* pPoster = StartPoster(
        [](void* pResult) -> int {
            *static_cast<LONG*>(pResult) = PostMessage(kMainWindow, WM_COMMAND, 7, 7);
            return 0;
        },
        &nResult);
    ASSERT_NE(nullptr, pPoster);
    SDL_WaitThread(pPoster, nullptr);
    // A post from another thread while no queue exists fails with MSGERR_QUEUE and leaves SDL's
    // events subsystem uninitialised.
    EXPECT_EQ(MSGERR_QUEUE, nResult);
    EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_EVENTS));
    // The refused post was not kept for later.
    EXPECT_EQ(0, PumpMessages());
}

TEST_F(MessagesTest, HostLoopDispatchesOnlyItsOwnEvents)
{
    ASSERT_TRUE(CHostEventQueue::Init());
    SDL_Event other;
    SDL_zero(other);
    // A type registered elsewhere: the queue must let it pass to the host loop rather than claim
    // it.
    other.type = SDL_RegisterEvents(1);  // somebody else's user event
    PostMessage(kMainWindow, WM_COMMAND, 5, 6);
    SDL_PushEvent(&other);

    int nOurs = 0, nOthers = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        if (CHostEventQueue::IsMessageEvent(event))
        {
            // Dispatch returns 0 for an event it handled.
            EXPECT_EQ(0, CHostEventQueue::Dispatch(event));
            nOurs++;
        }
        else if (event.type == other.type)
            nOthers++;
    }
    EXPECT_EQ(1, nOurs);
    EXPECT_EQ(1, nOthers);
    ASSERT_EQ(1u, m_app.m_calls.size());
    EXPECT_EQ(5u, m_app.m_calls[0].wParam);
    // Dispatching the foreign event directly is refused rather than misread.
    EXPECT_EQ(MSGERR_NOT_HANDLED, CHostEventQueue::Dispatch(other));
}

TEST_F(MessagesTest, FocusChangesActivateTheApplication)
{
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Focus lost and focus gained become OnActivateApp calls with false and true and the current
    // thread id; a window move is not handled.
    EXPECT_EQ(0, CHostEventQueue::Dispatch(event));
    event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    EXPECT_EQ(0, CHostEventQueue::Dispatch(event));
    event.window.event = SDL_WINDOWEVENT_MOVED;
    EXPECT_EQ(MSGERR_NOT_HANDLED, CHostEventQueue::Dispatch(event));

    LPARAM lThread = (LPARAM)GetCurrentThreadId();
    std::vector<CRecordingTarget::Call> expected = {{"activate", 0, lThread},
                                                    {"activate", 1, lThread}};
    EXPECT_EQ(expected, m_app.m_calls);
}
