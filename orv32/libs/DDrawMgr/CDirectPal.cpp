#include "orv32/libs/DDrawMgr/CDirectPal.h"

#include "orv32/libs/DDrawMgr/DDReportError.h"
#include "orv32/libs/DDrawMgr/DDReportSites.h"
#include "orv32/libs/DDrawMgr/IDirectDraw.h"
#include "platform/CFile.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{
const int kEntryBytes = 256 * 4;

// Reads exactly nCount bytes at nOffset (from the end when bFromEnd); false otherwise.
bool ReadAt(const char* pszPath, LONG nOffset, bool bFromEnd, BYTE* pBuffer, UINT nCount)
{
    CFile file;
    if (!file.Open(pszPath, CFile::modeRead | CFile::typeBinary))
        return false;
    bool bOk = true;
    if (bFromEnd)
    {
        LONG nLength = file.GetLength();
        bOk = nLength >= (LONG)nCount && file.Seek(-(LONG)nCount, CFile::end) >= 0;
    }
    else if (nOffset)
    {
        bOk = file.Seek(nOffset, CFile::begin) == nOffset;
    }
    bOk = bOk && file.Read(pBuffer, nCount) == nCount;
    file.Close();
    return bOk;
}
} // namespace

void CDirectPal::RgbToEntries(const BYTE* pRgb, BYTE* pEntries)
{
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
    POSITION pos = m_posMgr;
    Release();
    m_posMgr = pos;
    m_pEntries = (BYTE*)malloc(kEntryBytes);
    m_pSaved = (BYTE*)calloc(1, kEntryBytes);
    if (!m_pEntries || !m_pSaved)
        return 0;
    memcpy(m_pEntries, pEntries, kEntryBytes);
    HRESULT hr = pDD->CreatePalette(dwFlags, m_pEntries, &m_pDevicePalette, nullptr);
    if (hr != DD_OK)
    {
        DDReportError(kDDPalSource, kDDLineCreatePalette, hr);
        m_pDevicePalette = nullptr;
        return 0;
    }
    return 1;
}

int CDirectPal::CreateFromRgb(IDirectDraw* pDD, const BYTE* pRgb, DWORD dwFlags)
{
    if (!pRgb)
        return 0;
    BYTE abEntries[kEntryBytes];
    RgbToEntries(pRgb, abEntries);
    return Create(pDD, abEntries, dwFlags);
}

int CDirectPal::CreateFromFile(IDirectDraw* pDD, const char* pszPath, DWORD dwFlags)
{
    const char* pszExt = pszPath ? strrchr(pszPath, '.') : nullptr;
    BYTE abEntries[kEntryBytes];
    bool bPcx = pszExt && strcasecmp(pszExt, ".PCX") == 0;
    if (bPcx || (pszExt && strcasecmp(pszExt, ".PAL") == 0))
    {
        // A palette file opens with its colours, a PCX image ends with them.
        BYTE abRgb[768];
        if (!ReadAt(pszPath, 0, bPcx, abRgb, sizeof(abRgb)))
            return 0;
        RgbToEntries(abRgb, abEntries);
    }
    else if (pszExt && strcasecmp(pszExt, ".BMP") == 0)
    {
        // The colour table behind the 14-byte file header and the 40-byte info header.
        BYTE abBgrx[kEntryBytes];
        if (!ReadAt(pszPath, 54, false, abBgrx, sizeof(abBgrx)))
            return 0;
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
    return CreateFromRgb(pDD, pData + dwSize - 768, dwFlags);
}

void CDirectPal::Release()
{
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
