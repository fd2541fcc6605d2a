// The engine as fuzz targets use it: started for one input on the memory display (no window,
// no OpenGL) with the pulled sound output and a clock the target moves by hand, and
// stopped when the object goes, so that no input sees what an earlier one left behind.
// One at a time, main thread only.
#pragma once

#include "orv32/COrv.h"
#include "platform/WinClock.h"

class CDirectSurf;
class CImageSet;
class CVirtPage;

// The memory display's size: small, so that every frame of a target stays cheap.
const int kFuzzPageWidth = 320;
const int kFuzzPageHeight = 240;

class CFuzzEngine
{
public:
    // Starts the engine windowed with the extra flags (ORVF_NOSOUND for none). At depth 16
    // the view page is 16 bits, as run-length sprites need, and DrawPage is a 16-bit page.
    explicit CFuzzEngine(DWORD dwFlags = 0, int nDepth = 32);
    ~CFuzzEngine();
    CFuzzEngine(const CFuzzEngine&) = delete;
    CFuzzEngine& operator=(const CFuzzEngine&) = delete;

    // The engine kept for every input of the process, for a target whose set-up costs far
    // more than an input (the car bodies' large frames): started at the first call with
    // that call's flags and depth, never stopped. Every input on it ends with EndInput.
    static CFuzzEngine& Kept(DWORD dwFlags, int nDepth);
    // Ends an input on a kept engine: the objects it made are deleted and the clock and the
    // frame timing go back to the start, so that every input finds the engine as the first
    // one did (with the image sets the target added once).
    void EndInput();

    // False when the engine did not start (the target then has nothing to do).
    bool IsStarted() const { return m_bStarted; }
    COrv* Orv() { return &m_orv; }
    // The page sprites are drawn on: page 1, or the 16-bit page at depth 16.
    CVirtPage* DrawPage();

    // Moves the engine's clock on.
    void Advance(DWORD dwMs) { m_clock.m_dwNow += dwMs; }
    // nFrames blank frames (numbered from nFirstFrame) of nWidth x nHeight, each filled with
    // a colour of its own; the set, or null.
    CImageSet* AddImageSet(const char* pszName, int nFrames, int nWidth, int nHeight, int nFirstFrame = 1);
    // An offscreen surface of that depth (8, 16 as 565, 24 or 32 bits), kept by the display
    // manager until the engine stops; null when it cannot be made.
    CDirectSurf* AddSurface(int nWidth, int nHeight, int nBits);
    // A logic that does nothing, registered under the name (objects in saved states and
    // worlds name their logic).
    void AddIdleLogic(const char* pszName);
    // One engine frame as the game runs it: clock on by dwMs, logic pass, fixed objects, the
    // world with its objects (or the objects alone), pages presented.
    void Frame(DWORD dwMs = 25);

private:
    static const DWORD kStartTime = 1000;
    class CManualClock : public CClockSource
    {
    public:
        DWORD GetMilliseconds() override { return m_dwNow; }
        DWORD m_dwNow = kStartTime;
    };

    CManualClock m_clock;
    COrv m_orv;
    bool m_bStarted;
    CVirtPage* m_pPage16;
};
