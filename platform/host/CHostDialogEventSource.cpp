/*
 * Turns SDL events into dialog events: left-button presses, releases and motion in playfield
 * coordinates of the main window, a fixed set of editing and navigation keys, and typed text.
 * NextEvent blocks for the next event and hands posted messages to CHostEventQueue::Dispatch on
 * the way. It returns only for an event that Translate accepts. A quit request ends the wait and
 * is left in the queue.
 */
#include "platform/host/CHostDialogEventSource.h"

#include "platform/host/CHostEventQueue.h"
#include "platform/host/CHostWindow.h"

#include <SDL.h>

#include <cstring>

namespace
{
// Keys outside this table are dropped by Translate; keypad Enter acts as Return.
const struct
{
    SDL_Keycode sdl;
    int key;
} kKeys[] = {
    {SDLK_TAB, DLGKEY_TAB},         {SDLK_RETURN, DLGKEY_RETURN}, {SDLK_KP_ENTER, DLGKEY_RETURN},
    {SDLK_ESCAPE, DLGKEY_ESCAPE},   {SDLK_BACKSPACE, DLGKEY_BACKSPACE}, {SDLK_DELETE, DLGKEY_DELETE},
    {SDLK_LEFT, DLGKEY_LEFT},       {SDLK_RIGHT, DLGKEY_RIGHT},   {SDLK_HOME, DLGKEY_HOME},
    {SDLK_END, DLGKEY_END},
};

DWORD FlagsOf(Uint16 mod)
{
    // Only Shift and Control on either side are reported; Alt and other modifiers are ignored.
    return ((mod & KMOD_SHIFT) ? DLGFLAG_SHIFT : 0) | ((mod & KMOD_CTRL) ? DLGFLAG_CONTROL : 0);
}

void ToPlayfield(int x, int y, DIALOGEVENT* p)
{
    p->x = x;
    p->y = y;
    // Without a main window the coordinates stay as SDL gave them.
    if (CHostWindow* pWnd = CHostWindow::GetMain())
        pWnd->WindowToPlayfield(x, y, &p->x, &p->y);
}
} // namespace

bool CHostDialogEventSource::Translate(const SDL_Event& e, DIALOGEVENT* p)
{
    // Zeroing leaves unused fields at zero and keeps szText terminated, because the strncpy below
    // copies at most one byte less than its size; longer text is cut.
    memset(p, 0, sizeof(*p));
    switch (e.type)
    {
    case SDL_MOUSEMOTION:
        p->eKind = DLGEV_MOUSEMOVE;
        // Motion carries the left button's state so a drag can be followed; the modifiers are read
        // at this moment, not from the event.
        p->dwFlags = FlagsOf(SDL_GetModState()) | ((e.motion.state & SDL_BUTTON_LMASK) ? DLGFLAG_LBUTTON : 0);
        ToPlayfield(e.motion.x, e.motion.y, p);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT)
            return false;
        p->eKind = e.type == SDL_MOUSEBUTTONDOWN ? DLGEV_MOUSEDOWN : DLGEV_MOUSEUP;
        p->dwFlags = FlagsOf(SDL_GetModState()) | (e.type == SDL_MOUSEBUTTONDOWN ? DLGFLAG_LBUTTON : 0);
        ToPlayfield(e.button.x, e.button.y, p);
        return true;
    case SDL_KEYDOWN:
        for (const auto& k : kKeys)
        {
            if (k.sdl == e.key.keysym.sym)
            {
                p->eKind = DLGEV_KEY;
                p->nKey = k.key;
                p->dwFlags = FlagsOf(e.key.keysym.mod);
                return true;
            }
        }
        return false;
    case SDL_TEXTINPUT:
        // A typed blank also works the focused button; text fields take it as text.
        if (strcmp(e.text.text, " ") == 0)
        {
            p->eKind = DLGEV_KEY;
            p->nKey = DLGKEY_SPACE;
            return true;
        }
        p->eKind = DLGEV_TEXT;
        strncpy(p->szText, e.text.text, sizeof(p->szText) - 1);
        return true;
    default:
        return false;
    }
}

bool CHostDialogEventSource::NextEvent(DIALOGEVENT* pEvent)
{
    SDL_Event e;
    // Waits without taking, so that a quit request stays at the head of the queue.
    while (SDL_WaitEvent(nullptr))
    {
        // Nothing peeked means the wait woke without a queued event, so it waits again.
        if (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0)
            continue;
        if (e.type == SDL_QUIT)
            return false;
        SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (CHostEventQueue::IsMessageEvent(e))
        {
            CHostEventQueue::Dispatch(e);
            continue;
        }
        if (Translate(e, pEvent))
            return true;
    }
    // SDL_WaitEvent returns 0 on an error, and the dialog then ends as it does on quit.
    return false;
}
