/*
 * Wraps one display-layer palette. Each loader asks the display device, reached through the root
 * object, to make a palette from its source. Take then swaps the new palette in after releasing
 * the one held. ReleaseDirectPal is the single deletion path, shared by Term, the destructor and
 * Take, and it always nulls the pointer. Apply attaches the held palette to the view page's
 * primary surface only at 8 bits per pixel.
 */
#include "orv32/CPal.h"

#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CViewPage.h"
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/CDirectPal.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"

namespace
{
CDirectDrawMgr* DisplayOf(COrv* pRoot)
{
    // A null root gives null, so each loader then returns 0 without touching the held palette.
    return pRoot ? pRoot->GetDirectDrawMgr() : nullptr;
}
} // namespace

CPal::~CPal()
{
    CPal::Term();
}

void CPal::ReleaseDirectPal()
{
    CDirectDrawMgr* pDisplay = DisplayOf(m_pRoot);
    // With no root or no display device, the pointer is only cleared.
    if (m_pPal && pDisplay)
        pDisplay->DeletePalette(m_pPal);
    m_pPal = nullptr;
}

void CPal::Term()
{
    ReleaseDirectPal();
    COrvObj::Term();
}

int CPal::Take(CDirectPal* pPal, DWORD dwFlags)
{
    // A failed creation arrives here as null, so the palette already held survives it.
    if (!pPal)
        return 0;
    // The old palette is released before the new pointer is stored, so Take never holds two at
    // once.
    ReleaseDirectPal();
    m_pPal = pPal;
    if (dwFlags & PALF_ACTIVATE)
    {
        AddFlags(PALF_ACTIVATE);
        // The display back end has no hardware palette to switch.
    }
    return 1;
}

int CPal::LoadFromFile(const char* pszPath, DWORD dwFlags)
{
    CDirectDrawMgr* pDisplay = DisplayOf(m_pRoot);
    return pDisplay ? Take(pDisplay->CreatePaletteFromFile(pszPath, PAL_CAPS_8BIT_ALL), dwFlags) : 0;
}

int CPal::LoadFromRgb(const BYTE* pRgb, DWORD dwFlags)
{
    CDirectDrawMgr* pDisplay = DisplayOf(m_pRoot);
    return pDisplay && pRgb ? Take(pDisplay->CreatePaletteFromRgb(pRgb, PAL_CAPS_8BIT_ALL), dwFlags) : 0;
}

int CPal::LoadFromEntries(const BYTE* pEntries, DWORD dwFlags)
{
    CDirectDrawMgr* pDisplay = DisplayOf(m_pRoot);
    return pDisplay && pEntries ? Take(pDisplay->CreatePaletteFromEntries(pEntries, PAL_CAPS_8BIT_ALL), dwFlags) : 0;
}

int CPal::LoadFromPcx(const BYTE* pData, DWORD dwSize, DWORD dwFlags)
{
    CDirectDrawMgr* pDisplay = DisplayOf(m_pRoot);
    return pDisplay && pData ? Take(pDisplay->CreatePaletteFromPcxImage(pData, dwSize, PAL_CAPS_8BIT_ALL), dwFlags)
                             : 0;
}

int CPal::Apply()
{
    CPageMgr* pPages = m_pRoot ? m_pRoot->GetPageMgr() : nullptr;
    CViewPage* pView = pPages ? pPages->GetViewPage() : nullptr;
    if (!pView || pView->GetBitsPerPixel() != 8)
        return 1;
    CDirectSurf* pPrimary = pView->GetSurface();
    // A view without a surface gives 0. Otherwise the result is the surface's own SetPalette
    // result.
    return pPrimary ? pPrimary->SetPalette(m_pPal) : 0;
}
