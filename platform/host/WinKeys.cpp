/*
 * Reports keyboard and mouse state. The key map comes from an installed override, else from X11
 * before SDL events are up, else from SDL's scancode state via CHostKeyTable. GetAsyncKeyState
 * reads mouse buttons, Shift and Control from SDL unless a hook is installed, and the double-click
 * time comes from SDL's hint.
 */
#include "platform/WinKeys.h"

#include "platform/host/CHostKeyTable.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace
{
bool g_bOverride = false;
BYTE g_abOverride[KEYBOARD_MAP_BYTES];
}

// Before any window exists the event layer knows no key state; on an X11 desktop the server
// can still be asked for its keymap (the library is loaded only for this). Only the Shift
// keys are read: that is all a start-up check needs. False where it cannot tell.
static bool ReadX11ShiftHeld(bool* pbHeld)
{
    // Without DISPLAY there is no X server to ask.
    const char* pszDisplay = getenv("DISPLAY");
    if (!pszDisplay || !*pszDisplay)
        return false;
    void* pLib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (!pLib)
        return false;
    typedef void* (*OpenDisplayFn)(const char*);
    typedef int (*CloseDisplayFn)(void*);
    typedef int (*QueryKeymapFn)(void*, char*);
    typedef unsigned char (*KeysymToKeycodeFn)(void*, unsigned long);
    OpenDisplayFn pfnOpen = (OpenDisplayFn)dlsym(pLib, "XOpenDisplay");
    CloseDisplayFn pfnClose = (CloseDisplayFn)dlsym(pLib, "XCloseDisplay");
    QueryKeymapFn pfnQuery = (QueryKeymapFn)dlsym(pLib, "XQueryKeymap");
    KeysymToKeycodeFn pfnKeycode = (KeysymToKeycodeFn)dlsym(pLib, "XKeysymToKeycode");
    bool bOk = false;
    // All four symbols must resolve before a display is opened; nullptr opens the one DISPLAY
    // names.
    void* pDisplay = pfnOpen && pfnClose && pfnQuery && pfnKeycode ? pfnOpen(nullptr) : nullptr;
    if (pDisplay)
    {
        const unsigned long kShiftLeft = 0xFFE1, kShiftRight = 0xFFE2;
        // XQueryKeymap gives one bit per keycode: keycode n is bit n&7 of byte n>>3, so keycode 50
        // is bit 2 of byte 6.
        char abKeys[32] = {};
        pfnQuery(pDisplay, abKeys);
        *pbHeld = false;
        const unsigned long aulShift[] = {kShiftLeft, kShiftRight};
        for (unsigned long ulSym : aulShift)
        {
            // A keycode of 0 means this keyboard has no key for the symbol, so it is skipped.
            unsigned char nCode = pfnKeycode(pDisplay, ulSym);
            if (nCode != 0 && (abKeys[nCode >> 3] & (1 << (nCode & 7))))
                *pbHeld = true;
        }
        pfnClose(pDisplay);
        bOk = true;
    }
    // The library is unloaded on every call, so nothing from it outlives this function.
    dlclose(pLib);
    return bOk;
}

// The map is copied, so the caller's buffer need not outlive the call; null removes the override.
void SetKeyboardMapOverride(const BYTE* pMap)
{
    g_bOverride = pMap != nullptr;
    if (pMap)
        memcpy(g_abOverride, pMap, KEYBOARD_MAP_BYTES);
}

void GetKeyboardMap(BYTE abMap[KEYBOARD_MAP_BYTES])
{
    if (g_bOverride)
    {
        memcpy(abMap, g_abOverride, KEYBOARD_MAP_BYTES);
        return;
    }
    // Before SDL events are up only Shift can be reported; every other key reads as up.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
    {
        memset(abMap, 0, KEYBOARD_MAP_BYTES);
        bool bShift = false;
        if (ReadX11ShiftHeld(&bShift) && bShift)
            abMap[VKEY_SHIFT >> 3] |= (BYTE)(1 << (VKEY_SHIFT & 7));
        return;
    }
    int nScancodes = 0;
    const Uint8* pState = SDL_WasInit(SDL_INIT_EVENTS) ? SDL_GetKeyboardState(&nScancodes) : nullptr;
    CHostKeyTable::FillKeyboardMap(pState, nScancodes, abMap, KEYBOARD_MAP_BYTES);
}

namespace
{
ASYNCKEYSTATEPROC g_pfnAsyncKeyState = nullptr;
} // namespace

void SetAsyncKeyStateOverride(ASYNCKEYSTATEPROC pfnState)
{
    g_pfnAsyncKeyState = pfnState;
}

// Held keys report only the high bit, with no "pressed since the last call" bit; a hook set by
// SetAsyncKeyStateOverride answers every key.
short GetAsyncKeyState(int nVirtKey)
{
    const short kHeld = (short)0x8000;
    if (g_pfnAsyncKeyState)
        return g_pfnAsyncKeyState(nVirtKey);
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
        return 0;
    switch (nVirtKey)
    {
    case VK_LBUTTON:
        return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) ? kHeld : 0;
    case VK_RBUTTON:
        return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_RMASK) ? kHeld : 0;
    case VK_SHIFT:
        return (SDL_GetModState() & KMOD_SHIFT) ? kHeld : 0;
    case VK_CONTROL:
        return (SDL_GetModState() & KMOD_CTRL) ? kHeld : 0;
    default:
        return 0;
    }
}

UINT GetDoubleClickTime()
{
    // SDL counts a press as the second of a double click by this same setting.
    const UINT kUsual = 500;
    const char* pszHint = SDL_GetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME);
    if (!pszHint || !*pszHint)
        return kUsual;
    // atoi gives 0 for text that is not a number, so "abc" or a negative hint returns 0 rather
    // than the usual 500.
    const int nMs = atoi(pszHint);
    return nMs > 0 ? (UINT)nMs : 0;
}
