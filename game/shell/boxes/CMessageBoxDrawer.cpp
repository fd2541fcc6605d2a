// Image and text drawing of the boxes, and the surfaces they share.
#include "game/shell/boxes/CMessageBoxDrawer.h"

#include "game/shell/draw/CTextDrawer.h"
#include "game/shell/util/TextFormat.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CViewPage.h"
#include "orv32/CVirtPage.h"
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"
#include "orv32/libs/DDrawMgr/DDrawTypes.h"
#include "platform/WinClock.h"

#include <algorithm>

const char* const kBoxDefaultFont = "Comic Sans MS";

// The three shared surfaces start null; InitStatics fills all of them or none, and index 2 takes a
// copy of page 1 when a drawer saves the background.
CDirectSurf* CMessageBoxDrawer::s_apShared[CMessageBoxDrawer::kSharedCount] = {nullptr, nullptr, nullptr};

namespace
{
// Only 1 selects page 1; any other number selects page 2.
CVirtPage* Page(COrv* pOrv, int n)
{
    if (!pOrv || !pOrv->GetPageMgr())
        return nullptr;
    return n == 1 ? pOrv->GetPageMgr()->GetVirtPage1() : pOrv->GetPageMgr()->GetVirtPage2();
}

CDirectSurf* PageSurface(COrv* pOrv, int n)
{
    CVirtPage* pPage = Page(pOrv, n);
    return pPage ? pPage->GetSurface() : nullptr;
}

// A null set, a missing frame or a frame without a surface all give null, which the drawing calls
// turn into false.
CDirectSurf* FrameSurface(CImageSet* pSet, int nFrame)
{
    CImage* pImage = pSet ? pSet->GetFrame(nFrame) : nullptr;
    return pImage ? pImage->GetSurface() : nullptr;
}
} // namespace

CMessageBoxDrawer::CMessageBoxDrawer()
    : m_bInitialised(false), m_bDirty(false), m_bTransparent(false), m_bUseShared(false), m_bSaveBackground(false),
      m_bAlpha(false), m_nAlphaValue(0), m_bFastBlit(true), m_bHasSourceRect(false), m_bHasDestRect(false),
      m_rcSource{0, 0, 0, 0}, m_rcDest{0, 0, 0, 0}, m_szBackdropSet{}, m_nBackdropFrame(0), m_nBackdropX(0),
      m_nBackdropY(0), m_pTarget(nullptr), m_pOrv(nullptr)
{
}

// Only an initialised drawer is terminated.
CMessageBoxDrawer::~CMessageBoxDrawer()
{
    if (m_bInitialised)
        Term();
}

bool CMessageBoxDrawer::EngineReady() const
{
    return m_pOrv && m_pOrv->IsValid() && m_pOrv->GetPageMgr();
}

CDirectSurf* CMessageBoxDrawer::Target() const
{
    return m_pTarget ? m_pTarget : PageSurface(m_pOrv, 2);
}

// The per-drawing settings (alpha, rectangles, backdrop, target, fast copy) are reset before the
// engine check, so even a failed Init leaves them at their defaults.
bool CMessageBoxDrawer::Init(COrv* pOrv, bool bTransparent, bool bUseShared, bool bSaveBackground)
{
    if (!pOrv)
        return false;
    m_pOrv = pOrv;
    m_bTransparent = bTransparent;
    m_bUseShared = bUseShared;
    m_bSaveBackground = bSaveBackground;
    m_bAlpha = false;
    m_bHasSourceRect = m_bHasDestRect = false;
    m_szBackdropSet[0] = 0;
    m_pTarget = nullptr;
    m_bFastBlit = true;
    if (!EngineReady())
        return false;
    // Shared surfaces whose bit depth no longer matches page 2's are freed and made again;
    // InitStatics does nothing when they still exist, so a null first surface afterwards means
    // making them failed.
    if (bUseShared)
    {
        CDirectSurf* pPage2 = PageSurface(pOrv, 2);
        if (s_apShared[0] && pPage2 && s_apShared[0]->GetBitsPerPixel() != pPage2->GetBitsPerPixel())
            FreeStatics(pOrv);
        InitStatics(pOrv);
        if (!s_apShared[0])
            return false;
        // The background is saved into the third shared surface, copied whole from page 1.
        if (bSaveBackground)
            if (CDirectSurf* pPage1 = PageSurface(pOrv, 1))
                s_apShared[2]->BltSurface(pPage1);
    }
    m_bInitialised = true;
    m_bDirty = true;
    return true;
}

