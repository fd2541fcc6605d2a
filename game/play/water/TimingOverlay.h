// The timing overlay of the play screen (a debug switch): frames per second, the blit
// kernel level, the video mode, the water's band widths and the average times of the
// water's five phases in a line at the bottom of the back page. One draw counter for the
// program; the averages cover at most the last 30000 draws. Main thread only.
#pragma once

// The name of a blit kernel level (-1: none forced).
const char* BlitLevelName(int nLevel);
// The forced blit level, or the detected one when none is forced.
int CurrentBlitLevel();
// The back page's depth and, at 16 bits, its channel layout ("16 bit 565").
const char* VideoModeName();
// The same for a page of that depth in the current display format.
const char* VideoModeNameOf(int nBitsPerPixel);

// Formats the overlay line into pszLine (always terminated) and counts the draw; the
// 30001st call still shows the old averages, then resets the water's phase keepers.
void BuildTimingOverlayLine(char* pszLine, int nSize);
// Builds the line and draws it at the bottom of the game window on the back page.
void DrawTimingOverlay();
