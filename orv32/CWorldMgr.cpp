/*
 * Loads a world image from a file, a resource item or a memory block into planes and tile
 * attribute records, and keeps the view rectangle, the main plane and the per-world settings used
 * for drawing and collision. Each Load stores the view first. LoadMemory then clears the old
 * world, copies the fixed header, inflates the body when the header's flags say so, builds one
 * CPlane per plane record and one CDoubleTrop per attribute record, and applies the start
 * position. Any failure calls Term, which leaves IsValid false. The main plane pointer and its
 * index are kept in step through adding, deleting, moving and SetMainPlane.
 */
#include "orv32/CWorldMgr.h"

#include "orv32/CDoubleTrop.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CObjAreaMgr.h"
#include "orv32/CPlane.h"
#include "platform/CFile.h"
#include "platform/CString.h"
#include "rez/CRezItm.h"

#include <strings.h>
#include <zlib.h>

#include <cstring>
#include <new>

// The view's left edge starts at ORV_UNSET, so IsValid stays false until Init stores a rectangle;
// there is no main plane yet (index -1), and both step limits start at WORLD_MAX_STEP.
CWorldMgr::CWorldMgr(COrv* pRoot, int nID, DWORD dwFlags)
    : COrvObj(pRoot, nID, dwFlags), m_rcView{ORV_UNSET, 0, 0, 0}, m_pMainPlane(nullptr), m_nMainIndex(-1),
      m_nMaxStepX(WORLD_MAX_STEP), m_nMaxStepY(WORLD_MAX_STEP), m_dwKept(0)
{
    m_szName[0] = 0;
    memset(m_abHeader, 0, sizeof(m_abHeader));
    SetDefaultAreas();
}

CWorldMgr::~CWorldMgr()
{
    Clear();
}

// Restores the cell and area values that plane records receive in InitFromRecord and that
// ResetObjectAreas passes on; Init calls it again, so each load starts from these defaults.
void CWorldMgr::SetDefaultAreas()
{
    m_aCells[0] = WORLD_AREA_CELL0;
    m_aCells[1] = WORLD_AREA_CELL1;
    m_aCells[2] = WORLD_AREA_CELL2;
    m_aAreas[0] = WORLD_AREA0;
    m_aAreas[1] = WORLD_AREA1;
    m_aAreas[2] = WORLD_AREA2;
}

BOOL CWorldMgr::IsValid()
{
    // Init stores a real view, and Term sets its left edge back to ORV_UNSET, so this reads false
    // both before the first Init and after a failed Load.
    return m_rcView.left != ORV_UNSET && COrvObj::IsValid();
}

void CWorldMgr::Term()
{
    Clear();
    // Resetting the left edge is what makes IsValid report false after a failed load.
    m_rcView.left = ORV_UNSET;
    memset(m_abHeader, 0, sizeof(m_abHeader));
    COrvObj::Term();
}

int CWorldMgr::Init(int nWidth, int nHeight)
{
    // The size becomes an inclusive rectangle: 320 by 200 gives right 319 and bottom 199.
    return Init(RECT{0, 0, nWidth - 1, nHeight - 1});
}

int CWorldMgr::Init(const RECT& rc)
{
    // Only stores the view and resets the areas, and always returns 1; existing planes are removed
    // by LoadMemory, not here.
    m_rcView = rc;
    SetDefaultAreas();
    return 1;
}

int CWorldMgr::Load(const char* pszFileName, const RECT& rc)
{
    // The view is stored before loading because each plane record is initialised against m_rcView;
    // on failure Term deletes any planes already built and marks the object invalid.
    Init(rc);
    if (LoadFile(pszFileName))
        return 1;
    Term();
    return 0;
}

int CWorldMgr::Load(CRezItm* pItem, const RECT& rc)
{
    Init(rc);
    if (LoadRezItem(pItem))
        return 1;
    Term();
    return 0;
}

int CWorldMgr::Load(const BYTE* pData, DWORD dwSize, const RECT& rc)
{
    Init(rc);
    if (LoadMemory(pData, dwSize))
        return 1;
    Term();
    return 0;
}