// Only the flag is cleared; neither the shared surfaces nor the settings are touched.
void CMessageBoxDrawer::Term()
{
    m_bInitialised = false;
}

void CMessageBoxDrawer::SetSourceRect(const RECT* pRect)
{
    m_bHasSourceRect = pRect != nullptr;
    if (pRect)
        m_rcSource = *pRect;
}

void CMessageBoxDrawer::SetDestRect(const RECT* pRect)
{
    m_bHasDestRect = pRect != nullptr;
    if (pRect)
        m_rcDest = *pRect;
}

bool CMessageBoxDrawer::DrawImage(int x, int y, CDirectSurf* pImage, bool bPlain)
{
    if (!m_bInitialised || !EngineReady() || !pImage)
        return false;
    CDirectSurf* pTarget = Target();
    if (!pTarget)
        return false;
    // By default the whole image is copied, shifted by (x, y). For example, a 100x40 image at (20,
    // 30) goes to {20, 30, 120, 70}; a source rectangle {10, 0, 50, 40} at the same point goes to
    // {30, 30, 70, 70}, since the source offset is carried over.
    RECT rcSource = m_bHasSourceRect ? m_rcSource : RECT{0, 0, pImage->GetWidth(), pImage->GetHeight()};
    RECT rcDest = m_bHasDestRect ? m_rcDest
                                 : RECT{rcSource.left + x, rcSource.top + y, rcSource.right + x, rcSource.bottom + y};
    // A plain copy ignores both transparency and alpha. The fast copy takes only the destination's
    // top-left, so a destination rectangle's size matters only to the other copies.
    if (bPlain)
        pTarget->BltClipped(&rcDest, pImage, &rcSource);
    else if (!m_bAlpha)
    {
        if (m_bFastBlit)
            pTarget->BltFast(rcDest.left, rcDest.top, pImage, &rcSource,
                             DDBLTFAST_WAIT | (m_bTransparent ? DDBLTFAST_SRCCOLORKEY : 0));
        else
            pTarget->Blt(&rcDest, pImage, &rcSource, DDBLT_WAIT | (m_bTransparent ? DDBLT_KEYSRC : 0), nullptr);
    }
    else
        pTarget->BltTranslucent(&rcDest, pImage, &rcSource, m_nAlphaValue);
    // The drawer is marked dirty without checking the copy's result.
    m_bDirty = true;
    return true;
}

bool CMessageBoxDrawer::DrawFrame(int x, int y, CImageSet* pSet, int nFrame)
{
    return DrawImage(x, y, FrameSurface(pSet, nFrame), false);
}

// Integer halving: a 101-wide frame centred at x 200 starts at 150.
bool CMessageBoxDrawer::DrawFrameCentered(int x, int y, CImageSet* pSet, int nFrame)
{
    CDirectSurf* pImage = FrameSurface(pSet, nFrame);
    if (!pImage)
        return false;
    return DrawImage(x - pImage->GetWidth() / 2, y - pImage->GetHeight() / 2, pImage, false);
}

// The set is looked up by name on every call; an unknown name ends as false through the null
// frame.
bool CMessageBoxDrawer::DrawFrameByName(int x, int y, const char* pszSet, int nFrame)
{
    if (!m_pOrv || !pszSet || !m_pOrv->GetImageMgr())
        return false;
    return DrawFrame(x, y, m_pOrv->GetImageMgr()->FindImageSet(pszSet), nFrame);
}

bool CMessageBoxDrawer::DrawImageCentered(int x, int y, CDirectSurf* pImage)
{
    if (!pImage)
        return false;
    return DrawImage(x - pImage->GetWidth() / 2, y - pImage->GetHeight() / 2, pImage, false);
}

