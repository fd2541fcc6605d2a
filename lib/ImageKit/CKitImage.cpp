/*
 * Holds the pixel, palette and alpha buffers of a CKitImage and the calls that fill, copy, move
 * and free them. Every call that fills an image starts with Destroy, so a failure leaves the image
 * empty and invalid rather than half built. Decode first asks the installed decode memo, then
 * hands the bytes to the codec for the format, and tells the memo about each success; the memo is
 * one process-wide pointer that KitSetDecodeMemo swaps. Rows lie m_dwEffWidth bytes apart, while
 * the alpha plane is width times height bytes with no padding.
 */
#include "lib/ImageKit/CKitImage.h"

#include "lib/ImageKit/CKitDecodeMemo.h"
#include "lib/ImageKit/KitCodecs.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace
{
CKitDecodeMemo* g_pDecodeMemo = nullptr;
} // namespace

CKitDecodeMemo* KitSetDecodeMemo(CKitDecodeMemo* pMemo)
{
    CKitDecodeMemo* pOld = g_pDecodeMemo;
    g_pDecodeMemo = pMemo;
    return pOld;
}

bool KitSizeAllowed(DWORD dwWidth, DWORD dwHeight)
{
    // The product is taken in 64 bits; 8192 x 8192 is exactly kKitMaxPixels and passes, while 8193
    // x 8192 is refused.
    return dwWidth >= 1 && dwHeight >= 1 && dwWidth <= kKitMaxSide && dwHeight <= kKitMaxSide &&
           (uint64_t)dwWidth * dwHeight <= kKitMaxPixels;
}

bool KitAppend(CArray<BYTE>& out, const void* pData, DWORD dwCount)
{
    int nOld = out.GetSize();
    if (dwCount == 0)
        return true;
    // The array's size is an int, so growth past INT_MAX is refused before anything changes.
    if ((uint64_t)nOld + dwCount > (uint64_t)INT_MAX)
        return false;
    // Grow by at least a quarter so that long outputs are not copied over and over.
    int nGrowBy = nOld / 4 > 4096 ? nOld / 4 : 4096;
    out.SetSize(nOld + (int)dwCount, nGrowBy);
    // A size other than the one asked for means the array could not grow, and nothing is copied
    // then.
    if (out.GetSize() != nOld + (int)dwCount)
        return false;
    memcpy(&out[nOld], pData, dwCount);
    return true;
}

CKitImage::CKitImage()
    : m_dwWidth(0), m_dwHeight(0), m_dwBpp(0), m_dwType(KIT_FORMAT_UNKNOWN), m_dwEffWidth(0), m_pBits(nullptr),
      m_pAlpha(nullptr)
{
    memset(m_abPalette, 0, sizeof(m_abPalette));
}

CKitImage::CKitImage(const BYTE* pData, DWORD dwSize, DWORD dwFormat) : CKitImage()
{
    Decode(pData, dwSize, dwFormat);
}

CKitImage::~CKitImage()
{
    Destroy();
}

void CKitImage::Destroy()
{
    free(m_pBits);
    free(m_pAlpha);
    m_pBits = nullptr;
    m_pAlpha = nullptr;
    m_dwWidth = m_dwHeight = m_dwBpp = m_dwEffWidth = 0;
    m_dwType = KIT_FORMAT_UNKNOWN;
    memset(m_abPalette, 0, sizeof(m_abPalette));
}

void CKitImage::TakeFrom(CKitImage& other)
{
    // Taking from itself would free its own buffers in Destroy before reading them.
    if (&other == this)
        return;
    Destroy();
    m_dwWidth = other.m_dwWidth;
    m_dwHeight = other.m_dwHeight;
    m_dwBpp = other.m_dwBpp;
    m_dwType = other.m_dwType;
    m_dwEffWidth = other.m_dwEffWidth;
    m_pBits = other.m_pBits;
    m_pAlpha = other.m_pAlpha;
    memcpy(m_abPalette, other.m_abPalette, sizeof(m_abPalette));
    // The other's pointers are cleared before its Destroy, so the buffers now owned here are not
    // freed.
    other.m_pBits = nullptr;
    other.m_pAlpha = nullptr;
    other.Destroy();
}

bool CKitImage::Copy(const CKitImage& source, bool bCopyAlpha)
{
    if (&source == this)
        return true;
    Destroy();
    // An invalid source leaves this image empty and still counts as success.
    if (!source.IsValid())
        return true;
    // Create gives the same effective width, so a single memcpy of m_dwEffWidth x height bytes
    // copies the padded rows as they are.
    if (!Create(source.m_dwWidth, source.m_dwHeight, source.m_dwBpp, source.m_dwType))
        return false;
    memcpy(m_pBits, source.m_pBits, (size_t)m_dwEffWidth * m_dwHeight);
    memcpy(m_abPalette, source.m_abPalette, sizeof(m_abPalette));
    if (bCopyAlpha && source.m_pAlpha)
    {
        if (!AlphaCreate())
        {
            // A half copy is not kept: the image is emptied when the alpha plane cannot be
            // allocated.
            Destroy();
            return false;
        }
        memcpy(m_pAlpha, source.m_pAlpha, (size_t)m_dwWidth * m_dwHeight);
    }
    return true;
}

