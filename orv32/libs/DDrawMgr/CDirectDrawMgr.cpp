/*
 * Holds the display manager's life cycle, its process-wide hooks and its display-mode list.
 * EnumerateDisplayModes points the static s_pEnumModes at a local array, so the static callback
 * CollectMode can copy each mode the device reports. It then moves those copies into m_arrayModes
 * and sorts them. The Find and Get lookups walk only that sorted list, so they find nothing until
 * an enumeration has run.
 */
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"

#include "orv32/libs/DDrawMgr/DDReportError.h"
#include "orv32/libs/DDrawMgr/DDReportSites.h"
#include "orv32/libs/DDrawMgr/IDirectDraw.h"

#include <cstring>
#include <new>

CDirectDrawMgr* CDirectDrawMgr::s_pCurrent = nullptr;
DDRESTOREHANDLER CDirectDrawMgr::s_pfnRestoreHandler = nullptr;
CPtrArray* CDirectDrawMgr::s_pEnumModes = nullptr;

CDirectDrawMgr::CDirectDrawMgr()
    : m_pDirectDraw(nullptr),
      m_pOwnDirectDraw(nullptr),
      m_listSurfaces(10),
      m_listPalettes(10),
      m_dwBitsPerPixel(0),
      m_dwHasDefaultPalette(0),
      m_dwDefaultPaletteFlags(0),
      m_dwError(0),
      m_bUseSysMemCopies(0)
{
    // With the palette bytes zeroed and m_dwHasDefaultPalette at 0, GetDefaultPalette returns null
    // until a palette is set.
    memset(m_abDefaultPalette, 0, sizeof(m_abDefaultPalette));
}

CDirectDrawMgr::~CDirectDrawMgr()
{
    // Surfaces and palettes are deleted first, then the DirectDraw objects, then the mode copies.
    Shutdown(TRUE);
    FreeDirectDraws();
    FreeDisplayModes();
}

void CDirectDrawMgr::SetError(DWORD dwError)
{
    // Only the first nonzero code sticks: SetError(1002) followed by SetError(1004) leaves 1002.
    if (m_dwError == 0)
        m_dwError = dwError;
}

void CDirectDrawMgr::SetRestoreHandler(DDRESTOREHANDLER pfnHandler)
{
    s_pfnRestoreHandler = pfnHandler;
}

int CDirectDrawMgr::CallRestoreHandler()
{
    if (!s_pfnRestoreHandler)
    {
        DDTrace("WARNING - Surface(s) lost but no restore handler is available\n");
        // Without a handler, lost surfaces count as not restored.
        return 0;
    }
    return s_pfnRestoreHandler();
}

HRESULT CDirectDrawMgr::WaitForVerticalBlank()
{
    // Also -2 when the current manager has no DirectDraw object.
    if (!s_pCurrent || !s_pCurrent->m_pDirectDraw)
        return -2;
    return s_pCurrent->m_pDirectDraw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
}

// ---- Display modes ------------------------------------------------------------------

void CDirectDrawMgr::FreeDisplayModes()
{
    // The array owns the copies that CollectMode allocated, so each one is deleted before the
    // pointers are dropped.
    for (int i = 0; i < m_arrayModes.GetSize(); ++i)
        delete (DDSURFACEDESC*)m_arrayModes.GetAt(i);
    m_arrayModes.RemoveAll();
}

HRESULT CDirectDrawMgr::CollectMode(DDSURFACEDESC* pDesc, void*)
{
    // Runs once for each mode the device reports. Outside an enumeration s_pEnumModes is null and
    // the mode is ignored; a failed allocation skips just that mode.
    if (pDesc && s_pEnumModes)
    {
        DDSURFACEDESC* pCopy = new (std::nothrow) DDSURFACEDESC;
        if (pCopy)
        {
            memcpy(pCopy, pDesc, sizeof(DDSURFACEDESC));
            s_pEnumModes->Add(pCopy);
        }
    }
    return DDENUMRET_OK;
}

