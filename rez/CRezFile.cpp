#include "rez/CRezFile.h"

#include "lib/ZorStd/ZorString.h"
#include "rez/CRezMgr.h"

#include <cstring>
#include <new>

CRezFile::CRezFile(CRezMgr* pRezMgr)
    : CBaseRezFile(pRezMgr), m_pFile(nullptr), m_pszName(nullptr), m_bReadOnly(1),
      m_dwCachedPos(0xFFFFFFFF), m_qwLength(0)
{
}

CRezFile::~CRezFile()
{
    if (m_pFile)
        fclose(m_pFile);
    delete[] m_pszName;
}

bool CRezFile::Retry()
{
    return m_pRezMgr && m_pRezMgr->DiskError() != 0;
}

DWORD CRezFile::Read(DWORD dwPosition, DWORD dwOffset, DWORD dwCount, void* pBuffer)
{
    if (dwCount == 0 || !m_pFile)
        return 0;
    uint64_t qwTarget = (uint64_t)dwPosition + dwOffset;
    if (qwTarget + dwCount > m_qwLength)
        return 0;
    if (m_dwCachedPos != qwTarget)
    {
        while (fseek(m_pFile, (long)qwTarget, SEEK_SET) != 0)
        {
            if (!Retry())
            {
                m_dwCachedPos = 0xFFFFFFFF;
                return 0;
            }
        }
    }
    while (fread(pBuffer, 1, dwCount, m_pFile) != dwCount)
    {
        // A retry starts the read over from its first byte.
        if (!Retry() || fseek(m_pFile, (long)qwTarget, SEEK_SET) != 0)
        {
            m_dwCachedPos = 0xFFFFFFFF;
            return 0;
        }
    }
    uint64_t qwEnd = qwTarget + dwCount;
    m_dwCachedPos = qwEnd >= 0xFFFFFFFF ? 0xFFFFFFFF : (DWORD)qwEnd;
    return dwCount;
}

DWORD CRezFile::Write(DWORD dwPosition, DWORD dwOffset, DWORD dwCount, const void* pBuffer)
{
    m_dwCachedPos = 0xFFFFFFFF;
    if (dwCount == 0 || !m_pFile)
        return 0;
    uint64_t qwTarget = (uint64_t)dwPosition + dwOffset;
    while (fseek(m_pFile, (long)qwTarget, SEEK_SET) != 0)
        if (!Retry())
            return 0;
    while (fwrite(pBuffer, 1, dwCount, m_pFile) != dwCount)
        if (!Retry() || fseek(m_pFile, (long)qwTarget, SEEK_SET) != 0)
            return 0;
    if (qwTarget + dwCount > m_qwLength)
        m_qwLength = qwTarget + dwCount;
    return dwCount;
}

int CRezFile::Open(const char* pszName, BOOL bReadOnly, BOOL bCreate)
{
    if (!pszName)
        return 0;
    const char* pszMode;
    if (bCreate)
    {
        if (bReadOnly)
            return 0;
        pszMode = "w+b";
    }
    else
        pszMode = bReadOnly ? "rb" : "r+b";

    char* pszCopy = CopyTextNoThrow(pszName);
    if (!pszCopy)
        return 0;

    FILE* pFile;
    while ((pFile = fopen(pszCopy, pszMode)) == nullptr)
    {
        if (!Retry())
        {
            delete[] pszCopy;
            return 0;
        }
    }
    if (m_pFile)
        fclose(m_pFile);
    delete[] m_pszName;
    m_pFile = pFile;
    m_pszName = pszCopy;
    m_bReadOnly = bReadOnly ? 1 : 0;
    m_dwCachedPos = 0xFFFFFFFF;
    m_qwLength = 0;
    if (fseek(m_pFile, 0, SEEK_END) == 0)
    {
        long lLength = ftell(m_pFile);
        if (lLength > 0)
            m_qwLength = (uint64_t)lLength;
    }
    return 1;
}

int CRezFile::Close()
{
    if (!m_pFile)
        return 0;
    // fclose releases the stream even when it fails, so a failure is reported, not retried.
    int nResult = fclose(m_pFile) == 0 ? 1 : 0;
    m_pFile = nullptr;
    delete[] m_pszName;
    m_pszName = nullptr;
    m_dwCachedPos = 0xFFFFFFFF;
    return nResult;
}

int CRezFile::Flush()
{
    m_dwCachedPos = 0xFFFFFFFF;
    if (!m_pFile)
        return 0;
    while (fflush(m_pFile) != 0)
        if (!Retry())
            return 0;
    return 1;
}

int CRezFile::Verify()
{
    m_dwCachedPos = 0xFFFFFFFF;
    if (!m_pFile)
        return 0;
    if (ftell(m_pFile) >= 0)
        return 1;
    char* pszName = m_pszName;
    m_pszName = nullptr;
    int nResult = Open(pszName, m_bReadOnly, FALSE);
    if (!m_pszName)
        m_pszName = pszName;
    else
        delete[] pszName;
    return nResult;
}
