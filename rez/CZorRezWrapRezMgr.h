// CZorRez over an archive manager: whole files by path or wildcard out of the open archives.
// Does not own the manager. Main thread only.
#pragma once

#include "rez/CZorRez.h"

class CRezMgr;

class CZorRezWrapRezMgr : public CZorRez
{
public:
    explicit CZorRezWrapRezMgr(CRezMgr* pRezMgr) : m_pRezMgr(pRezMgr) {}

    bool ReadFile(const char* pszPath, void** ppData, DWORD* pSize, char** ppFoundName,
                  DWORD* pFoundNameLen) override;

private:
    CRezMgr* m_pRezMgr;
};
