// The download reply's puzzle list and the merge of its entries.
#include "game/puzzles/download/CImageGridList.h"

#include "game/puzzles/CPictureMgr.h"
#include "game/puzzles/PictureDbFile.h"
#include "platform/StrFuncs.h"

#include <cstring>
#include <new>

namespace
{
const char kKeyId[] = "id";
const char kKeyCreator[] = "creator";
const char kKeyImageGrid[] = "imagegrid";
const char kKeyDisabled[] = "disabled";
const char kValueTrue[] = "true";

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool EqualsNoCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
    {
        char ca = (*a >= 'A' && *a <= 'Z') ? (char)(*a - 'A' + 'a') : *a;
        char cb = (*b >= 'A' && *b <= 'Z') ? (char)(*b - 'A' + 'a') : *b;
        if (ca != cb)
            return false;
    }
    return *a == *b;
}

void CopyCut(char* pszDst, int nDstSize, const char* pszSrc, size_t nLength)
{
    size_t n = nLength < (size_t)(nDstSize - 1) ? nLength : (size_t)(nDstSize - 1);
    memcpy(pszDst, pszSrc, n);
    pszDst[n] = 0;
}
} // namespace

void CImageGridList::Free()
{
    delete[] m_pEntries;
    m_pEntries = nullptr;
    m_nCount = 0;
}

const ImageGridEntry* CImageGridList::GetEntry(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return nullptr;
    return &m_pEntries[nIndex];
}

// Stores one field of the reply into its entry; other keys are ignored.
void CImageGridList::StoreField(int nEntry, const char* pszKey, size_t nKeyLength, const char* pszValue,
                                size_t nValueLength)
{
    if (nEntry < 0 || nEntry >= m_nCount)
        return;
    ImageGridEntry& e = m_pEntries[nEntry];
    char szKey[16];
    if (nKeyLength >= sizeof(szKey))
        return;
    CopyCut(szKey, sizeof(szKey), pszKey, nKeyLength);
    if (EqualsNoCase(szKey, kKeyCreator))
        CopyCut(e.szCreator, kGridEntryCreatorSize, pszValue, nValueLength);
    else if (EqualsNoCase(szKey, kKeyImageGrid))
        CopyCut(e.szImageGrid, kGridEntryGridSize, pszValue, nValueLength);
    else if (EqualsNoCase(szKey, kKeyId))
        CopyCut(e.szId, kGridEntryIdSize, pszValue, nValueLength);
    else if (EqualsNoCase(szKey, kKeyDisabled))
    {
        char szValue[8];
        if (nValueLength < sizeof(szValue))
        {
            CopyCut(szValue, sizeof(szValue), pszValue, nValueLength);
            if (EqualsNoCase(szValue, kValueTrue))
                e.bDisabled = true;
        }
    }
}

bool CImageGridList::ReadEntryId(const char* pszId, int* pnId)
{
    if (!pszId || !*pszId)
        return false;
    long long n = 0;
    for (const char* p = pszId; *p; ++p)
    {
        if (*p < '0' || *p > '9')
            return false;
        n = n * 10 + (*p - '0');
        if (n > kMaxPictureId)
            return false;
    }
    *pnId = (int)n;
    return true;
}

bool CImageGridList::DecodeGrid(const char* pszGrid, BYTE* pMask)
{
    memset(pMask, 0, kPictureMaskSize);
    size_t nBytes = strlen(pszGrid) / 2;
    if (nBytes < (size_t)kGridMinBytes || nBytes > (size_t)kGridMaxBytes)
        return false;
    for (size_t i = 0; i < nBytes; ++i)
    {
        int nHigh = HexDigit(pszGrid[2 * i]), nLow = HexDigit(pszGrid[2 * i + 1]);
        if (nHigh < 0 || nLow < 0)
            return false;
        // Bytes past the mask are read for the check only.
        if (i < (size_t)kPictureMaskSize)
            pMask[i] = (BYTE)(nHigh * 16 + nLow);
    }
    return true;
}

