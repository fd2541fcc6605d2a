/*
 * Holds points sorted by time and evaluates them with a cursor that remembers the last segment
 * used, so evaluating at steadily rising times costs little per call. Looping adds to a running
 * time offset instead of rewriting the points.
 */
#include "framework/CZorFuncPointList.h"

#include <cmath>
#include <new>

CZorFuncPointList::CZorFuncPointList()
{
    m_bInitialised = 0;
    m_dPlayStart = 0;
    m_dTimeBase = 0;
    m_bLoop = 0;
    m_bEnded = 0;
    m_dLoopOffset = 0;
    m_nCapacity = 0;
    m_nCount = 0;
    m_pPoints = nullptr;
    m_nCursor = 0;
}

CZorFuncPointList::~CZorFuncPointList()
{
    Term();
}

bool CZorFuncPointList::Init(double dPlayStart, double dTimeBase, bool bLoop, int nCapacity)
{
    Term();
    if (nCapacity < 1)
        return false;
    m_pPoints = new (std::nothrow) Point[(size_t)nCapacity];
    if (!m_pPoints)
        return false;
    m_dPlayStart = dPlayStart;
    m_dTimeBase = dTimeBase;
    m_bLoop = bLoop ? 1 : 0;
    m_bEnded = 0;
    m_dLoopOffset = 0;
    m_nCapacity = nCapacity;
    m_nCount = 0;
    m_nCursor = 0;
    m_bInitialised = 1;
    return true;
}

void CZorFuncPointList::Term()
{
    delete[] m_pPoints;
    m_pPoints = nullptr;
    m_bInitialised = 0;
    m_nCapacity = 0;
    m_nCount = 0;
    m_nCursor = 0;
}

bool CZorFuncPointList::AddPoint(double t, double x, double y)
{
    if (!m_bInitialised || m_nCount >= m_nCapacity)
        return false;
    t -= m_dTimeBase;
    int nAfter = m_nCount - 1;
    // Walks back from the end to the last point earlier than t, so points added in rising time
    // order are inserted without shifting anything.
    while (nAfter >= 0 && !(m_pPoints[nAfter].t < t))
    {
        if (m_pPoints[nAfter].t == t)
            return false;
        nAfter--;
    }
    for (int i = m_nCount; i > nAfter + 1; i--)
        m_pPoints[i] = m_pPoints[i - 1];
    m_pPoints[nAfter + 1] = Point{t, x, y};
    m_nCount++;
    return true;
}

bool CZorFuncPointList::GetXY(double t, double* px, double* py)
{
    if (!m_bInitialised || m_nCount == 0)
        return false;
    const Point& first = m_pPoints[0];
    const Point& last = m_pPoints[m_nCount - 1];
    // Time on the list's own axis: the play start plus every lap already skipped.
    double u = t - (m_dPlayStart + m_dLoopOffset);

    if (u > m_pPoints[m_nCursor].t)
    {
        while (m_nCursor < m_nCount && m_pPoints[m_nCursor].t < u)
            m_nCursor++;
        if (m_nCursor == m_nCount)
        {
            double dSpan = last.t - first.t;
            if (!m_bLoop || !(dSpan > 0))
            {
                // A looping list that spans no time has nowhere to go back to.
                m_nCursor = m_nCount - 1;
                // m_bEnded stays set until the next Init.
                if (!m_bLoop)
                    m_bEnded = 1;
                *px = last.x;
                *py = last.y;
                return true;
            }
            // Skip every whole span at once rather than one evaluation per lap.
            double dLaps = std::ceil((u - last.t) / dSpan);
            if (!(dLaps >= 1))
                dLaps = 1;
            m_dLoopOffset += dLaps * dSpan;
            m_nCursor = 0;
            u = t - (m_dPlayStart + m_dLoopOffset);
            while (m_nCursor < m_nCount - 1 && m_pPoints[m_nCursor].t < u)
                m_nCursor++;
        }
    }
    else
    {
        // Time went back: the cursor steps down until the point before it is no later than u.
        while (m_nCursor > 0 && u < m_pPoints[m_nCursor - 1].t)
            m_nCursor--;
    }

    const Point& cur = m_pPoints[m_nCursor];
    // Cursor 0 means u is at or before the first point, which is held; an exact hit needs no
    // interpolation.
    if (m_nCursor == 0 || u == cur.t)
    {
        *px = cur.x;
        *py = cur.y;
        return true;
    }
    const Point& prev = m_pPoints[m_nCursor - 1];
    double f = (u - prev.t) / (cur.t - prev.t);
    *px = prev.x + (cur.x - prev.x) * f;
    *py = prev.y + (cur.y - prev.y) * f;
    return true;
}
