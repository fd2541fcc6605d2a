// The download reply's puzzle list and the merge of its entries.
#include "game/puzzles/download/CImageGridList.h"

#include "game/puzzles/CPictureMgr.h"
#include "game/puzzles/PictureDbFile.h"
#include "game/shell/util/GameUtil.h"
#include "online/CIndexedReply.h"
#include "online/QueryEscape.h"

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

void CopyCut(char* pszDst, int nDstSize, const char* pszSrc, size_t nLength)
{
    size_t n = nLength < (size_t)(nDstSize - 1) ? nLength : (size_t)(nDstSize - 1);
    memcpy(pszDst, pszSrc, n);
    pszDst[n] = 0;
}

// A byte of the creator takes at most four characters in its escaped form ("\046"): room
// for the bytes kept and the one after them, which tells whether the cut splits a character.
const int kEscapedCreatorSize = 4 * kGridEntryCreatorSize + 1;

// The submit escapes the creator's delimiters, backslashes and high bytes: the name is
// unescaped first and cut afterwards, never inside a character. A longer value is cut to
// kEscapedCreatorSize - 1 characters first; they unescape to at least the bytes the cut
// looks at, so an escape split by that cut lies past them.
void CopyCreator(char* pszDst, const char* pValue, size_t nLength)
{
    char szEscaped[kEscapedCreatorSize];
    char szName[kEscapedCreatorSize];
    CopyCut(szEscaped, kEscapedCreatorSize, pValue, nLength);
    if (!UnescapeQueryValue(szEscaped, szName, sizeof(szName)))
        szName[0] = 0;
    CopyTextCut(pszDst, kGridEntryCreatorSize, szName, -1);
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

void CImageGridList::StoreField(int nEntry, const char* pKey, size_t nKeyLength, const char* pValue,
                                size_t nValueLength)
{
    if (nEntry < 0 || nEntry >= m_nCount)
        return;
    ImageGridEntry& e = m_pEntries[nEntry];
    if (CIndexedReply::KeyIs(pKey, nKeyLength, kKeyCreator))
        CopyCreator(e.szCreator, pValue, nValueLength);
    else if (CIndexedReply::KeyIs(pKey, nKeyLength, kKeyImageGrid))
        CopyCut(e.szImageGrid, kGridEntryGridSize, pValue, nValueLength);
    else if (CIndexedReply::KeyIs(pKey, nKeyLength, kKeyId))
        CopyCut(e.szId, kGridEntryIdSize, pValue, nValueLength);
    else if (CIndexedReply::KeyIs(pKey, nKeyLength, kKeyDisabled) && CIndexedReply::KeyIs(pValue, nValueLength, kValueTrue))
        e.bDisabled = true;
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
// Hands the reader's pairs to the list.
class CGridListSink : public CIndexedReply::CSink
{
public:
    CGridListSink(CImageGridList* pList, ImageGridEntry** ppEntries, int* pnCount)
        : m_pList(pList), m_ppEntries(ppEntries), m_pnCount(pnCount)
    {
    }
    bool BeginEntries(int nCount) override
    {
        *m_ppEntries = new (std::nothrow) ImageGridEntry[nCount]();
        if (!*m_ppEntries)
            return false;
        *m_pnCount = nCount;
        return true;
    }
    void OnPair(int nEntry, const char* pKey, size_t nKeyLength, const char* pValue, size_t nValueLength) override
    {
        m_pList->StoreField(nEntry, pKey, nKeyLength, pValue, nValueLength);
    }

private:
    CImageGridList* m_pList;
    ImageGridEntry** m_ppEntries;
    int* m_pnCount;
};
} // namespace

int CImageGridList::Parse(const char* pszReply, size_t nSize)
{
    Free();
    const char* pBody = nullptr;
    size_t nBodySize = 0;
    if (!CIndexedReply::SkipStatus(pszReply, nSize, &pBody, &nBodySize))
        return 0;
    CGridListSink sink(this, &m_pEntries, &m_nCount);
    if (CIndexedReply::Read(pBody, nBodySize, &sink) < 0)
        Free();
    return m_nCount;
}
