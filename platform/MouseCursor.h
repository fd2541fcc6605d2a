// Hiding the host mouse cursor, used by the logo and loading screens. No bookkeeping: one
// call hides it. Main thread only.
#pragma once

void HideMouseCursor();
