// The key equivalents of the accelerator menu: Control with a letter, Shift not held.
#include "platform/WinAccelerators.h"

#include "platform/WinEvents.h"
#include "platform/WinKeys.h"

namespace
{
// In item order: About, end the game, a play-screen command, Options, a second play-screen
// command, redraw, quit.
const BYTE kItemKeys[kAcceleratorItems] = {VKEY_I, VKEY_E, VKEY_G, VKEY_O, VKEY_P, VKEY_R, VKEY_Q};
const DWORD kItemModifiers = HOSTMOD_CONTROL;

UINT g_itemIds[kAcceleratorItems];
} // namespace

void InstallAcceleratorMenu(const UINT* pIds, int nIds)
{
    for (int i = 0; i < kAcceleratorItems; ++i)
        g_itemIds[i] = (pIds && i < nIds) ? pIds[i] : 0;
}

UINT FindAcceleratorCommand(BYTE nKeyCode, DWORD dwModifiers)
{
    if ((dwModifiers & (HOSTMOD_CONTROL | HOSTMOD_SHIFT)) != kItemModifiers)
        return 0;
    for (int i = 0; i < kAcceleratorItems; ++i)
        if (kItemKeys[i] == nKeyCode)
            return g_itemIds[i];
    return 0;
}

bool GetAcceleratorKey(int nItem, BYTE* pKeyCode, DWORD* pModifiers)
{
    if (nItem < 0 || nItem >= kAcceleratorItems)
        return false;
    if (pKeyCode)
        *pKeyCode = kItemKeys[nItem];
    if (pModifiers)
        *pModifiers = kItemModifiers;
    return true;
}
