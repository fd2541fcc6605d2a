/*
 * Clears, sets, copies and tests one picture record, and turns it into and out of its fixed
 * 236-byte save-game block. Offsets in that block come from the anonymous enum: id at 0 (4 bytes),
 * use count at 4 (4), flags at 8 (2), a two-byte name echo at 10, the name at 12 (32) and the mask
 * at 44 (192).
 */
#include "game/puzzles/CPicture.h"

#include <cstring>

#include "platform/StrFuncs.h"
#include "rez/RezFormat.h"

using RezFormat::GetU32;
using RezFormat::PutU32;

namespace
{
// Save-game block: id, use count, flags, the name's first two bytes again, name, mask.
enum
{
    kBlockId = 0,
    kBlockUseCount = 4,
    kBlockFlags = 8,
    kBlockNameEcho = 10,
    kBlockName = 12,
    kBlockMask = 44,
};
// 44 + 192 = 236, so any change to the mask size or a field offset that breaks the block layout
// stops the build here.
static_assert(kBlockMask + kPictureMaskSize == kPictureBlockSize, "picture block layout");
} // namespace

void CPicture::Clear()
{
    m_nId = kEmptyPictureId;
    m_nUseCount = 0;
    m_wFlags = 0;
    // The mask bytes are not touched here; Set writes them next, and a plain Reset leaves the old
    // layout in an empty slot.
    memset(m_szName, 0, sizeof(m_szName));
}

bool CPicture::Set(int nId, const char* pszName, const BYTE* pMask, WORD wFlags)
{
    if (nId == kEmptyPictureId)
        return false;
    // Clearing first zeroes the use count and the whole name field, so bytes after a short name
    // are zero in the saved block.
    Clear();
    m_nId = nId;
    m_wFlags = wFlags;
    StrCopyN(m_szName, pszName, kPictureNameSize);
    if (pMask)
        memcpy(m_Mask, pMask, kPictureMaskSize);
    else
        memset(m_Mask, 0, kPictureMaskSize);
    return true;
}

void CPicture::CopyFrom(const CPicture& other)
{
    // A self-copy is skipped outright.
    if (&other != this)
        *this = other;
}

bool CPicture::IsMaskEmpty() const
{
    // An empty slot counts as neither empty nor full, so DeleteInvalidPictures leaves empty slots
    // alone.
    if (!IsValid())
        return false;
    for (BYTE b : m_Mask)
        if (b)
            return false;
    return true;
}

bool CPicture::IsMaskFull() const
{
    if (!IsValid())
        return false;
    for (BYTE b : m_Mask)
        if (!b)
            return false;
    return true;
}

BYTE* CPicture::SaveToBuffer(BYTE* pPos) const
{
    if (!pPos)
        return nullptr;
    PutU32(pPos + kBlockId, (DWORD)m_nId);
    PutU32(pPos + kBlockUseCount, (DWORD)m_nUseCount);
    // The flags are written low byte first, the order LoadFromBuffer puts back together.
    pPos[kBlockFlags] = (BYTE)m_wFlags;
    pPos[kBlockFlags + 1] = (BYTE)(m_wFlags >> 8);
    // The echo of the name's first two bytes is written, but LoadFromBuffer never reads offset 10.
    memcpy(pPos + kBlockNameEcho, m_szName, 2);
    memcpy(pPos + kBlockName, m_szName, kPictureNameSize);
    memcpy(pPos + kBlockMask, m_Mask, kPictureMaskSize);
    return pPos + kPictureBlockSize;
}

const BYTE* CPicture::LoadFromBuffer(const BYTE* pPos, const BYTE* pEnd)
{
    // A short or reversed range is turned down before any member is assigned. For example, 235
    // bytes left fails, and 236 passes.
    if (!pPos || !pEnd || pEnd < pPos || pEnd - pPos < kPictureBlockSize)
        return nullptr;
    m_nId = (int)GetU32(pPos + kBlockId);
    m_nUseCount = (int)GetU32(pPos + kBlockUseCount);
    m_wFlags = (WORD)(pPos[kBlockFlags] | (pPos[kBlockFlags + 1] << 8));
    // The name is read from its full field at 12, not from the echo.
    memcpy(m_szName, pPos + kBlockName, kPictureNameSize);
    // The name comes from a file: it ends inside its field whatever the file holds.
    m_szName[kPictureNameSize - 1] = 0;
    memcpy(m_Mask, pPos + kBlockMask, kPictureMaskSize);
    return pPos + kPictureBlockSize;
}