GridMergeResult CImageGridList::MergeEntry(int nIndex, CPictureMgr* pDb, int* pnDeleted) const
{
    const ImageGridEntry* pEntry = GetEntry(nIndex);
    if (!pEntry || !pDb || !pEntry->szCreator[0] || !pEntry->szImageGrid[0])
        return kGridMergeSkipped;
    int nId = 0;
    if (!ReadEntryId(pEntry->szId, &nId))
        return kGridMergeSkipped;
    if (pEntry->bDisabled)
    {
        int nDeleted = pDb->DeletePicturesById(nId);
        if (pnDeleted)
            *pnDeleted += nDeleted;
        return kGridMergeDeleted;
    }
    BYTE mask[kPictureMaskSize];
    if (!DecodeGrid(pEntry->szImageGrid, mask))
        return kGridMergeSkipped;
    pDb->AddPicture(nId, pEntry->szCreator, mask, 0);
    return kGridMergeAdded;
}

namespace
{
const char kStatusPrefix[] = "retval=ok&";
const size_t kStatusPrefixLength = sizeof(kStatusPrefix) - 1;
const long long kMaxEntries = 4096;
const long long kIndexCeiling = 1000000000000LL;

bool HasStatusPrefix(const char* pszReply)
{
    for (size_t i = 0; i < kStatusPrefixLength; ++i)
    {
        char c = pszReply[i];
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
        if (c != kStatusPrefix[i])
            return false;
    }
    return true;
}

// The decimal number at p (an optional sign, then digits up to the first other character),
// held below kIndexCeiling; -1 for a negative number or none.
long long ReadIndex(const char* p)
{
    bool bNegative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    if (*p < '0' || *p > '9')
        return -1;
    long long n = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (n < kIndexCeiling)
            n = n * 10 + (*p - '0');
    return bNegative ? -1 : n;
}
} // namespace

int CImageGridList::Parse(const char* pszReply)
{
    Free();
    if (!pszReply || !HasStatusPrefix(pszReply))
        return 0;
    const char* pszText = pszReply + kStatusPrefixLength;
    // The entry range: from the lowest index of at least 1, at most kMaxEntries long.
    long long nLowest = 0, nHighest = 0;
    for (const char* p = strchr(pszText, '['); p; p = strchr(p + 1, '['))
    {
        long long n = ReadIndex(p + 1);
        if (n >= 1 && (nLowest == 0 || n < nLowest))
            nLowest = n;
    }
    if (nLowest == 0)
        return 0;
    for (const char* p = strchr(pszText, '['); p; p = strchr(p + 1, '['))
    {
        long long n = ReadIndex(p + 1);
        if (n >= nLowest && n < nLowest + kMaxEntries && n > nHighest)
            nHighest = n;
    }
    int nCount = (int)(nHighest - nLowest + 1);
    m_pEntries = new (std::nothrow) ImageGridEntry[nCount]();
    if (!m_pEntries)
        return 0;
    m_nCount = nCount;

    // The pairs: a key runs to the next "[", an index to "]", a value from "=" to "&".
    const char *pKey = nullptr, *pValue = nullptr;
    size_t nKey = 0, nValue = 0;
    long long nIndex = -1;
    const char* p = pszText;
    for (;;)
    {
        char c = *p;
        if (c == '[')
        {
            const char* pEnd = strchr(p + 1, ']');
            nIndex = pEnd == p + 1 ? -1 : ReadIndex(p + 1);
            p = pEnd ? pEnd + 1 : p + strlen(p);
        }
        else if (c == '=')
        {
            pValue = p + 1;
            nValue = strcspn(pValue, "&");
            p = pValue + nValue;
        }
        else if (c == '&' || c == 0)
        {
            if (nKey && nValue && nIndex >= nLowest && nIndex <= nHighest)
                StoreField((int)(nIndex - nLowest), pKey, nKey, pValue, nValue);
            pKey = pValue = nullptr;
            nKey = nValue = 0;
            nIndex = -1;
            if (c == 0)
                break;
            ++p;
        }
        else
        {
            pKey = p;
            nKey = strcspn(p, "[");
            p += nKey;
        }
    }
    return m_nCount;
}
