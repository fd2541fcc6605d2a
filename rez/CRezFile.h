// Backing file of an archive stored on disk. Opened for reading, every read is a positional
// read of the file where it lies: no seek, nothing of the archive kept in memory but the
// blocks the caller reads; opened for writing (or when the file cannot be read so), reads go
// through a buffered stdio stream that remembers where it stands so that adjacent reads skip
// the seek. Owned by the archive manager. Main thread only (the stream's remembered position
// is checked in debug builds).
#pragma once

#include "platform/CPositionalFile.h"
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
    // read-only file is read in place when it can be.
    int Open(const char* pszName, BOOL bReadOnly, BOOL bCreate) override;
    int Close() override;
    int Flush() override;
    int Verify() override;
    uint64_t GetLength() override { return m_qwLength; }

    const char* GetName() const { return m_pszName; }
    // True while reads go to the file at their offset rather than through the stream.
    bool ReadsInPlace() const { return m_direct.IsOpen(); }

private:
    FILE* m_pFile;
    char* m_pszName;
    DWORD m_bReadOnly;
    DWORD m_dwCachedPos;  // stream position after the last read; 0xFFFFFFFF: unknown
    uint64_t m_qwLength;  // file length found at Open
    CPositionalFile m_direct; // the file while opened read-only, when it could be opened so
};
