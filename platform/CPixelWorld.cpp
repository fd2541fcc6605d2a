/*
 * Keeps the pixel block of a world and converts colours between the 0x00BBGGRR form callers use
 * and the stored 16-bit or 32-bit pixel. Create and Attach replace any earlier block through
 * Destroy, which frees only a block the world allocated itself. SetPixel and GetPixel find a pixel
 * through one bounds check shared by both.
 */
#include "platform/CPixelWorld.h"

#include <cstring>

CPixelWorld::CPixelWorld()
    : m_pBits(nullptr), m_nWidth(0), m_nHeight(0), m_nRowBytes(0), m_nDepth(0), m_bOwnsBits(false)
{
}

CPixelWorld::~CPixelWorld()
{
    Destroy();
}

BOOL CPixelWorld::Create(int nWidth, int nHeight, int nDepth)
{
    // Rejecting widths above 0x7FFFFFFF / 4 / nHeight keeps width times height times four bytes
    // inside an int, so the buffer size below cannot overflow.
    if ((nDepth != 16 && nDepth != 32) || nWidth <= 0 || nHeight <= 0 ||
        nWidth > 0x7FFFFFFF / 4 / nHeight)
        return FALSE;
    // All checks come first, so a failed Create leaves the current block in place.
    Destroy();
    m_nRowBytes = nWidth * (nDepth / 8);
    m_pBits = new BYTE[(size_t)m_nRowBytes * (size_t)nHeight];
    memset(m_pBits, 0, (size_t)m_nRowBytes * (size_t)nHeight);
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nDepth = nDepth;
    m_bOwnsBits = true;
    return TRUE;
}

BOOL CPixelWorld::Attach(void* pBits, int nWidth, int nHeight, int nRowBytes, int nDepth)
{
    // Only one row is bounded here: nWidth times four must fit an int for the nRowBytes
    // comparison, and the caller's block is then read as nHeight rows nRowBytes apart.
    if (!pBits || (nDepth != 16 && nDepth != 32) || nWidth <= 0 || nHeight <= 0 ||
        nWidth > 0x7FFFFFFF / 4 || nRowBytes < nWidth * (nDepth / 8))
        return FALSE;
    Destroy();
    m_pBits = (BYTE*)pBits;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nRowBytes = nRowBytes;
    m_nDepth = nDepth;
    m_bOwnsBits = false;
    return TRUE;
}

void CPixelWorld::Destroy()
{
    if (m_bOwnsBits)
        delete[] m_pBits;
    m_pBits = nullptr;
    m_nWidth = m_nHeight = m_nRowBytes = m_nDepth = 0;
    m_bOwnsBits = false;
}

namespace
{
// Byte address of pixel (x, y) with rows nRowBytes apart, or null for a missing world or block or
// a point outside it.
BYTE* PixelAddress(CPixelWorld* pWorld, int x, int y)
{
    if (!pWorld || !pWorld->m_pBits || x < 0 || y < 0 || x >= pWorld->m_nWidth ||
        y >= pWorld->m_nHeight)
        return nullptr;
    return pWorld->m_pBits + (size_t)y * (size_t)pWorld->m_nRowBytes +
           (size_t)x * (size_t)(pWorld->m_nDepth / 8);
}
}

void SetPixel(CPixelWorld* pWorld, int x, int y, DWORD dwColour)
{
    BYTE* pPixel = PixelAddress(pWorld, x, y);
    if (!pPixel)
        return;
    DWORD dwRed = dwColour & 0xFF;
    DWORD dwGreen = (dwColour >> 8) & 0xFF;
    DWORD dwBlue = (dwColour >> 16) & 0xFF;
    if (pWorld->m_nDepth == 16)
    {
        // Example: 0x00FF8040 has red 0x40, green 0x80 and blue 0xFF; dropping three bits of each
        // gives 8, 16 and 31, so the stored pixel is 0x221F.
        WORD wPixel = (WORD)(((dwRed >> 3) << 10) | ((dwGreen >> 3) << 5) | (dwBlue >> 3));
        memcpy(pPixel, &wPixel, sizeof(wPixel));
    }
    else if (pWorld->m_nDepth == 32)
    {
        DWORD dwPixel = (dwRed << 16) | (dwGreen << 8) | dwBlue;
        memcpy(pPixel, &dwPixel, sizeof(dwPixel));
    }
}

DWORD GetPixel(CPixelWorld* pWorld, int x, int y)
{
    BYTE* pPixel = PixelAddress(pWorld, x, y);
    if (!pPixel)
        return 0;
    if (pWorld->m_nDepth == 16)
    {
        WORD wPixel;
        memcpy(&wPixel, pPixel, sizeof(wPixel));
        // Shifting back leaves the low three bits of each channel zero, so 0x221F reads as
        // 0x00F88040 rather than the 0x00FF8040 that was written.
        DWORD dwRed = ((wPixel >> 10) & 0x1F) << 3;
        DWORD dwGreen = ((wPixel >> 5) & 0x1F) << 3;
        DWORD dwBlue = (wPixel & 0x1F) << 3;
        return dwRed | (dwGreen << 8) | (dwBlue << 16);
    }
    if (pWorld->m_nDepth == 32)
    {
        DWORD dwPixel;
        memcpy(&dwPixel, pPixel, sizeof(dwPixel));
        // Swaps red and blue back from the stored 0x00RRGGBB order into 0x00BBGGRR.
        return ((dwPixel >> 16) & 0xFF) | (dwPixel & 0xFF00) | ((dwPixel & 0xFF) << 16);
    }
    return 0;
}

CPixelWorld* LoadPictureFile(LPCTSTR pszPath)
{
    (void)pszPath;
    return nullptr;
}
