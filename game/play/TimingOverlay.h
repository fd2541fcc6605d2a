// The timing overlay of the play screen (a debug switch): frame phases and the blit
// kernel in a line at the bottom of the back page. Stand-in until it lands: draws nothing.
// Main thread only.
#pragma once

void DrawTimingOverlay();
