/*
 * Converts SDL events into HostEvent records and runs the wait behind WaitHostEvent. Wait polls or
 * blocks on SDL's queue, offers posted messages and window events to CHostEventQueue::Dispatch
 * first, and converts what is left with Convert against the main window. It then turns accelerator
 * key downs into posted WM_COMMAND messages and undoes a maximize. FlushHostEvents drops pending
 * key downs or mouse-button downs, and only once CHostEventQueue::Init or another caller has
 * started SDL's event subsystem.
 */
#include "platform/host/CHostInput.h"

#include "platform/host/CHostEventQueue.h"
#include "platform/host/CHostKeyTable.h"
#include "platform/host/CHostWindow.h"

#include "platform/WinAccelerators.h"

namespace
{
// Only Shift and Control are carried over; Alt, GUI and the lock keys are dropped here.
DWORD ModifiersOf(Uint16 uModifiers)
{
    DWORD dw = 0;
    if (uModifiers & KMOD_SHIFT)
        dw |= HOSTMOD_SHIFT;
    if (uModifiers & KMOD_CTRL)
        dw |= HOSTMOD_CONTROL;
    return dw;
}

// Buttons other than these three give 0, which Convert treats as an event of no interest.
int ButtonOf(Uint8 uButton)
{
    switch (uButton)
    {
    case SDL_BUTTON_LEFT:
        return HOSTBUTTON_PRIMARY;
    case SDL_BUTTON_RIGHT:
        return HOSTBUTTON_SECONDARY;
    case SDL_BUTTON_MIDDLE:
        return HOSTBUTTON_MIDDLE;
    default:
        return 0;
    }
}

// Events of no particular window (id 0) count as the game window's.
bool IsOurWindow(Uint32 uWindowId, CHostWindow* pWindow)
{
    // A null window, or one without an SDL window yet, accepts every event, so conversion works
    // before the window exists.
    return uWindowId == 0 || !pWindow || !pWindow->GetSDLWindow() ||
           SDL_GetWindowID(pWindow->GetSDLWindow()) == uWindowId;
}

void SetPosition(CHostWindow* pWindow, int nWinX, int nWinY, HostEvent* pEvent)
{
    // Without a window, SDL's window coordinates pass through unchanged.
    if (pWindow)
        pWindow->WindowToPlayfield(nWinX, nWinY, &pEvent->x, &pEvent->y);
    else
    {
        pEvent->x = nWinX;
        pEvent->y = nWinY;
    }
}
}

bool CHostInput::Convert(const SDL_Event& event, Uint16 uModifiers, CHostWindow* pWindow,
                         HostEvent* pEvent)
{
    *pEvent = HostEvent();
    // Taken from the state passed in so mouse and window events carry it; key events replace it
    // with the state recorded in the event itself.
    pEvent->dwModifiers = ModifiersOf(uModifiers);
    switch (event.type)
    {
    case SDL_QUIT:
        pEvent->nKind = HOSTEVENT_CLOSE;
        return true;
    // Window events not listed below, focus changes among them, return false here; Wait has
    // already offered them to Dispatch.
    case SDL_WINDOWEVENT:
        if (!IsOurWindow(event.window.windowID, pWindow))
            return false;
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_EXPOSED:
            pEvent->nKind = HOSTEVENT_PAINT;
            return true;
        case SDL_WINDOWEVENT_MOVED:
            pEvent->nKind = HOSTEVENT_MOVED;
            pEvent->x = event.window.data1;
            pEvent->y = event.window.data2;
            return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            pEvent->nKind = HOSTEVENT_RESIZED;
            pEvent->x = event.window.data1;
            pEvent->y = event.window.data2;
            return true;
        case SDL_WINDOWEVENT_CLOSE:
            pEvent->nKind = HOSTEVENT_CLOSE;
            return true;
        case SDL_WINDOWEVENT_MAXIMIZED:
            pEvent->nKind = HOSTEVENT_ZOOM;
            return true;
        default:
            return false;
        }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Mouse events that SDL synthesises from touch are dropped, so one touch is not delivered
        // twice.
        if (!IsOurWindow(event.button.windowID, pWindow) || event.button.which == SDL_TOUCH_MOUSEID)
            return false;
        pEvent->nButton = ButtonOf(event.button.button);
        if (pEvent->nButton == 0)
            return false;
        pEvent->nKind = event.type == SDL_MOUSEBUTTONDOWN ? HOSTEVENT_MOUSEDOWN : HOSTEVENT_MOUSEUP;
        pEvent->nClicks = event.button.clicks;
        SetPosition(pWindow, event.button.x, event.button.y, pEvent);
        return true;
    case SDL_MOUSEMOTION:
        if (!IsOurWindow(event.motion.windowID, pWindow) || event.motion.which == SDL_TOUCH_MOUSEID)
            return false;
        pEvent->nKind = HOSTEVENT_MOUSEMOVE;
        SetPosition(pWindow, event.motion.x, event.motion.y, pEvent);
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        // A held key gives one key down: repeats are dropped.
        if (!IsOurWindow(event.key.windowID, pWindow) || event.key.repeat != 0)
            return false;
        const HostKey* pKey = CHostKeyTable::Find(event.key.keysym.sym, event.key.keysym.scancode);
        if (!pKey)
            return false;
        pEvent->dwModifiers = ModifiersOf(event.key.keysym.mod);
        pEvent->nKind = event.type == SDL_KEYDOWN ? HOSTEVENT_KEYDOWN : HOSTEVENT_KEYUP;
        pEvent->nKeyCode = pKey->nKeyCode;
        pEvent->chChar = CHostKeyTable::CharOf(*pKey, event.key.keysym.mod);
        return true;
    }
    default:
        return false;
    }
}

