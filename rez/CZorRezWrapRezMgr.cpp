/*
 * Serves whole archive items by path for CZorRez. A plain path goes straight to the manager. A
 * path with "*" or "?" is split at its last separator into a directory and an upper-cased pattern,
 * which FindMatch tries against each item's upper-cased "NAME.EXT". DeliverName hands the found
 * name back, then ReadFile sizes, allocates and reads the data. Once a name buffer has been
 * allocated here, the fail lambda frees and resets it on any later failure.
 */
#include "rez/CZorRezWrapRezMgr.h"

#include "lib/ZorStd/ZorString.h"
#include "platform/StrFuncs.h"
#include "rez/CRezDir.h"
#include "rez/CRezItm.h"
#include "rez/CRezMgr.h"
#include "rez/CRezType.h"

#include <cctype>
#include <cstring>
#include <new>

namespace
{
// Hands a found name to the caller: into a new buffer when *ppFoundName is null (recording
// that it was allocated here), else into the caller's buffer within its capacity.
bool DeliverName(const char* pszPart1, const char* pszPart2, char** ppFoundName,
                 DWORD* pFoundNameLen, bool& bAllocated)
{
    if (!ppFoundName)
        return true;
    size_t len1 = strlen(pszPart1);
    size_t len2 = pszPart2 ? strlen(pszPart2) + 1 : 0;
    if (!*ppFoundName)
    {
        // One byte is for the terminator, and len2 already counts the slash: parts "A" and "B.PNG"
        // give 1 + 6 + 1 = 8.
        size_t size = len1 + len2 + 1;
        char* pszName = new (std::nothrow) char[size];
        if (!pszName)
            return false;
        memcpy(pszName, pszPart1, len1 + 1);
        if (pszPart2)
        {
            pszName[len1] = '/';
            // len2 bytes are pszPart2's characters plus its terminator, so the result ends
            // terminated.
            memcpy(pszName + len1 + 1, pszPart2, len2);
        }
        *ppFoundName = pszName;
        if (pFoundNameLen)
            *pFoundNameLen = (DWORD)size;
        bAllocated = true;
        return true;
    }
    if (!pFoundNameLen)
        return false;
    // Capacities above 0x7FFFFFFF are clamped so the int passed to StrCopyN and StrCatN stays
    // non-negative. A capacity of 0 writes nothing and still counts as delivered.
    int nCapacity = *pFoundNameLen > 0x7FFFFFFF ? 0x7FFFFFFF : (int)*pFoundNameLen;
    if (nCapacity < 1)
        return true;
    StrCopyN(*ppFoundName, pszPart1, nCapacity);
    if (pszPart2)
    {
        StrCatN(*ppFoundName, "/", nCapacity);
        StrCatN(*ppFoundName, pszPart2, nCapacity);
    }
    return true;
}

// The first item of pDir whose upper-cased "NAME.EXT" the pattern matches; its candidate
// name stays in the grown buffer.
CRezItm* FindMatch(CRezDir* pDir, const char* pszPattern, char*& pszCandidate, size_t& capacity)
{
    for (CRezType* pType = pDir->GetFirstType(); pType; pType = pDir->GetNextType(pType))
    {
        char szExt[5];
        CRezMgr::TypeToString(pType->GetType(), szExt);
        for (CRezItm* pItem = pDir->GetFirstItem(pType); pItem; pItem = pDir->GetNextItem(pItem))
        {
            size_t needed = strlen(pItem->GetName()) + 1 + strlen(szExt) + 1;
            if (needed > capacity)
            {
                // The 256 extra bytes let most later items reuse the buffer. On failure the old
                // buffer stays with the caller, which frees it.
                char* pszNew = new (std::nothrow) char[needed + 256];
                if (!pszNew)
                    return nullptr;
                delete[] pszCandidate;
                pszCandidate = pszNew;
                capacity = needed + 256;
            }
            char* p = pszCandidate;
            for (const char* q = pItem->GetName(); *q; q++)
                *p++ = (char)toupper((unsigned char)*q);
            *p++ = '.';
            for (const char* q = szExt; *q; q++)
                *p++ = (char)toupper((unsigned char)*q);
            *p = 0;
            if (WildcardMatch(pszPattern, pszCandidate))
                return pItem;
        }
    }
    return nullptr;
}
}

