// Carries posted window messages through the SDL event queue as two user event types
// (commands, and private messages) and routes them to the registered message targets.
// The host window's loop hands every SDL event it polls to Dispatch, which also turns
// the window's focus changes into application activation; PumpMessages takes only our
// messages. Static service: initialised on first use, Term drops what is still queued.
// Posting is safe from any thread; everything else is main-thread only.
#pragma once

#include "platform/CMessageTarget.h"
#include "platform/WinTypes.h"

#include <SDL.h>

class CHostEventQueue
{
public:
    // Starts SDL's event subsystem and registers the user event types; true when ready.
    // Main thread only; called by every post from it; safe to call again.
    static bool Init();

    // Drops queued messages and releases the event subsystem if Init started it.
    static void Term();

    // Safe from any thread. Off the main thread it fails with MSGERR_QUEUE until the main
    // thread has started the queue (Init, or a post of its own).
    static LONG Post(HWND hWnd, UINT uMsg, DWORD dwParam, DWORD dwLParam);
    static LONG Send(HWND hWnd, UINT uMsg, DWORD dwParam, DWORD dwLParam);

    // Whether the event is one of our posted messages.
    static bool IsMessageEvent(const SDL_Event& event);

    // Routes one of our messages, or a window focus change (gained: OnActivateApp(true),
    // lost: OnActivateApp(false)), to the application target. 0 when taken,
    // MSGERR_NOT_HANDLED when nobody took it or the event is none of these.
    static LONG Dispatch(const SDL_Event& event);

    static int Pump();

    static void SetApplicationTarget(CMessageTarget* pTarget);
    static void SetWindowTarget(HWND hWnd, CMessageTarget* pTarget);
    // The modal loop's target of posted commands (null: none); returns the one replaced.
    static CMessageTarget* SetModalTarget(CMessageTarget* pTarget);

private:
    static LONG RouteCommand(HWND hWnd, DWORD dwParam, DWORD dwLParam);
    static LONG RouteClose();
};
