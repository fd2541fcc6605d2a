// Small services of the desktop around the game: cursor visibility, opening a web
// address or a document with the desktop's handler, and the start-up loading of the
// program's string resources. Main thread.
#pragma once

#include "platform/WinTypes.h"

// Shows or hides the mouse cursor; repeated calls with the same value do nothing, so
// shows and hides never nest.
void SetCursorVisible(bool bShow);

// Hands an address or a file to the desktop's handler.
class CUrlLauncher
{
public:
    virtual ~CUrlLauncher() {}

    // pszTarget is an accepted address or the absolute path of an existing file.
    // Returns whether the handler was started.
    virtual bool Launch(const char* pszTarget) = 0;
};

// Replaces the desktop's handler (tests); null restores it. The caller keeps ownership.
void SetUrlLauncher(CUrlLauncher* pLauncher);

// Opens a web address or a document. Only texts that begin with "http://", "https://"
// or "mailto:" (any letter case) followed by at least one character, with no blank or
// control byte anywhere, are launched as addresses; any other text is opened only when
// it is the absolute path of an existing regular file. Everything else is ignored.
// TRUE when the desktop's handler was started.
BOOL OpenURLOrDocument(LPCTSTR pszText);

// Start-up loading of resources: reads "strings.txt" from the resources folder into the
// string table of LoadString (platform/WinStringTable.h). A missing file is skipped.
void InitNibResources();
