// A box button: an engine-drawn button whose frames are drawn through the drawer of the
// box that is up, centred on the control. Owned by the box's GUI manager; main thread.
#pragma once

#include "framework/CZorGuiOrv32ButtonCtrl.h"

// The point a picture control was created at: its rectangle is its first frame centred
// there, which the rectangle's own middle misses by one for an even size.
inline int CreatedCentreX(const CZorGuiCtrl* pCtrl)
{
    return pCtrl->GetRectLeft() + (pCtrl->GetRectRight() - pCtrl->GetRectLeft() + 1) / 2;
}
inline int CreatedCentreY(const CZorGuiCtrl* pCtrl)
{
    return pCtrl->GetRectTop() + (pCtrl->GetRectBottom() - pCtrl->GetRectTop() + 1) / 2;
}

class CMessageBoxButtonCtrl : public CZorGuiOrv32ButtonCtrl
{
public:
    // Frame 2 pressed (a flash stops), else 4 hilited, else the flash phase (4 / 1), else 1;
    // 3 whenever disabled. False without a drawer to draw through.
    bool Draw() override;
};
