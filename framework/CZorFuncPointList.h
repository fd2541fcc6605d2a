// A path through timed points (t, x, y), linear between them, optionally looping. Owns its
// point array. Evaluation moves a cursor, so keep one list per moving thing. Main thread.
#pragma once

#include "framework/CZorFuncBase.h"

class CZorFuncPointList : public CZorFuncBaseTXYDouble
{
public:
    CZorFuncPointList();
    ~CZorFuncPointList() override;

    // Frees an earlier list. Times given to GetXY count from dPlayStart; times given to
    // AddPoint are shifted back by dTimeBase. False for a capacity below 1 or when the
    // array cannot be allocated.
    bool Init(double dPlayStart, double dTimeBase, bool bLoop, int nCapacity);
    // Keeps the points sorted by t. False when not initialised, full, or when a point
    // with the same t is already held.
    bool AddPoint(double t, double x, double y);
    void Term();

    using CZorFuncBaseTXYDouble::GetXY;
    // Before the first point: the first point. Past the last point without loop: the
    // last point, and the list reports itself ended. With loop the path starts again;
    // a looping list whose points all share one time cannot advance and holds its last
    // point. False when not initialised or empty.
    bool GetXY(double t, double* px, double* py) override;

    bool IsInitialised() const { return m_bInitialised != 0; }
    bool IsEnded() const { return m_bEnded != 0; }
    int GetCount() const { return m_nCount; }

private:
    struct Point
    {
        double t;
        double x;
        double y;
    };

    CZorFuncPointList(const CZorFuncPointList&);
    CZorFuncPointList& operator=(const CZorFuncPointList&);

    unsigned char m_bInitialised;
    double m_dPlayStart;
    double m_dTimeBase;
    unsigned char m_bLoop;
    unsigned char m_bEnded;
    double m_dLoopOffset;
    int m_nCapacity;
    int m_nCount;
    Point* m_pPoints;
    int m_nCursor;
};