int CWorldMgr::LoadFile(const char* pszFileName)
{
    CFile file;
    if (!pszFileName || !file.Open(pszFileName, 0))
        return 0;
    // A length of zero or less fails before anything is allocated.
    LONG nLength = file.GetLength();
    if (nLength <= 0)
        return 0;
    BYTE* pData = new (std::nothrow) BYTE[(size_t)nLength];
    if (!pData)
        return 0;
    // A short read gives 0 without parsing; the buffer is freed as soon as LoadMemory returns,
    // whatever the result.
    int nResult = file.Read(pData, (UINT)nLength) == (UINT)nLength ? LoadMemory(pData, (DWORD)nLength) : 0;
    delete[] pData;
    file.Close();
    return nResult;
}

int CWorldMgr::LoadRezItem(CRezItm* pItem)
{
    if (!pItem)
        return 0;
    const BYTE* pData = (const BYTE*)pItem->Load();
    if (!pData)
        return 0;
    // The item's data is parsed while loaded and released with UnLoad straight after, whether
    // parsing succeeded or not.
    int nResult = LoadMemory(pData, pItem->GetSize());
    pItem->UnLoad();
    return nResult;
}

int CWorldMgr::LoadMemory(const BYTE* pData, DWORD dwSize)
{
    // Clearing first means a failed load leaves no planes or attributes from the previous world.
    Clear();
    CWorldBytes file(pData, dwSize);
    // The buffer must hold the whole fixed header, and the header's own stated size may not exceed
    // it, because that size decides where a compressed body begins.
    if (!file.Has(0, WORLD_HEADER_SIZE) || file.U32(WHO_HEADERSIZE) > WORLD_HEADER_SIZE)
        return 0;
    memcpy(m_abHeader, pData, WORLD_HEADER_SIZE);

    DWORD dwFlags = file.U32(WHO_FLAGS);
    // By default the body is read from the same buffer; for compressed worlds it is read through
    // the inflater instead, while the name, flags and kept value still come from the raw header.
    CWorldBytes data = file;
    CWorldInflater inflater;
    if (dwFlags & WORLDF_COMPRESSED)
    {
        // The header's bytes as they are, then the body inflated from what follows them,
        // only as far as the planes read (and never past WORLD_MAX_BODY).
        DWORD dwHeaderSize = file.U32(WHO_HEADERSIZE);
        if (!inflater.Init(pData, dwHeaderSize, pData + dwHeaderSize, dwSize - dwHeaderSize, file.U32(WHO_BODYSIZE)))
            return 0;
        data = CWorldBytes(&inflater);
    }
    CopyWorldText(m_szName, sizeof(m_szName), file.At(WHO_NAME), WHO_STARTX - WHO_NAME);
    SetFlags(dwFlags);
    m_dwKept = file.U32(WHO_KEPT);
    int nResult = 1;
    // For compressed worlds this checks the header as the inflater yields it, since the plane and
    // attribute offsets below are read through data.
    if (!data.Has(0, WORLD_HEADER_SIZE))
        nResult = 0;
    DWORD dwPlanes = nResult ? data.U32(WHO_PLANECOUNT) : 0;
    // The offset is 64-bit, so the offset plus PLANE_RECORD_SIZE times n cannot wrap for any
    // 32-bit count.
    unsigned long long nPlanes = nResult ? data.U32(WHO_PLANES) : 0;
    // Records are appended in order, so if several are flagged main, the last one appended becomes
    // m_pMainPlane.
    for (DWORD n = 0; nResult && n < dwPlanes; ++n)
        if (!AddPlaneFromRecord(data, nPlanes + (unsigned long long)PLANE_RECORD_SIZE * n))
            nResult = 0;
    // An attribute offset of 0 means the world has no attribute block.
    if (nResult && data.U32(WHO_ATTRIBUTES) != 0)
        nResult = BuildAttributes(data, data.U32(WHO_ATTRIBUTES));
    // The stated body must be exactly what the planes used, and the stream must end there.
    if (nResult && (dwFlags & WORLDF_COMPRESSED) && !inflater.Finish())
        nResult = 0;
    // The start position is applied only once every plane exists, because SetPosition moves the
    // main plane and aligns the others to it.
    if (nResult)
        SetPosition(data.S32(WHO_STARTX), data.S32(WHO_STARTY));
    return nResult;
}

