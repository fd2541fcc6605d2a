// One screen or modal box of the program: made by the state manager's factory when it
// becomes current, deleted by the manager when it is left. Derived states fill the hooks;
// by default every input and command hook passes (false). Main thread only.
#pragma once

#include "platform/WinTypes.h"

// The id of a cleared state, and the "no state" argument of Enter.
const int kZorNoStateId = -1;

class CZorGameState
{
public:
    CZorGameState();
    virtual ~CZorGameState();

    // Stores the id and the three values; true. A derived Init that fails must leave the
    // state safe to Term and delete.
    virtual bool Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwParam3);
    virtual void Term();
    virtual void Clear();
    // nPrevId: the state current before, kZorNoStateId after a push.
    virtual bool Enter(int nPrevId);
    // nNextId: the state that will be current next.
    virtual bool Exit(int nNextId);
    virtual bool Update();
    // nPushedId: the box pushed over this state.
    virtual bool Suspend(int nPushedId);
    // nPoppedId: the box popped off this state.
    virtual bool Resume(int nPoppedId);

    // Input and commands: true when handled.
    virtual bool OnCommand(UINT nCode, UINT nId, LPARAM lParam);
    virtual bool OnPaint();
    virtual bool OnChar(UINT nChar, UINT nFlags);
    virtual bool OnKeyDown(UINT nChar, UINT nKeyCode);
    virtual bool OnMouseMove(WORD wFlags, int x, int y);
    virtual bool OnLButtonDown(WORD wFlags, int x, int y);
    virtual bool OnRButtonDown(WORD wFlags, int x, int y);
    virtual bool OnLButtonUp(WORD wFlags, int x, int y);
    virtual bool OnRButtonUp(WORD wFlags, int x, int y);

    int GetID() const { return m_nId; }
    DWORD GetParam1() const { return m_dwParam1; }
    DWORD GetParam2() const { return m_dwParam2; }
    DWORD GetParam3() const { return m_dwParam3; }

private:
    CZorGameState(const CZorGameState&);
    CZorGameState& operator=(const CZorGameState&);

    int m_nId;
    DWORD m_dwParam1;
    DWORD m_dwParam2;
    DWORD m_dwParam3;
};