// A null name is stored as empty, which RestoreBackdrop treats as having no backdrop.
void CMessageBoxDrawer::SetBackdrop(const char* pszSet, int nFrame, int x, int y)
{
    CopyTextUtf8(m_szBackdropSet, sizeof(m_szBackdropSet), pszSet ? pszSet : "");
    m_nBackdropFrame = nFrame;
    m_nBackdropX = x;
    m_nBackdropY = y;
}

bool CMessageBoxDrawer::RestoreBackdrop(const RECT& rc)
{
    if (!m_szBackdropSet[0] || !m_pOrv || !m_pOrv->GetImageMgr())
        return false;
    CDirectSurf* pImage = FrameSurface(m_pOrv->GetImageMgr()->FindImageSet(m_szBackdropSet), m_nBackdropFrame);
    if (!pImage)
        return false;
    // The part is rc clipped to the backdrop's screen rectangle. For example, with the backdrop at
    // (100, 50) and 400x300 in size, rc {80, 60, 150, 90} gives the part {100, 60, 150, 90} and
    // the source {0, 10, 50, 40}.
    const RECT rcPart = {std::max<LONG>(rc.left, m_nBackdropX), std::max<LONG>(rc.top, m_nBackdropY),
                         std::min<LONG>(rc.right, m_nBackdropX + pImage->GetWidth()),
                         std::min<LONG>(rc.bottom, m_nBackdropY + pImage->GetHeight())};
    if (rcPart.left >= rcPart.right || rcPart.top >= rcPart.bottom)
        return false;
    const RECT rcSource = {rcPart.left - m_nBackdropX, rcPart.top - m_nBackdropY, rcPart.right - m_nBackdropX,
                           rcPart.bottom - m_nBackdropY};
    // The part goes through the ordinary plain copy; the caller's rectangles come back after.
    const bool bHadSource = m_bHasSourceRect, bHadDest = m_bHasDestRect;
    const RECT rcOldSource = m_rcSource, rcOldDest = m_rcDest;
    SetSourceRect(&rcSource);
    SetDestRect(&rcPart);
    const bool bDrawn = DrawImage(0, 0, pImage, true);
    SetSourceRect(bHadSource ? &rcOldSource : nullptr);
    SetDestRect(bHadDest ? &rcOldDest : nullptr);
    return bDrawn;
}

bool CMessageBoxDrawer::DrawText(CDirectSurf* pSurface, const char* pszText, int nLeft, int nTop, int nRight,
                                 int nBottom, int nSize, int nShadowX, int nShadowY, const char* pszFont,
                                 CZorText* pText, BYTE nAlpha, BYTE nShadowAlpha)
{
    // White text with a black shadow.
    return DrawTextColoredShadow(pSurface, pszText, nLeft, nTop, nRight, nBottom, nSize, nShadowX, nShadowY, pszFont,
                                 pText, nAlpha, nShadowAlpha, 255, 255, 255, 0, 0, 0);
}

bool CMessageBoxDrawer::DrawTextColored(CDirectSurf* pSurface, const char* pszText, int nLeft, int nTop, int nRight,
                                        int nBottom, int nSize, int nShadowX, int nShadowY, const char* pszFont,
                                        CZorText* pText, BYTE nAlpha, BYTE nShadowAlpha, int r, int g, int b)
{
    return DrawTextColoredShadow(pSurface, pszText, nLeft, nTop, nRight, nBottom, nSize, nShadowX, nShadowY, pszFont,
                                 pText, nAlpha, nShadowAlpha, r, g, b, 0, 0, 0);
}

