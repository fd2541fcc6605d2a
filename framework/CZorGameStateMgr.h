// Holds the current state and at most one suspended state under it: a screen is changed
// for another, one box can be pushed over it and popped again. States come from a factory
// by number; the manager owns every state it holds and deletes each exactly once, also
// when a new state's Init fails. Main thread only.
#pragma once

#include "framework/CZorGameState.h"
#include "platform/WinTypes.h"

// Makes a new state for an id (the three values are always 0); null for an unknown id.
typedef CZorGameState* (*ZorStateFactoryFn)(int nId, DWORD dwParam1, DWORD dwParam2,
                                            DWORD dwParam3);

class CZorGameStateMgr
{
public:
    CZorGameStateMgr();
    virtual ~CZorGameStateMgr();

    virtual bool Init(ZorStateFactoryFn pfnFactory);
    virtual void Term();
    virtual void Clear();
    // Replaces the current state (a pushed box is replaced; the screen under it stays
    // suspended). False for kZorNoStateId or an id the factory does not make (nothing
    // changes), or when the new state's Init fails (the old one is gone, none is current).
    virtual bool ChangeState(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwParam3);
    // Pushes a box over the current state. False for kZorNoStateId, while a box is pushed
    // or for an unknown id (nothing changes, the factory is not asked), or when the box's
    // Init fails: then the box is deleted and the state under it is current again
    // (it receives Resume with the box's id).
    virtual bool PushState(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwParam3);
    // Deletes the current box and makes the suspended state current; false when none.
    virtual bool PopState();
    virtual CZorGameState* CreateState(int nId);
    // Term and delete; clears whichever slot holds the state. Nothing for null.
    virtual void DeleteState(CZorGameState* pState);

    CZorGameState* GetCurrentState() const { return m_pCurrent; }
    CZorGameState* GetPushedState() const { return m_pSuspended; }
    bool HasPushedState() const { return m_pSuspended != nullptr; }
    // 0 without a current state.
    int GetCurrentStateId() const { return m_pCurrent ? m_pCurrent->GetID() : 0; }
    // The id the last ChangeState replaced; kZorNoStateId when it replaced none.
    int GetPreviousStateId() const { return m_nPreviousId; }

private:
    CZorGameStateMgr(const CZorGameStateMgr&);
    CZorGameStateMgr& operator=(const CZorGameStateMgr&);

    ZorStateFactoryFn m_pfnFactory;
    CZorGameState* m_pCurrent;
    CZorGameState* m_pSuspended;
    int m_nPreviousId;
};
