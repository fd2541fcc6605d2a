/*
 * Splits one directory block into entries, one per call to Next, with a single cursor that moves
 * forward through the block. Next reads the kind word, then the fixed fields for a subdirectory or
 * a resource, then the NUL-terminated text through TakeString. Every read is checked against the
 * bytes left, and the first entry that overruns sets the malformed flag, which stops every later
 * call.
 */
#include "rez/CRezEntryReader.h"

#include "rez/RezFormat.h"

#include <cstring>

const char* CRezEntryReader::TakeString()
{
    const BYTE* pStart = m_pBlock + m_dwCursor;
    // Searches only the bytes left in the block, so text with no NUL before the block's end yields
    // null and the cursor does not move.
    const void* pNul = memchr(pStart, 0, m_dwSize - m_dwCursor);
    if (!pNul)
        return nullptr;
    m_dwCursor += (DWORD)((const BYTE*)pNul - pStart) + 1;
    return (const char*)pStart;
}

bool CRezEntryReader::Next(CRezEntry& entry)
{
    if (m_bMalformed || m_dwCursor >= m_dwSize)
        return false;
    DWORD dwLeft = m_dwSize - m_dwCursor;
    if (dwLeft < 4)
        return Fail();
    const BYTE* p = m_pBlock + m_dwCursor;
    // Zeroing the whole entry leaves the resource-only fields at 0 for a subdirectory.
    memset(&entry, 0, sizeof(entry));
    entry.dwKind = RezFormat::GetU32(p);
    if (entry.dwKind == RezFormat::kKindDirectory)
    {
        if (dwLeft < RezFormat::kDirEntryFixed)
            return Fail();
        entry.dwPos = RezFormat::GetU32(p + 4);
        entry.dwSize = RezFormat::GetU32(p + 8);
        entry.dwTime = RezFormat::GetU32(p + 12);
        m_dwCursor += RezFormat::kDirEntryFixed;
        entry.pszName = TakeString();
        return entry.pszName ? true : Fail();
    }
    if (dwLeft < RezFormat::kItemEntryFixed)
        return Fail();
    entry.dwPos = RezFormat::GetU32(p + 4);
    entry.dwSize = RezFormat::GetU32(p + 8);
    entry.dwTime = RezFormat::GetU32(p + 12);
    entry.dwId = RezFormat::GetU32(p + 16);
    entry.dwType = RezFormat::GetU32(p + 20);
    entry.dwKeyCount = RezFormat::GetU32(p + 24);
    m_dwCursor += RezFormat::kItemEntryFixed;
    entry.pszName = TakeString();
    if (!entry.pszName)
        return Fail();
    entry.pszDescription = TakeString();
    if (!entry.pszDescription)
        return Fail();
    // Widened to 64 bits because in 32-bit arithmetic a key count of 0x40000001 would wrap to 4
    // and pass the check.
    uint64_t qwKeys = (uint64_t)entry.dwKeyCount * 4;
    if (qwKeys > m_dwSize - m_dwCursor)
        return Fail();
    m_dwCursor += (DWORD)qwKeys;
    return true;
}
