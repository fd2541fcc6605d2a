// Backing file of an archive stored on disk. Opened for reading, the file is mapped into
// memory and every read is a copy from the view; otherwise (or when it cannot be mapped)
// reads go through a buffered stdio stream that remembers where it stands so that adjacent
// reads skip the seek. Owned by the archive manager. Main thread only (the stream's
// remembered position is checked in debug builds).
#pragma once

#include "platform/CMappedFile.h"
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
    // With bCreate a read-only request fails; failures ask the manager's DiskError. A
    // read-only file is mapped when it can be.
    int Open(const char* pszName, BOOL bReadOnly, BOOL bCreate) override;
    int Close() override;
    int Flush() override;
    int Verify() override;
    uint64_t GetLength() override { return m_qwLength; }

    const char* GetName() const { return m_pszName; }
    bool IsMapped() const { return m_map.GetData() != nullptr; }

private:
    FILE* m_pFile;
    char* m_pszName;
    DWORD m_bReadOnly;
    DWORD m_dwCachedPos;  // stream position after the last read; 0xFFFFFFFF: unknown
    uint64_t m_qwLength;  // file length found at Open
    CMappedFile m_map;    // the whole file while opened read-only, when it could be mapped
};