// The block is a head holding a count, followed by records that each begin with a 32-bit kind,
// which must be TROP_KIND_DOUBLE. Each record's length comes from the CDoubleTrop itself: with a
// count of 2 and a record size of 40, records start at nBlock+TROP_BLOCK_HEAD and 40 bytes later.
// Records added before a failure stay in m_arrayTrops until Clear.
int CWorldMgr::BuildAttributes(const CWorldBytes& data, unsigned long long nBlock)
{
    if (!data.Has(nBlock, TROP_BLOCK_HEAD))
        return 0;
    DWORD dwCount = data.U32(nBlock + TROP_BLOCK_COUNT);
    unsigned long long nAt = nBlock + TROP_BLOCK_HEAD;
    for (DWORD n = 0; n < dwCount; ++n)
    {
        if (!data.Has(nAt, 4) || data.U32(nAt) != TROP_KIND_DOUBLE)
            return 0;
        CDoubleTrop* pTrop = new (std::nothrow) CDoubleTrop();
        if (!pTrop)
            return 0;
        // The bytes must all be present before Load reads them.
        if (!data.Has(nAt, (unsigned long long)pTrop->GetRecordSize()) || !pTrop->Load(data.At(nAt)))
        {
            delete pTrop;
            return 0;
        }
        nAt += (unsigned long long)pTrop->GetRecordSize();
        m_arrayTrops.Add(pTrop);
    }
    return 1;
}

// Deletes every owned plane and attribute record and leaves no main plane.
int CWorldMgr::Clear()
{
    for (int n = 0; n < m_arrayPlanes.GetSize(); ++n)
        delete (CPlane*)m_arrayPlanes.GetAt(n);
    m_arrayPlanes.RemoveAll();
    for (int n = 0; n < m_arrayTrops.GetSize(); ++n)
        delete (CBaseTrop*)m_arrayTrops.GetAt(n);
    m_arrayTrops.RemoveAll();
    m_pMainPlane = nullptr;
    m_nMainIndex = -1;
    return -1;
}

// ---- Planes --------------------------------------------------------------------------------

CPlane* CWorldMgr::GetPlane(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_arrayPlanes.GetSize())
        return nullptr;
    return (CPlane*)m_arrayPlanes.GetAt(nIndex);
}

CPlane* CWorldMgr::FindPlane(const char* pszName) const
{
    // Matching ignores case and the first match wins; a null name finds nothing.
    for (int n = 0; pszName && n < m_arrayPlanes.GetSize(); ++n)
        if (strcasecmp(GetPlane(n)->GetName(), pszName) == 0)
            return GetPlane(n);
    return nullptr;
}

CBaseTrop* CWorldMgr::GetAttribute(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_arrayTrops.GetSize())
        return nullptr;
    return (CBaseTrop*)m_arrayTrops.GetAt(nIndex);
}

void CWorldMgr::WorldToScreen(int& nX, int& nY) const
{
    // Without a main plane the coordinates are left unchanged.
    if (m_pMainPlane)
        m_pMainPlane->WorldToScreen(nX, nY);
}

CPlane* CWorldMgr::NewPlane()
{
    // The plane's ID is the current count, which is the index it gets when appended; after
    // DeletePlane or MovePlane, IDs and indexes can differ.
    return new (std::nothrow) CPlane(m_pRoot, m_arrayPlanes.GetSize(), 0);
}

CPlane* CWorldMgr::AppendPlane(CPlane* pPlane)
{
    // A plane flagged main replaces any earlier main plane here, but the earlier plane keeps its
    // flag; only SetMainPlane clears the others.
    int nIndex = m_arrayPlanes.Add(pPlane);
    if (pPlane->IsMain())
    {
        m_pMainPlane = pPlane;
        m_nMainIndex = nIndex;
    }
    return pPlane;
}

CPlane* CWorldMgr::AddPlaneFromRecord(const CWorldBytes& data, unsigned long long nRecord)
{
    CPlane* pPlane = NewPlane();
    if (!pPlane)
        return nullptr;
    if (!pPlane->InitFromRecord(data, nRecord, m_rcView, m_aCells, m_aAreas))
    {
        delete pPlane;
        return nullptr;
    }
    return AppendPlane(pPlane);
}

