// What the shell's own boxes share: opening one over the current screen (one box at a
// time), their picture buttons, and the window their result commands go to. Main thread.
#pragma once

#include "platform/CRect.h"
#include "platform/WinTypes.h"

class CMessageBoxDrawer;
class CZorGuiMgr;

// Pushes the box state with the darken flag in the shared box parameters. While a box is
// up nothing happens and the result is non-zero; else 1 when the box opened, 0 when the
// factory or the box's Init refused it.
int ShowBoxState(int nStateId, bool bDarken);
// Makes a picture button of the set centred at (x, y), owned by the manager (sound flag 0,
// hilite on hover). False when the set is missing or the button could not be added.
bool AddBoxButton(CZorGuiMgr* pGui, int nCtrlId, int x, int y, int nCommand, const char* pszSet);
// The game window, which command messages are posted to; null before the game started.
HWND GameWindowHandle();
// A box's one-line entry field: rcField filled with opaque black, the text in white without
// shadow, left- and top-aligned, unwrapped and clipped to rcText (nothing for an empty
// text). On the boxes' saved background when bToSavedBackground and it exists, else on the
// engine's saved-background page; then the drawer is marked dirty. Nothing without a page.
void DrawBoxEntryField(CMessageBoxDrawer* pDrawer, bool bToSavedBackground, const RECT& rcField, const RECT& rcText,
                       const char* pszFont, int nSize, const char* pszText);
