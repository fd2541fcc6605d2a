#include "rez/CBaseRezFile.h"

#include "rez/CRezMgr.h"

#include <new>

BYTE* CBaseRezFile::ReadBlock(DWORD dwPosition, DWORD dwSize, bool* pbNoMemory)
{
    // A size read from the archive is not trusted with an allocation before it fits.
    if ((uint64_t)dwPosition + dwSize > GetLength())
        return nullptr;
    BYTE* pBlock = new (std::nothrow) BYTE[dwSize ? dwSize : 1];
    if (!pBlock)
    {
        if (pbNoMemory)
            *pbNoMemory = true;
        return nullptr;
    }
    if (Read(dwPosition, 0, dwSize, pBlock) != dwSize)
    {
        delete[] pBlock;
        return nullptr;
    }
    return pBlock;
}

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
    return TransferAt(pFile, qwTarget, dwCount, false, pBuffer, nullptr, bSeek);
}

bool CBaseRezFile::WriteAt(FILE* pFile, uint64_t qwTarget, DWORD dwCount, const void* pBuffer)
{
    return TransferAt(pFile, qwTarget, dwCount, true, nullptr, pBuffer, true);
}

// Reads into pIn, or with bWrite writes pOut.
bool CBaseRezFile::TransferAt(FILE* pFile, uint64_t qwTarget, DWORD dwCount, bool bWrite,
                              void* pIn, const void* pOut, bool bSeek)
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
        size_t done = bWrite ? fwrite(pOut, 1, dwCount, pFile) : fread(pIn, 1, dwCount, pFile);
        if (done == dwCount)
            return true;
        // A retry starts the transfer over from its first byte.
        if (!Retry() || fseek(pFile, lTarget, SEEK_SET) != 0)
            return false;
    }
}

int CBaseRezFile::CloseStream(FILE*& pFile)
{
    // fclose releases the stream even when it fails, so a failure is reported, not retried.
    int nResult = fclose(pFile) == 0 ? 1 : 0;
    pFile = nullptr;
    return nResult;
}

bool CBaseRezFile::FlushStream(FILE* pFile)
{
    while (fflush(pFile) != 0)
        if (!Retry())
            return false;
    return true;
}
