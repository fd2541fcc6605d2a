// CDirectPal fades: timed fades stepped by the caller, blocking fades and the percentage
// step towards a colour.
#include "orv32/libs/DDrawMgr/CDirectPal.h"

#include "orv32/libs/DDrawMgr/DDReportError.h"
#include "orv32/libs/DDrawMgr/DDReportSites.h"
#include "platform/WinClock.h"

#include <cstdlib>
#include <cstring>


namespace
{
// The blocking fades start as if this much time had passed already.
const DWORD kBlockingFirstStep = 10;
// Means no step has been drawn yet. UpdateFade never compares against it, because an elapsed time
// this large is at least any duration and ends the fade first.
const DWORD kNoStep = 0xFFFFFFFF;
} // namespace

// Sets entries nFirst..nFirst+nCount-1 of m_pEntries nNum/nDen of the way from pStart towards
// pTarget's entry of the same index, or towards pColor when pTarget is null; byte 3 of each entry
// is left alone. Example: 200 towards 0 at 250/1000 gives 200 + (-200 * 250) / 1000 = 150.
void CDirectPal::Interpolate(const BYTE* pStart, const BYTE* pTarget, const BYTE* pColor, DWORD nFirst, DWORD nCount,
                             int64_t nNum, int64_t nDen)
{
    for (DWORD i = nFirst; i < nFirst + nCount; ++i)
    {
        const BYTE* pTo = pTarget ? pTarget + i * 4 : pColor;
        for (int c = 0; c < 3; ++c)
        {
            int64_t v = pStart[i * 4 + c];
            m_pEntries[i * 4 + c] = (BYTE)(v + (pTo[c] - v) * nNum / nDen);
        }
    }
}

// The target table is kept by pointer and read at each step and again by FinishFade, so it must
// outlive the fade. A zero duration sets the final entries at once and returns 0.
int CDirectPal::StartFade(DWORD nFirst, DWORD nCount, const BYTE* pTarget, const BYTE* pColor, DWORD dwDuration,
                          int nLine)
{
    // A running fade is jumped to its end even when this call is then refused.
    FinishFade();
    if ((!pTarget && !pColor) || !RangeOk(nFirst, nCount))
        return 0;
    ReadCurrentEntries(m_pEntries, nLine);
    m_pFadeTarget = pTarget;
    if (!pTarget && pColor)
    {
        // The caller's colour lives on its stack, so it is copied.
        memcpy(m_abFadeColor, pColor, 3);
        m_abFadeColor[3] = 0;
    }
    m_dwFadeFirst = nFirst;
    m_dwFadeCount = nCount;
    m_dwFadeDuration = dwDuration;
    m_dwFadeStart = GetTickCount();
    m_dwLastStep = kNoStep;
    if (!m_pFadeStart && !(m_pFadeStart = (BYTE*)malloc(kPalEntryTableBytes)))
        return 0;
    memcpy(m_pFadeStart, m_pEntries, kPalEntryTableBytes);
    m_bFading = 1;
    return UpdateFade();
}

int CDirectPal::StartFadeToEntries(DWORD nFirst, DWORD nCount, const BYTE* pTarget, DWORD dwDuration)
{
    return StartFade(nFirst, nCount, pTarget, nullptr, dwDuration, kDDLinePalStartFadeToEntries);
}

int CDirectPal::StartFadeToColor(DWORD nFirst, DWORD nCount, BYTE red, BYTE green, BYTE blue, DWORD dwDuration)
{
    const BYTE abColor[3] = {red, green, blue};
    return StartFade(nFirst, nCount, nullptr, abColor, dwDuration, kDDLinePalStartFadeToColor);
}

// The owner calls this repeatedly: 1 while fading, 0 once done or idle. Unsigned subtraction
// survives a tick-count wrap. At 250 of 1000 ms the entries sit a quarter of the way.
int CDirectPal::UpdateFade()
{
    if (!m_bFading)
        return 0;
    DWORD dwElapsed = GetTickCount() - m_dwFadeStart;
    if (dwElapsed >= m_dwFadeDuration)
    {
        FinishFade();
        return 0;
    }
    // Several calls within one tick draw only once.
    if (dwElapsed != m_dwLastStep)
    {
        Interpolate(m_pFadeStart, m_pFadeTarget, m_abFadeColor, m_dwFadeFirst, m_dwFadeCount, dwElapsed,
                    m_dwFadeDuration);
        UpdateDevice(m_dwFadeFirst, m_dwFadeCount);
        m_dwLastStep = dwElapsed;
    }
    return 1;
}

