// The image's draw: placement, blinking, clipping and the draw routines.

#include "orv32/CImage.h"

#include "orv32/CImageMgr.h"
#include "orv32/CLogic.h"
#include "orv32/COrv.h"
#include "orv32/CVirtPage.h"
#include "orv32/CVisual.h"
#include "orv32/CWorldMgr.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "orv32/libs/DDrawMgr/CPidImage.h"

namespace
{
// Inclusive rectangle to the exclusive form of the surface blits.
RECT Exclusive(const RECT& rc)
{
    // Right and bottom become one past the last pixel: inclusive (0,0,9,9) becomes (0,0,10,10).
    RECT r = {rc.left, rc.top, rc.right + 1, rc.bottom + 1};
    return r;
}

// Advances the blink of the visual by the engine frame time; TRUE while it is in its
// visible phase.
BOOL StepBlink(CVisual* pVisual)
{
    // A negative frame time is treated as the largest int, so the countdown expires this frame.
    int nElapsed = (int)GetEngineFrameTime();
    if (nElapsed < 0)
        nElapsed = 0x7FFFFFFF;
    // Once the elapsed time reaches the countdown, the phase toggles and the countdown restarts
    // from the period. Any surplus time is dropped, not carried over.
    if (nElapsed >= pVisual->GetBlinkCountdown())
    {
        int nCountdown = pVisual->GetBlinkPeriod();
        DWORD dwFlags = pVisual->ToggleDrawFlags(DRAWF_BLINKVISIBLE);
        // Only a hidden phase with the short-hidden flag gets half the period, so a period of 500
        // gives 250 hidden.
        if (!(dwFlags & DRAWF_BLINKVISIBLE) && (dwFlags & DRAWF_BLINKSHORTHIDDEN))
            nCountdown >>= 1;
        pVisual->SetBlinkCountdown(nCountdown);
    }
    else
        pVisual->SetBlinkCountdown(pVisual->GetBlinkCountdown() - nElapsed);
    return pVisual->TestDrawFlags(DRAWF_BLINKVISIBLE) != 0;
}
} // namespace

