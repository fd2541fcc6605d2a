// The desktop's text clipboard. Needs the video subsystem (a window or the dialog host
// started it); without it every call fails. Main thread.
#pragma once

#include "platform/WinTypes.h"

// Copies at most nSize - 1 bytes of the clipboard's text into pszBuffer and terminates
// it. FALSE (buffer untouched) for a null buffer, nSize <= 0, no clipboard or no text.
BOOL GetClipboardText(char* pszBuffer, int nSize);

// Replaces the clipboard's content with pszText. FALSE for a null text or no clipboard.
BOOL SetClipboardText(const char* pszText);
