/*
 * Works out a parabola in seconds from millisecond inputs, then evaluates it as x0 + vx u and y0 +
 * vy u - g u² / 2. u counts from a time origin that is shifted so the object is at the entry x
 * when the start time comes. The YFlip form mirrors y into the base computation and back out again
 * about its flip height.
 */
#include "framework/CZorFuncSimpProjectile.h"

#include <cmath>
#include <cstdlib>

CZorFuncSimpProjectile::CZorFuncSimpProjectile()
{
    Term();
}

void CZorFuncSimpProjectile::Term()
{
    m_bInitialised = 0;
    m_bHoldBefore = 0;
    m_bHoldAfter = 0;
    m_dDx = m_dDuration = m_dApex = m_dGravity = m_dTimeOrigin = m_dStart = 0;
    m_dX0 = m_dY0 = m_dVx = m_dVy = m_dAbsVx = m_dX1 = m_dY1 = m_dRemaining = 0;
}

bool CZorFuncSimpProjectile::Init(int nStartMs, int x0, int y0, int x1, int y1,
                                  int nDurationMs, int nApexHeight, int nEntryX,
                                  bool bHoldBefore, bool bHoldAfter)
{
    Term();
    if (nDurationMs <= 0)
        return false;
    m_bHoldBefore = bHoldBefore ? 1 : 0;
    m_bHoldAfter = bHoldAfter ? 1 : 0;
    m_dStart = MsToSeconds(nStartMs);
    m_dDuration = MsToSeconds(nDurationMs);
    m_dApex = std::fabs((double)nApexHeight);
    m_dX0 = x0;
    m_dY0 = y0;
    m_dX1 = x1;
    m_dY1 = y1;
    m_dDx = m_dX1 - m_dX0;

    const double T = m_dDuration;
    if (m_dApex == 0)
    {
        // No apex: a straight line at constant speed.
        m_dGravity = 0;
        m_dVy = (m_dY1 - m_dY0) / T;
    }
    else
    {
        double D = std::fabs(m_dY0 + m_dApex - m_dY1);
        double tUp;
        // Rising the apex height h takes tUp, and falling D from the apex under the same gravity
        // takes tUp * sqrt(D / h); the two add up to T. Example: y0 = 0, h = 100, y1 = -125, T =
        // 2.5 s gives D = 225, tUp = 1, gravity 200 and vy 200, and at u = 2.5 the height is 500 -
        // 625 = -125.
        if (y0 == y1)
            tUp = T / 2;
        else if (D > 0)
            tUp = T / (1 + std::sqrt(D / m_dApex));
        else
            tUp = T;
        m_dGravity = 2 * m_dApex / (tUp * tUp);
        m_dVy = m_dGravity * tUp;
    }
    m_dVx = m_dDx / T;
    m_dAbsVx = std::fabs(m_dVx);

    // Without horizontal speed there is no way along x to enter by.
    double e = 0;
    if (m_dAbsVx > 0)
        e = (nEntryX >= x1) ? (m_dX0 - nEntryX) / m_dAbsVx : (nEntryX - m_dX0) / m_dAbsVx;
    m_dTimeOrigin = m_dStart - e;
    m_dRemaining = T - e;
    m_bInitialised = 1;
    return true;
}

bool CZorFuncSimpProjectile::GetXY(int tMs, int* px, int* py)
{
    if (!m_bInitialised)
        return false;
    double u = MsToSeconds(tMs) - m_dTimeOrigin;
    if (m_bHoldBefore && u < 0)
    {
        *px = TruncToInt(m_dX0);
        *py = TruncToInt(m_dY0);
        return true;
    }
    if (m_bHoldAfter && u >= m_dDuration)
    {
        *px = TruncToInt(m_dX1);
        *py = TruncToInt(m_dY1);
        return true;
    }
    *px = TruncToInt(m_dX0 + m_dVx * u);
    *py = TruncToInt(m_dY0 + m_dVy * u - m_dGravity * u * u / 2);
    return true;
}

bool CZorFuncSimpProjectile::IsFinished(int tMs) const
{
    return MsToSeconds(tMs) - m_dTimeOrigin > m_dDuration;
}

bool CZorFuncSimpProjectileYFlip::Init(int nFlipHeight, int nStartMs, int x0, int y0, int x1,
                                       int y1, int nDurationMs, int nApexY, int nEntryX,
                                       bool bHoldBefore, bool bHoldAfter)
{
    m_nFlipHeight = nFlipHeight;
    // The apex height is the screen distance from the start y. It is taken in 64 bits so the
    // difference cannot overflow, then capped at INT_MAX.
    long long nApex = std::llabs((long long)nApexY - y0);
    int nApexHeight = nApex > 0x7FFFFFFF ? 0x7FFFFFFF : (int)nApex;
    return CZorFuncSimpProjectile::Init(nStartMs, x0, FlipY(nFlipHeight, y0), x1, FlipY(nFlipHeight, y1),
                                        nDurationMs, nApexHeight, nEntryX, bHoldBefore, bHoldAfter);
}

bool CZorFuncSimpProjectileYFlip::Init(int nFlipHeight, int nStartMs, int x0, int y0, int x1,
                                       int y1, int nDurationMs, int nApexY, bool bHoldBefore,
                                       bool bHoldAfter)
{
    // With the entry at x0, either branch of the entry formula gives 0, so the path starts exactly
    // at the start time.
    return Init(nFlipHeight, nStartMs, x0, y0, x1, y1, nDurationMs, nApexY, x0, bHoldBefore,
                bHoldAfter);
}

bool CZorFuncSimpProjectileYFlip::GetXY(int tMs, int* px, int* py)
{
    int y = 0;
    if (!CZorFuncSimpProjectile::GetXY(tMs, px, &y))
        return false;
    *py = FlipY(m_nFlipHeight, y);
    return true;
}
