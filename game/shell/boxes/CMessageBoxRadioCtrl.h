// A box check box: an engine-drawn radio control whose frames are drawn through the drawer
// of the box that is up, centred on the control. Owned by the box's GUI manager; main
// thread.
#pragma once

#include "framework/CZorGuiOrv32RadioCtrl.h"

class CMessageBoxRadioCtrl : public CZorGuiOrv32RadioCtrl
{
public:
    using CZorGuiOrv32RadioCtrl::Create;
    // Keeps the centre: the picture stays there when the clickable area grows (ExtendRight).
    bool Create(int nId, int nCenterX, int nCenterY, int nOffCommand, int nOnCommand, COrv* pOrv,
                CImageSet* pImageSet, int nSoundFlag, DWORD dwFlags) override;
    int GetPictureX() const { return m_nPictureX; }
    int GetPictureY() const { return m_nPictureY; }
    // Frame 2 checked (a flash stops), else the flash phase (4 / 1), else 1; 3 whenever
    // disabled. False without a drawer to draw through.
    bool Draw() override;

private:
    int m_nPictureX = 0, m_nPictureY = 0;
};
