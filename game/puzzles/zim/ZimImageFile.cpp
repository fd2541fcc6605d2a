#include "game/puzzles/zim/ZimImageFile.h"

#include "game/puzzles/zim/ZimTokenizer.h"
#include "lib/ImageKit/CKitImage.h"
#include "rez/CZorRez.h"

#include <cstring>
#include <new>
#include <strings.h>

namespace
{
// The shared load buffer: one image file at a time, main thread only.
BYTE s_abLoadBuffer[kZimLoadBufferSize];

struct Ending
{
    const char* pszEnding;
    DWORD dwFormat;
};

const Ending kEndings[] = {
    {"jpg", KIT_FORMAT_JPG}, {"png", KIT_FORMAT_PNG}, {"tga", KIT_FORMAT_TGA},
    {"jp2", KIT_FORMAT_JP2}, {"pcx", KIT_FORMAT_PCX},
};

// The decoder of a found name by its last three characters; KIT_FORMAT_UNKNOWN for none.
DWORD FormatOfName(const char* pszName)
{
    size_t nLength = strlen(pszName);
    if (nLength <= 3)
        return KIT_FORMAT_UNKNOWN;
    for (const Ending& ending : kEndings)
        if (strcasecmp(pszName + nLength - 3, ending.pszEnding) == 0)
            return ending.dwFormat;
    return KIT_FORMAT_UNKNOWN;
}

// A heap buffer for a large item, released on every path.
struct HeapBuffer
{
    BYTE* p = nullptr;
    ~HeapBuffer() { delete[] p; }
};
} // namespace

bool ZimLoadImageFile(const char* pszLine, int& nLinePos, CZorRez* pRez, CKitImage& image)
{
    char szName[kZimLineSize];
    if (!NextToken(pszLine, nLinePos, szName) || !pRez)
        return false;
    DWORD dwSize = 0;
    if (!pRez->ReadFile(szName, nullptr, &dwSize, nullptr, nullptr) || dwSize == 0 || dwSize > kZimMaxItemSize)
        return false;

    HeapBuffer heap;
    void* pData = s_abLoadBuffer;
    if (dwSize > kZimLoadBufferSize)
    {
        heap.p = new (std::nothrow) BYTE[dwSize];
        if (!heap.p)
            return false;
        pData = heap.p;
    }
    char szFound[kZimFoundNameSize];
    char* pszFound = szFound;
    DWORD dwFoundSize = sizeof(szFound);
    szFound[0] = 0;
    if (!pRez->ReadFile(szName, &pData, &dwSize, &pszFound, &dwFoundSize))
        return false;
    DWORD dwFormat = FormatOfName(szFound);
    if (dwFormat == KIT_FORMAT_UNKNOWN)
        return false;
    image.Decode((const BYTE*)pData, dwSize, dwFormat);
    return true;
}
