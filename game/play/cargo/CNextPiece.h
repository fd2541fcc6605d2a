// The choice of the next belt piece's type and rotation, and the set of piece types that
// may appear at all. One global instance (g_NextPiece): every new belt piece has it choose
// and takes what it holds, so it always describes the newest belt piece. The choice prefers
// pieces that fit the cars loading at the station. Main thread only.
#pragma once

#include "game/play/cargo/CPiece.h"
#include "platform/WinTypes.h"

class CVehicle;

// Piece types the flags cover, and the block of the save body (type, rotation, the flags).
const int kPieceTypeFlags = 32;
const int kNextPieceBlockSize = (2 + kPieceTypeFlags) * 4;

class CNextPiece
{
public:
    CNextPiece() { Clear(); }

    // Type, rotation and every flag 0.
    void Clear();
    // A new game's set: types 3..12 and 17; then a first choice.
    void Init();
    // Allows the piece type 1..26 to appear; false (nothing changed) for another value, so
    // that no type without a shape is ever chosen.
    bool EnableType(int nType);
    bool IsTypeEnabled(int nType) const;
    // Chooses a new type and rotation; always succeeds. Draws from the game's random
    // source; no car or piece of the game changes.
    void ChooseNext();
    // Once a frame; nothing to do.
    void Update() {}
    int GetType() const { return m_nType; }
    int GetRotation() const { return m_nRotation; }

    // Writes the kNextPieceBlockSize-byte block, never past pEnd; the byte after it, null
    // for null or when it does not fit.
    BYTE* Save(BYTE* pPos, const BYTE* pEnd) const;
    // Reads a block, never past pEnd; the byte after it. Flags of types outside 1..26 are
    // read as clear. Null, the record unchanged, for a null position, a short block, a type
    // outside 0..26 or a rotation outside 0..3.
    const BYTE* Load(const BYTE* pPos, const BYTE* pEnd);

private:
    // The cars' pick: a type that suits the loading cars, or a type 3..12 when none loads.
    void PickForCars();
    bool PickForOneVehicle();
    bool PickForTwoVehicles();
    // A type for the vehicle's loading grid car; false when it is not loading or no type
    // (not even DOUBLE) fits.
    bool PickForVehicle(CVehicle* pVehicle);
    // Takes the type with a random rotation.
    void Choose(int nType);

    int m_nType;
    int m_nRotation;
    int m_anEnabled[kPieceTypeFlags];
    // The trial pieces of the fit tests; the real pieces are never tried.
    CPiece m_scratch;
    CPiece m_scratchDouble;
};

extern CNextPiece g_NextPiece;
