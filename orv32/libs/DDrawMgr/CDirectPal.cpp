/*
 * Builds and changes 256-colour palettes, each kept as a table of four-byte entries: red, green,
 * blue and a flags byte. The readers take colours from PAL, PCX or BMP files through ReadAt, or
 * from memory, and convert them to entries. They then hand the table to Create, which copies it
 * into an owned table and asks IDirectDraw for a device palette. Setters change a range of the
 * owned table first and only then pass that range to the device. Create must run first, since
 * RangeOk refuses every range until a table exists; Release returns the object to that state.
 */
#include "orv32/libs/DDrawMgr/CDirectPal.h"

#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/DDReportError.h"
#include "orv32/libs/DDrawMgr/DDReportSites.h"
#include "orv32/libs/DDrawMgr/IDirectDraw.h"
#include "orv32/libs/DDrawMgr/IDirectDrawPalette.h"
#include "platform/CFile.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{

// Reads exactly nCount bytes at nOffset (from the end when bFromEnd); false otherwise.
bool ReadAt(const char* pszPath, LONG nOffset, bool bFromEnd, BYTE* pBuffer, UINT nCount)
{
    CFile file;
    if (!file.Open(pszPath, CFile::modeRead | CFile::typeBinary))
        return false;
    bool bOk = true;
    // When bFromEnd is set, nOffset is ignored. A 1000-byte file read for 768 bytes seeks to byte
    // 232, and a file shorter than nCount fails before any read.
    if (bFromEnd)
    {
        LONG nLength = file.GetLength();
        bOk = nLength >= (LONG)nCount && file.Seek(-(LONG)nCount, CFile::end) >= 0;
    }
    else if (nOffset)
    {
        // Seek returns the new position, so anything other than nOffset counts as failure; an
        // offset of 0 needs no seek.
        bOk = file.Seek(nOffset, CFile::begin) == nOffset;
    }
    // A short read also fails, so the caller gets either all nCount bytes or false.
    bOk = bOk && file.Read(pBuffer, nCount) == nCount;
    file.Close();
    return bOk;
}
} // namespace

void CDirectPal::RgbToEntries(const BYTE* pRgb, BYTE* pEntries)
{
    // Entry i takes RGB bytes 3i to 3i+2 and fills bytes 4i to 4i+3. For example, entry 2 reads
    // bytes 6, 7 and 8 and writes bytes 8, 9 and 10, with byte 11 set to 0. pRgb must hold 768
    // bytes and pEntries 1024.
    for (int i = 0; i < 256; ++i)
    {
        pEntries[i * 4 + 0] = pRgb[i * 3 + 0];
        pEntries[i * 4 + 1] = pRgb[i * 3 + 1];
        pEntries[i * 4 + 2] = pRgb[i * 3 + 2];
        pEntries[i * 4 + 3] = 0;
    }
}

int CDirectPal::ReadPcxFileRgb(const char* pszPath, BYTE* pRgb)
{
    return pszPath && ReadAt(pszPath, 0, true, pRgb, 768) ? 1 : 0;
}

CDirectPal::CDirectPal()
    : m_posMgr(nullptr),
      m_pDevicePalette(nullptr),
      m_pEntries(nullptr),
      m_pSaved(nullptr),
      m_pFadeTarget(nullptr),
      m_pFadeStart(nullptr),
      m_dwFadeDuration(0),
      m_dwFadeStart(0),
      m_dwLastStep(0),
      m_dwFadeFirst(0),
      m_dwFadeCount(0),
      m_bFading(0)
{
    memset(m_abFadeColor, 0, sizeof(m_abFadeColor));
}

CDirectPal::~CDirectPal()
{
    Release();
}

int CDirectPal::Create(IDirectDraw* pDD, const BYTE* pEntries, DWORD dwFlags)
{
    if (!pDD || !pEntries)
        return 0;
    // Release clears m_posMgr, so the manager's list position is kept across it; DeletePalette
    // needs that position to unlink the palette.
    POSITION pos = m_posMgr;
    Release();
    m_posMgr = pos;
    m_pEntries = (BYTE*)malloc(kPalEntryTableBytes);
    // The saved table starts zeroed, so calling RestoreSavedEntries before any SaveEntries sets
    // all 256 entries to zero.
    m_pSaved = (BYTE*)calloc(1, kPalEntryTableBytes);
    // If one allocation fails, the other table may stay allocated until the next Release or the
    // destructor frees it.
    if (!m_pEntries || !m_pSaved)
        return 0;
    memcpy(m_pEntries, pEntries, kPalEntryTableBytes);
    HRESULT hr = pDD->CreatePalette(dwFlags, m_pEntries, &m_pDevicePalette, nullptr);
    if (hr != DD_OK)
    {
        DDReportError(kDDPalSource, kDDLineCreatePalette, hr);
        // On a refusal the device pointer is cleared but the copied table stays; through
        // MakePalette this 0 gets the palette deleted.
        m_pDevicePalette = nullptr;
        return 0;
    }
    return 1;
}

