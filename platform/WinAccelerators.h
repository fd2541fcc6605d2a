// The hidden accelerator menu: a fixed row of key equivalents whose items are given
// command ids in item order. While the menu is installed, a key press that matches an
// item posts WM_COMMAND with the item's id to the front window and never reaches the
// window as a key. Main thread only.
#pragma once

#include "platform/WinTypes.h"

// Items of the menu.
const int kAcceleratorItems = 7;

// Gives items 0 .. nIds - 1 the ids (a 0 id leaves its item silent; ids beyond the menu's
// items are ignored) and installs the menu; a null list or nIds <= 0 removes it.
void InstallAcceleratorMenu(const UINT* pIds, int nIds);

// The command of a key press: virtual key code and HOSTMOD_* modifiers (WinEvents.h).
// 0 when the menu is not installed or the press is no key equivalent.
UINT FindAcceleratorCommand(BYTE nKeyCode, DWORD dwModifiers);

// The key equivalent of an item: its virtual key code and HOSTMOD_* modifiers. False for
// an item outside the menu.
bool GetAcceleratorKey(int nItem, BYTE* pKeyCode, DWORD* pModifiers);