void CImage::Draw(CVisual* pVisual, CVirtPage* pPage)
{
    if (!pVisual)
        return;
    COrvDrawRecord& draw = pVisual->GetDrawRecord();
    // Marked as not drawn first, so every early return below leaves state -1.
    draw.nState = -1;
    if (!pPage || !pPage->GetSurface() || m_nWidth < 1 || m_nHeight < 1 || (!m_pSurface && !m_pRunLength))
        return;
    DWORD dwDrawFlags = pVisual->GetDrawFlags();
    if (dwDrawFlags & DRAWF_HIDDEN)
        return;
    // A blink in its hidden phase has still advanced its countdown, but nothing is drawn.
    if ((dwDrawFlags & DRAWF_BLINK) && !StepBlink(pVisual))
        return;
    // Read again because StepBlink may have toggled the blink flag.
    dwDrawFlags = pVisual->GetDrawFlags();
    BOOL bMirrorX = (dwDrawFlags & DRAWF_MIRRORX) != 0;
    BOOL bMirrorY = (dwDrawFlags & DRAWF_MIRRORY) != 0;

    // Placement in 64 bits: an unset position (0x80000000) or large offsets must clip
    // away, never overflow.
    long long nOffX = (long long)pVisual->GetDrawOffsetX() + m_nOffsetX;
    long long nOffY = (long long)pVisual->GetDrawOffsetY() + m_nOffsetY;
    // Mirroring flips the sign of the offsets. With offset 5, hot spot 16 and X 100, the left edge
    // is 89, or 79 when mirrored.
    long long X = (long long)pVisual->GetX() + (bMirrorX ? -nOffX : nOffX) - m_nHotspotX;
    long long Y = (long long)pVisual->GetY() + (bMirrorY ? -nOffY : nOffY) - m_nHotspotY;

    RECT rcClip;
    if (pVisual->TestFlags(DYNF_WORLD))
    {
        // World objects are placed through the world's view; without a world they have
        // nowhere to be drawn.
        CWorldMgr* pWorld = pVisual->GetWorld();
        if (!pWorld || !pWorld->HasWorld())
            return;
        // World objects clip to the world's view size, starting from (0,0).
        rcClip = {0, 0, pWorld->GetViewWidth() - 1, pWorld->GetViewHeight() - 1};
    }
    else if (pVisual->GetClipRect().left != ORV_UNSET)
        rcClip = pVisual->GetClipRect();
    else
        rcClip = {0, 0, pPage->GetWidth() - 1, pPage->GetHeight() - 1};

    // Intersects the image's span with the clip: X 89, width 33 and clip right 99 give columns
    // 89..99, so w is 11.
    long long nLeft = X > rcClip.left ? X : rcClip.left;
    long long nTop = Y > rcClip.top ? Y : rcClip.top;
    long long nRight = X + m_nWidth - 1 < rcClip.right ? X + m_nWidth - 1 : rcClip.right;
    long long nBottom = Y + m_nHeight - 1 < rcClip.bottom ? Y + m_nHeight - 1 : rcClip.bottom;
    long long w = nRight - nLeft + 1;
    long long h = nBottom - nTop + 1;
    if (w < 1 || h < 1)
        return;

    RECT rcDst = {(LONG)nLeft, (LONG)nTop, (LONG)nRight, (LONG)nBottom};
    // When mirrored, the source is taken from the image's far edge: with the same numbers it uses
    // source columns 22..32 instead of 0..10.
    long long nSrcLeft = bMirrorX ? (X + m_nWidth - 1) - nRight : nLeft - X;
    long long nSrcTop = bMirrorY ? (Y + m_nHeight - 1) - nBottom : nTop - Y;
    RECT rcSrc = {(LONG)nSrcLeft, (LONG)nSrcTop, (LONG)(nSrcLeft + w - 1), (LONG)(nSrcTop + h - 1)};

    CDirectSurf* pDest = pPage->GetSurface();
    BOOL bDeviceOnly = pVisual->TestFlags(DYNF_DEVICEONLY) != 0;
    // The page's bypass setting is saved and restored after the draw, so a device-only visual
    // changes it only for this one draw.
    BOOL bOldBypass = pDest->GetSysMemCopyBypass();
    if (bDeviceOnly)
        pDest->SetSysMemCopyBypass(TRUE);

    // A run-length picture takes precedence over every other route. Mirroring is checked before
    // the custom blit, so a mirrored visual ignores DRAWF_BLITFX.
    if (m_pRunLength)
        DrawRunLength(pVisual, pDest, rcDst, rcSrc, bMirrorX, bMirrorY);
    else if (bMirrorX && bMirrorY)
        DrawMirrored(pDest, rcDst, rcSrc, DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN);
    else if (bMirrorX)
        DrawMirrored(pDest, rcDst, rcSrc, DDBLTFX_MIRRORLEFTRIGHT);
    else if (bMirrorY)
        DrawMirrored(pDest, rcDst, rcSrc, DDBLTFX_MIRRORUPDOWN);
    else if (dwDrawFlags & DRAWF_BLITFX)
        DrawCustomBlit(pVisual, pDest, rcDst, rcSrc);
    else
        DrawPlain(pVisual, pDest, rcDst, rcSrc);

    if (bDeviceOnly)
        pDest->SetSysMemCopyBypass(bOldBypass);

    // The record holds the clipped destination, not the unclipped placement; nX and nY equal the
    // clipped top-left corner.
    draw.nX = rcDst.left;
    draw.nY = rcDst.top;
    draw.nLeft = rcDst.left;
    draw.nTop = rcDst.top;
    draw.nRight = rcDst.right;
    draw.nBottom = rcDst.bottom;
    draw.nWidth = (int)w;
    draw.nHeight = (int)h;
    draw.nState = 0;
}

