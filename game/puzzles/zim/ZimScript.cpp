// The script's run: header, line loop, the two start commands and the keyword dispatch.
#include "game/puzzles/zim/ZimScript.h"

#include "game/puzzles/zim/ZimCommands.h"
#include "game/puzzles/zim/ZimImageFile.h"
#include "game/puzzles/zim/ZimTokenizer.h"
#include "lib/ImageKit/CKitImage.h"
#include "platform/WinThreads.h"

#include <climits>
#include <cstring>
#include <strings.h>

namespace
{
const char kHeader[] = "ZIM ";
const char kVersion[] = "1.0";
// A script must be longer than its header ("ZIM 1.0").
const DWORD kMinScriptSize = 8;

// "startsize" W H: a new picture; 0 for either side makes none and still succeeds.
bool StartSize(ZimCall& call, int nImageType, int nBits)
{
    int w, h;
    if (!NextTokenInt(call.pszLine, call.nPos, w) || !NextTokenInt(call.pszLine, call.nPos, h) || w < 0 || h < 0 ||
        !ZimSizeAllowed(w, h))
        return false;
    if (w == 0 || h == 0)
        return true;
    return call.pImage->Create((DWORD)w, (DWORD)h, (DWORD)nBits, (DWORD)nImageType);
}

// "startimage" file: a copy of the file's picture, its alpha plane included.
bool StartImage(ZimCall& call)
{
    CKitImage file;
    if (!ZimLoadImageFile(call.pszLine, call.nPos, call.pRez, file) ||
        !ZimSizeAllowed(file.GetWidth(), file.GetHeight()))
        return false;
    return call.pImage->Copy(file, true);
}
} // namespace

bool ZimSizeAllowed(int64_t nWidth, int64_t nHeight)
{
    return nWidth >= 0 && nHeight >= 0 && nWidth <= kZimMaxSide && nHeight <= kZimMaxSide &&
           nWidth * nHeight * 4 <= kZimMaxImageBytes;
}

int ZimRunScript(CZorRez* pRez, const BYTE* pData, DWORD dwSize, CKitImage* pImage, int nImageType, int nBits,
                 CZorText* pText)
{
    // The load buffer is shared by every run.
    THREAD_ASSERT_MAIN();
    if (!pData || dwSize < kMinScriptSize || dwSize > (DWORD)INT_MAX || !pImage)
        return kZimErrScript;
    if (memcmp(pData, kHeader, 4) != 0)
        return kZimErrScript;
    if (memcmp(pData + 4, kVersion, 3) != 0)
        return kZimErrVersion;

    int nSize = (int)dwSize, nPos = 0, nCount = 0;
    if (!SkipToNextLine(pData, nSize, nPos))
        return kZimErrScript;
    char szLine[kZimLineSize];
    char szKeyword[kZimLineSize];
    while (ReadScriptLine(pData, nSize, nPos, szLine))
    {
        ZimCall call = {szLine, 0, pImage, pRez, pText};
        if (!NextToken(szLine, call.nPos, szKeyword))
            continue;
        if (strcasecmp(szKeyword, "startsize") == 0)
        {
            if (nCount > 0)
                return kZimErrSecondStart;
            if (!StartSize(call, nImageType, nBits))
                return kZimErrStartSize;
        }
        else if (strcasecmp(szKeyword, "startimage") == 0)
        {
            if (nCount > 0)
                return kZimErrSecondStart;
            if (!StartImage(call))
                return kZimErrStartImage;
        }
        else if (nCount == 0)
            return kZimErrNotStarted;
        else
        {
            ZimHandler pfnHandler = ZimFindCommand(szKeyword);
            if (!pfnHandler)
                return kZimErrUnknown;
            pfnHandler(call);
        }
        ++nCount;
    }
    return nCount;
}

bool ZimDecodeImage(CZorRez* pRez, const BYTE* pData, DWORD dwSize, CKitImage* pImage, CZorText* pText)
{
    if (ZimRunScript(pRez, pData, dwSize, pImage, kZimImageType, kZimBits, pText) < 0)
        return false;
    // The loaders take pictures with pixels only, and at 24 bits.
    return pImage->IsValid() && pImage->GetWidth() >= 1 && pImage->GetHeight() >= 1 && pImage->IncreaseBpp(24);
}
