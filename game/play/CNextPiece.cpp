// The next-piece choice: stand-in answers until the choice lands.
#include "game/play/CNextPiece.h"

namespace
{
// The types of a new game: 3..12 and BOXTABL (17); the fallback DOUBLE (6).
const int kFirstNewGameType = 3;
const int kLastNewGameType = 12;
const int kBoxTableType = 17;
const int kDoubleType = 6;
} // namespace

void CNextPiece::Clear()
{
    m_nType = m_nRotation = 0;
    for (int& n : m_anEnabled)
        n = 0;
}

void CNextPiece::Init()
{
    Clear();
    for (int nType = kFirstNewGameType; nType <= kLastNewGameType; ++nType)
        EnableType(nType);
    EnableType(kBoxTableType);
    ChooseNext();
}

bool CNextPiece::EnableType(int nType)
{
    if (nType < 0 || nType >= kPieceTypeFlags)
        return false;
    m_anEnabled[nType] = 1;
    return true;
}

bool CNextPiece::IsTypeEnabled(int nType) const
{
    return nType >= 0 && nType < kPieceTypeFlags && m_anEnabled[nType] != 0;
}

void CNextPiece::ChooseNext()
{
    m_nType = kDoubleType;
    m_nRotation = 0;
}

BYTE* CNextPiece::Save(BYTE*) const
{
    return nullptr;
}

const BYTE* CNextPiece::Load(const BYTE*, const BYTE*)
{
    return nullptr;
}
