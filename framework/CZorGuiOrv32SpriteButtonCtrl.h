// A button shown as an engine sprite that lives as long as the button: the engine draws
// it in depth order, the button sets its frame by state (as CZorGuiOrv32ButtonCtrl).
// The sprite is found again by its serial, so a sprite the engine already deleted is
// simply gone. The engine and set are not owned. Main thread.
#pragma once

#include "framework/CZorGuiButtonCtrl.h"

class COrv;
class CImageSet;
class CSprite;
class CDynamic;

// The do-nothing logic the buttons' sprites run, registered once by the first button.
#define ZORGUI_SPRITE_LOGIC "ZorGuiSpriteButtonLogic"

class CZorGuiOrv32SpriteButtonCtrl : public CZorGuiButtonCtrl
{
public:
    CZorGuiOrv32SpriteButtonCtrl();
    ~CZorGuiOrv32SpriteButtonCtrl() override;

    using CZorGuiButtonCtrl::Create;
    // Makes the sprite (id nId, depth nZ) showing the set's first frame. False without
    // engine, set or first image, or when the sprite cannot be made.
    virtual bool Create(int nId, int nCenterX, int nCenterY, int nZ, int nCommandId, COrv* pOrv,
                        CImageSet* pImageSet, DWORD dwFlags);
    virtual bool CreateByName(int nId, int nCenterX, int nCenterY, int nZ, int nCommandId,
                              COrv* pOrv, const char* pszImageSet, DWORD dwFlags);
    // The sprite runs the caller's registered logic; nothing is registered.
    virtual bool CreateWithLogic(int nId, int nCenterX, int nCenterY, int nZ, int nCommandId,
                                 COrv* pOrv, const char* pszImageSet, const char* pszLogic,
                                 DWORD dwFlags);
    // Kills the sprite (the engine deletes it after its logic pass) when it still exists.
    void Term() override;
    void Clear() override;
    bool Draw() override;
    bool PlayClickSound() override;

    // Null without engine, with an invalid engine, without serial, or once the engine
    // deleted the sprite.
    CSprite* GetSprite();
    DWORD GetSpriteSerial() const { return m_dwSpriteSerial; }

    static int SpriteButtonLogicFn(CDynamic* pObj);
    // True until the first sprite button registers its logic.
    static bool IsLogicPending() { return s_bLogicPending != 0; }

private:
    bool CreateSprite(int nId, int nCenterX, int nCenterY, int nZ, int nCommandId, COrv* pOrv,
                      CImageSet* pImageSet, const char* pszLogic, DWORD dwFlags);

    COrv* m_pOrv;
    CImageSet* m_pImageSet;
    DWORD m_dwSpriteSerial;

    static BYTE s_bLogicPending;
};
