// Backing file of one file of a folder presented as an archive: opens its stream on the
// first read or write and takes part in its owner's limit of open streams. Owned by its
// CRezFileDirectoryEmulation; items point at it. Main thread only.
#pragma once

#include "rez/CBaseRezFile.h"

#include <cstdio>

class CRezFileDirectoryEmulation;

class CRezFileSingleFile : public CBaseRezFile
{
public:
    // Copies the path; starts closed, at the end of the owner's closed list.
    CRezFileSingleFile(CRezMgr* pRezMgr, const char* pszPath, CRezFileDirectoryEmulation* pOwner);
    // Closes the stream and leaves the owner's lists.
    virtual ~CRezFileSingleFile();

    // Opens the file when needed; dwCount bytes at dwPosition + dwOffset, or 0.
    DWORD Read(DWORD dwPosition, DWORD dwOffset, DWORD dwCount, void* pBuffer) override;
    DWORD Write(DWORD dwPosition, DWORD dwOffset, DWORD dwCount, const void* pBuffer) override;
    // The single file opens and closes itself: these return 0.
    int Open(const char*, BOOL, BOOL) override { return 0; }
    int Close() override { return 0; }
    int Verify() override { return 0; }
    int Flush() override;

    // Opens the stream, first closing the owner's oldest open file when more than its
    // limit are open. 1 on success (also when already open).
    int OpenFile();
    // 1 when closed (also when it was not open); 0 when fclose reported a failure.
    int CloseFile();

    bool IsFileOpen() const { return m_pFile != nullptr; }
    const char* GetPath() const { return m_pszPath; }

private:
    char* m_pszPath;
    FILE* m_pFile;
    uint64_t m_qwStreamPos;  // where the stream stands after the last read; kNoLength: unknown
    CRezFileDirectoryEmulation* m_pOwner;
};
