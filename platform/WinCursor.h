// The shape of the mouse pointer: the desktop's standard pointers by Windows-style id,
// made current with SetCursor. Handles live for the whole run and are never freed.
// Main thread only.
#pragma once

#include "platform/WinTypes.h"

typedef void* HCURSOR;

#define IDC_ARROW 32512
#define IDC_IBEAM 32513
#define IDC_WAIT 32514
#define IDC_CROSS 32515
#define IDC_HAND 32649

// The standard pointer with that id; null for an id not listed above. hInstance is
// ignored (there are no pointer resources of our own).
HCURSOR LoadCursor(HINSTANCE hInstance, int nId);

// Makes the pointer current and returns the previous one (null before the first call).
// A null handle keeps the shape and only records that none was set. Without a display
// the shape is only recorded.
HCURSOR SetCursor(HCURSOR hCursor);

// The pointer last set, or null.
HCURSOR GetCursor();
