// Control-file manager that parses text already in memory instead of a file. The buffer
// belongs to the caller and must live until LoadBuffer returns; the tree keeps its own
// copies. One thread at a time.
#pragma once

#include <cstddef>

#include "data/CControlFileMgr.h"

class CControlFileBufferMgr : public CControlFileMgr
{
public:
    CControlFileBufferMgr();
    ~CControlFileBufferMgr() override;

    // Parses nSize bytes of pData (no terminating NUL needed). False for a null or empty
    // buffer. A null separator set selects the default.
    bool LoadBuffer(const void* pData, size_t nSize, const char* pszSeparators);

protected:
    bool Open(const char* pszPath) override;
    void Close() override;
    int ReadChar() override;
    bool AtEnd() override;

private:
    const unsigned char* m_pBuffer;
    size_t m_nSize;
    size_t m_nPosition;
    bool m_bPastEnd;
};
