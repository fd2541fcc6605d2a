#include "rez/CBaseRezFile.h"

#include "rez/CRezMgr.h"

bool CBaseRezFile::Retry()
{
    return m_pRezMgr && m_pRezMgr->DiskError() != 0;
}

const char* CBaseRezFile::OpenMode(BOOL bReadOnly, BOOL bCreate)
{
    if (bCreate)
        return bReadOnly ? nullptr : "w+b";
    return bReadOnly ? "rb" : "r+b";
}

FILE* CBaseRezFile::OpenStream(const char* pszPath, const char* pszMode)
{
    FILE* pFile;
    while ((pFile = fopen(pszPath, pszMode)) == nullptr)
        if (!Retry())
            return nullptr;
    return pFile;
}

bool CBaseRezFile::ReadAt(FILE* pFile, uint64_t qwTarget, DWORD dwCount, void* pBuffer, bool bSeek)
{
    return TransferAt(pFile, qwTarget, dwCount, pBuffer, nullptr, bSeek);
}

bool CBaseRezFile::WriteAt(FILE* pFile, uint64_t qwTarget, DWORD dwCount, const void* pBuffer)
{
    return TransferAt(pFile, qwTarget, dwCount, nullptr, pBuffer, true);
}

// Reads into pIn, or writes pOut when pIn is null.
bool CBaseRezFile::TransferAt(FILE* pFile, uint64_t qwTarget, DWORD dwCount, void* pIn,
                              const void* pOut, bool bSeek)
{
    long lTarget = (long)qwTarget;
    if (bSeek)
    {
        while (fseek(pFile, lTarget, SEEK_SET) != 0)
            if (!Retry())
                return false;
    }
    for (;;)
    {
        size_t done = pIn ? fread(pIn, 1, dwCount, pFile) : fwrite(pOut, 1, dwCount, pFile);
        if (done == dwCount)
            return true;
        // A retry starts the transfer over from its first byte.
        if (!Retry() || fseek(pFile, lTarget, SEEK_SET) != 0)
            return false;
    }
}

bool CBaseRezFile::FlushStream(FILE* pFile)
{
    while (fflush(pFile) != 0)
        if (!Retry())
            return false;
    return true;
}
