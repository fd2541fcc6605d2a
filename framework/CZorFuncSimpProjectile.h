// A thrown object: from (x0, y0) to (x1, y1) in a fixed time over an apex of a given
// height, under constant gravity, y growing upwards. Times in integer milliseconds.
// The YFlip form works in screen coordinates (y down) by mirroring about a height.
// Main thread.
#pragma once

#include "framework/CZorFuncBase.h"

class CZorFuncSimpProjectile : public CZorFuncBaseTXYInt
{
public:
    CZorFuncSimpProjectile();

    // At nStartMs the object is already at nEntryX on its path. An apex height of 0 is a
    // straight line; a vertical throw (x0 = x1) moves on the vertical line. False (not
    // initialised) for a duration of 0 ms or less.
    bool Init(int nStartMs, int x0, int y0, int x1, int y1, int nDurationMs, int nApexHeight,
              int nEntryX, bool bHoldBefore, bool bHoldAfter);
    void Term();

    using CZorFuncBaseTXYInt::GetXY;
    // Before the path (with hold-before) the start point, after it (with hold-after) the
    // end point, otherwise the parabola, truncated towards zero.
    bool GetXY(int tMs, int* px, int* py) override;

    static double MsToSeconds(int nMs) { return nMs / 1000.0; }
    bool IsFinished(int tMs) const;
    bool IsInitialised() const { return m_bInitialised != 0; }

protected:
    unsigned char m_bInitialised;
    unsigned char m_bHoldBefore;
    unsigned char m_bHoldAfter;
    double m_dDx;
    double m_dDuration;   // s
    double m_dApex;       // apex height above the start, >= 0
    double m_dGravity;
    double m_dTimeOrigin; // s
    double m_dStart;      // s
    double m_dX0;
    double m_dY0;
    double m_dVx;
    double m_dVy;
    double m_dAbsVx;
    double m_dX1;
    double m_dY1;
    double m_dRemaining;  // duration after the entry shift, s
};

class CZorFuncSimpProjectileYFlip : public CZorFuncSimpProjectile
{
public:
    CZorFuncSimpProjectileYFlip() : m_nFlipHeight(0) {}

    // Screen coordinates mirrored about nFlipHeight; the apex is given as a screen y.
    bool Init(int nFlipHeight, int nStartMs, int x0, int y0, int x1, int y1, int nDurationMs,
              int nApexY, int nEntryX, bool bHoldBefore, bool bHoldAfter);
    // The same, entering at x0.
    bool Init(int nFlipHeight, int nStartMs, int x0, int y0, int x1, int y1, int nDurationMs,
              int nApexY, bool bHoldBefore, bool bHoldAfter);

    using CZorFuncSimpProjectile::GetXY;
    bool GetXY(int tMs, int* px, int* py) override;

private:
    int m_nFlipHeight;
};
