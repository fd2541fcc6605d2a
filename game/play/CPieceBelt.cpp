// The piece belt: stand-in answers until the belt lands.
#include "game/play/CPieceBelt.h"

void CPieceBelt::Init(bool bQueueKind)
{
    // Every field is reset here, so the constructor's Init(false) leaves none unset.
    m_bQueueKind = bQueueKind;
    m_nCount = 0;
    m_dwSpawnCountdown = 0;
    m_bPaused = false;
    m_nStep = 0;
    m_fParamA = m_fParamB = 0;
    m_nParamC = 0;
    m_nFillCalls = 0;
}

void CPieceBelt::Update()
{
    m_nStep = 0;
}

void CPieceBelt::SetSpeedParams(float fA, float fB, int nC)
{
    m_fParamA = fA;
    m_fParamB = fB;
    m_nParamC = nC;
}

bool CPieceBelt::AddPiece()
{
    return false;
}

int CPieceBelt::AddPieces(int n)
{
    int nAdded = 0;
    // AddPiece fails each time, so the result is 0 for any n; an n of 0 or below runs no pass.
    for (int i = 0; i < n; ++i)
        nAdded += AddPiece() ? 1 : 0;
    return nAdded;
}

void CPieceBelt::Fill()
{
    // Only this count changes, and GetFillCalls reports it until the next Init.
    m_nFillCalls++;
}

void CPieceBelt::ExplodePieces(DWORD, DWORD, int)
{
}

BYTE* CPieceBelt::Save(BYTE*) const
{
    return nullptr;
}

const BYTE* CPieceBelt::Load(const BYTE*, const BYTE*)
{
    return nullptr;
}
