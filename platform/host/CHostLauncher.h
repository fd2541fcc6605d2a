// Starts the desktop's handler (xdg-open) for an address or a file: spawned directly
// with an argument vector, never through a shell; a background thread reaps the child.
#pragma once

#include "platform/WinShell.h"

class CHostLauncher : public CUrlLauncher
{
public:
    bool Launch(const char* pszTarget) override;

    static CHostLauncher& Get();
};
