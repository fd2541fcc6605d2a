/*
 * Keeps named palettes in a string map that owns them, and tracks the current palette. Every
 * loader goes through LoadNew, which builds a CPal and runs a load callback on it. On failure
 * LoadNew deletes the CPal; on success it hands it to File. File cuts the name to PAL_MAX_NAME and
 * deletes any different palette already filed under that name, clearing the current pointer if it
 * pointed there. When PALF_ACTIVATE is set, File also makes the new palette current. The rez-item
 * loaders load the item's bytes, pass them on, and unload them afterwards.
 */
#include "orv32/CPalMgr.h"

#include "platform/CString.h"
#include "rez/CRezItm.h"

#include <cstring>
#include <new>

namespace
{
// The archive type code of "PCX" items.
const DWORD kRezTypePcx = 0x504358;
const DWORD kRgbBytes = 768;
} // namespace

CPalMgr::CPalMgr(COrv* pRoot, int nID, DWORD dwFlags) : COrvObj(pRoot, nID, dwFlags), m_map(10), m_pCurrent(nullptr) {}

CPalMgr::~CPalMgr()
{
    CPalMgr::Term();
}

void CPalMgr::Term()
{
    DeleteAll();
    COrvObj::Term();
}

CPal* CPalMgr::File(CPal* pPal, const char* pszName, DWORD dwFlags)
{
    char szName[PAL_MAX_NAME + 1];
    // strncpy leaves no terminator once it copies PAL_MAX_NAME characters, hence the explicit NUL.
    // A null name is filed like an empty one.
    strncpy(szName, pszName ? pszName : "", PAL_MAX_NAME);
    szName[PAL_MAX_NAME] = '\0';
    CObject* pOld = nullptr;
    // Refiling a palette under its own name skips the delete, which would otherwise free the
    // object about to be stored.
    if (m_map.Lookup(szName, pOld) && (CPal*)pOld != pPal)
    {
        if (m_pCurrent == (CPal*)pOld)
            m_pCurrent = nullptr;
        delete (CPal*)pOld;
    }
    m_map.SetAt(szName, pPal);
    if (dwFlags & PALF_ACTIVATE)
        m_pCurrent = pPal;
    return pPal;
}

template <class Load>
CPal* CPalMgr::LoadNew(const char* pszName, DWORD dwFlags, Load load)
{
    // The ID is the number of palettes filed before this one. The object's flags start at 0; only
    // the load callback receives dwFlags.
    CPal* pPal = new (std::nothrow) CPal(m_pRoot, m_map.GetCount(), 0);
    if (!pPal)
        return nullptr;
    if (!load(pPal))
    {
        delete pPal;
        return nullptr;
    }
    return File(pPal, pszName, dwFlags);
}

CPal* CPalMgr::LoadFromFile(const char* pszPath, const char* pszName, DWORD dwFlags)
{
    return LoadNew(pszName, dwFlags, [&](CPal* p) { return p->LoadFromFile(pszPath, dwFlags); });
}

CPal* CPalMgr::LoadFromRgb(const BYTE* pRgb, const char* pszName, DWORD dwFlags)
{
    return LoadNew(pszName, dwFlags, [&](CPal* p) { return p->LoadFromRgb(pRgb, dwFlags); });
}

CPal* CPalMgr::LoadFromRezItem(CRezItm* pItem, const char* pszName, DWORD dwFlags)
{
    if (!pItem)
        return nullptr;
    const BYTE* pData = pItem->Load();
    if (!pData)
        return nullptr;
    CPal* pPal = nullptr;
    // Fewer than 768 bytes are not a palette.
    if (pItem->GetSize() >= kRgbBytes)
    {
        CString strName(pszName ? pszName : pItem->GetName());
        pPal = LoadNew(strName, dwFlags, [&](CPal* p) { return p->LoadFromRgb(pData, dwFlags); });
    }
    // Reached both after loading and on the too-short path, so the item's bytes need only live
    // through LoadNew.
    pItem->UnLoad();
    return pPal;
}

CPal* CPalMgr::LoadFromPcxRezItem(CRezItm* pItem, const char* pszName, DWORD dwFlags)
{
    if (!pItem || pItem->GetType() != kRezTypePcx)
        return nullptr;
    const BYTE* pData = pItem->Load();
    if (!pData)
        return nullptr;
    CString strName(pszName ? pszName : pItem->GetName());
    // The whole item size goes to the palette, which then reads the trailing 768 bytes of the PCX
    // data.
    CPal* pPal = LoadNew(strName, dwFlags, [&](CPal* p) { return p->LoadFromPcx(pData, pItem->GetSize(), dwFlags); });
    pItem->UnLoad();
    return pPal;
}

CPal* CPalMgr::Find(const char* pszName) const
{
    CObject* pObj = nullptr;
    return pszName && m_map.Lookup(pszName, pObj) ? (CPal*)pObj : nullptr;
}

int CPalMgr::Delete(CPal* pPal)
{
    if (!pPal)
        return 0;
    // The map is keyed by name, so finding the palette by pointer needs a linear scan; the key
    // found is the one removed.
    POSITION pos = m_map.GetStartPosition();
    while (pos)
    {
        CString strName;
        CObject* pObj = nullptr;
        m_map.GetNextAssoc(pos, strName, pObj);
        if ((CPal*)pObj == pPal)
        {
            if (m_pCurrent == pPal)
                m_pCurrent = nullptr;
            m_map.RemoveKey(strName);
            delete pPal;
            return 1;
        }
    }
    return 0;
}

int CPalMgr::DeleteByName(const char* pszName)
{
    CPal* pPal = Find(pszName);
    return pPal ? Delete(pPal) : 0;
}

void CPalMgr::DeleteAll()
{
    POSITION pos = m_map.GetStartPosition();
    while (pos)
    {
        CString strName;
        CObject* pObj = nullptr;
        m_map.GetNextAssoc(pos, strName, pObj);
        // Only the palettes are deleted inside the loop; the map is emptied after it, so the
        // iteration itself is not disturbed.
        delete (CPal*)pObj;
    }
    m_map.RemoveAll();
    m_pCurrent = nullptr;
}

void CPalMgr::ReleaseDevicePalettes()
{
    POSITION pos = m_map.GetStartPosition();
    while (pos)
    {
        CString strName;
        CObject* pObj = nullptr;
        m_map.GetNextAssoc(pos, strName, pObj);
        ((CPal*)pObj)->ReleaseDirectPal();
    }
}
