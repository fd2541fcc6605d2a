// Walks the entries of one directory block held in a buffer, refusing every entry that does
// not lie wholly inside the block (fixed fields, NUL-terminated strings, keys). Used by the
// archive reader and its structure check. Does not own the buffer.
#pragma once

#include "platform/WinTypes.h"

struct CRezEntry
{
    DWORD dwKind;          // 1: subdirectory, anything else: resource
    DWORD dwPos;
    DWORD dwSize;
    DWORD dwTime;
    DWORD dwId;            // resources only
    DWORD dwType;          // resources only
    DWORD dwKeyCount;      // resources only
    const char* pszName;   // points into the block
    const char* pszDescription;  // resources only
};

class CRezEntryReader
{
public:
    CRezEntryReader(const BYTE* pBlock, DWORD dwSize)
        : m_pBlock(pBlock), m_dwSize(dwSize), m_dwCursor(0), m_bMalformed(false)
    {
    }

    // Fills entry with the next one; false at the end of the block or at a malformed entry
    // (then IsMalformed is true and every later call returns false).
    bool Next(CRezEntry& entry);
    bool IsMalformed() const { return m_bMalformed; }

private:
    bool Fail()
    {
        m_bMalformed = true;
        return false;
    }
    // The NUL-terminated text at the cursor; null when no NUL comes before the block's end.
    const char* TakeString();

    const BYTE* m_pBlock;
    DWORD m_dwSize;
    DWORD m_dwCursor;
    bool m_bMalformed;
};
