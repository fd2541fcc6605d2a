// Name splitting and byte-order conversion; no host calls.
#include "platform/PathUtil.h"

#include <cstring>

namespace
{
const size_t kPartMax = 255;

void CopyPart(char* pOut, const char* pBegin, size_t nLength)
{
    if (!pOut)
        return;
    if (nLength > kPartMax)
        nLength = kPartMax;
    memcpy(pOut, pBegin, nLength);
    pOut[nLength] = 0;
}
} // namespace

// The separator is "/" when the path has one, else "\" when it has one, else ":". A path
// that starts with the separator has no drive; otherwise everything up to and including
// the first separator is the drive. The directory runs to the last separator; the
// extension starts at the last "." of the name part.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext)
{
    if (!path)
        path = "";
    char chSep = strchr(path, '/') ? '/' : strchr(path, '\\') ? '\\' : ':';
    const char* pRest = path;
    const char* pFirst = strchr(path, chSep);
    if (path[0] != chSep && pFirst)
        pRest = pFirst + 1;
    CopyPart(drive, path, (size_t)(pRest - path));
    const char* pLast = strrchr(pRest, chSep);
    const char* pName = pLast ? pLast + 1 : pRest;
    CopyPart(dir, pRest, (size_t)(pName - pRest));
    const char* pDot = strrchr(pName, '.');
    const char* pEnd = pName + strlen(pName);
    if (pDot)
    {
        CopyPart(fname, pName, (size_t)(pDot - pName));
        CopyPart(ext, pDot, (size_t)(pEnd - pDot));
    }
    else
    {
        CopyPart(fname, pName, (size_t)(pEnd - pName));
        CopyPart(ext, pEnd, 0);
    }
}

namespace
{
bool IsLittleEndianHost()
{
    const uint32_t nProbe = 0x02000001;
    unsigned char chFirst;
    memcpy(&chFirst, &nProbe, 1);
    return chFirst == 1;
}
} // namespace

uint16_t SwapLE16(uint16_t value)
{
    if (IsLittleEndianHost())
        return value;
    return (uint16_t)((value >> 8) | (value << 8));
}

uint32_t SwapLE32(uint32_t value)
{
    if (IsLittleEndianHost())
        return value;
    return (value >> 24) | ((value >> 8) & 0xFF00) | ((value << 8) & 0xFF0000) | (value << 24);
}