int CDirectPal::CreateFromRgb(IDirectDraw* pDD, const BYTE* pRgb, DWORD dwFlags)
{
    if (!pRgb)
        return 0;
    BYTE abEntries[kPalEntryTableBytes];
    RgbToEntries(pRgb, abEntries);
    return Create(pDD, abEntries, dwFlags);
}

int CDirectPal::CreateFromFile(IDirectDraw* pDD, const char* pszPath, DWORD dwFlags)
{
    const char* pszExt = pszPath ? strrchr(pszPath, '.') : nullptr;
    BYTE abEntries[kPalEntryTableBytes];
    // The extension is whatever follows the last dot, compared without regard to case; a path
    // without a dot falls through to the trace branch.
    bool bPcx = pszExt && strcasecmp(pszExt, ".PCX") == 0;
    if (bPcx || (pszExt && strcasecmp(pszExt, ".PAL") == 0))
    {
        // A palette file opens with its colours, a PCX image ends with them.
        BYTE abRgb[768];
        // bPcx also serves as bFromEnd: a PCX file is read for its last 768 bytes and a PAL file
        // for its first 768.
        if (!ReadAt(pszPath, 0, bPcx, abRgb, sizeof(abRgb)))
            return 0;
        RgbToEntries(abRgb, abEntries);
    }
    else if (pszExt && strcasecmp(pszExt, ".BMP") == 0)
    {
        // The colour table behind the 14-byte file header and the 40-byte info header.
        BYTE abBgrx[kPalEntryTableBytes];
        if (!ReadAt(pszPath, 54, false, abBgrx, sizeof(abBgrx)))
            return 0;
        // BMP colour entries are blue, green, red, reserved, so stored bytes 10, 20, 30 become the
        // entry 30, 20, 10, 0.
        for (int i = 0; i < 256; ++i)
        {
            abEntries[i * 4 + 0] = abBgrx[i * 4 + 2];
            abEntries[i * 4 + 1] = abBgrx[i * 4 + 1];
            abEntries[i * 4 + 2] = abBgrx[i * 4 + 0];
            abEntries[i * 4 + 3] = 0;
        }
    }
    else
    {
        DDTrace("CDirectPal::CreateFromFile: no palette reader for \"%s\"\n", pszPath ? pszPath : "");
        return 0;
    }
    return Create(pDD, abEntries, dwFlags);
}

int CDirectPal::CreateFromPcxImage(IDirectDraw* pDD, const BYTE* pData, DWORD dwSize, DWORD dwFlags)
{
    if (!pData || dwSize < 768)
        return 0;
    // A 1000-byte image gives colours from bytes 232 to 999.
    return CreateFromRgb(pDD, pData + dwSize - 768, dwFlags);
}

void CDirectPal::Release()
{
    // The device palette pointer is only forgotten, with no call made on it here. m_pFadeTarget is
    // borrowed, so it is cleared but not freed.
    m_pDevicePalette = nullptr;
    free(m_pEntries);
    free(m_pSaved);
    free(m_pFadeStart);
    m_pEntries = nullptr;
    m_pSaved = nullptr;
    m_pFadeStart = nullptr;
    m_pFadeTarget = nullptr;
    m_posMgr = nullptr;
    m_bFading = 0;
}

// ---- Entries ------------------------------------------------------------------------

bool CDirectPal::RangeOk(DWORD nFirst, DWORD nCount) const
{
    // nCount is compared with 256 - nFirst instead of being added to nFirst, which avoids any
    // DWORD overflow. nFirst 250 allows nCount up to 6, and nFirst 256 with nCount 0 passes as an
    // empty range.
    return m_pEntries && nFirst <= 256 && nCount <= 256 - nFirst;
}

bool CDirectPal::ReadCurrentEntries(BYTE* pTable, int nLine)
{
    if (!m_pDevicePalette)
    {
        // When the caller passes the table itself, the copy onto itself is skipped.
        if (pTable != m_pEntries)
            memcpy(pTable, m_pEntries, kPalEntryTableBytes);
        return true;
    }
    // All 256 entries are read from the device, whatever range the caller needs.
    HRESULT hr = m_pDevicePalette->GetEntries(0, 0, 256, pTable);
    if (hr != DD_OK)
    {
        DDReportError(kDDPalSource, nLine, hr);
        return false;
    }
    return true;
}

HRESULT CDirectPal::UpdateDevice(DWORD nFirst, DWORD nCount)
{
    if (!m_pDevicePalette)
        return DDERR_GENERIC;
    // Only the changed range goes to the device, starting 4 * nFirst bytes into the table.
    return m_pDevicePalette->SetEntries(0, nFirst, nCount, m_pEntries + nFirst * 4);
}

