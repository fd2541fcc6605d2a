/*
 * Writes the bytes as one archive item, opens that image from memory and finds the item again; any
 * step that fails leaves the item null.
 */
#include "tests/fuzz/support/FuzzArchive.h"

#include "tools/rezpack/CRezWriter.h"

#include <string>

CFuzzArchive::CFuzzArchive(const uint8_t* pData, size_t nSize, const char* pszExt, const char* pszDir)
    : m_pItem(nullptr)
{
    CRezWriter writer;
    std::string strError;
    std::string strName = std::string("FUZZ.") + pszExt;
    if (!writer.AddFile(pszDir, strName.c_str(), pData, nSize) || !writer.Write(m_image, strError))
        return;
    if (m_mgr.OpenFromMemory(m_image.data(), (DWORD)m_image.size()) != 1)
        return;
    // An empty directory puts the item at the root, with no leading slash.
    std::string strPath = *pszDir ? std::string(pszDir) + "/FUZZ" : std::string("FUZZ");
    m_pItem = m_mgr.GetItemFromPathAndType(strPath.c_str(), CRezWriter::PackType(pszExt));
}
