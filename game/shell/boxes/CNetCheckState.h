// The connection check box: shown while the internet check for the pending web link runs,
// at least kNetCheckMinShowMs; Escape ends the wait early. It closes by posting the
// connection question's result (OK connected, Cancel not). Made and deleted by the state
// manager; main thread.
#pragma once

#include "game/shell/boxes/CMessageBoxState.h"
#include "online/CZorCheckINetConn.h"

const DWORD kNetCheckMinShowMs = 750;
// The longest the check may take.
const int kNetCheckTimeoutSeconds = 15;
// The box picture's frame in the shared box set.
const int kNetCheckBoxFrame = 9;

class CNetCheckState : public CMessageBoxState
{
public:
    CNetCheckState();
    ~CNetCheckState() override;

    // Box pattern: non-zero while another box is up (nothing opens); else 1 when the box
    // opened, 0 when its push was refused.
    static int Show(bool bDarken);

    bool Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwFlags) override;
    bool Update() override;
    // Escape forces the end of the wait; every key counts as handled.
    bool OnKeyDown(UINT nChar, UINT nKeyCode) override;
    bool DrawBox(bool bRedraw) override;

    // Before kNetCheckMinShowMs nothing; then, unless the check still runs and bForce is
    // clear, the box closes. True when it closed: the box is deleted by then.
    bool Poll(bool bForce);

private:
    DWORD m_dwStart;
    CZorCheckINetConn m_Check;
};
