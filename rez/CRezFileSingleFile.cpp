#include "rez/CRezFileSingleFile.h"

#include "lib/ZorStd/ZorString.h"
#include "rez/CRezFileDirectoryEmulation.h"
#include "rez/CRezMgr.h"

#include <cstring>
#include <new>

CRezFileSingleFile::CRezFileSingleFile(CRezMgr* pRezMgr, const char* pszPath,
                                       CRezFileDirectoryEmulation* pOwner)
    : CBaseRezFile(pRezMgr), m_pszPath(CopyTextNoThrow(pszPath)), m_pFile(nullptr),
      m_pOwner(pOwner)
{
    m_pOwner->m_closedFiles.AddTail(this);
}

CRezFileSingleFile::~CRezFileSingleFile()
{
    CloseFile();
    delete[] m_pszPath;
    m_pOwner->m_closedFiles.Remove(this);
}

bool CRezFileSingleFile::Retry()
{
    return m_pRezMgr && m_pRezMgr->DiskError() != 0;
}

int CRezFileSingleFile::OpenFile()
{
    if (m_pFile)
        return 1;
    if (!m_pszPath)
        return 0;
    if (m_pOwner->m_dwOpenCount > m_pOwner->m_dwMaxOpenFiles)
    {
        CRezFileSingleFile* pOldest = m_pOwner->m_openFiles.GetFirstSingle();
        if (pOldest)
            pOldest->CloseFile();
    }
    const char* pszMode;
    if (m_pOwner->m_bCreate)
    {
        if (m_pOwner->m_bReadOnly)
            return 0;
        pszMode = "w+b";
    }
    else
        pszMode = m_pOwner->m_bReadOnly ? "rb" : "r+b";
    FILE* pFile;
    while ((pFile = fopen(m_pszPath, pszMode)) == nullptr)
        if (!Retry())
            return 0;
    m_pFile = pFile;
    m_pOwner->m_closedFiles.Remove(this);
    m_pOwner->m_openFiles.AddTail(this);
    m_pOwner->m_dwOpenCount++;
    return 1;
}

int CRezFileSingleFile::CloseFile()
{
    if (!m_pFile)
        return 1;
    // fclose releases the stream even when it fails, so a failure is reported, not retried.
    int nResult = fclose(m_pFile) == 0 ? 1 : 0;
    m_pFile = nullptr;
    m_pOwner->m_dwOpenCount--;
    m_pOwner->m_openFiles.Remove(this);
    m_pOwner->m_closedFiles.AddTail(this);
    return nResult;
}

DWORD CRezFileSingleFile::Read(DWORD dwPosition, DWORD dwOffset, DWORD dwCount, void* pBuffer)
{
    if (dwCount == 0)
        return 0;
    if (!m_pFile && !OpenFile())
        return 0;
    long lTarget = (long)((uint64_t)dwPosition + dwOffset);
    while (fseek(m_pFile, lTarget, SEEK_SET) != 0)
        if (!Retry())
            return 0;
    while (fread(pBuffer, 1, dwCount, m_pFile) != dwCount)
        if (!Retry() || fseek(m_pFile, lTarget, SEEK_SET) != 0)
            return 0;
    return dwCount;
}

DWORD CRezFileSingleFile::Write(DWORD dwPosition, DWORD dwOffset, DWORD dwCount, const void* pBuffer)
{
    if (dwCount == 0)
        return 0;
    if (!m_pFile && !OpenFile())
        return 0;
    long lTarget = (long)((uint64_t)dwPosition + dwOffset);
    while (fseek(m_pFile, lTarget, SEEK_SET) != 0)
        if (!Retry())
            return 0;
    while (fwrite(pBuffer, 1, dwCount, m_pFile) != dwCount)
        if (!Retry() || fseek(m_pFile, lTarget, SEEK_SET) != 0)
            return 0;
    return dwCount;
}

int CRezFileSingleFile::Flush()
{
    if (!m_pFile)
        return 1;
    while (fflush(m_pFile) != 0)
        if (!Retry())
            return 0;
    return 1;
}
