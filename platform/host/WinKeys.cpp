#include "platform/WinKeys.h"

#include "platform/host/CHostKeyTable.h"

#include <SDL.h>

#include <cstring>

namespace
{
bool g_bOverride = false;
BYTE g_abOverride[KEYBOARD_MAP_BYTES];
}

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
    int nScancodes = 0;
    const Uint8* pState = SDL_WasInit(SDL_INIT_EVENTS) ? SDL_GetKeyboardState(&nScancodes) : nullptr;
    CHostKeyTable::FillKeyboardMap(pState, nScancodes, abMap, KEYBOARD_MAP_BYTES);
}

short GetAsyncKeyState(int nVirtKey)
{
    const short kHeld = (short)0x8000;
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
