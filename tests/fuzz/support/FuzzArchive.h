// Fuzz input as the game meets it: an item of a REZ archive in memory, written with our own
// archive writer, so that a target reaches a loader through the same item calls the game
// makes. Owns the archive; the item lives as long as the object. Main thread only.
#pragma once

#include "rez/CRezMgr.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CRezItm;

class CFuzzArchive
{
public:
    // One item "FUZZ.<pszExt>" at the root holding the bytes (pszDir: put it in that
    // directory instead, made on the way).
    CFuzzArchive(const uint8_t* pData, size_t nSize, const char* pszExt, const char* pszDir = "");
    CFuzzArchive(const CFuzzArchive&) = delete;
    CFuzzArchive& operator=(const CFuzzArchive&) = delete;

    // Null when the archive could not be made or opened.
    CRezItm* GetItem() const { return m_pItem; }
    CRezMgr& GetMgr() { return m_mgr; }

private:
    std::vector<uint8_t> m_image;
    CRezMgr m_mgr;
    CRezItm* m_pItem;
};