bool CZorRezWrapRezMgr::ReadFile(const char* pszPath, void** ppData, DWORD* pSize,
                                 char** ppFoundName, DWORD* pFoundNameLen)
{
    if (!pszPath || !m_pRezMgr)
        return false;

    bool bNameAllocated = false;
    auto fail = [&]() {
        if (bNameAllocated)
        {
            delete[] *ppFoundName;
            *ppFoundName = nullptr;
            if (pFoundNameLen)
                *pFoundNameLen = 0;
        }
        return false;
    };

    CRezItm* pItem = nullptr;
    if (!strchr(pszPath, '*') && !strchr(pszPath, '?'))
    {
        pItem = m_pRezMgr->GetItemFromPath(pszPath);
        if (!pItem)
            return false;
        if (!DeliverName(pszPath, nullptr, ppFoundName, pFoundNameLen, bNameAllocated))
            return fail();
    }
    else
    {
        size_t len = strlen(pszPath);
        size_t cut = 0;
        // Scans back for the last '/', '\\' or ':' and stops at index 1, so a separator only at
        // index 0 leaves cut at 0 and the path is refused.
        for (size_t i = len - 1; i >= 1; i--)
            if (pszPath[i] == '/' || pszPath[i] == '\\' || pszPath[i] == ':')
            {
                cut = i;
                break;
            }
        // Both a directory part and a pattern part are required: for "A\*.PNG", cut is 1, giving
        // directory "A" and pattern "*.PNG".
        if (cut == 0 || cut + 1 >= len)
            return false;

        char* pszDir = new (std::nothrow) char[cut + 1];
        char* pszPattern = new (std::nothrow) char[len - cut];
        size_t capacity = 256;
        char* pszCandidate = new (std::nothrow) char[capacity];
        CRezDir* pDir = nullptr;
        if (pszDir && pszPattern && pszCandidate)
        {
            memcpy(pszDir, pszPath, cut);
            pszDir[cut] = 0;
            // i runs to len inclusive so the terminator is copied as well, filling the len - cut
            // bytes exactly.
            for (size_t i = cut + 1; i <= len; i++)
                pszPattern[i - cut - 1] = (char)toupper((unsigned char)pszPath[i]);
            pDir = m_pRezMgr->GetDirFromPath(pszDir);
        }
        if (pDir)
            pItem = FindMatch(pDir, pszPattern, pszCandidate, capacity);
        // The name is delivered as directory, slash and the upper-cased candidate FindMatch left
        // in the buffer. The temporary buffers are freed before any failure is reported.
        bool bOk = pItem && DeliverName(pszDir, pszCandidate, ppFoundName, pFoundNameLen,
                                        bNameAllocated);
        delete[] pszDir;
        delete[] pszPattern;
        delete[] pszCandidate;
        if (!bOk)
            return fail();
    }

    DWORD dwItemSize = pItem->GetSize();
    if (!ppData || dwItemSize == 0)
    {
        if (pSize)
            *pSize = dwItemSize;
        return true;
    }
    DWORD dwCount = dwItemSize;
    // A count that is negative as a signed value, or not below the item's size, means the whole
    // item: asking for 100 from a 40-byte item reads 40.
    if (pSize && (int32_t)*pSize >= 0 && *pSize < dwCount)
        dwCount = *pSize;
    if (dwCount == 0)
        return true;
    // The item's size comes from the archive: nothing is allocated for bytes it lacks.
    if (!pItem->HasBytes(dwCount))
        return fail();

    bool bDataAllocated = false;
    // Allocates only when *ppData is null. A caller's buffer is accepted only with pSize, which
    // gives its capacity.
    if (!*ppData)
    {
        *ppData = new (std::nothrow) BYTE[dwCount];
        if (!*ppData)
            return fail();
        bDataAllocated = true;
    }
    else if (!pSize)
        return fail();

    if (pItem->Read(*ppData, dwCount, 0) != dwCount)
    {
        // A buffer allocated here would be lost to the caller: free it.
        if (bDataAllocated)
        {
            delete[] (BYTE*)*ppData;
            *ppData = nullptr;
        }
        return fail();
    }
    if (pSize)
        *pSize = dwCount;
    return true;
}