// The text goes to the given surface, not to the drawer's target, and only a text drawer that
// initialised marks the drawer dirty.
bool CMessageBoxDrawer::DrawTextColoredShadow(CDirectSurf* pSurface, const char* pszText, int nLeft, int nTop,
                                              int nRight, int nBottom, int nSize, int nShadowX, int nShadowY,
                                              const char* pszFont, CZorText* pText, BYTE nAlpha, BYTE nShadowAlpha,
                                              int r, int g, int b, int nShadowR, int nShadowG, int nShadowB)
{
    if (!m_bInitialised)
        return false;
    Sleep(kBoxTextPauseMs);
    CTextDrawer text;
    if (text.Init(pSurface, pText))
    {
        text.SetFontName(pszFont ? pszFont : kBoxDefaultFont);
        text.SetSize(nSize);
        text.SetRect(nLeft, nTop, nRight, nBottom);
        text.SetAlpha(nAlpha);
        text.SetShadowAlpha(nShadowAlpha);
        text.SetShadowOffset(nShadowX, nShadowY);
        text.SetColor(r, g, b);
        text.SetShadowColor(nShadowR, nShadowG, nShadowB);
        text.DrawText(pszText);
        m_bDirty = true;
    }
    return true;
}

// A forced present shows page 2 even when nothing new was drawn; afterwards the drawer is clean
// until the next drawing.
bool CMessageBoxDrawer::Present(bool bForce)
{
    if (!m_bInitialised || (!m_bDirty && !bForce))
        return false;
    if (!EngineReady())
        return false;
    CPageMgr* pPages = m_pOrv->GetPageMgr();
    pPages->RestorePage1FromPage2();
    if (pPages->GetViewPage())
        pPages->GetViewPage()->Flip();
    m_bDirty = false;
    return true;
}

bool CMessageBoxDrawer::FadeToBlack(CDirectSurf* pSurface, int nPercent)
{
    // A non-zero result of the surface's fade counts as success.
    return pSurface && pSurface->FadeToBlack(nPercent, nullptr) != 0;
}

bool CMessageBoxDrawer::FadeToBlack(CDirectSurf* pSurface, const RECT* pRect, int nPercent)
{
    return pSurface && pRect && pSurface->FadeToBlack(nPercent, pRect) != 0;
}

// Every surface takes page 2's size and bit depth plus the image colour key; when one cannot be
// made, those already made are deleted and nulled, so none remain.
void CMessageBoxDrawer::InitStatics(COrv* pOrv)
{
    if (s_apShared[0] || !pOrv || !pOrv->GetPageMgr())
        return;
    CDirectDrawMgr* pDisplay = pOrv->GetDirectDrawMgr();
    CDirectSurf* pPage2 = PageSurface(pOrv, 2);
    if (!pDisplay || !pPage2 || pPage2->GetWidth() < 1 || pPage2->GetHeight() < 1)
        return;
    for (int i = 0; i < kSharedCount; ++i)
    {
        s_apShared[i] = pDisplay->CreateSysMemOffscreenSurface(pPage2->GetWidth(), pPage2->GetHeight(),
                                                              pPage2->GetBitsPerPixel(), 0, CImage::GetColorKey());
        if (!s_apShared[i])
        {
            for (int j = 0; j < i; ++j)
            {
                pDisplay->DeleteSurface(s_apShared[j]);
                s_apShared[j] = nullptr;
            }
            return;
        }
    }
}

void CMessageBoxDrawer::FreeStatics(COrv* pOrv)
{
    // The pointers are nulled even when there is no display manager to delete them through.
    CDirectDrawMgr* pDisplay = pOrv ? pOrv->GetDirectDrawMgr() : nullptr;
    for (CDirectSurf*& pSurface : s_apShared)
    {
        if (pSurface && pDisplay)
            pDisplay->DeleteSurface(pSurface);
        pSurface = nullptr;
    }
}

void CMessageBoxDrawer::RestoreStatics()
{
    // IsLost is called on each surface that exists, with its result unused here.
    for (CDirectSurf* pSurface : s_apShared)
        if (pSurface)
            pSurface->IsLost();
}

// Nothing happens when none exist. Otherwise the old pointers are dropped without deleting them,
// since the display switch released those surfaces, and new ones are made at the current size and
// depth.
void CMessageBoxDrawer::RecreateStatics(COrv* pOrv)
{
    if (!s_apShared[0])
        return;
    for (CDirectSurf*& pSurface : s_apShared)
        pSurface = nullptr;
    InitStatics(pOrv);
}
