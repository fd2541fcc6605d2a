/*
 * Makes a button whose picture is an engine sprite. Creation sizes the base button from the set's
 * first image, asks the dynamic manager for a sprite running a named logic, and keeps only the
 * sprite's serial. Draw then changes only the sprite's frame, using the shared frame rule; the
 * engine draws the sprite. The default logic returns 1 and does nothing else. It is registered by
 * the first Create in a run, and again whenever the engine's logic manager no longer finds it.
 */
#include "framework/CZorGuiOrv32SpriteButtonCtrl.h"

#include "framework/CZorGuiOrv32ButtonCtrl.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CLogicMgr.h"
#include "orv32/COrv.h"
#include "orv32/CSprite.h"

// Starts at 1 so that the first Create registers the logic whatever FindLogic reports.
BYTE CZorGuiOrv32SpriteButtonCtrl::s_bLogicPending = 1;

CZorGuiOrv32SpriteButtonCtrl::CZorGuiOrv32SpriteButtonCtrl()
{
    CZorGuiOrv32SpriteButtonCtrl::Clear();
}

CZorGuiOrv32SpriteButtonCtrl::~CZorGuiOrv32SpriteButtonCtrl()
{
    CZorGuiOrv32SpriteButtonCtrl::Term();
}

void CZorGuiOrv32SpriteButtonCtrl::Clear()
{
    CZorGuiButtonCtrl::Clear();
    m_pOrv = nullptr;
    m_pImageSet = nullptr;
    m_dwSpriteSerial = 0;
}

void CZorGuiOrv32SpriteButtonCtrl::Term()
{
    CSprite* pSprite = GetSprite();
    // Done before Clear zeroes the serial, which is the only way back to the sprite.
    if (pSprite)
        pSprite->Kill();
    CZorGuiOrv32SpriteButtonCtrl::Clear();
}

int CZorGuiOrv32SpriteButtonCtrl::SpriteButtonLogicFn(CDynamic*)
{
    // Leaves the object untouched; the button sets the sprite's frame from Draw instead.
    return 1;
}

bool CZorGuiOrv32SpriteButtonCtrl::CreateSprite(int nId, int nCenterX, int nCenterY, int nZ,
                                                int nCommandId, COrv* pOrv,
                                                CImageSet* pImageSet, const char* pszLogic,
                                                DWORD dwFlags)
{
    int l, t, r, b;
    if (!pOrv || !pOrv->GetDynamicMgr() ||
        !CZorGuiOrv32ButtonCtrl::RectFromSet(pImageSet, nCenterX, nCenterY, &l, &t, &r, &b))
        return false;
    // The base button is created before the sprite, with the rectangle of the image centred where
    // the sprite will be placed; the sound flag passed is 0.
    if (!CZorGuiButtonCtrl::Create(nId, l, t, r, b, nCommandId, 0, dwFlags))
        return false;
    CSprite* pSprite =
        pOrv->GetDynamicMgr()->CreateByLogicName(nId, nCenterX, nCenterY, nZ, pszLogic, 0);
    if (!pSprite)
        return false;
    // Shows the first frame until a Draw picks the frame of the state.
    pSprite->SetImageSetPtrFirstFrame(pImageSet);
    m_pOrv = pOrv;
    m_pImageSet = pImageSet;
    // Only the serial is kept; GetSprite finds the sprite again through it.
    m_dwSpriteSerial = pSprite->GetSerial();
    return true;
}

bool CZorGuiOrv32SpriteButtonCtrl::Create(int nId, int nCenterX, int nCenterY, int nZ,
                                          int nCommandId, COrv* pOrv, CImageSet* pImageSet,
                                          DWORD dwFlags)
{
    CLogicMgr* pLogics = pOrv ? pOrv->GetLogicMgr() : nullptr;
    if (!pLogics || !pImageSet)
        return false;
    // Once a run; again only for an engine started afresh, which has lost it.
    if (s_bLogicPending || !pLogics->FindLogic(ZORGUI_SPRITE_LOGIC))
    {
        s_bLogicPending = 0;
        pLogics->AddLogic(SpriteButtonLogicFn, ZORGUI_SPRITE_LOGIC, 0);
    }
    return CreateSprite(nId, nCenterX, nCenterY, nZ, nCommandId, pOrv, pImageSet,
                        ZORGUI_SPRITE_LOGIC, dwFlags);
}

bool CZorGuiOrv32SpriteButtonCtrl::CreateByName(int nId, int nCenterX, int nCenterY, int nZ,
                                                int nCommandId, COrv* pOrv,
                                                const char* pszImageSet, DWORD dwFlags)
{
    CImageSet* pSet = CZorGuiOrv32ButtonCtrl::FindSet(pOrv, pszImageSet);
    if (!pSet)
        return false;
    return Create(nId, nCenterX, nCenterY, nZ, nCommandId, pOrv, pSet, dwFlags);
}

bool CZorGuiOrv32SpriteButtonCtrl::CreateWithLogic(int nId, int nCenterX, int nCenterY, int nZ,
                                                   int nCommandId, COrv* pOrv,
                                                   const char* pszImageSet,
                                                   const char* pszLogic, DWORD dwFlags)
{
    CImageSet* pSet = CZorGuiOrv32ButtonCtrl::FindSet(pOrv, pszImageSet);
    // A null logic name returns false before anything is created.
    if (!pSet || !pszLogic)
        return false;
    return CreateSprite(nId, nCenterX, nCenterY, nZ, nCommandId, pOrv, pSet, pszLogic, dwFlags);
}

CSprite* CZorGuiOrv32SpriteButtonCtrl::GetSprite()
{
    if (!m_pOrv || !m_pOrv->IsValid() || m_dwSpriteSerial == 0 || !m_pOrv->GetDynamicMgr())
        return nullptr;
    CDynamic* pObj = m_pOrv->GetDynamicMgr()->FindSpriteBySerial(m_dwSpriteSerial);
    // The serial may now name nothing, or an object of another type, so only a sprite or
    // multisprite is cast.
    if (!pObj || (pObj->GetType() != ORVTYPE_SPRITE && pObj->GetType() != ORVTYPE_MULTISPRITE))
        return nullptr;
    return static_cast<CSprite*>(pObj);
}

bool CZorGuiOrv32SpriteButtonCtrl::Draw()
{
    CSprite* pSprite = GetSprite();
    // Without a live sprite or a set nothing changes, yet Draw still returns true.
    if (pSprite && m_pImageSet)
        pSprite->SetImageSetPtr(m_pImageSet,
                                CZorGuiOrv32ButtonCtrl::ChooseFrame(this, IsPressed(), true));
    return true;
}

bool CZorGuiOrv32SpriteButtonCtrl::PlayClickSound()
{
    return CZorGuiOrv32ButtonCtrl::PlayEngineClick(m_pOrv);
}
