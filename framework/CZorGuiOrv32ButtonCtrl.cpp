/*
 * Draws a button from an engine image set by stamping one frame of it at the button's centre on
 * each Draw. It also holds the static helpers the other engine-drawn controls share: choosing a
 * frame from a control's state, sizing a rectangle from a set's first image, finding a set by
 * name, stamping a frame and playing the click. Create sizes the base button from the image before
 * it stores the engine and set. Draw does nothing until both are stored.
 */
#include "framework/CZorGuiOrv32ButtonCtrl.h"

#include "orv32/CFixedMgr.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/COrv.h"
#include "orv32/CSoundMgr.h"

CZorGuiOrv32ButtonCtrl::CZorGuiOrv32ButtonCtrl()
{
    CZorGuiOrv32ButtonCtrl::Clear();
}

CZorGuiOrv32ButtonCtrl::~CZorGuiOrv32ButtonCtrl()
{
    CZorGuiOrv32ButtonCtrl::Term();
}

void CZorGuiOrv32ButtonCtrl::Clear()
{
    CZorGuiButtonCtrl::Clear();
    // Term and the destructor both end here, so a destroyed button is left with both pointers
    // null.
    m_pOrv = nullptr;
    m_pImageSet = nullptr;
}

void CZorGuiOrv32ButtonCtrl::Term()
{
    CZorGuiOrv32ButtonCtrl::Clear();
}

int CZorGuiOrv32ButtonCtrl::ChooseFrame(CZorGuiCtrl* pCtrl, bool bDown, bool bHiliteCounts)
{
    int nFrame = ZORGUI_FRAME_NORMAL;
    if (bDown)
    {
        nFrame = ZORGUI_FRAME_DOWN;
        if (pCtrl->IsFlashing())
            pCtrl->StopFlash();
    }
    else if (bHiliteCounts && pCtrl->IsHilited())
        nFrame = ZORGUI_FRAME_HILITE;
    else if (pCtrl->IsFlashing())
        nFrame = pCtrl->IsFlashOn() ? ZORGUI_FRAME_HILITE : ZORGUI_FRAME_NORMAL;
    // Checked last, so it overrides every case above: a pressed, disabled button gives 3, not 2.
    // An unpressed, unhilited button whose flash is on gives 4.
    if (pCtrl->IsDisabled())
        nFrame = ZORGUI_FRAME_DISABLED;
    return nFrame;
}

bool CZorGuiOrv32ButtonCtrl::RectFromSet(CImageSet* pSet, int nCenterX, int nCenterY,
                                         int* pnLeft, int* pnTop, int* pnRight, int* pnBottom)
{
    CImage* pImage = pSet ? pSet->GetFirstImage() : nullptr;
    if (!pImage)
        return false;
    int w = pImage->GetWidth();
    int h = pImage->GetHeight();
    *pnLeft = nCenterX - w / 2;
    *pnTop = nCenterY - h / 2;
    *pnRight = *pnLeft + w - 1;
    *pnBottom = *pnTop + h - 1;
    return true;
}

CImageSet* CZorGuiOrv32ButtonCtrl::FindSet(COrv* pOrv, const char* pszName)
{
    if (!pOrv || !pszName || !pOrv->GetImageMgr())
        return nullptr;
    return pOrv->GetImageMgr()->FindImageSet(pszName);
}

bool CZorGuiOrv32ButtonCtrl::PlayEngineClick(COrv* pOrv)
{
    if (!pOrv || !pOrv->GetSoundMgr())
        return false;
    // Returns true once the request is made; it does not report whether the named sound exists.
    pOrv->GetSoundMgr()->PlayByName(ZORGUI_CLICK_SOUND);
    return true;
}

void CZorGuiOrv32ButtonCtrl::StampFrame(COrv* pOrv, CImageSet* pSet, int x, int y, int nFrame)
{
    if (pOrv && pSet && pOrv->GetFixedMgr())
        pOrv->GetFixedMgr()->CreateTileBySet(x, y, pSet, nFrame, 0);
}

bool CZorGuiOrv32ButtonCtrl::Create(int nId, int nCenterX, int nCenterY, int nCommandId,
                                    COrv* pOrv, CImageSet* pImageSet, int nSoundFlag,
                                    DWORD dwFlags)
{
    int l, t, r, b;
    if (!pOrv || !RectFromSet(pImageSet, nCenterX, nCenterY, &l, &t, &r, &b))
        return false;
    if (!CZorGuiButtonCtrl::Create(nId, l, t, r, b, nCommandId, nSoundFlag, dwFlags))
        return false;
    // Stored only after the base accepts the rectangle, so after a failed Create, Draw does
    // nothing.
    m_pOrv = pOrv;
    m_pImageSet = pImageSet;
    return true;
}

bool CZorGuiOrv32ButtonCtrl::CreateByName(int nId, int nCenterX, int nCenterY, int nCommandId,
                                          COrv* pOrv, const char* pszImageSet, int nSoundFlag,
                                          DWORD dwFlags)
{
    CImageSet* pSet = FindSet(pOrv, pszImageSet);
    if (!pSet)
        return false;
    return Create(nId, nCenterX, nCenterY, nCommandId, pOrv, pSet, nSoundFlag, dwFlags);
}

bool CZorGuiOrv32ButtonCtrl::Draw()
{
    if (!m_pOrv || !m_pImageSet)
        return true;
    int nFrame = ChooseFrame(this, IsPressed(), true);
    // Asks the fixed-object manager for a new tile on every call, at the centre and with the frame
    // of the current state.
    StampFrame(m_pOrv, m_pImageSet, GetCenterX(), GetCenterY(), nFrame);
    return true;
}

bool CZorGuiOrv32ButtonCtrl::PlayClickSound()
{
    return PlayEngineClick(m_pOrv);
}
