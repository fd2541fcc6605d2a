/*
 * Applies per-frame fills to a water surface through a shared rectangle. SetMgr must come before
 * SetRect, which orders the corners and clips them to that surface's padded size. Each subclass's
 * Update then passes the stored rectangle to ZorWaterMgr::FillRect with its own height and
 * density.
 */
#include "framework/ZorWaterMgrUpdateActions.h"

#include "framework/ZorWaterMgr.h"

#include <cmath>

ZorWaterMgrUpdateActionBase::ZorWaterMgrUpdateActionBase()
{
    m_pMgr = nullptr;
    m_bHasRect = false;
    m_nLeft = m_nTop = m_nRight = m_nBottom = 0;
}

void ZorWaterMgrUpdateActionBase::SetRect(int nLeft, int nTop, int nRight, int nBottom)
{
    // Cleared first, so a failed or out-of-map call leaves the action with nothing to fill rather
    // than an old rectangle.
    m_bHasRect = false;
    if (!m_pMgr || !m_pMgr->IsInitialised())
        return;
    int l = nLeft < nRight ? nLeft : nRight;
    int r = nLeft < nRight ? nRight : nLeft;
    int t = nTop < nBottom ? nTop : nBottom;
    int b = nTop < nBottom ? nBottom : nTop;
    const int nMaxX = m_pMgr->GetWidth() - 1;
    const int nMaxY = m_pMgr->GetHeight() - 1;
    if (r < 0 || b < 0 || l > nMaxX || t > nMaxY)
        return;
    m_nLeft = l < 0 ? 0 : l;
    m_nTop = t < 0 ? 0 : t;
    m_nRight = r > nMaxX ? nMaxX : r;
    m_nBottom = b > nMaxY ? nMaxY : b;
    m_bHasRect = true;
}

void ZorWaterMgrUpdateActionFillWaterPixels::Update(double)
{
    if (m_pMgr && m_bHasRect)
        m_pMgr->FillRect(m_nLeft, m_nTop, m_nRight, m_nBottom, m_wValue,
                         ZorWaterMgr::kFullDensity);
}

void ZorWaterMgrUpdateActionRandomFillWaterPixels::Update(double)
{
    if (m_pMgr && m_bHasRect)
        m_pMgr->FillRect(m_nLeft, m_nTop, m_nRight, m_nBottom, m_wValue, m_nDensity);
}

void ZorWaterMgrUpdateActionSinFillWaterPixels::Update(double t)
{
    if (!m_pMgr || !m_bHasRect || !(m_dPeriod != 0))
        return;
    // Height = amplitude x sin(2 pi t / period). A NaN period passes the test above and is stopped
    // by the finiteness check here.
    double d = std::sin(2 * M_PI * t / m_dPeriod) * m_dAmplitude;
    if (!std::isfinite(d))
        return;
    // The integer part, kept as 16 bits.
    long long n = (long long)std::fmod(std::trunc(d), 65536.0);
    m_pMgr->FillRect(m_nLeft, m_nTop, m_nRight, m_nBottom, (WORD)n, m_nDensity);
}