void CImage::DrawPlain(CVisual* pVisual, CDirectSurf* pDest, const RECT& rcDst, const RECT& rcSrc)
{
    RECT rcTo = Exclusive(rcDst);
    RECT rcFrom = Exclusive(rcSrc);
    // Translucency is tried first, then the surface's own alpha plane, and otherwise a fast blit
    // with the flags set at load.
    if (pVisual->TestDrawFlags(DRAWF_TRANSLUCENT))
        pDest->BltTranslucent(&rcTo, m_pSurface, &rcFrom, pVisual->GetAlpha());
    else if (m_pSurface->HasAlphaPlane())
        pDest->BltAlphaPlane(&rcTo, m_pSurface, &rcFrom, 0);
    else
        pDest->BltFast(rcDst.left, rcDst.top, m_pSurface, &rcFrom, m_dwFastBlitFlags);
}

void CImage::DrawCustomBlit(CVisual* pVisual, CDirectSurf* pDest, const RECT& rcDst, const RECT& rcSrc)
{
    RECT rcTo = Exclusive(rcDst);
    RECT rcFrom = Exclusive(rcSrc);
    pDest->Blt(&rcTo, m_pSurface, &rcFrom, pVisual->GetBlitFlags() | DDBLT_WAIT, pVisual->GetBlitFx());
}

void CImage::DrawMirrored(CDirectSurf* pDest, const RECT& rcDst, const RECT& rcSrc, DWORD dwEffects)
{
    RECT rcTo = Exclusive(rcDst);
    RECT rcFrom = Exclusive(rcSrc);
    // The effects block is shared engine-wide; only its effect bits are set here before each
    // mirrored blit.
    DDBLTFX* pFx = CImageMgr::GetSharedBlitFx();
    pFx->dwDDFX = dwEffects;
    // Mirrored surface draws always use the source colour key.
    pDest->Blt(&rcTo, m_pSurface, &rcFrom, DDBLT_DDFX | DDBLT_KEYSRC, pFx);
}

void CImage::DrawRunLength(CVisual* pVisual, CDirectSurf* pDest, const RECT& rcDst, const RECT& rcSrc,
                           BOOL bMirrorX, BOOL bMirrorY)
{
    // The draw mode and tint taken from the visual stay set on the picture after this draw.
    if (pVisual->GetUseDrawMode())
    {
        // The visual names the mode; the picture keeps its own draw table.
        m_pRunLength->SetDrawMode((DWORD)pVisual->GetDrawMode(), m_pRunLength->GetDrawTable());
        // The tint level is applied only when the visual is not mirrored.
        if (!bMirrorX && !bMirrorY)
            m_pRunLength->SetLevel(pVisual->GetTint());
    }
    // The picture's source columns count from its own left edge; the walker mirrors them.
    RECT rcFrom = rcSrc;
    // The mirrored source rectangle, counted from the far edge, is turned back: width 33 with
    // rcSrc 22..32 gives 0..10.
    if (bMirrorX)
    {
        rcFrom.left = m_nWidth - 1 - rcSrc.right;
        rcFrom.right = m_nWidth - 1 - rcSrc.left;
    }
    if (bMirrorY)
    {
        rcFrom.top = m_nHeight - 1 - rcSrc.bottom;
        rcFrom.bottom = m_nHeight - 1 - rcSrc.top;
    }
    m_pRunLength->Blit(&rcDst, pDest, &rcFrom, bMirrorX, bMirrorY);
}

void CImage::DrawAt(CVirtPage* pPage, int nX, int nY, DWORD dwDrawFlags)
{
    DrawAtClipped(pPage, nX, nY, dwDrawFlags, nullptr);
}

void CImage::DrawAtClipped(CVirtPage* pPage, int nX, int nY, DWORD dwDrawFlags, const RECT* pClip)
{
    // A temporary visual on the stack; its draw record is thrown away after Draw.
    CVisual visual;
    visual.Setup(m_pRoot, 0, nX, nY, dwDrawFlags, 0);
    if (pClip)
        visual.SetClipRect(*pClip);
    Draw(&visual, pPage);
}
