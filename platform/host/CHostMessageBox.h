// Shows one message box through SDL. Works without a window and without SDL's video
// subsystem; fails (returns -1) where the host has no way to show one.
#pragma once

#include "platform/WinMessageBox.h"

class CHostMessageBox
{
public:
    // Returns the item pressed (1 or 2), or -1 when no box could be shown or it was
    // closed without a button.
    static int Show(const MESSAGEBOXREQUEST& request);
};
