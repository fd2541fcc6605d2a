// Platform alerts whose texts come from text ids. Main thread only.
#pragma once

#include "platform/WinTypes.h"

// Shows the platform message box with the text of pszTextId (at most 510 characters) and
// the caption of pszCaptionId (at most 126, "Quorvel" when the id has no text); returns
// the box's answer (IDOK, IDYES, ...).
int MessageBoxByTextIds(const char* pszTextId, const char* pszCaptionId, HWND hOwner, UINT uFlags);
