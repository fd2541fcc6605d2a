// A button drawn from an engine image set: sized by the set's first image, placed by its
// centre, and stamped through the engine's fixed-object manager with the frame of its
// state (1 normal, 2 pressed, 3 disabled, 4 hilited or flash on). Clicks play
// "GAME_BUTTONCLICK". Neither the engine nor the set is owned. Main thread.
#pragma once

#include "framework/CZorGuiButtonCtrl.h"

class COrv;
class CImageSet;

// Frames of an engine-drawn control's image set.
#define ZORGUI_FRAME_NORMAL 1
#define ZORGUI_FRAME_DOWN 2 // pressed button, checked radio, slider track
#define ZORGUI_FRAME_DISABLED 3
#define ZORGUI_FRAME_HILITE 4

// The click every engine-drawn control plays.
#define ZORGUI_CLICK_SOUND "GAME_BUTTONCLICK"

class CZorGuiOrv32ButtonCtrl : public CZorGuiButtonCtrl
{
public:
    CZorGuiOrv32ButtonCtrl();
    ~CZorGuiOrv32ButtonCtrl() override;

    using CZorGuiButtonCtrl::Create;
    // False without engine, set or first image (the control is left invalid).
    virtual bool Create(int nId, int nCenterX, int nCenterY, int nCommandId, COrv* pOrv,
                        CImageSet* pImageSet, int nSoundFlag, DWORD dwFlags);
    // False also when the engine has no set of that name.
    virtual bool CreateByName(int nId, int nCenterX, int nCenterY, int nCommandId, COrv* pOrv,
                              const char* pszImageSet, int nSoundFlag, DWORD dwFlags);
    void Term() override;
    void Clear() override;
    // Stamps the frame of the current state at the centre; true (nothing without
    // engine or set).
    bool Draw() override;
    // False without an engine or its sound manager.
    bool PlayClickSound() override;

    // The frame for a control's state: down (pressed or checked) wins and stops a flash;
    // then the hilite (only when bHiliteCounts), then the flash phase; disabled overrides.
    static int ChooseFrame(CZorGuiCtrl* pCtrl, bool bDown, bool bHiliteCounts);
    // The rectangle of the set's first image centred at (x, y); false without the image.
    static bool RectFromSet(CImageSet* pSet, int nCenterX, int nCenterY, int* pnLeft, int* pnTop,
                            int* pnRight, int* pnBottom);
    static CImageSet* FindSet(COrv* pOrv, const char* pszName);
    static bool PlayEngineClick(COrv* pOrv);
    static void StampFrame(COrv* pOrv, CImageSet* pSet, int x, int y, int nFrame);

protected:
    COrv* m_pOrv;
    CImageSet* m_pImageSet;
};
