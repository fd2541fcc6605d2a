// A push button: pressed while it holds the press, posts its command when released over
// itself. Owned like every control (see CZorGuiCtrl). Main thread.
#pragma once

#include "framework/CZorGuiCtrl.h"

class CZorGuiButtonCtrl : public CZorGuiCtrl
{
public:
    CZorGuiButtonCtrl();
    ~CZorGuiButtonCtrl() override;

    using CZorGuiCtrl::Create;
    // The command id is posted on every click, 0 included.
    virtual bool Create(int nId, int nLeft, int nTop, int nRight, int nBottom, int nCommandId,
                        int nSoundFlag, DWORD dwFlags);
    void Term() override;
    void Clear() override;

    bool OnLButtonDown(WORD wFlags, int x, int y) override;
    // Plays the click, posts the command, releases. The manager calls it only for a
    // release over the control that took the press.
    bool OnLButtonUp(WORD wFlags, int x, int y) override;
    // Gaining the focus presses, losing it releases without a command.
    void OnFocus(bool bFocused) override;

    int GetCommandId() const { return m_nCommandId; }
    bool IsPressed() const { return m_nPressed != 0; }

protected:
    int m_nCommandId;
    int m_nPressed;
};
