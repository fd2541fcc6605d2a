// A box slider.
#include "game/shell/boxes/CMessageBoxSliderCtrl.h"

#include "framework/CZorGuiOrv32ButtonCtrl.h"
#include "game/shell/boxes/CMessageBoxState.h"
#include "orv32/CImage.h"
#include "orv32/CImageSet.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"

namespace
{
// Where CMessageBoxDrawer::DrawFrameCentered puts the frame; empty without one.
RECT CentredRect(CImageSet* pSet, int nFrame, int x, int y)
{
    // A null set, a missing frame or a frame without a surface gives an empty rectangle, which
    // Draw's restore check (right > left) skips.
    CImage* pImage = pSet ? pSet->GetFrame(nFrame) : nullptr;
    if (!pImage || !pImage->GetSurface())
        return RECT{0, 0, 0, 0};
    const int nWidth = pImage->GetSurface()->GetWidth(), nHeight = pImage->GetSurface()->GetHeight();
    // Example: a 21x10 frame at (100, 50) gives left 90, right 111, top 45, bottom 55. Integer
    // halving puts the odd pixel on the right and bottom.
    return RECT{x - nWidth / 2, y - nHeight / 2, x - nWidth / 2 + nWidth, y - nHeight / 2 + nHeight};
}
} // namespace

CMessageBoxSliderCtrl::CMessageBoxSliderCtrl()
    : m_pSet(nullptr), m_nTrackX(0), m_nTrackY(0), m_bDrawTrack(false), m_rcThumb{0, 0, 0, 0}
{
}

bool CMessageBoxSliderCtrl::Create(int nId, int nPressCommand, int nMoveCommand, int nReleaseCommand, COrv* pOrv,
                                   CImageSet* pThumbSet, int nStartX, int nStartY, int nEndX, int nEndY,
                                   int nMinValue, int nMaxValue, int nValue, int nTrackX, int nTrackY,
                                   bool bDrawTrackFixed, HWND hConfineWnd, int nSoundFlag, DWORD dwFlags)
{
    if (!CZorGuiOrv32SliderCtrl::Create(nId, nPressCommand, nMoveCommand, nReleaseCommand, pOrv, pThumbSet, nStartX,
                                        nStartY, nEndX, nEndY, nMinValue, nMaxValue, nValue, nTrackX, nTrackY,
                                        bDrawTrackFixed, hConfineWnd, nSoundFlag, dwFlags))
        return false;
    m_pSet = pThumbSet;
    m_nTrackX = nTrackX;
    m_nTrackY = nTrackY;
    m_bDrawTrack = bDrawTrackFixed;
    // This is cleared on every Create, so a re-created slider does not restore a rectangle from
    // its earlier layout.
    m_rcThumb = RECT{0, 0, 0, 0};
    return true;
}

bool CMessageBoxSliderCtrl::Draw()
{
    CMessageBoxDrawer* pDrawer = g_BoxParams.pCurrentDrawer;
    if (!pDrawer || !m_pSet)
        return false;
    // The thumb is taller than the track, and the track's soft edges would darken with
    // every blend over themselves: both go back to the box picture first.
    if (m_rcThumb.right > m_rcThumb.left)
        pDrawer->RestoreBackdrop(m_rcThumb);
    // The track is put back to the box picture and redrawn on every draw, so its blended edges
    // always start from the same pixels.
    if (m_bDrawTrack)
    {
        pDrawer->RestoreBackdrop(CentredRect(m_pSet, ZORGUI_FRAME_DOWN, m_nTrackX, m_nTrackY));
        pDrawer->DrawFrameCentered(m_nTrackX, m_nTrackY, m_pSet, ZORGUI_FRAME_DOWN);
    }
    // On failure m_rcThumb keeps the rectangle that was just restored, so the next draw restores
    // it again.
    if (!pDrawer->DrawFrameCentered(GetThumbX(), GetThumbY(), m_pSet, ZORGUI_FRAME_NORMAL))
        return false;
    // The rectangle is recorded only after a successful draw. The next Draw restores exactly this
    // area before the thumb moves.
    m_rcThumb = CentredRect(m_pSet, ZORGUI_FRAME_NORMAL, GetThumbX(), GetThumbY());
    return true;
}
