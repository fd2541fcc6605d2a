/*
 * Init records the id and three values, Term and Clear put back kZorNoStateId and zeros, and the
 * lifecycle hooks do nothing but report success.
 */
#include "framework/CZorGameState.h"

CZorGameState::CZorGameState()
{
    Clear();
}

CZorGameState::~CZorGameState()
{
    // Qualified: by the time this destructor runs, a derived Term can no longer be reached.
    CZorGameState::Term();
}

bool CZorGameState::Init(int nId, DWORD dwParam1, DWORD dwParam2, DWORD dwParam3)
{
    m_nId = nId;
    m_dwParam1 = dwParam1;
    m_dwParam2 = dwParam2;
    m_dwParam3 = dwParam3;
    return true;
}

void CZorGameState::Term()
{
    Clear();
}

void CZorGameState::Clear()
{
    m_nId = kZorNoStateId;
    m_dwParam1 = 0;
    m_dwParam2 = 0;
    m_dwParam3 = 0;
}

bool CZorGameState::Enter(int)
{
    // The state manager ignores the results of Enter, Exit, Suspend and Resume, so a false here
    // changes nothing there.
    return true;
}

bool CZorGameState::Exit(int)
{
    return true;
}

bool CZorGameState::Update()
{
    return true;
}

bool CZorGameState::Suspend(int)
{
    return true;
}

bool CZorGameState::Resume(int)
{
    return true;
}

bool CZorGameState::OnCommand(UINT, UINT, LPARAM)
{
    return false;
}

bool CZorGameState::OnPaint()
{
    return false;
}

bool CZorGameState::OnChar(UINT, UINT)
{
    return false;
}

bool CZorGameState::OnKeyDown(UINT, UINT)
{
    return false;
}

bool CZorGameState::OnMouseMove(WORD, int, int)
{
    return false;
}

bool CZorGameState::OnLButtonDown(WORD, int, int)
{
    return false;
}

bool CZorGameState::OnRButtonDown(WORD, int, int)
{
    return false;
}

bool CZorGameState::OnLButtonUp(WORD, int, int)
{
    return false;
}

bool CZorGameState::OnRButtonUp(WORD, int, int)
{
    return false;
}
