/*
 * Two slots hold the states. ChangeState replaces the one in the current slot, PushState moves it
 * into the suspended slot under a new box, and PopState deletes the box and moves it back. Every
 * deletion goes through DeleteState, which empties the slot before Term and delete. Without a
 * factory from Init, every change and push fails.
 */
#include "framework/CZorGameStateMgr.h"

CZorGameStateMgr::CZorGameStateMgr()
{
    m_pfnFactory = nullptr;
    m_pCurrent = nullptr;
    m_pSuspended = nullptr;
    m_nPreviousId = kZorNoStateId;
}

CZorGameStateMgr::~CZorGameStateMgr()
{
    CZorGameStateMgr::Term();
}

bool CZorGameStateMgr::Init(ZorStateFactoryFn pfnFactory)
{
    // Clear also drops the factory, so it must come before the assignment.
    Clear();
    m_pfnFactory = pfnFactory;
    return true;
}

void CZorGameStateMgr::Term()
{
    if (m_pCurrent)
        DeleteState(m_pCurrent);
    if (m_pSuspended)
        DeleteState(m_pSuspended);
    Clear();
}

void CZorGameStateMgr::Clear()
{
    m_pfnFactory = nullptr;
    m_pCurrent = nullptr;
    m_pSuspended = nullptr;
    m_nPreviousId = kZorNoStateId;
}

bool CZorGameStateMgr::ChangeState(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwParam3)
{
    if (nId == kZorNoStateId)
        return false;
    // Made before the old state is touched, so an unknown id leaves both slots as they were.
    CZorGameState* pNew = CreateState(nId);
    if (!pNew)
        return false;
    int nOldId = kZorNoStateId;
    if (m_pCurrent)
    {
        nOldId = m_pCurrent->GetID();
        m_pCurrent->Exit(nId);
        DeleteState(m_pCurrent);
    }
    // Recorded before Init, so it holds even when the new state fails.
    m_nPreviousId = nOldId;
    if (!pNew->Init(nId, dwParam1, dwParam2, dwParam3))
    {
        DeleteState(pNew);
        return false;
    }
    m_pCurrent = pNew;
    pNew->Enter(nOldId);
    return true;
}

bool CZorGameStateMgr::PushState(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwParam3)
{
    if (nId == kZorNoStateId || m_pSuspended)
        return false;
    CZorGameState* pNew = CreateState(nId);
    if (!pNew)
        return false;
    CZorGameState* pUnder = m_pCurrent;
    if (pUnder)
    {
        m_pSuspended = pUnder;
        m_pCurrent = nullptr;
        // The slots move before Suspend runs: inside it GetCurrentState is null and GetPushedState
        // is this state.
        pUnder->Suspend(nId);
    }
    if (!pNew->Init(nId, dwParam1, dwParam2, dwParam3))
    {
        // The box never opened: the state under it is current again and is not left
        // recorded as both current and suspended.
        DeleteState(pNew);
        if (pUnder)
        {
            m_pSuspended = nullptr;
            m_pCurrent = pUnder;
            pUnder->Resume(nId);
        }
        return false;
    }
    m_pCurrent = pNew;
    pNew->Enter(kZorNoStateId);
    return true;
}

bool CZorGameStateMgr::PopState()
{
    if (!m_pSuspended)
        return false;
    int nPoppedId = kZorNoStateId;
    if (m_pCurrent)
    {
        nPoppedId = m_pCurrent->GetID();
        m_pCurrent->Exit(m_pSuspended->GetID());
        DeleteState(m_pCurrent);
    }
    m_pCurrent = m_pSuspended;
    m_pSuspended = nullptr;
    // Example: screen 3 under box 7: the box gets Exit(3), then the screen gets Resume(7) and
    // Enter(7).
    m_pCurrent->Resume(nPoppedId);
    m_pCurrent->Enter(nPoppedId);
    return true;
}

CZorGameState* CZorGameStateMgr::CreateState(int nId)
{
    // The factory always sees zeros; the real values reach the state through Init.
    return m_pfnFactory ? m_pfnFactory(nId, 0, 0, 0) : nullptr;
}

void CZorGameStateMgr::DeleteState(CZorGameState* pState)
{
    if (!pState)
        return;
    if (m_pCurrent == pState)
        m_pCurrent = nullptr;
    if (m_pSuspended == pState)
        m_pSuspended = nullptr;
    pState->Term();
    delete pState;
}
