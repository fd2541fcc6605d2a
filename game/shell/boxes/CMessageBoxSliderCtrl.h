// A box slider: an engine-drawn slider whose track and thumb are drawn through the drawer
// of the box that is up (frame 2 the track, frame 1 the thumb, each centred). The thumb
// is stamped into the box's page, so before each draw the box picture under the last one
// is put back. Owned by the box's GUI manager; main thread.
#pragma once

#include "framework/CZorGuiOrv32SliderCtrl.h"
#include "platform/CRect.h"

class CMessageBoxSliderCtrl : public CZorGuiOrv32SliderCtrl
{
public:
    CMessageBoxSliderCtrl();

    // Keeps the thumb set, the track position and whether the track is drawn.
    bool Create(int nId, int nPressCommand, int nMoveCommand, int nReleaseCommand, COrv* pOrv, CImageSet* pThumbSet,
                int nStartX, int nStartY, int nEndX, int nEndY, int nMinValue, int nMaxValue, int nValue,
                int nTrackX, int nTrackY, bool bDrawTrackFixed, HWND hConfineWnd, int nSoundFlag,
                DWORD dwFlags) override;
    // The box picture over the thumb drawn last, the track (when drawn), then the thumb at
    // its position. False without a drawer.
    bool Draw() override;

private:
    CImageSet* m_pSet;
    int m_nTrackX;
    int m_nTrackY;
    bool m_bDrawTrack;
    // Where the thumb was drawn last; empty before the first draw.
    RECT m_rcThumb;
};
