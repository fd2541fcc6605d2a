/*
 * Evaluates one coordinate over three phases (first speed change, cruise, second speed change)
 * from values Init works out once, then goes on in a straight line at the end speed. GetValue only
 * reads those values and picks the phase by comparing t with the stored phase ends. GetSavedValues
 * and SetSavedValues copy all nineteen doubles through one member-pointer table, so a restored
 * motion continues without anything being worked out again.
 */
#include "framework/CZorFuncConstAccelTwice.h"

#include <cmath>

// Both saved-value methods index this table with the same i, so its order is the save format:
// reordering it changes what old saves restore into.
double CZorFuncConstAccelTwice::* const CZorFuncConstAccelTwice::s_apSavedFields[kSavedValueCount] = {
    &CZorFuncConstAccelTwice::m_t0, &CZorFuncConstAccelTwice::m_p0, &CZorFuncConstAccelTwice::m_vs,
    &CZorFuncConstAccelTwice::m_a1, &CZorFuncConstAccelTwice::m_vc, &CZorFuncConstAccelTwice::m_p1,
    &CZorFuncConstAccelTwice::m_ve, &CZorFuncConstAccelTwice::m_a2, &CZorFuncConstAccelTwice::m_tA,
    &CZorFuncConstAccelTwice::m_T1, &CZorFuncConstAccelTwice::m_pA, &CZorFuncConstAccelTwice::m_T3,
    &CZorFuncConstAccelTwice::m_s3, &CZorFuncConstAccelTwice::m_s1, &CZorFuncConstAccelTwice::m_s2,
    &CZorFuncConstAccelTwice::m_T2, &CZorFuncConstAccelTwice::m_tC, &CZorFuncConstAccelTwice::m_pC,
    &CZorFuncConstAccelTwice::m_tE};

CZorFuncConstAccelTwice::CZorFuncConstAccelTwice()
{
    Term();
}

void CZorFuncConstAccelTwice::Term()
{
    m_bInitialised = 0;
    m_t0 = m_p0 = m_vs = m_a1 = m_vc = m_p1 = m_ve = m_a2 = 0;
    m_tA = m_T1 = m_pA = m_T3 = m_s3 = m_s1 = m_s2 = m_T2 = m_tC = m_pC = m_tE = 0;
}

bool CZorFuncConstAccelTwice::Init(double t0, double p0, double vs, double a1, double vc,
                                   double p1, double ve, double a2)
{
    m_t0 = t0;
    m_p0 = p0;
    m_vs = vs;
    m_a1 = a1;
    m_vc = vc;
    m_p1 = p1;
    m_ve = ve;
    m_a2 = a2;
    // Time to go from vs to vc at a1. Example: t0 = 0, vs = 0, vc = 10, a1 = 5 gives tA = 2, T1 =
    // 2 and pA = p0 + 10.
    m_tA = a1 == 0 ? t0 : t0 + (vc - vs) / a1;
    m_T1 = m_tA - t0;
    m_pA = p0 + vs * m_T1 + a1 * m_T1 * m_T1 / 2;
    m_T3 = a2 == 0 ? 0 : (ve - vc) / a2;
    m_s3 = vc * m_T3 + a2 * m_T3 * m_T3 / 2;
    m_s1 = m_pA - p0;
    // The cruise covers whatever distance the two speed changes leave. With p1 - p0 = 100, s1 = 10
    // and s3 = 20, the cruise is 70 long and at vc = 10 it lasts 7.
    m_s2 = p1 - p0 - m_s1 - m_s3;
    m_T2 = vc == 0 ? 0 : m_s2 / vc;
    m_tC = t0 + m_T1 + m_T2;
    m_pC = m_pA + m_s2;
    m_tE = t0 + m_T1 + m_T2 + m_T3;
    m_bInitialised = 1;
    return true;
}

double CZorFuncConstAccelTwice::GetValue(double t)
{
    if (!m_bInitialised)
        return 0.0;
    if (t < m_t0)
        return m_p0 + (m_t0 - t) * m_vs; // mirrored about t0
    if (t < m_tA)
    {
        double u = t - m_t0;
        return m_p0 + m_vs * u + m_a1 * u * u / 2;
    }
    if (t < m_tC)
        return m_pA + m_vc * (t - m_tA);
    if (t < m_tE)
    {
        double u = t - m_tC;
        return m_pC + m_vc * u + m_a2 * u * u / 2;
    }
    return m_p1 + m_ve * (t - m_tE);
}

void CZorFuncConstAccelTwice::GetSavedValues(double adValues[kSavedValueCount]) const
{
    for (int i = 0; i < kSavedValueCount; i++)
        adValues[i] = this->*s_apSavedFields[i];
}

bool CZorFuncConstAccelTwice::SetSavedValues(const double adValues[kSavedValueCount], bool bInitialised)
{
    // The values come from a save file: one that is not a number would make every
    // position the motion gives meaningless.
    for (int i = 0; i < kSavedValueCount; i++)
        if (!std::isfinite(adValues[i]))
            return false;
    for (int i = 0; i < kSavedValueCount; i++)
        this->*s_apSavedFields[i] = adValues[i];
    m_bInitialised = bInitialised ? 1 : 0;
    return true;
}
