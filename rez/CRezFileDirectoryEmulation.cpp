/*
 * Keeps a folder's single files on two lists, open and closed, and the single files move
 * themselves between these lists as they open and close. This class only stores the open flags and
 * the limit that the single files read, closes them in bulk, and deletes them.
 */
#include "rez/CRezFileDirectoryEmulation.h"

#include "rez/CRezFileSingleFile.h"

CRezFileSingleFile* CRezFileSingleFileList::GetFirstSingle() const
{
    return static_cast<CRezFileSingleFile*>(GetFirstFile());
}

CRezFileSingleFile* CRezFileSingleFileList::GetLastSingle() const
{
    return static_cast<CRezFileSingleFile*>(GetLastFile());
}

CRezFileDirectoryEmulation::CRezFileDirectoryEmulation(CRezMgr* pRezMgr, DWORD dwMaxOpenFiles)
    : CBaseRezFile(pRezMgr), m_dwOpenCount(0), m_dwMaxOpenFiles(dwMaxOpenFiles), m_bReadOnly(1),
      m_bCreate(0)
{
}

CRezFileDirectoryEmulation::~CRezFileDirectoryEmulation()
{
    // Deleting a single file takes it off whichever list holds it, so each loop ends once its list
    // is empty.
    while (CRezFileSingleFile* pFile = m_openFiles.GetFirstSingle())
        delete pFile;
    while (CRezFileSingleFile* pFile = m_closedFiles.GetFirstSingle())
        delete pFile;
}

DWORD CRezFileDirectoryEmulation::Read(DWORD, DWORD, DWORD, void*)
{
    return 0;
}

DWORD CRezFileDirectoryEmulation::Write(DWORD, DWORD, DWORD, const void*)
{
    return 0;
}

int CRezFileDirectoryEmulation::Open(const char*, BOOL bReadOnly, BOOL bCreate)
{
    m_bReadOnly = bReadOnly ? 1 : 0;
    m_bCreate = bCreate ? 1 : 0;
    return 1;
}

int CRezFileDirectoryEmulation::Close()
{
    // CloseFile moves the file to the closed list, so taking the last open file again and again
    // walks from newest to oldest.
    while (CRezFileSingleFile* pFile = m_openFiles.GetLastSingle())
        pFile->CloseFile();
    return 1;
}
