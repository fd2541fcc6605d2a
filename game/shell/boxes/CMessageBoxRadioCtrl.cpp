// A box check box.
#include "game/shell/boxes/CMessageBoxRadioCtrl.h"

#include "game/shell/boxes/CMessageBoxButtonCtrl.h"
#include "game/shell/boxes/CMessageBoxState.h"
#include "orv32/CImage.h"
#include "orv32/CImageSet.h"

bool CMessageBoxRadioCtrl::Create(int nId, int nCenterX, int nCenterY, int nOffCommand, int nOnCommand, COrv* pOrv,
                                  CImageSet* pImageSet, int nSoundFlag, DWORD dwFlags)
{
    if (!CZorGuiOrv32RadioCtrl::Create(nId, nCenterX, nCenterY, nOffCommand, nOnCommand, pOrv, pImageSet, nSoundFlag,
                                       dwFlags))
        return false;
    // The centre is read right after the base Create succeeds. Anything that later widens the
    // control's clickable area leaves the stored picture position where the control was placed.
    m_nPictureX = CreatedCentreX(this);
    m_nPictureY = CreatedCentreY(this);
    return true;
}

bool CMessageBoxRadioCtrl::Draw()
{
    CMessageBoxDrawer* pDrawer = g_BoxParams.pCurrentDrawer;
    if (!pDrawer || !m_pImageSet)
        return false;
    // The frame is drawn through the open box's drawer at the stored centre, not at the control's
    // current rectangle, so it lands on the box page.
    int nFrame = CZorGuiOrv32ButtonCtrl::ChooseFrame(this, GetCheck() != 0, false);
    return pDrawer->DrawFrameCentered(m_nPictureX, m_nPictureY, m_pImageSet, nFrame);
}