bool CHostInput::Wait(HostEvent* pEvent, DWORD dwTimeoutMs)
{
    *pEvent = HostEvent();
    if (!CHostEventQueue::Init())
        return false;
    SDL_Event event;
    // SDL takes a signed int timeout, so larger values are clamped to 0x7FFFFFFF; a zero timeout
    // polls without blocking.
    int nTimeout = dwTimeoutMs > 0x7FFFFFFF ? 0x7FFFFFFF : (int)dwTimeoutMs;
    int nGot = nTimeout == 0 ? SDL_PollEvent(&event) : SDL_WaitEventTimeout(&event, nTimeout);
    // Timeout or error: pEvent stays the empty record set above.
    if (nGot != 1)
        return false;
    // Our messages end the call here whether taken or not, so they never reach Convert; a window
    // event ends it only when Dispatch took it, otherwise it falls through to be converted.
    if (CHostEventQueue::IsMessageEvent(event) || event.type == SDL_WINDOWEVENT)
    {
        // Posted messages and focus changes go to their targets here.
        if (CHostEventQueue::Dispatch(event) == 0 || CHostEventQueue::IsMessageEvent(event))
            return true;
    }
    CHostWindow* pMain = CHostWindow::GetMain();
    // Mouse events use SDL's live modifier state at this moment.
    Convert(event, (Uint16)SDL_GetModState(), pMain, pEvent);
    if (pEvent->nKind == HOSTEVENT_KEYDOWN)
    {
        // A key equivalent of the accelerator menu becomes its command, not a key.
        UINT nCommand = FindAcceleratorCommand(pEvent->nKeyCode, pEvent->dwModifiers);
        // Without a main window there is no handle to post to, so the key is returned as an
        // ordinary key down.
        if (nCommand != 0 && pMain)
        {
            PostMessage(pMain->GetHandle(), WM_COMMAND, nCommand, 0);
            *pEvent = HostEvent();
        }
    }
    else if (pEvent->nKind == HOSTEVENT_ZOOM && pMain)
        pMain->UndoMaximize();
    // True means an event was taken off the queue, even when pEvent ends as HOSTEVENT_NONE after a
    // dispatch, an ignored event or an accelerator.
    return true;
}

bool WaitHostEvent(HostEvent* pEvent, DWORD dwTimeoutMs)
{
    return CHostInput::Wait(pEvent, dwTimeoutMs);
}

void FlushHostEvents(UINT uKind)
{
    // With the subsystem not started there is no queue to flush.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
        return;
    // Pumping first moves events still pending in the system into SDL's queue so the flush reaches
    // them; kinds other than the two below flush nothing.
    SDL_PumpEvents();
    if (uKind == WM_KEYDOWN)
        SDL_FlushEvent(SDL_KEYDOWN);
    else if (uKind == WM_LBUTTONDOWN)
        SDL_FlushEvent(SDL_MOUSEBUTTONDOWN);
}
