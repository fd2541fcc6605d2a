#include "framework/CZorLog.h"

#include "platform/WinThreads.h"

#include <cstring>

CZorLog::CZorLog() : m_bOpen(false), m_pFile(nullptr), m_bFlushMode(false)
{
    m_szPath[0] = '\0';
}

CZorLog::~CZorLog()
{
    Close();
}

bool CZorLog::Open(const char* pszPath, bool bFlushMode)
{
    CThreadCriticalScope critical;
    if (m_bOpen || !pszPath)
        return false;
    // A cut path would reopen a different file in flush mode: refuse it instead.
    size_t nLength = strlen(pszPath);
    if (nLength == 0 || nLength > (size_t)kMaxPath)
        return false;
    FILE* pFile = fopen(pszPath, "a+");
    if (!pFile)
        return false;
    memcpy(m_szPath, pszPath, nLength + 1);
    m_bFlushMode = bFlushMode;
    m_pFile = pFile;
    m_bOpen = true;
    return true;
}

void CZorLog::Close()
{
    CThreadCriticalScope critical;
    if (!m_bOpen)
        return;
    m_bOpen = false;
    if (m_pFile)
        fclose(m_pFile);
    m_pFile = nullptr;
}

bool CZorLog::PrintfV(const char* pszFormat, va_list args)
{
    if (!pszFormat)
        return false;
    CThreadCriticalScope critical;
    if (!m_bOpen || !m_pFile)
        return false;
    bool bWritten = vfprintf(m_pFile, pszFormat, args) >= 0;
    if (m_bFlushMode)
    {
        // Closing puts the text in the file even if the program dies next; a file that
        // cannot be reopened is given up, and later writes fail.
        if (fflush(m_pFile) != 0)
            bWritten = false;
        if (fclose(m_pFile) != 0)
            bWritten = false;
        m_pFile = fopen(m_szPath, "a+");
        if (m_pFile)
            fseek(m_pFile, 0, SEEK_END);
    }
    return bWritten;
}

bool CZorLog::Write(const char* pszText)
{
    if (!pszText)
        return false;
    CThreadCriticalScope critical;
    if (!m_bOpen || !m_pFile)
        return false;
    size_t nLength = strlen(pszText);
    bool bWritten = nLength > 0 && fwrite(pszText, 1, nLength, m_pFile) == nLength;
    if (m_bFlushMode && fflush(m_pFile) != 0)
        bWritten = false;
    return bWritten;
}
