// A check box (the framework has no radio groups): a click toggles it and posts the on or
// the off command; shown checked while a press is held, restored when the press leaves.
// Owned like every control (see CZorGuiCtrl). Main thread.
#pragma once

#include "framework/CZorGuiCtrl.h"

class CZorGuiRadioCtrl : public CZorGuiCtrl
{
public:
    CZorGuiRadioCtrl();
    ~CZorGuiRadioCtrl() override;

    using CZorGuiCtrl::Create;
    // Commands of 0 are never posted. Starts unchecked.
    virtual bool Create(int nId, int nLeft, int nTop, int nRight, int nBottom,
                        int nOffCommand, int nOnCommand, int nSoundFlag, DWORD dwFlags);
    void Term() override;
    void Clear() override;

    bool OnLButtonDown(WORD wFlags, int x, int y) override;
    bool OnLButtonUp(WORD wFlags, int x, int y) override;
    // Losing the focus during a press restores the state from before it.
    void OnFocus(bool bFocused) override;

    // 0 or 1; posts nothing. False for any other value.
    bool SetCheck(int nState);
    int GetCheck() const { return m_nState; }

protected:
    int m_nOffCommand;
    int m_nOnCommand;
    int m_nState;
    int m_nSavedState;
    BYTE m_bTracking;
};
