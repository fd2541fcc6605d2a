// One cargo layout of a picture database: a 16 x 12 mask of the cells of a grid car that
// arrive pre-filled, with its id, creator name and use count, and its save-game block.
// Held by value (in the database's slots and in each grid car). Main thread only.
#pragma once

#include "platform/WinTypes.h"

const int kPictureColumns = 16;
const int kPictureRows = 12;
// Mask bytes, row-major: cell index = column + kPictureColumns * row; 0 free, else filled.
const int kPictureMaskSize = kPictureColumns * kPictureRows;
// The name field, terminator included.
const int kPictureNameSize = 32;
// The id of an empty slot.
const int kEmptyPictureId = -1;
// The bytes of a picture's save-game block.
const int kPictureBlockSize = 236;

class CPicture
{
public:
    CPicture() : m_nId(kEmptyPictureId), m_nUseCount(0), m_wFlags(0), m_szName(), m_Mask() {}

    // Id kEmptyPictureId, use count 0, flags 0, empty name; the mask bytes stay.
    void Clear();
    // Empties the record (as Clear); what every delete does.
    void Reset() { Clear(); }
    // Stores a new picture with use count 0: the name (null for none) cut to 31 characters
    // and the kPictureMaskSize mask bytes (null for a free mask). False, nothing changed,
    // for id kEmptyPictureId.
    bool Set(int nId, const char* pszName, const BYTE* pMask, WORD wFlags);
    void CopyFrom(const CPicture& other);

    bool IsValid() const { return m_nId != kEmptyPictureId; }
    int GetId() const { return m_nId; }
    int GetUseCount() const { return m_nUseCount; }
    WORD GetFlags() const { return m_wFlags; }
    const char* GetName() const { return m_szName; }
    const BYTE* GetMask() const { return m_Mask; }
    // The mask bytes, for the editor's changes.
    BYTE* GetMask() { return m_Mask; }
    void SetUseCount(int nCount) { m_nUseCount = nCount; }
    void IncUseCount() { m_nUseCount++; }
    // Valid and no (every) mask byte non-zero: a layout that cannot be played.
    bool IsMaskEmpty() const;
    bool IsMaskFull() const;

    // Writes the kPictureBlockSize-byte block; the byte after it, null for a null position.
    BYTE* SaveToBuffer(BYTE* pPos) const;
    // Reads the block from pPos, never past pEnd; the name is cut at its last byte. The
    // byte after it; null, nothing changed, for a null position or a block that does not
    // fit.
    const BYTE* LoadFromBuffer(const BYTE* pPos, const BYTE* pEnd);

private:
    int m_nId;
    int m_nUseCount;
    WORD m_wFlags;
    char m_szName[kPictureNameSize];
    BYTE m_Mask[kPictureMaskSize];
};
