/*
 * Writes each input to a temporary path unique to the process, deleting the previous file when a
 * new extension changes the path. An atexit handler, registered once, deletes the last file.
 */
#include "tests/fuzz/support/FuzzTempFile.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
std::string g_strLastPath;

void RemoveLast()
{
    if (!g_strLastPath.empty())
        remove(g_strLastPath.c_str());
}
} // namespace

const char* WriteFuzzTempFile(const uint8_t* pData, size_t nSize, const char* pszExtension)
{
    static bool s_bRegistered = false;
    const char* pszTmp = getenv("TMPDIR");
    std::string strPath = std::string(pszTmp && *pszTmp ? pszTmp : "/tmp") + "/quorvel-fuzz-" +
                          std::to_string((long)getpid()) + "." + pszExtension;
    if (strPath != g_strLastPath)
        RemoveLast();
    g_strLastPath = strPath;
    if (!s_bRegistered)
    {
        atexit(RemoveLast);
        s_bRegistered = true;
    }
    FILE* pFile = fopen(strPath.c_str(), "wb");
    if (!pFile)
        return nullptr;
    // An empty input skips fwrite and leaves an empty file; a failed write or close returns null.
    bool bWritten = nSize == 0 || fwrite(pData, 1, nSize, pFile) == nSize;
    if (fclose(pFile) != 0 || !bWritten)
        return nullptr;
    return g_strLastPath.c_str();
}
