/*
 * Works out the whole bounce path at Init as a list of segments, each a constant-acceleration
 * flight from a start time and a start point; GetXY only finds the segment in force and evaluates
 * it. SolveHitTime finds where each flight meets the floor. The next segment starts there with the
 * speed the retention leaves, and a last segment with zero speeds rests on the floor.
 */
#include "framework/CZorFuncSimpVerticalBounce.h"

#include <cmath>
#include <new>

namespace
{
// Speeds, accelerations, mass and retention come in thousandths.
const double kThousandths = 1000.0;
}

CZorFuncSimpVerticalBounce::CZorFuncSimpVerticalBounce()
{
    m_bInitialised = 0;
    m_nSegments = 0;
    m_pSegments = nullptr;
}

CZorFuncSimpVerticalBounce::~CZorFuncSimpVerticalBounce()
{
    Term();
}

void CZorFuncSimpVerticalBounce::Term()
{
    delete[] m_pSegments;
    m_pSegments = nullptr;
    m_nSegments = 0;
    m_bInitialised = 0;
}

bool CZorFuncSimpVerticalBounce::SolveHitTime(double y0, double vy, double ay, double dFloorY,
                                              double* pdt)
{
    double dt;
    if (ay == 0)
    {
        if (vy == 0)
            return false;
        dt = (dFloorY - y0) / vy;
        if (!(dt > 0))
            return false;
        *pdt = dt;
        return true;
    }
    double disc = vy * vy - 2 * ay * (y0 - dFloorY);
    if (!(disc >= 0))
        return false;
    double root = std::sqrt(disc);
    // The roots are (-vy ± root) / ay, and with ay negative, as gravity is with y up, this one is
    // the earlier. Example: y0 = 100, vy = 0, ay = -200, floor 0 makes this one -1 and the other
    // 1.
    dt = (root - vy) / ay;
    if (dt > 0)
    {
        *pdt = dt;
        return true;
    }
    dt = (-vy - root) / ay;
    if (dt > 0)
    {
        *pdt = dt;
        return true;
    }
    return false;
}

bool CZorFuncSimpVerticalBounce::Init(int nStartMs, int x0, int y0, int vx, int vy, int ax,
                                      int ay, int nFloorY, int nMass, int nRetention,
                                      int nMaxBounces)
{
    Term();
    if (nMaxBounces < 1 || nMass < 1)
        return false;
    // Room for the first flight, at most nMaxBounces bounce flights and the resting segment.
    size_t nCapacity = (size_t)nMaxBounces + 2;
    m_pSegments = new (std::nothrow) Segment[nCapacity];
    if (!m_pSegments)
        return false;

    Segment& first = m_pSegments[0];
    first.x0 = x0;
    first.y0 = y0;
    first.vx = vx / kThousandths;
    first.vy = vy / kThousandths;
    first.ax = ax / kThousandths;
    first.ay = ay / kThousandths;
    first.mass = nMass / kThousandths;
    first.start = nStartMs / 1000.0;
    m_nSegments = 1;
    const double e = nRetention / kThousandths;
    const double floorY = nFloorY;

    for (;;)
    {
        const Segment& s = m_pSegments[m_nSegments - 1];
        double dt = 0;
        // A flight that never meets the floor ends the list there.
        if (!SolveHitTime(s.y0, s.vy, s.ay, floorY, &dt))
            break;
        Segment next;
        next.x0 = s.x0 + s.vx * dt + s.ax * dt * dt / 2;
        next.y0 = floorY;
        next.start = s.start + dt;
        next.mass = s.mass;
        // A bounce starts on the floor moving up, so its own hit search skips the zero root at the
        // floor and finds the landing at -2 vy / ay.
        if (m_nSegments <= nMaxBounces)
        {
            // Each bounce keeps the share e of the kinetic energy at impact.
            double v = s.vy + s.ay * dt;
            double energy = s.mass * v * v / 2 * e;
            next.vx = s.vx + s.ax * dt;
            // Mass cancels out, so the new speed is |v| * sqrt(e), pointing up. Example: an impact
            // at -200 with retention 250 (0.25) leaves 100.
            next.vy = std::sqrt(2 * energy / s.mass);
            next.ax = s.ax;
            next.ay = s.ay;
            m_pSegments[m_nSegments++] = next;
            continue;
        }
        next.vx = next.vy = next.ax = next.ay = 0;
        m_pSegments[m_nSegments++] = next;
        break;
    }
    m_bInitialised = 1;
    return true;
}

bool CZorFuncSimpVerticalBounce::GetXY(int tMs, int* px, int* py)
{
    if (!m_bInitialised)
        return false;
    double t = tMs / 1000.0;
    int nUsed = -1;
    // Takes the last segment that started strictly before t. At a bounce instant this is the
    // previous flight, evaluated at its own end.
    for (int i = 0; i < m_nSegments && !(m_pSegments[i].start > t); i++)
        if (m_pSegments[i].start < t)
            nUsed = i;
    // A t at or before the first start holds the starting point.
    if (nUsed < 0)
    {
        *px = TruncToInt(m_pSegments[0].x0);
        *py = TruncToInt(m_pSegments[0].y0);
        return true;
    }
    const Segment& s = m_pSegments[nUsed];
    double u = t - s.start;
    *px = TruncToInt(s.x0 + s.vx * u + s.ax * u * u / 2);
    *py = TruncToInt(s.y0 + s.vy * u + s.ay * u * u / 2);
    return true;
}

int CZorFuncSimpVerticalBounce::GetSegmentIndex(int tMs) const
{
    double t = tMs / 1000.0;
    int n = 0;
    for (int i = 0; i < m_nSegments; i++)
        if (m_pSegments[i].start <= t)
            n++;
    return n;
}

bool CZorFuncSimpVerticalBounceYFlip::Init(int nFlipHeight, int nStartMs, int x0, int y0,
                                           int vx, int vy, int ax, int ay, int nFloorY,
                                           int nMass, int nRetention, int nMaxBounces)
{
    // Flipping y reverses the direction of the vertical speed and acceleration, so both are
    // negated; x values pass through unchanged.
    m_nFlipHeight = nFlipHeight;
    // Negating INT_MIN would overflow; the largest speed stands in for it.
    int nVy = vy == -2147483647 - 1 ? 2147483647 : -vy;
    int nAy = ay == -2147483647 - 1 ? 2147483647 : -ay;
    return CZorFuncSimpVerticalBounce::Init(nStartMs, x0, FlipY(nFlipHeight, y0), vx, nVy, ax, nAy,
                                            FlipY(nFlipHeight, nFloorY), nMass, nRetention, nMaxBounces);
}

bool CZorFuncSimpVerticalBounceYFlip::GetXY(int tMs, int* px, int* py)
{
    int y = 0;
    if (!CZorFuncSimpVerticalBounce::GetXY(tMs, px, &y))
        return false;
    *py = FlipY(m_nFlipHeight, y);
    return true;
}
