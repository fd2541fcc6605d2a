// A source of whole files by path: the info files, fonts and image scripts read through it
// without walking the archive tree. Abstract; CZorRezWrapRezMgr reads from the archives.
#pragma once

#include "platform/WinTypes.h"

class CZorRez
{
public:
    // Finds the file at pszPath (directories and a file name with extension; "*" and "?"
    // in the last component select the first matching item) and delivers its data:
    // - ppData null: only the size is wanted (stored in *pSize). *ppData null: a buffer of
    //   exactly the bytes delivered is allocated; else it is the caller's, of capacity *pSize.
    // - pSize in: the most bytes wanted ((DWORD)-1 or not smaller than the item: all);
    //   out: the bytes delivered.
    // - ppFoundName (may be null): receives the name the file was found under; *ppFoundName
    //   null: allocated (its size in *pFoundNameLen), else the caller's buffer of capacity
    //   *pFoundNameLen, always terminated.
    // Buffers allocated here belong to the caller (array delete). False when nothing
    // matches or the read fails; allocated buffers are then freed and their pointers reset.
    virtual bool ReadFile(const char* pszPath, void** ppData, DWORD* pSize, char** ppFoundName,
                          DWORD* pFoundNameLen) = 0;

protected:
    ~CZorRez() {}
};
