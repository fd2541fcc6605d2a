// A box slider.
#include "game/shell/boxes/CMessageBoxSliderCtrl.h"

#include "framework/CZorGuiOrv32ButtonCtrl.h"
#include "game/shell/boxes/CMessageBoxState.h"

CMessageBoxSliderCtrl::CMessageBoxSliderCtrl() : m_pSet(nullptr), m_nTrackX(0), m_nTrackY(0), m_bDrawTrack(false) {}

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
    return true;
}

bool CMessageBoxSliderCtrl::Draw()
{
    CMessageBoxDrawer* pDrawer = g_BoxParams.pCurrentDrawer;
    if (!pDrawer || !m_pSet)
        return false;
    if (m_bDrawTrack)
        pDrawer->DrawFrameCentered(m_nTrackX, m_nTrackY, m_pSet, ZORGUI_FRAME_DOWN);
    return pDrawer->DrawFrameCentered(GetThumbX(), GetThumbY(), m_pSet, ZORGUI_FRAME_NORMAL);
}
