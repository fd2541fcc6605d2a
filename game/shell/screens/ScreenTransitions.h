// Full-screen transitions that reveal the finished back page on the display piece by
// piece: a random block dissolve and six line wipes. They draw nothing themselves, only
// present rectangles of the back page, and pace themselves on the millisecond clock,
// blocking the main thread for their duration. Main thread only.
#pragma once

#include "platform/CRect.h"
#include "platform/WinTypes.h"

// Each presented rectangle (right and bottom exclusive), for tests. The caller keeps
// ownership; null stops logging.
class CScreenPresentLog
{
public:
    virtual ~CScreenPresentLog() {}
    virtual void OnScreenPresented(const RECT& rc) = 0;
};
void SetScreenPresentLog(CScreenPresentLog* pLog);

// The most elapsed time a transition step counts.
const DWORD kTransitionMaxElapsedMs = 60;
// The dissolve starts its pace this long after the call.
const DWORD kDissolveLeadMs = 100;
// Steps of the wipes; the pause of a step is the duration divided by the divisor.
const int kRowWipeSteps = 300;
const int kColumnWipeSteps = 400;
const int kBoxClosingSteps = 801;
const int kBoxOpeningSteps = 401;
const int kBoxWipeDivisor = 400;

// The clock time of the previous transition step (0 before the first).
extern DWORD g_dwLastTransitionStep;

// Copies the rectangle of the saved background onto the back page; nothing without them.
void RestoreBackgroundRect(int x, int y, int nWidth, int nHeight);
// Shows the rectangle of the back page on the display.
void PresentScreenRect(int x, int y, int nWidth, int nHeight);
// Shows (x1, y1)..(x2, y2), both corners included, unless it is empty.
void PresentScreenRectInclusive(int x1, int y1, int x2, int y2);
// Waits until dwMs have passed since the previous step (at most kTransitionMaxElapsedMs
// counted), then keeps the time and updates the sound effects.
void TransitionStep(DWORD dwMs);

// Blocks of w x h in a random order that never repeats one, all of them shown within the
// duration. A block size below 1, or more blocks than the random picker holds, shows the
// whole page at once. Nothing for a duration of 0 or a block larger than the screen.
void RandomBlockDissolve(int nBlockWidth, int nBlockHeight, DWORD dwDurationMs);

// The wipes; nothing for a duration of 0.
void WipeRowsFromCentre(DWORD dwDurationMs);
void WipeRowsFromEdges(DWORD dwDurationMs);
void WipeColumnsFromEdges(DWORD dwDurationMs);
void WipeColumnsFromCentre(DWORD dwDurationMs);
void WipeBoxClosing(DWORD dwDurationMs);
void WipeBoxOpening(DWORD dwDurationMs);
