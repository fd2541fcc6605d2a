// A slider: a thumb dragged along a straight track (horizontal, vertical or diagonal),
// mapped to an integer value between a minimum and a maximum. Posts a command when the
// press starts, when the thumb moves and when it is released. Owned like every control
// (see CZorGuiCtrl). Main thread.
#pragma once

#include "framework/CZorGuiCtrl.h"

// A slider command that is never posted.
#define ZORGUI_NO_COMMAND (-1)

class CZorGuiSliderCtrl : public CZorGuiCtrl
{
public:
    CZorGuiSliderCtrl();
    ~CZorGuiSliderCtrl() override;

    using CZorGuiCtrl::Create;
    // False when start and end are the same point, nMinValue >= nMaxValue, or the thumb
    // is smaller than 1 x 1 (the control is then half-filled; do not add it).
    virtual bool Create(int nId, int nLeft, int nTop, int nRight, int nBottom,
                        int nPressCommand, int nMoveCommand, int nReleaseCommand,
                        int nStartX, int nStartY, int nEndX, int nEndY, int nMinValue,
                        int nMaxValue, int nValue, int nThumbWidth, int nThumbHeight,
                        HWND hConfineWnd, int nSoundFlag, DWORD dwFlags);
    // Keep the pointer on the track during a drag; nothing to do on this platform.
    virtual void ConfineCursor();
    virtual void ReleaseCursor();
    void Term() override;
    void Clear() override;

    // A press off the thumb jumps the thumb to the pointer first (no move command).
    bool OnLButtonDown(WORD wFlags, int x, int y) override;
    bool OnMouseMove(WORD wFlags, int x, int y) override;
    bool OnLButtonUp(WORD wFlags, int x, int y) override;
    // Losing the focus ends a drag where it is, without the release command.
    void OnFocus(bool bFocused) override;

    // Clamps the value into the range and places the thumb for it.
    void SetValue(int nValue);
    int GetValue() const { return m_nValue; }
    int GetThumbX() const { return m_nThumbX; }
    int GetThumbY() const { return m_nThumbY; }
    bool IsDragging() const { return m_nDragging != 0; }

protected:
    // Moves the thumb to the point along the track (x when the track spans x, else y).
    void SetFromPoint(int px, int py);
    void PostIfAny(int nCommand);

    int m_nPressCommand;
    int m_nMoveCommand;
    int m_nReleaseCommand;
    int m_nStartX;
    int m_nStartY;
    int m_nEndX;
    int m_nEndY;
    int m_nMinValue;
    int m_nMaxValue;
    int m_nThumbX;
    int m_nThumbY;
    int m_nThumbWidth;
    int m_nThumbHeight;
    int m_nHalfThumbWidth;
    int m_nHalfThumbHeight;
    int m_nDragging;
    int m_nGrabOffsetX;
    int m_nGrabOffsetY;
    HWND m_hConfineWnd;
    int m_nValue;
};