// Interpolation never reaches nNum == nDen, so the exact final entries are set here.
void CDirectPal::FinishFade()
{
    if (!m_bFading)
        return;
    m_bFading = 0;
    if (m_pFadeTarget)
    {
        // The target table is indexed like the palette: entry i fades towards target[i].
        SetEntries(m_dwFadeFirst, m_dwFadeCount, m_pFadeTarget + m_dwFadeFirst * 4, 0);
        m_pFadeTarget = nullptr;
    }
    else
    {
        SetEntryRangeColor(m_dwFadeFirst, m_dwFadeCount,
                           m_abFadeColor[0] | (m_abFadeColor[1] << 8) | (m_abFadeColor[2] << 16));
    }
}

// Spins on the clock and draws each new tick, then sets the exact final entries. The first step
// counts as 10 ms in, so a duration of 10 ms or less draws only the final entries.
int CDirectPal::BlockingFade(DWORD nFirst, DWORD nCount, const BYTE* pTarget, const BYTE* pColor, DWORD dwDuration,
                             int nLine)
{
    if (!RangeOk(nFirst, nCount))
        return 0;
    ReadCurrentEntries(m_pEntries, nLine);
    BYTE* pStart = (BYTE*)malloc(kPalEntryTableBytes);
    if (!pStart)
        return 0;
    memcpy(pStart, m_pEntries, kPalEntryTableBytes);
    DWORD t0 = GetTickCount();
    // dwLast starts one below so that the first step draws.
    DWORD dwElapsed = kBlockingFirstStep, dwLast = kBlockingFirstStep - 1;
    while (dwElapsed < dwDuration)
    {
        if (dwElapsed != dwLast)
        {
            Interpolate(pStart, pTarget, pColor, nFirst, nCount, dwElapsed, dwDuration);
            UpdateDevice(nFirst, nCount);
        }
        dwLast = dwElapsed;
        dwElapsed = GetTickCount() - t0;
    }
    if (pTarget)
        SetEntries(nFirst, nCount, pTarget + nFirst * 4, 0);
    else
        SetEntryRange(nFirst, nCount, pColor[0], pColor[1], pColor[2], 0);
    free(pStart);
    return 1;
}

int CDirectPal::FadeToEntries(DWORD nFirst, DWORD nCount, const BYTE* pTarget, DWORD dwDuration)
{
    if (!pTarget)
        return 0;
    return BlockingFade(nFirst, nCount, pTarget, nullptr, dwDuration, kDDLinePalFadeToEntries);
}

int CDirectPal::FadeToColor(DWORD nFirst, DWORD nCount, BYTE red, BYTE green, BYTE blue, DWORD dwDuration)
{
    const BYTE abColor[3] = {red, green, blue};
    return BlockingFade(nFirst, nCount, nullptr, abColor, dwDuration, kDDLinePalFadeToColor);
}

// Moves the current entries nPercent of the way, so calls compound: 50 twice takes 200 towards 0
// first to 100, then to 50. Device errors are reported only when a device palette exists.
HRESULT CDirectPal::FadeRangeToColorPercent(int nPercent, DWORD nFirst, DWORD nCount, BYTE red, BYTE green,
                                            BYTE blue)
{
    if (!RangeOk(nFirst, nCount))
        return DDERR_GENERIC;
    const BYTE abColor[3] = {red, green, blue};
    Interpolate(m_pEntries, nullptr, abColor, nFirst, nCount, nPercent, 100);
    HRESULT hr = UpdateDevice(nFirst, nCount);
    if (hr != DD_OK && m_pDevicePalette)
        DDReportError(kDDPalSource, kDDLinePalFadePercent, hr);
    return hr;
}
