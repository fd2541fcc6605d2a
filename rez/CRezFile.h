// Backing file of an archive stored on disk: a buffered stdio stream that remembers where it
// stands so that adjacent reads skip the seek. Owned by the archive manager. Main thread only.
#pragma once

#include "rez/CBaseRezFile.h"

#include <cstdio>

class CRezFile : public CBaseRezFile
{
public:
    explicit CRezFile(CRezMgr* pRezMgr);
    virtual ~CRezFile();

    // Reads lying (even partly) past the end of the file as it was when opened return 0.
    DWORD Read(DWORD dwPosition, DWORD dwOffset, DWORD dwCount, void* pBuffer) override;
    DWORD Write(DWORD dwPosition, DWORD dwOffset, DWORD dwCount, const void* pBuffer) override;
    // With bCreate a read-only request fails; failures ask the manager's DiskError.
    int Open(const char* pszName, BOOL bReadOnly, BOOL bCreate) override;
    int Close() override;
    int Flush() override;
    int Verify() override;
    uint64_t GetLength() override { return m_qwLength; }

    const char* GetName() const { return m_pszName; }

private:
    FILE* m_pFile;
    char* m_pszName;
    DWORD m_bReadOnly;
    DWORD m_dwCachedPos;  // stream position after the last read; 0xFFFFFFFF: unknown
    uint64_t m_qwLength;  // file length found at Open
};
