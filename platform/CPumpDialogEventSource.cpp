/*
 * Turns host input events and posted commands into dialog events for a modal dialog. NextEvent
 * makes the object the modal command target, so that OnCommand queues commands in a fixed ring,
 * and then pumps host events through Filter, which keeps the first one Translate accepts. Queued
 * commands are handed out before any further pumping, oldest first.
 */
#include "platform/CPumpDialogEventSource.h"

#include "platform/WinKeys.h"

#include <cstring>

namespace
{
// Host key codes that become dialog keys; both Enter keys give DLGKEY_RETURN.
const struct
{
    int nKeyCode;
    int nKey;
} kKeys[] = {
    {VKEY_TAB, DLGKEY_TAB},       {VKEY_RETURN, DLGKEY_RETURN}, {VKEY_PAD_ENTER, DLGKEY_RETURN},
    {VKEY_ESCAPE, DLGKEY_ESCAPE}, {VKEY_BACKSPACE, DLGKEY_BACKSPACE}, {VKEY_DELETE, DLGKEY_DELETE},
    {VKEY_LEFT, DLGKEY_LEFT},     {VKEY_RIGHT, DLGKEY_RIGHT},   {VKEY_HOME, DLGKEY_HOME},
    {VKEY_END, DLGKEY_END},       {VKEY_SPACE, DLGKEY_SPACE},
};

// Only shift and control reach the dialog; every other modifier is dropped.
DWORD FlagsOf(DWORD dwModifiers)
{
    return ((dwModifiers & HOSTMOD_SHIFT) ? DLGFLAG_SHIFT : 0) | ((dwModifiers & HOSTMOD_CONTROL) ? DLGFLAG_CONTROL : 0);
}

struct Catch
{
    DIALOGEVENT* pEvent;
    bool bGot;
};

// Accepts at most one event per Catch: once one is caught, later events are refused.
bool Filter(const HostEvent& event, void* pContext)
{
    Catch* pCatch = (Catch*)pContext;
    if (pCatch->bGot || !CPumpDialogEventSource::Translate(event, pCatch->pEvent))
        return false;
    pCatch->bGot = true;
    return true;
}
} // namespace

bool CPumpDialogEventSource::Translate(const HostEvent& e, DIALOGEVENT* p)
{
    // Zeroing first leaves the text ending after its one character and every unused field zero.
    memset(p, 0, sizeof(*p));
    p->x = e.x;
    p->y = e.y;
    p->dwFlags = FlagsOf(e.dwModifiers);
    switch (e.nKind)
    {
    case HOSTEVENT_MOUSEMOVE:
        p->eKind = DLGEV_MOUSEMOVE;
        return true;
    case HOSTEVENT_MOUSEDOWN:
    case HOSTEVENT_MOUSEUP:
        // Only the primary button counts, and only a press carries DLGFLAG_LBUTTON.
        if (e.nButton != HOSTBUTTON_PRIMARY)
            return false;
        p->eKind = e.nKind == HOSTEVENT_MOUSEDOWN ? DLGEV_MOUSEDOWN : DLGEV_MOUSEUP;
        if (e.nKind == HOSTEVENT_MOUSEDOWN)
            p->dwFlags |= DLGFLAG_LBUTTON;
        return true;
    case HOSTEVENT_KEYDOWN:
        // The table is searched first, so Tab and Space arrive as keys rather than text.
        for (const auto& k : kKeys)
        {
            if (k.nKeyCode == e.nKeyCode)
            {
                p->eKind = DLGEV_KEY;
                p->nKey = k.nKey;
                return true;
            }
        }
        // Printable characters are typed text.
        if (e.chChar >= 32 && e.chChar < 127 && !(e.dwModifiers & HOSTMOD_CONTROL))
        {
            p->eKind = DLGEV_TEXT;
            p->szText[0] = (char)e.chChar;
            return true;
        }
        return false;
    default:
        return false;
    }
}

CPumpDialogEventSource::CPumpDialogEventSource() : m_nFirstCommand(0), m_nCommands(0)
{
    memset(m_awCommands, 0, sizeof(m_awCommands));
}

bool CPumpDialogEventSource::OnCommand(WPARAM wParam, LPARAM)
{
    if (m_nCommands < kMaxCommands)
    {
        // A full ring drops the command but still reports it as taken.
        m_awCommands[(m_nFirstCommand + m_nCommands) % kMaxCommands] = wParam;
        ++m_nCommands;
    }
    return true; // the dialog has it, as a modal window takes every command
}

bool CPumpDialogEventSource::TakeCommand(DIALOGEVENT* pEvent)
{
    if (m_nCommands == 0)
        return false;
    memset(pEvent, 0, sizeof(*pEvent));
    pEvent->eKind = DLGEV_COMMAND;
    // nCommand holds wParam as an int, including the notification code in its high 16 bits.
    pEvent->nCommand = (int)m_awCommands[m_nFirstCommand];
    m_nFirstCommand = (m_nFirstCommand + 1) % kMaxCommands;
    --m_nCommands;
    return true;
}

bool CPumpDialogEventSource::NextEvent(DIALOGEVENT* pEvent)
{
    // The previous target is kept and restored on every exit, so nested dialogs hand commands back
    // in turn.
    CMessageTarget* pOuter = SetModalCommandTarget(this);
    Catch c = {pEvent, false};
    bool bOk = true;
    while (!c.bGot && !TakeCommand(pEvent))
    {
        // Each step waits up to kStepWaitMs; a failed step ends the wait with false and no event.
        if (!RunPumpStep(Filter, &c, kStepWaitMs))
        {
            bOk = false;
            break;
        }
    }
    SetModalCommandTarget(pOuter);
    return bOk;
}
