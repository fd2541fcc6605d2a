/*
 * Puts an engine image set on the generic slider. Create widens the track by half the thumb image
 * to form the hit rectangle, and passes the image size to the base as the thumb size. Draw shows
 * the thumb at the base's thumb position. With bDrawTrackFixed, each Draw stamps the track and
 * thumb frames as fixed tiles. Otherwise a sprite is made on the first Draw and moved on later
 * ones; it is kept only as a serial and looked up again each time.
 */
#include "framework/CZorGuiOrv32SliderCtrl.h"

#include "framework/CZorGuiOrv32ButtonCtrl.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CImage.h"
#include "orv32/CImageSet.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"

CZorGuiOrv32SliderCtrl::CZorGuiOrv32SliderCtrl()
{
    CZorGuiOrv32SliderCtrl::Clear();
}

CZorGuiOrv32SliderCtrl::~CZorGuiOrv32SliderCtrl()
{
    CZorGuiOrv32SliderCtrl::Term();
}

void CZorGuiOrv32SliderCtrl::Clear()
{
    CZorGuiSliderCtrl::Clear();
    m_pOrv = nullptr;
    m_pThumbSet = nullptr;
    m_dwThumbSerial = 0;
    m_nTrackX = 0;
    m_nTrackY = 0;
    m_bDrawTrackFixed = 0;
}

void CZorGuiOrv32SliderCtrl::Term()
{
    // Looked up before Clear, which zeroes the serial and would leave the sprite unreachable.
    CSprite* pSprite = GetThumbSprite();
    if (pSprite)
        pSprite->Kill();
    CZorGuiOrv32SliderCtrl::Clear();
}

bool CZorGuiOrv32SliderCtrl::Create(int nId, int nPressCommand, int nMoveCommand,
                                    int nReleaseCommand, COrv* pOrv, CImageSet* pThumbSet,
                                    int nStartX, int nStartY, int nEndX, int nEndY,
                                    int nMinValue, int nMaxValue, int nValue, int nTrackX,
                                    int nTrackY, bool bDrawTrackFixed, HWND hConfineWnd,
                                    int nSoundFlag, DWORD dwFlags)
{
    CImage* pImage = pThumbSet ? pThumbSet->GetFirstImage() : nullptr;
    if (!pOrv || !pImage)
        return false;
    int w = pImage->GetWidth();
    int h = pImage->GetHeight();
    // Example: a 20x10 thumb on a track from (100, 50) to (300, 50) gives the rectangle 90, 45,
    // 310, 55.
    if (!CZorGuiSliderCtrl::Create(nId, nStartX - w / 2, nStartY - h / 2, nEndX + w / 2,
                                   nEndY + h / 2, nPressCommand, nMoveCommand, nReleaseCommand,
                                   nStartX, nStartY, nEndX, nEndY, nMinValue, nMaxValue, nValue,
                                   w, h, hConfineWnd, nSoundFlag, dwFlags))
        return false;
    m_pOrv = pOrv;
    m_pThumbSet = pThumbSet;
    m_nTrackX = nTrackX;
    m_nTrackY = nTrackY;
    m_bDrawTrackFixed = bDrawTrackFixed ? 1 : 0;
    m_dwThumbSerial = 0;
    return true;
}

bool CZorGuiOrv32SliderCtrl::CreateByName(int nId, int nPressCommand, int nMoveCommand,
                                          int nReleaseCommand, COrv* pOrv,
                                          const char* pszThumbSet, int nStartX, int nStartY,
                                          int nEndX, int nEndY, int nMinValue, int nMaxValue,
                                          int nValue, int nTrackX, int nTrackY,
                                          bool bDrawTrackFixed, HWND hConfineWnd,
                                          int nSoundFlag, DWORD dwFlags)
{
    CImageSet* pSet = CZorGuiOrv32ButtonCtrl::FindSet(pOrv, pszThumbSet);
    if (!pSet)
        return false;
    return Create(nId, nPressCommand, nMoveCommand, nReleaseCommand, pOrv, pSet, nStartX,
                  nStartY, nEndX, nEndY, nMinValue, nMaxValue, nValue, nTrackX, nTrackY,
                  bDrawTrackFixed, hConfineWnd, nSoundFlag, dwFlags);
}

CSprite* CZorGuiOrv32SliderCtrl::GetThumbSprite()
{
    if (!m_pOrv || !m_pOrv->IsValid() || m_dwThumbSerial == 0 || !m_pOrv->GetDynamicMgr())
        return nullptr;
    CDynamic* pObj = m_pOrv->GetDynamicMgr()->FindSpriteBySerial(m_dwThumbSerial);
    // The serial may now name nothing, or an object of another type, so only a sprite or
    // multisprite is cast.
    if (!pObj || (pObj->GetType() != ORVTYPE_SPRITE && pObj->GetType() != ORVTYPE_MULTISPRITE))
        return nullptr;
    return static_cast<CSprite*>(pObj);
}

bool CZorGuiOrv32SliderCtrl::Draw()
{
    if (!m_pOrv || !m_pThumbSet)
        return true;
    // Stamps the track first and then the thumb at its current position, both on every call.
    if (m_bDrawTrackFixed)
    {
        CZorGuiOrv32ButtonCtrl::StampFrame(m_pOrv, m_pThumbSet, m_nTrackX, m_nTrackY,
                                           ZORGUI_FRAME_DOWN);
        CZorGuiOrv32ButtonCtrl::StampFrame(m_pOrv, m_pThumbSet, GetThumbX(), GetThumbY(),
                                           ZORGUI_FRAME_NORMAL);
        return true;
    }
    CSprite* pSprite = GetThumbSprite();
    if (pSprite)
    {
        pSprite->SetX(GetThumbX());
        pSprite->SetY(GetThumbY());
        return true;
    }
    if (!m_pOrv->GetDynamicMgr())
        return true;
    // There is no sprite yet, or the engine deleted it: make one at the thumb with id 0 and depth
    // 0.
    pSprite = m_pOrv->GetDynamicMgr()->CreateByLogicName(0, GetThumbX(), GetThumbY(), 0,
                                                         ZORGUI_THUMB_LOGIC, 0);
    if (pSprite)
    {
        pSprite->SetImageSetPtr(m_pThumbSet, ZORGUI_FRAME_NORMAL);
        // If creation fails, the serial stays 0 and the next Draw tries again.
        m_dwThumbSerial = pSprite->GetSerial();
    }
    return true;
}
