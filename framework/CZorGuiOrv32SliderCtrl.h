// A slider drawn from an engine image set (frame 1 the thumb, frame 2 the track): either
// both stamped through the fixed-object manager, or the thumb alone as an engine sprite
// (logic "DoNothing", which the game registers) found again by its serial. Silent. The
// engine and set are not owned. Main thread.
#pragma once

#include "framework/CZorGuiSliderCtrl.h"

class COrv;
class CImageSet;
class CSprite;

// The logic of the thumb sprite.
#define ZORGUI_THUMB_LOGIC "DoNothing"

class CZorGuiOrv32SliderCtrl : public CZorGuiSliderCtrl
{
public:
    CZorGuiOrv32SliderCtrl();
    ~CZorGuiOrv32SliderCtrl() override;

    using CZorGuiSliderCtrl::Create;
    // The rectangle spans the track widened by half the thumb image on every side.
    // False without engine, set or first image, or for the slider's own refusals.
    virtual bool Create(int nId, int nPressCommand, int nMoveCommand, int nReleaseCommand,
                        COrv* pOrv, CImageSet* pThumbSet, int nStartX, int nStartY, int nEndX,
                        int nEndY, int nMinValue, int nMaxValue, int nValue, int nTrackX,
                        int nTrackY, bool bDrawTrackFixed, HWND hConfineWnd, int nSoundFlag,
                        DWORD dwFlags);
    virtual bool CreateByName(int nId, int nPressCommand, int nMoveCommand, int nReleaseCommand,
                              COrv* pOrv, const char* pszThumbSet, int nStartX, int nStartY,
                              int nEndX, int nEndY, int nMinValue, int nMaxValue, int nValue,
                              int nTrackX, int nTrackY, bool bDrawTrackFixed, HWND hConfineWnd,
                              int nSoundFlag, DWORD dwFlags);
    // Kills the thumb sprite when it still exists.
    void Term() override;
    void Clear() override;
    bool Draw() override;
    bool PlayClickSound() override { return false; }

    // Null when there is none (or the engine deleted it).
    CSprite* GetThumbSprite();

private:
    COrv* m_pOrv;
    CImageSet* m_pThumbSet;
    DWORD m_dwThumbSerial;
    int m_nTrackX;
    int m_nTrackY;
    BYTE m_bDrawTrackFixed;
};