void CDirectDrawMgr::EnumerateDisplayModes()
{
    FreeDisplayModes();
    if (!m_pDirectDraw)
        return;

    CPtrArray collected;
    // The callback is passed a null context, so it finds the collecting array through this static.
    // The static is cleared right after, so later calls add nothing.
    s_pEnumModes = &collected;
    HRESULT hr = m_pDirectDraw->EnumDisplayModes(0, nullptr, nullptr, CollectMode);
    s_pEnumModes = nullptr;
    // A failing enumeration is reported, but any modes collected before the failure are still
    // kept.
    if (hr != DD_OK)
        DDReportError(kDDMgrSource, kDDLineEnumDisplayModes, hr);
    for (int i = 0; i < collected.GetSize(); ++i)
        m_arrayModes.Add(collected.GetAt(i));
    collected.RemoveAll();

    // Exchange sort: each pass swaps whenever a later mode is smaller, so position i ends up with
    // the smallest remaining mode. Example: 800x600x16, 640x480x32, 640x480x16 becomes 640x480x16,
    // 640x480x32, 800x600x16.
    int n = m_arrayModes.GetSize();
    for (int i = 0; i < n - 1; ++i)
    {
        for (int j = i + 1; j < n; ++j)
        {
            const DDSURFACEDESC* a = GetMode(i);
            const DDSURFACEDESC* b = GetMode(j);
            bool bGreater = false;
            if (a->dwWidth != b->dwWidth)
                bGreater = a->dwWidth > b->dwWidth;
            else if (a->dwHeight != b->dwHeight)
                bGreater = a->dwHeight > b->dwHeight;
            else
                bGreater = a->ddpfPixelFormat.dwRGBBitCount > b->ddpfPixelFormat.dwRGBBitCount;
            if (bGreater)
            {
                void* pTemp = m_arrayModes.GetAt(i);
                m_arrayModes.SetAt(i, m_arrayModes.GetAt(j));
                m_arrayModes.SetAt(j, pTemp);
            }
        }
    }
}

int CDirectDrawMgr::FindDisplayMode(int nWidth, int nHeight, int nBits) const
{
    for (int i = 0; i < m_arrayModes.GetSize(); ++i)
    {
        const DDSURFACEDESC* p = GetMode(i);
        // Returns only the first of any duplicate modes.
        if (p->dwWidth == (DWORD)nWidth && p->dwHeight == (DWORD)nHeight &&
            p->ddpfPixelFormat.dwRGBBitCount == (DWORD)nBits)
            return i;
    }
    return -1;
}

int CDirectDrawMgr::FindDisplayModeAtLeast(int nWidth, int nHeight, int nBits) const
{
    for (int i = 0; i < m_arrayModes.GetSize(); ++i)
    {
        const DDSURFACEDESC* p = GetMode(i);
        // The 64-bit comparison keeps a negative argument from turning into a huge unsigned value,
        // so it matches every mode. Because the list is sorted by width first, a request for
        // 700x700x16 skips 800x600x16 and returns 1024x768x16.
        if ((long long)p->dwWidth >= nWidth && (long long)p->dwHeight >= nHeight &&
            p->ddpfPixelFormat.dwRGBBitCount == (DWORD)nBits)
            return i;
    }
    return -1;
}

CSize CDirectDrawMgr::GetDisplayModeAtLeast(int nWidth, int nHeight, int nBits) const
{
    int i = FindDisplayModeAtLeast(nWidth, nHeight, nBits);
    if (i < 0)
        return CSize(-1, -1);
    return CSize((int)GetMode(i)->dwWidth, (int)GetMode(i)->dwHeight);
}

CSize CDirectDrawMgr::GetNextDisplayMode(int nWidth, int nHeight, int nBits) const
{
    int i = FindDisplayMode(nWidth, nHeight, nBits);
    if (i < 0)
        return CSize(-1, -1);
    for (int j = i + 1; j < m_arrayModes.GetSize(); ++j)
    {
        // In width order, the next mode of the same depth may share the width and differ only in
        // height.
        if (GetMode(j)->ddpfPixelFormat.dwRGBBitCount == (DWORD)nBits)
            return CSize((int)GetMode(j)->dwWidth, (int)GetMode(j)->dwHeight);
    }
    return CSize(-1, -1);
}

CSize CDirectDrawMgr::GetPrevDisplayMode(int nWidth, int nHeight, int nBits) const
{
    int i = FindDisplayMode(nWidth, nHeight, nBits);
    if (i < 0)
        return CSize(-1, -1);
    for (int j = i - 1; j >= 0; --j)
    {
        // Mirrors the forward walk, giving the nearest smaller mode of the same depth.
        if (GetMode(j)->ddpfPixelFormat.dwRGBBitCount == (DWORD)nBits)
            return CSize((int)GetMode(j)->dwWidth, (int)GetMode(j)->dwHeight);
    }
    return CSize(-1, -1);
}
