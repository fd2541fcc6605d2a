/*
 * Feeds the base parser from a memory block: LoadBuffer points the source at the caller's bytes
 * and runs Load, whose Open here ignores the path, and Close then drops the pointer.
 */
#include "data/CControlFileBufferMgr.h"

CControlFileBufferMgr::CControlFileBufferMgr()
    : m_pBuffer(nullptr), m_nSize(0), m_nPosition(0), m_bPastEnd(false)
{
}

CControlFileBufferMgr::~CControlFileBufferMgr()
{
}

bool CControlFileBufferMgr::LoadBuffer(const void* pData, size_t nSize, const char* pszSeparators)
{
    if (!pData)
        return false;
    m_pBuffer = (const unsigned char*)pData;
    m_nSize = nSize;
    m_nPosition = 0;
    bool bResult = Load("dummy", pszSeparators);
    // Never keep a pointer to the caller's buffer past this call.
    Close();
    return bResult;
}

bool CControlFileBufferMgr::Open(const char* /*pszPath*/)
{
    m_bPastEnd = false;
    return m_pBuffer != nullptr && m_nSize > 0;
}

void CControlFileBufferMgr::Close()
{
    m_pBuffer = nullptr;
    m_nSize = 0;
    m_nPosition = 0;
}

int CControlFileBufferMgr::ReadChar()
{
    // Bytes come back as 0 to 255, so a 0xFF byte is never taken for the end marker -1.
    if (m_pBuffer && m_nPosition < m_nSize)
        return m_pBuffer[m_nPosition++];
    m_bPastEnd = true;
    return -1;
}

bool CControlFileBufferMgr::AtEnd()
{
    return m_bPastEnd;
}
