// One coordinate moved in three phases: accelerate from a start speed to a cruise speed,
// cruise, then change speed again so as to arrive at a target position. Before the start
// and after the arrival it moves at the start and end speeds. Any time unit will do, as
// long as speeds and accelerations use it too. Main thread.
#pragma once

#include "framework/CZorFuncBase.h"

class CZorFuncConstAccelTwice : public CZorFuncBaseDouble
{
public:
    CZorFuncConstAccelTwice();

    // From p0 at t0 with speed vs, accelerating at a1 up to vc, cruising, then
    // accelerating at a2 to arrive at p1 with speed ve. A zero acceleration skips its
    // phase; a zero cruise speed skips the cruise. Always true.
    bool Init(double t0, double p0, double vs, double a1, double vc, double p1, double ve,
              double a2);
    void Term();

    // 0 when not initialised.
    double GetValue(double t) override;

    double GetEndTime() const { return m_tE; }
    double GetCruiseEndTime() const { return m_tC; }
    double GetAccelEndTime() const { return m_tA; }

private:
    unsigned char m_bInitialised;
    double m_t0, m_p0, m_vs, m_a1, m_vc, m_p1, m_ve, m_a2;
    double m_tA, m_T1, m_pA, m_T3, m_s3, m_s1, m_s2, m_T2, m_tC, m_pC, m_tE;
};
