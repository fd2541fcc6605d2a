// An object that falls, hits a floor line and bounces, keeping a share of its energy at
// each bounce, then rests on the floor. y grows upwards; speeds in thousandths of a pixel
// per second, accelerations in thousandths of a pixel per second squared, mass and
// retention in thousandths, times in milliseconds. The YFlip form works in screen
// coordinates by mirroring about a height. Owns its segment array. Main thread.
#pragma once

#include "framework/CZorFuncBase.h"

class CZorFuncSimpVerticalBounce : public CZorFuncBaseTXYInt
{
public:
    CZorFuncSimpVerticalBounce();
    ~CZorFuncSimpVerticalBounce() override;

    // Works out every flight up to maxBounces bounces and the rest after them. False for
    // maxBounces or mass below 1, or when memory runs out.
    bool Init(int nStartMs, int x0, int y0, int vx, int vy, int ax, int ay, int nFloorY,
              int nMass, int nRetention, int nMaxBounces);
    void Term();

    using CZorFuncBaseTXYInt::GetXY;
    bool GetXY(int tMs, int* px, int* py) override;

    // How many flights have begun at tMs (goes up by one at each bounce).
    int GetSegmentIndex(int tMs) const;
    int GetSegmentCount() const { return m_nSegments; }
    bool IsInitialised() const { return m_bInitialised != 0; }

    // The first positive dt with y0 + vy dt + ay dt^2 / 2 = floorY; false when none.
    static bool SolveHitTime(double y0, double vy, double ay, double dFloorY, double* pdt);

protected:
    struct Segment
    {
        double x0;
        double y0;
        double vx;
        double vy;
        double ax;
        double ay;
        double mass;
        double start; // s
    };

    CZorFuncSimpVerticalBounce(const CZorFuncSimpVerticalBounce&);
    CZorFuncSimpVerticalBounce& operator=(const CZorFuncSimpVerticalBounce&);

    unsigned char m_bInitialised;
    int m_nSegments;
    Segment* m_pSegments;
};

class CZorFuncSimpVerticalBounceYFlip : public CZorFuncSimpVerticalBounce
{
public:
    CZorFuncSimpVerticalBounceYFlip() : m_nFlipHeight(0) {}

    // Screen coordinates mirrored about nFlipHeight (y, speeds and the floor).
    bool Init(int nFlipHeight, int nStartMs, int x0, int y0, int vx, int vy, int ax, int ay,
              int nFloorY, int nMass, int nRetention, int nMaxBounces);

    using CZorFuncSimpVerticalBounce::GetXY;
    bool GetXY(int tMs, int* px, int* py) override;

private:
    int m_nFlipHeight;
};
