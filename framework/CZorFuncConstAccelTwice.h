// One coordinate moved in three phases: accelerate from a start speed to a cruise speed,
// cruise, then change speed again so as to arrive at a target position; after the arrival
// it moves at the end speed. Any time unit will do, as long as speeds and accelerations
// use it too. A saved game keeps and restores all of its values. Main thread.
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

    // 0 when not initialised. After the arrival the value goes on at the end speed; before
    // t0 it is mirrored about t0 (p0 + (t0 - t) * vs), not carried on backwards.
    double GetValue(double t) override;

    double GetEndTime() const { return m_tE; }
    double GetCruiseEndTime() const { return m_tC; }
    double GetAccelEndTime() const { return m_tA; }
    bool IsInitialised() const { return m_bInitialised != 0; }

    // Everything a saved game keeps of the motion, in this order: the eight Init arguments
    // (t0, p0, vs, a1, vc, p1, ve, a2), then the values Init works out: end of the
    // acceleration, its duration, the position there, the duration and distance of the
    // second speed change, the distances of the acceleration and the cruise, the cruise's
    // duration, the start of the second change, the position there and the end time.
    static constexpr int kSavedValueCount = 19;
    void GetSavedValues(double adValues[kSavedValueCount]) const;
    // Puts back what GetSavedValues gave and the initialised flag, without working anything
    // out again, so a restored motion goes on exactly as it was. False, the motion
    // unchanged, when a value is not a finite number.
    bool SetSavedValues(const double adValues[kSavedValueCount], bool bInitialised);

private:
    // The members behind the saved values, in their order.
    static double CZorFuncConstAccelTwice::* const s_apSavedFields[kSavedValueCount];

    unsigned char m_bInitialised;
    double m_t0, m_p0, m_vs, m_a1, m_vc, m_p1, m_ve, m_a2;
    double m_tA, m_T1, m_pA, m_T3, m_s3, m_s1, m_s2, m_T2, m_tC, m_pC, m_tE;
};