HRESULT CDirectPal::SetEntries(DWORD nFirst, DWORD nCount, const BYTE* pEntries, DWORD)
{
    if (!pEntries || !RangeOk(nFirst, nCount))
        return DDERR_GENERIC;
    // memmove is used because pEntries may point into the table itself, for example from
    // GetEntryTable. The table changes even if the device update below fails.
    memmove(m_pEntries + nFirst * 4, pEntries, (size_t)nCount * 4);
    CDirectDrawMgr::WaitForVerticalBlank();
    return UpdateDevice(nFirst, nCount);
}

HRESULT CDirectPal::SetEntriesFromRgb(DWORD nFirst, DWORD nCount, const BYTE* pRgb, DWORD dwFlags)
{
    if (!pRgb || !RangeOk(nFirst, nCount))
        return DDERR_GENERIC;
    BYTE abEntries[kPalEntryTableBytes];
    // The entries are built at the start of a local buffer, and they fit because RangeOk has
    // capped nCount at 256. nCount * 3 bytes of pRgb are read.
    for (DWORD i = 0; i < nCount; ++i)
    {
        abEntries[i * 4 + 0] = pRgb[i * 3 + 0];
        abEntries[i * 4 + 1] = pRgb[i * 3 + 1];
        abEntries[i * 4 + 2] = pRgb[i * 3 + 2];
        abEntries[i * 4 + 3] = 0;
    }
    return SetEntries(nFirst, nCount, abEntries, dwFlags);
}

HRESULT CDirectPal::SetEntriesFromBgrx(DWORD nFirst, DWORD nCount, const BYTE* pBgrx, DWORD dwFlags)
{
    if (!pBgrx || !RangeOk(nFirst, nCount))
        return DDERR_GENERIC;
    BYTE abEntries[kPalEntryTableBytes];
    for (DWORD i = 0; i < nCount; ++i)
    {
        // Blue and red swap places, so BGRX bytes 10, 20, 30, x become the entry 30, 20, 10, 0.
        abEntries[i * 4 + 0] = pBgrx[i * 4 + 2];
        abEntries[i * 4 + 1] = pBgrx[i * 4 + 1];
        abEntries[i * 4 + 2] = pBgrx[i * 4 + 0];
        abEntries[i * 4 + 3] = 0;
    }
    return SetEntries(nFirst, nCount, abEntries, dwFlags);
}

HRESULT CDirectPal::SetEntryRange(DWORD nFirst, DWORD nCount, BYTE red, BYTE green, BYTE blue, DWORD)
{
    if (!RangeOk(nFirst, nCount))
        return DDERR_GENERIC;
    // Each entry's flags byte is left as it was, and unlike SetEntries this does not wait for the
    // vertical blank.
    for (DWORD i = nFirst; i < nFirst + nCount; ++i)
    {
        m_pEntries[i * 4 + 0] = red;
        m_pEntries[i * 4 + 1] = green;
        m_pEntries[i * 4 + 2] = blue;
    }
    HRESULT hr = UpdateDevice(nFirst, nCount);
    // Without a device palette, DDERR_GENERIC is returned but not reported.
    if (hr != DD_OK && m_pDevicePalette)
        DDReportError(kDDPalSource, 684, hr);
    return hr;
}

HRESULT CDirectPal::SetEntryRangeColor(DWORD nFirst, DWORD nCount, DWORD dwColor)
{
    // A dwColor of 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF; the top byte is ignored.
    return SetEntryRange(nFirst, nCount, (BYTE)dwColor, (BYTE)(dwColor >> 8), (BYTE)(dwColor >> 16), 0);
}

void CDirectPal::SaveEntries()
{
    if (!m_pEntries)
        return;
    // The saved table is allocated again if Release freed it; if that allocation fails, nothing is
    // saved.
    if (!m_pSaved && !(m_pSaved = (BYTE*)calloc(1, kPalEntryTableBytes)))
        return;
    ReadCurrentEntries(m_pSaved, 622);
}

HRESULT CDirectPal::RestoreSavedEntries(DWORD dwFlags)
{
    // With no saved table there is nothing to restore, so 0 is returned and nothing changes.
    if (!m_pSaved)
        return 0;
    return SetEntries(0, 256, m_pSaved, dwFlags);
}

int CDirectPal::SetActive()
{
    DDTrace("CDirectPal::SetActive: the display's palette is not changed\n");
    return 1;
}

int CDirectPal::MakeSystemPalette()
{
    DDTrace("CDirectPal::MakeSystemPalette: no platform palettes\n");
    return 0;
}

void CDirectPal::Dump()
{
    if (!m_pEntries)
        return;
    BYTE abTable[kPalEntryTableBytes];
    // The trace shows the device's colours when there is a device palette and the table's colours
    // otherwise.
    if (!ReadCurrentEntries(abTable, 1272))
        return;
    for (int i = 0; i < 256; ++i)
        DDTrace("I:%03i R:%03i G:%03i B:%03i\n", i, abTable[i * 4], abTable[i * 4 + 1], abTable[i * 4 + 2]);
}