CPlane* CWorldMgr::AddPlane(int nWidthTiles, int nHeightTiles, int nTileWidth, int nTileHeight, int nMoveX,
                            int nMoveY, const char* pszName)
{
    CPlane* pPlane = NewPlane();
    if (!pPlane)
        return nullptr;
    // Planes made this way get the view, but not the world's cell and area values.
    if (!pPlane->Init(nWidthTiles, nHeightTiles, nTileWidth, nTileHeight, nMoveX, nMoveY, m_rcView, pszName))
    {
        delete pPlane;
        return nullptr;
    }
    return AppendPlane(pPlane);
}

int CWorldMgr::DeletePlane(int nIndex)
{
    CPlane* pPlane = GetPlane(nIndex);
    if (!pPlane)
        return 0;
    // The comparison has to happen before the plane is deleted.
    BOOL bWasMain = pPlane == m_pMainPlane;
    m_arrayPlanes.RemoveAt(nIndex, 1);
    delete pPlane;
    if (bWasMain)
    {
        m_pMainPlane = nullptr;
        m_nMainIndex = -1;
        // When the main plane goes, the last remaining plane becomes main and gets the flag
        // through SetMainPlane.
        if (GetPlaneCount() > 0)
            SetMainPlane(GetPlaneCount() - 1);
    }
    else if (m_nMainIndex > nIndex)
        --m_nMainIndex;
    return 1;
}

int CWorldMgr::MovePlane(int nFrom, int nTo)
{
    CPlane* pPlane = GetPlane(nFrom);
    // Both indexes are checked against the current count before the plane is taken out.
    if (!pPlane || !GetPlane(nTo))
        return 0;
    m_arrayPlanes.RemoveAt(nFrom, 1);
    m_arrayPlanes.InsertAt(nTo, pPlane);
    // The main index is found again by search, because every plane between nFrom and nTo has
    // shifted.
    for (int n = 0; n < GetPlaneCount(); ++n)
        if (GetPlane(n) == m_pMainPlane)
            m_nMainIndex = n;
    return 1;
}

void CWorldMgr::SetMainPlane(int nIndex)
{
    CPlane* pPlane = GetPlane(nIndex);
    if (!pPlane)
        return;
    // The flag is cleared on every plane first, so only one plane is flagged main afterwards.
    for (int n = 0; n < GetPlaneCount(); ++n)
        GetPlane(n)->RemoveFlags(PLANEF_MAIN);
    pPlane->AddFlags(PLANEF_MAIN);
    m_pMainPlane = pPlane;
    m_nMainIndex = nIndex;
}

void CWorldMgr::SetPosition(int nX, int nY)
{
    if (!m_pMainPlane)
        return;
    // The other planes take the main plane's position as read back through GetIntX and GetIntY,
    // not nX and nY directly.
    m_pMainPlane->SetPosition((float)nX, (float)nY);
    for (int n = 0; n < GetPlaneCount(); ++n)
        if (GetPlane(n) != m_pMainPlane)
            GetPlane(n)->SetPosition((float)m_pMainPlane->GetIntX(), (float)m_pMainPlane->GetIntY());
}

int CWorldMgr::SetViewSize(int nWidth, int nHeight)
{
    // Zero or negative sizes are rejected; the view then goes to every plane.
    if (nWidth <= 0 || nHeight <= 0)
        return 0;
    SetViewRect(RECT{0, 0, nWidth - 1, nHeight - 1});
    return 1;
}

void CWorldMgr::SetViewRect(const RECT& rc)
{
    m_rcView = rc;
    for (int n = 0; n < GetPlaneCount(); ++n)
        GetPlane(n)->SetScreenRect(rc);
}

void CWorldMgr::ForgetImageSet(CImageSet* pSet)
{
    for (int n = 0; n < GetPlaneCount(); ++n)
        GetPlane(n)->ForgetImageSet(pSet);
}

// ---- Files ---------------------------------------------------------------------------------

