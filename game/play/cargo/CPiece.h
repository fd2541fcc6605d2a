// A cargo piece: its type, the four rotations of its shape with the current one, the cell
// and pixel where it was placed, and its save block. Plain heap object made by CreatePiece
// and released by DestroyPiece; the piece logic owns it while it rides or is held, the grid
// car once placed. Main thread only.
#pragma once

#include "game/play/cargo/CPieceRotation.h"
#include "platform/WinTypes.h"

// The type a scratch piece takes while it marks trial cells of a grid.
const int kTrialPieceType = 7777;
// Rotations of every piece, a quarter turn clockwise apart.
const int kPieceRotations = 4;
// The bytes of a piece's save block.
const int kPieceBlockSize = 1124;

class CPiece
{
public:
    CPiece() { Clear(); }

    // Every field 0 and not valid.
    void Clear();
    // Builds the four rotations of the shape (type, value, width x height cells, row-major
    // mask) in rotation 0. False, the piece cleared, for a type outside 1..26, a width or
    // height outside 0..kPieceMaxSide or a null mask.
    bool InitFromShape(int nType, int nValue, int nWidth, int nHeight, const int* pMask);
    // Builds the piece from its type's table row, in a random rotation when bRandomRotation.
    // False when the type has no row.
    bool InitOfType(int nType, bool bRandomRotation);

    // One quarter turn clockwise (3 wraps to 0).
    void Rotate();
    // Makes rotation 0..3 current; any other index is ignored.
    void SetRotation(int nRotation);

    int GetType() const { return m_nType; }
    // Only for scratch pieces of trial placements (kTrialPieceType).
    void SetType(int nType) { m_nType = nType; }
    int GetRotation() const { return m_nRotation; }
    // The current rotation record; null while the piece is not built.
    const CPieceRotation* GetCurrentRotation() const { return GetRotationRecord(m_nRotation); }
    // The record of rotation 0..3; null for another index or while the piece is not built.
    const CPieceRotation* GetRotationRecord(int nRotation) const;
    bool IsValid() const { return m_bValid; }
    int GetCellCount() const { return m_nCellCount; }
    int GetValue() const { return m_nValue; }

    // The grid cell of the placed piece's top-left mask cell (the grid car sets it).
    void SetGridCell(int nColumn, int nRow);
    int GetGridColumn() const { return m_nGridColumn; }
    int GetGridRow() const { return m_nGridRow; }
    // The grid-local pixel of the placed piece's box centre (the grid sets it).
    void SetPlacedPixel(int x, int y);
    int GetPlacedX() const { return m_nPlacedX; }
    int GetPlacedY() const { return m_nPlacedY; }

    // Writes the kPieceBlockSize-byte block at pPos; the byte after it, null for null.
    BYTE* Save(BYTE* pPos) const;
    // Reads a block from pPos, never past pEnd; the byte after it. Null, the piece unchanged,
    // for a null position, a block that does not fit, or a damaged one (a type outside
    // 1..26, a rotation outside 0..3, a record of more than kPieceMaxSide cells a side).
    const BYTE* Load(const BYTE* pPos, const BYTE* pEnd);

private:
    int m_nType;
    int m_nRotation;
    int m_nGridColumn;
    int m_nGridRow;
    int m_nPlacedX;
    int m_nPlacedY;
    int m_nValue;
    CPieceRotation m_Rotations[kPieceRotations];
    int m_nCellCount;
    bool m_bValid;
};

// A new piece of the type in rotation 0; null for a type outside 1..26.
CPiece* CreatePiece(int nType);
// A new piece of the type in the rotation (an index outside 0..3 leaves rotation 0).
CPiece* CreatePieceRotated(int nType, int nRotation);
// Releases a piece made by CreatePiece; null is allowed.
void DestroyPiece(CPiece* pPiece);
// The size class of the piece's type; 0 for null.
int GetPieceSizeClassOf(const CPiece* pPiece);
