// A box check box.
#include "game/shell/CMessageBoxRadioCtrl.h"

#include "game/shell/CMessageBoxButtonCtrl.h"
#include "game/shell/CMessageBoxState.h"

bool CMessageBoxRadioCtrl::Draw()
{
    CMessageBoxDrawer* pDrawer = g_BoxParams.pCurrentDrawer;
    if (!pDrawer || !m_pImageSet)
        return false;
    int nFrame = CZorGuiOrv32ButtonCtrl::ChooseFrame(this, GetCheck() != 0, false);
    return pDrawer->DrawFrameCentered(CreatedCentreX(this), CreatedCentreY(this), m_pImageSet, nFrame);
}
