// A box check box.
#include "game/shell/CMessageBoxRadioCtrl.h"

#include "game/shell/CMessageBoxButtonCtrl.h"
#include "game/shell/CMessageBoxState.h"
#include "orv32/CImage.h"
#include "orv32/CImageSet.h"

bool CMessageBoxRadioCtrl::Draw()
{
    CMessageBoxDrawer* pDrawer = g_BoxParams.pCurrentDrawer;
    if (!pDrawer || !m_pImageSet)
        return false;
    int nFrame = CZorGuiOrv32ButtonCtrl::ChooseFrame(this, GetCheck() != 0, false);
    // The click area may reach right over a label: the picture stays where it was created.
    CImage* pFirst = m_pImageSet->GetFirstImage();
    int x = pFirst ? GetRectLeft() + pFirst->GetWidth() / 2 : CreatedCentreX(this);
    return pDrawer->DrawFrameCentered(x, CreatedCentreY(this), m_pImageSet, nFrame);
}