bool CKitImage::Create(DWORD dwWidth, DWORD dwHeight, DWORD dwBpp, DWORD dwType)
{
    Destroy();
    if ((dwBpp != 8 && dwBpp != 24) || !KitSizeAllowed(dwWidth, dwHeight))
        return false;
    // Rows are rounded up to 4 bytes: a 24-bit row of width 5 is 15 bytes, stored as (15 + 3) & ~3
    // = 16.
    DWORD dwEff = ((dwWidth * (dwBpp / 8)) + 3) & ~3u;
    // calloc leaves every pixel zero, the blank picture that Create promises.
    m_pBits = (BYTE*)calloc((size_t)dwEff * dwHeight, 1);
    if (!m_pBits)
        return false;
    m_dwWidth = dwWidth;
    m_dwHeight = dwHeight;
    m_dwBpp = dwBpp;
    m_dwType = dwType;
    m_dwEffWidth = dwEff;
    return true;
}

bool CKitImage::Decode(const BYTE* pData, DWORD dwSize, DWORD dwFormat)
{
    Destroy();
    if (!pData || dwSize == 0)
        return false;
    // On a hit Recall has filled *this, so the codecs are skipped and the memo is not told again.
    if (g_pDecodeMemo && g_pDecodeMemo->Recall(pData, dwSize, dwFormat, *this))
        return true;
    bool bOk = false;
    switch (dwFormat)
    {
    case KIT_FORMAT_PNG:
        bOk = KitDecodePng(*this, pData, dwSize);
        break;
    case KIT_FORMAT_JPG:
        bOk = KitDecodeJpeg(*this, pData, dwSize);
        break;
    case KIT_FORMAT_JP2:
        bOk = KitDecodeJp2(*this, pData, dwSize);
        break;
    case KIT_FORMAT_TGA:
        bOk = KitDecodeTga(*this, pData, dwSize);
        break;
    case KIT_FORMAT_PCX:
        bOk = KitDecodePcx(*this, pData, dwSize);
        break;
    default:
        break;
    }
    // An unknown format leaves bOk false and ends here too, emptying the image.
    if (!bOk)
        Destroy();
    else
    {
        // The tag is set before Keep so that the memo's copy carries the format.
        m_dwType = dwFormat;
        if (g_pDecodeMemo)
            g_pDecodeMemo->Keep(pData, dwSize, dwFormat, *this);
    }
    return bOk;
}

BYTE* CKitImage::GetBits(DWORD nRow) const
{
    if (!m_pBits || nRow >= m_dwHeight)
        return nullptr;
    return m_pBits + (size_t)nRow * m_dwEffWidth;
}

void CKitImage::SetGrayPalette()
{
    for (int i = 0; i < 256; ++i)
    {
        // Each entry is blue, green, red and a zero byte, the same 4-byte layout the pixel readers
        // index by i x 4.
        m_abPalette[i * 4 + 0] = m_abPalette[i * 4 + 1] = m_abPalette[i * 4 + 2] = (BYTE)i;
        m_abPalette[i * 4 + 3] = 0;
    }
}

bool CKitImage::IncreaseBpp(DWORD dwBpp)
{
    if (!IsValid() || dwBpp != 24)
        return false;
    if (m_dwBpp == 24)
        return true;
    // The 24-bit buffer is built from the palette before the old one is freed, so a failed
    // allocation leaves the 8-bit image as it was; the alpha plane keeps its size and is not
    // touched.
    DWORD dwEff = (m_dwWidth * 3 + 3) & ~3u;
    BYTE* pNew = (BYTE*)calloc((size_t)dwEff * m_dwHeight, 1);
    if (!pNew)
        return false;
    for (DWORD y = 0; y < m_dwHeight; ++y)
    {
        const BYTE* pSrc = m_pBits + (size_t)y * m_dwEffWidth;
        BYTE* pDst = pNew + (size_t)y * dwEff;
        for (DWORD x = 0; x < m_dwWidth; ++x)
            memcpy(pDst + x * 3, m_abPalette + pSrc[x] * 4, 3);
    }
    free(m_pBits);
    m_pBits = pNew;
    m_dwBpp = 24;
    m_dwEffWidth = dwEff;
    return true;
}

bool CKitImage::AlphaCreate()
{
    if (!IsValid())
        return false;
    if (m_pAlpha)
        return true;
    m_pAlpha = (BYTE*)malloc((size_t)m_dwWidth * m_dwHeight);
    if (!m_pAlpha)
        return false;
    // 255 makes every pixel of the new plane fully opaque.
    memset(m_pAlpha, 255, (size_t)m_dwWidth * m_dwHeight);
    return true;
}

void CKitImage::AlphaDelete()
{
    free(m_pAlpha);
    m_pAlpha = nullptr;
}

BYTE CKitImage::AlphaGet(DWORD x, DWORD y) const
{
    // Positions outside the image and a missing plane both read as opaque.
    if (!m_pAlpha || x >= m_dwWidth || y >= m_dwHeight)
        return 255;
    return m_pAlpha[(size_t)y * m_dwWidth + x];
}

void CKitImage::AlphaSet(DWORD x, DWORD y, BYTE nValue)
{
    if (m_pAlpha && x < m_dwWidth && y < m_dwHeight)
        m_pAlpha[(size_t)y * m_dwWidth + x] = nValue;
}

BYTE* CKitImage::AlphaGetPointer(DWORD y) const
{
    if (!m_pAlpha || y >= m_dwHeight)
        return nullptr;
    return m_pAlpha + (size_t)y * m_dwWidth;
}

bool CKitImage::EncodePng(CArray<BYTE>& out, bool bFilterUp) const
{
    // The output is emptied even when the image is invalid and no codec is called.
    out.RemoveAll();
    return IsValid() && KitEncodePng(*this, out, bFilterUp);
}

bool CKitImage::EncodeJpeg(CArray<BYTE>& out, int nQuality) const
{
    out.RemoveAll();
    return IsValid() && nQuality >= 1 && nQuality <= 100 && KitEncodeJpeg(*this, out, nQuality);
}
