/*
 * Reads a whole file into a new[] buffer. The size comes from seeking to the end and must fit both
 * qwMaxSize and 32 bits. The buffer has one extra byte for a terminating zero.
 */
#include "lib/ZorStd/ZorFile.h"

#include <cstdio>
#include <new>

BYTE* ReadWholeFile(const char* pszPath, uint64_t qwMaxSize, DWORD* pdwSize)
{
    if (!pszPath)
        return nullptr;
    FILE* pFile = fopen(pszPath, "rb");
    if (!pFile)
        return nullptr;
    long lLength = -1;
    if (fseek(pFile, 0, SEEK_END) == 0)
        lLength = ftell(pFile);
    if (lLength < 0 || (uint64_t)lLength > qwMaxSize || (uint64_t)lLength > 0xFFFFFFFFu ||
        fseek(pFile, 0, SEEK_SET) != 0)
    {
        fclose(pFile);
        return nullptr;
    }
    BYTE* pData = new (std::nothrow) BYTE[(size_t)lLength + 1];
    if (!pData)
    {
        fclose(pFile);
        return nullptr;
    }
    size_t got = fread(pData, 1, (size_t)lLength, pFile);
    fclose(pFile);
    if (got != (size_t)lLength)
    {
        delete[] pData;
        return nullptr;
    }
    // The trailing zero lets text be used as a C string; it is not counted in *pdwSize.
    pData[lLength] = 0;
    *pdwSize = (DWORD)lLength;
    return pData;
}
