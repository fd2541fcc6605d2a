// Enumerates the entries of one folder whose names match a pattern with '*' wildcards.
// The folder is read whole by FindFile, so the entries come in a stable (byte-sorted)
// order during one search; "." and ".." are left out. One thread; not copyable.
#pragma once

#include "platform/CString.h"
#include "platform/FileSpec.h"
#include "platform/WinTypes.h"

class CFileFind
{
public:
    CFileFind();
    ~CFileFind();
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // Starts a search of "folder/pattern": the folder runs to the last "/" (at most 1023
    // characters), the pattern (at most 63 characters) follows. FALSE when there is no
    // "/", the last "/" is the first character, a part is too long, or the folder is
    // missing or not a folder. Delivers no entry: the first FindNextFile does.
    BOOL FindFile(const char* pszPathPattern);
    // Advances to the next matching entry; FALSE when there is none.
    BOOL FindNextFile();

    // The current entry is a folder (a symbolic link to a folder counts).
    BOOL IsDirectory() const;
    // Copies at most 63 characters of the name and a terminator (64 bytes) into pszBuffer.
    char* GetFileName(char* pszBuffer) const;
    // The whole name, cut to fit nSize bytes and terminated.
    char* GetFileName(char* pszBuffer, int nSize) const;
    CString GetFileName() const;
    // The entry's full path (a folder's ends in "/"): pszBuffer is cleared over nSize
    // bytes and gets at most nSize - 1 characters.
    char* GetFilePath(char* pszBuffer, unsigned short nSize) const;
    CString GetFilePath() const;

    // Whether name matches pattern: case-sensitive, one pass without backtracking; a '*'
    // swallows name characters up to the first one equal to the character behind it.
    static BOOL MatchPattern(const char* pszName, const char* pszPattern);

protected:
    void FreeItems();

    UINT m_nIndex;                 // the next entry to examine, from 1
    HGLOBAL m_hItems;              // FSRef of every entry of the folder
    UINT m_nCount;
    CInfoPBRec m_info;             // the current entry
    char m_szFolder[kFsPathSize];  // the folder's path, ending in "/"
    char m_szName[kFsNameSize];    // the current entry's name
    char m_szPattern[64];
};
