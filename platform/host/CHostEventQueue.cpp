#include "platform/host/CHostEventQueue.h"

#include "platform/WinClock.h"
#include "platform/WinMessages.h"
#include "platform/WinThreads.h"

#include <map>
#include <mutex>

namespace
{
struct QueueState
{
    std::mutex mutex;
    Uint32 uFirstType = 0;  // command events; private messages use uFirstType + 1
    bool bOwnsSubsystem = false;
    bool bReady = false;    // the event system runs and our types are registered
    CMessageTarget* pApplication = nullptr;
    CMessageTarget* pModal = nullptr; // takes posted commands while a modal loop waits
    std::map<HWND, CMessageTarget*> windows;
};

QueueState& State()
{
    static QueueState s_state;
    return s_state;
}

CMessageTarget* FindWindowTarget(HWND hWnd)
{
    QueueState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    auto it = state.windows.find(hWnd);
    return it == state.windows.end() ? nullptr : it->second;
}

CMessageTarget* ApplicationTarget()
{
    QueueState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.pApplication;
}

CMessageTarget* ModalTarget()
{
    QueueState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.pModal;
}

Uint32 FirstType()
{
    QueueState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.uFirstType;
}
}

bool CHostEventQueue::Init()
{
    QueueState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
    {
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
            return false;
        state.bOwnsSubsystem = true;
    }
    if (state.uFirstType == 0)
    {
        // The numbers stay ours for the life of the process, across Term and Init.
        Uint32 uFirst = SDL_RegisterEvents(2);
        if (uFirst == (Uint32)-1)
            return false;
        state.uFirstType = uFirst;
    }
    state.bReady = true;
    return true;
}

void CHostEventQueue::Term()
{
    QueueState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.bReady = false;
    if (state.uFirstType != 0 && SDL_WasInit(SDL_INIT_EVENTS) != 0)
        SDL_FlushEvents(state.uFirstType, state.uFirstType + 1);
    if (state.bOwnsSubsystem)
    {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        state.bOwnsSubsystem = false;
    }
}

LONG CHostEventQueue::Post(HWND hWnd, UINT uMsg, DWORD dwParam, DWORD dwLParam)
{
    // Only the main thread starts the event system; another thread posts into a running one.
    if (ThreadIsMain() && !Init())
        return MSGERR_QUEUE;

    SDL_Event event;
    SDL_zero(event);
    event.user.data1 = hWnd;
    if (uMsg == WM_COMMAND)
    {
        // A command carries its id in the code and its 32-bit value in the second pointer.
        event.user.code = (Sint32)dwParam;
        event.user.data2 = (void*)(uintptr_t)dwLParam;
    }
    else
    {
        event.user.code = (Sint32)uMsg;
        if (uMsg == WM_KEYDOWN || uMsg == WM_KEYUP || uMsg == WM_CHAR)
        {
            // A key message carries only its character byte.
            event.user.data1 = (void*)(uintptr_t)(dwParam & 0xFF);
        }
        else
        {
            event.user.data1 = (void*)(uintptr_t)dwParam;
            event.user.data2 = (void*)(uintptr_t)dwLParam;
        }
    }

    // Held across the push so that Term cannot stop the event system under a poster.
    QueueState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.bReady)
        return MSGERR_QUEUE;
    event.type = uMsg == WM_COMMAND ? state.uFirstType : state.uFirstType + 1;
    return SDL_PushEvent(&event) == 1 ? 0 : MSGERR_QUEUE;
}

LONG CHostEventQueue::Send(HWND hWnd, UINT uMsg, DWORD dwParam, DWORD dwLParam)
{
    if (uMsg == WM_COMMAND)
        return RouteCommand(hWnd, dwParam, dwLParam);
    // Every other sent message is a private event that no target takes.
    return MSGERR_NOT_HANDLED;
}

bool CHostEventQueue::IsMessageEvent(const SDL_Event& event)
{
    Uint32 uFirst = FirstType();
    return uFirst != 0 && (event.type == uFirst || event.type == uFirst + 1);
}

LONG CHostEventQueue::Dispatch(const SDL_Event& event)
{
    if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                                          event.window.event == SDL_WINDOWEVENT_FOCUS_LOST))
    {
        CMessageTarget* pApplication = ApplicationTarget();
        bool bActive = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        return pApplication && pApplication->OnActivateApp(bActive, GetCurrentThreadId())
                   ? 0
                   : MSGERR_NOT_HANDLED;
    }
    Uint32 uFirst = FirstType();
    if (uFirst == 0)
        return MSGERR_NOT_HANDLED;
    if (event.type == uFirst)
    {
        if (CMessageTarget* pModal = ModalTarget())
        {
            pModal->OnCommand((WPARAM)(DWORD)event.user.code, (LPARAM)(int32_t)(uintptr_t)event.user.data2);
            return 0;
        }
        return RouteCommand((HWND)event.user.data1, (DWORD)event.user.code,
                            (DWORD)(uintptr_t)event.user.data2);
    }
    if (event.type == uFirst + 1 && event.user.code == WM_CLOSE)
        return RouteClose();
    return MSGERR_NOT_HANDLED;
}

int CHostEventQueue::Pump()
{
    Uint32 uFirst = FirstType();
    if (uFirst == 0 || SDL_WasInit(SDL_INIT_EVENTS) == 0)
        return 0;
    // Only what is queued now: messages posted by the handlers wait for the next pump.
    int nQueued = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, uFirst, uFirst + 1);
    int nDelivered = 0;
    for (int i = 0; i < nQueued; i++)
    {
        SDL_Event event;
        if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, uFirst, uFirst + 1) != 1)
            break;
        Dispatch(event);
        nDelivered++;
    }
    return nDelivered;
}

void CHostEventQueue::SetApplicationTarget(CMessageTarget* pTarget)
{
    QueueState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.pApplication = pTarget;
}

CMessageTarget* CHostEventQueue::SetModalTarget(CMessageTarget* pTarget)
{
    QueueState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    CMessageTarget* pOld = state.pModal;
    state.pModal = pTarget;
    return pOld;
}

void CHostEventQueue::SetWindowTarget(HWND hWnd, CMessageTarget* pTarget)
{
    QueueState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (pTarget)
        state.windows[hWnd] = pTarget;
    else
        state.windows.erase(hWnd);
}

LONG CHostEventQueue::RouteCommand(HWND hWnd, DWORD dwParam, DWORD dwLParam)
{
    // The value is a 32-bit quantity: a negative value posted comes back negative.
    WPARAM wParam = (WPARAM)dwParam;
    LPARAM lParam = (LPARAM)(int32_t)dwLParam;
    CMessageTarget* pWindow = hWnd ? FindWindowTarget(hWnd) : nullptr;
    if (pWindow && pWindow->OnCommand(wParam, lParam))
        return 0;
    CMessageTarget* pApplication = ApplicationTarget();
    if (pApplication && pApplication != pWindow && pApplication->OnCommand(wParam, lParam))
        return 0;
    return MSGERR_NOT_HANDLED;
}

LONG CHostEventQueue::RouteClose()
{
    CMessageTarget* pApplication = ApplicationTarget();
    return pApplication && pApplication->OnClose() ? 0 : MSGERR_NOT_HANDLED;
}
