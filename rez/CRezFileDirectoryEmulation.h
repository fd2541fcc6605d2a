// Backing file of a folder presented as an archive. It holds no data itself: each file of
// the folder has its own CRezFileSingleFile, which opens its stream only when read and is
// closed again once more than the open-file limit of others were opened after it. Owns its
// single files; owned by the archive manager. Main thread only.
#pragma once

#include "rez/CBaseRezFile.h"

class CRezFileSingleFile;

// Single files in the order they joined the list (oldest first).
class CRezFileSingleFileList : public CBaseRezFileList
{
public:
    CRezFileSingleFile* GetFirstSingle() const;
    CRezFileSingleFile* GetLastSingle() const;
};

class CRezFileDirectoryEmulation : public CBaseRezFile
{
public:
    CRezFileDirectoryEmulation(CRezMgr* pRezMgr, DWORD dwMaxOpenFiles);
    // Deletes every single file.
    virtual ~CRezFileDirectoryEmulation();

    // The folder holds no data: both return 0.
    DWORD Read(DWORD dwPosition, DWORD dwOffset, DWORD dwCount, void* pBuffer) override;
    DWORD Write(DWORD dwPosition, DWORD dwOffset, DWORD dwCount, const void* pBuffer) override;
    // Keeps the flags the single files open with; the name is not used. Returns 1.
    int Open(const char* pszName, BOOL bReadOnly, BOOL bCreate) override;
    // Closes every open single file, newest first. Returns 1.
    int Close() override;
    int Flush() override { return 1; }
    int Verify() override { return 1; }

    DWORD GetOpenCount() const { return m_dwOpenCount; }
    CRezFileSingleFileList& GetOpenFiles() { return m_openFiles; }
    CRezFileSingleFileList& GetClosedFiles() { return m_closedFiles; }

private:
    friend class CRezFileSingleFile;

    CRezFileSingleFileList m_openFiles;
    CRezFileSingleFileList m_closedFiles;
    DWORD m_dwOpenCount;
    DWORD m_dwMaxOpenFiles;
    DWORD m_bReadOnly;
    DWORD m_bCreate;
};
