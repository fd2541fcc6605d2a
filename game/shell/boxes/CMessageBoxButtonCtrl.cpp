// A box button.
#include "game/shell/boxes/CMessageBoxButtonCtrl.h"

#include "game/shell/boxes/CMessageBoxState.h"

// The frame is centred on the point the button was created at, so it lands where CreateByName
// placed it, drawn through the current box's drawer.
bool CMessageBoxButtonCtrl::Draw()
{
    CMessageBoxDrawer* pDrawer = g_BoxParams.pCurrentDrawer;
    if (!pDrawer || !m_pImageSet)
        return false;
    int nFrame = ChooseFrame(this, IsPressed(), true);
    return pDrawer->DrawFrameCentered(CreatedCentreX(this), CreatedCentreY(this), m_pImageSet, nFrame);
}