int CWorldMgr::ReadHeader(const char* pszFileName, BYTE* pHeader)
{
    CFile file;
    if (!pszFileName || !pHeader || !file.Open(pszFileName, 0))
        return 0;
    // Succeeds only on a full header read whose stated size is within the fixed header, the same
    // rule LoadMemory applies.
    int nResult = file.Read(pHeader, WORLD_HEADER_SIZE) == WORLD_HEADER_SIZE &&
                  CWorldBytes(pHeader, WORLD_HEADER_SIZE).U32(WHO_HEADERSIZE) <= WORLD_HEADER_SIZE;
    file.Close();
    return nResult;
}

int CWorldMgr::ReadName(const char* pszFileName, char* pszName)
{
    BYTE abHeader[WORLD_HEADER_SIZE];
    if (!pszName || !ReadHeader(pszFileName, abHeader))
        return 0;
    // pszName must hold WORLD_NAME_SIZE bytes.
    CopyWorldText(pszName, WORLD_NAME_SIZE, abHeader + WHO_NAME, WHO_STARTX - WHO_NAME);
    return 1;
}

DWORD CWorldMgr::Compress(const BYTE* pSource, DWORD dwSourceLength, BYTE* pDest, DWORD dwCapacity)
{
    if (!pSource || !pDest)
        return 0;
    // nOut goes in as the capacity and comes back as the compressed size; a missing pointer or a
    // zlib failure, such as a destination too small, gives 0.
    uLongf nOut = dwCapacity;
    if (compress(pDest, &nOut, pSource, dwSourceLength) != Z_OK)
        return 0;
    return (DWORD)nOut;
}

int CWorldMgr::CheckPlanes(CString* pMessages)
{
    if (pMessages)
        pMessages->Empty();
    // Every plane is checked even after one fails, so the messages gather problems from all of
    // them.
    int nResult = 1;
    for (int n = 0; n < GetPlaneCount(); ++n)
        if (!GetPlane(n)->CheckTiles(pMessages))
            nResult = 0;
    return nResult;
}

void CWorldMgr::ConvertFillColours()
{
    for (int n = 0; n < GetPlaneCount(); ++n)
        GetPlane(n)->ConvertFillColour();
}

void CWorldMgr::ResetObjectAreas()
{
    // Only the main plane receives the area values.
    if (m_pMainPlane)
        m_pMainPlane->ResetObjectAreas(m_aAreas);
}

// ---- Drawing -------------------------------------------------------------------------------

void CWorldMgr::Draw(CVirtPage* pPage, CDynamicMgr* pObjects)
{
    int nPlanes = GetPlaneCount();
    // In interleave mode, plane 0 is drawn first. Before each later plane, the objects whose Z is
    // below that plane's Z are drawn, in one walk of the object list, so the layering comes out
    // right only when the list runs in ascending Z. Example: planes at Z 0, 10 and 20 with objects
    // at 5, 15 and 25 draw as plane 0, 5, plane 10, 15, plane 20, 25.
    if (TestFlags(WORLDF_INTERLEAVE) && pObjects && nPlanes > 0)
    {
        GetPlane(0)->Draw(pPage);
        CObList& list = pObjects->GetObjectList();
        POSITION pos = list.GetHeadPosition();
        for (int n = 1; n < nPlanes; ++n)
        {
            CPlane* pPlane = GetPlane(n);
            while (pos)
            {
                // The position is saved so that the object which stops the walk is drawn before
                // the next plane rather than skipped.
                POSITION posAt = pos;
                CDynamic* pObj = (CDynamic*)list.GetNext(pos);
                if (pObj->GetZ() >= pPlane->GetZ())
                {
                    pos = posAt;
                    break;
                }
                pObj->Draw(pPage);
            }
            pPlane->Draw(pPage);
        }
        // Objects left over are drawn above the last plane.
        while (pos)
            ((CDynamic*)list.GetNext(pos))->Draw(pPage);
        return;
    }
    // Planes up to and including the main one are drawn, then every object, then the rest; with no
    // main plane (index -1), all planes are drawn after the objects.
    for (int n = 0; n <= m_nMainIndex && n < nPlanes; ++n)
        GetPlane(n)->Draw(pPage);
    if (pObjects)
        pObjects->DrawAll(pPage);
    for (int n = m_nMainIndex + 1; n < nPlanes; ++n)
        GetPlane(n)->Draw(pPage);
}
