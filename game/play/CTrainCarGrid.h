// The grid car as the play screen's commands reach it: its loading timer, its fill counts
// and the debug fills. Stand-in until the grid car lands: no grid car exists yet, so
// nothing ever holds one; each answer is the empty one. Main thread only.
#pragma once

class CTrainCarGrid
{
public:
    // True when the timer runs.
    bool IsTimerRunning() const { return false; }
    // Adds to (or takes from, floor 0) the time left while the timer runs; false otherwise.
    bool AddTime(int nMs)
    {
        (void)nMs;
        return false;
    }
    bool SubtractTime(int nMs)
    {
        (void)nMs;
        return false;
    }
    // 0..100; the empty cells and the single holes.
    int GetPercentFull() const { return 0; }
    int CountEmptyCells() const { return 0; }
    int CountSingleHoles() const { return 0; }
    // The debug fills; false when nothing was filled.
    bool FillAllEmptyCells() { return false; }
    bool FillAlmostAll() { return false; }
};
