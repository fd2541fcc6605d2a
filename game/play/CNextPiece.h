// The choice of the next belt piece's type and rotation, and the set of piece types that
// may appear at all. One global instance (g_NextPiece). Stand-in until the choice lands:
// it keeps the enabled flags and always chooses type 6 (DOUBLE) at rotation 0. Main thread
// only.
#pragma once

#include "platform/WinTypes.h"

// Piece types the flags cover.
const int kPieceTypeFlags = 32;

class CNextPiece
{
public:
    CNextPiece() { Clear(); }

    // Type, rotation and every flag 0.
    void Clear();
    // A new game's set: types 3..12 and 17; then a first choice.
    void Init();
    // Allows the type 0..31 to appear; false for another value.
    bool EnableType(int nType);
    bool IsTypeEnabled(int nType) const;
    // Chooses a new type and rotation.
    void ChooseNext();
    // Once a frame; nothing to do.
    void Update() {}
    int GetType() const { return m_nType; }
    int GetRotation() const { return m_nRotation; }

    // The block of the save body; null (no block) until the choice lands.
    BYTE* Save(BYTE* pPos) const;
    const BYTE* Load(const BYTE* pPos, const BYTE* pEnd);

private:
    int m_nType;
    int m_nRotation;
    int m_anEnabled[kPieceTypeFlags];
};

extern CNextPiece g_NextPiece;
