// CKitImage: brightness and contrast, and gamma, as one table of 256 values applied to the
// red, green and blue of every pixel (or palette entry at 8 bits).
#include "lib/ImageKit/CKitImage.h"

#include <cmath>

void CKitImage::ApplyTable(const BYTE* pTable)
{
    if (m_dwBpp == 8)
    {
        for (int i = 0; i < 256; ++i)
            for (int c = 0; c < 3; ++c)
                m_abPalette[i * 4 + c] = pTable[m_abPalette[i * 4 + c]];
        return;
    }
    for (DWORD r = 0; r < m_dwHeight; ++r)
    {
        BYTE* p = GetBits(r);
        for (DWORD i = 0; i < m_dwWidth * 3; ++i)
            p[i] = pTable[p[i]];
    }
}

namespace
{
// Truncated toward zero and clamped to 0..255.
inline BYTE TruncByte(double v)
{
    return v <= 0.0 ? 0 : v >= 255.0 ? 255 : (BYTE)(int)v;
}
} // namespace

bool CKitImage::Light(long nBrightness, long nContrast)
{
    if (!IsValid())
        return false;
    float fFactor = (100.0f + (float)nContrast) / 100.0f;
    BYTE abTable[256];
    for (int v = 0; v < 256; ++v)
        abTable[v] = TruncByte((float)nBrightness + 128.0f + (float)(v - 128) * fFactor);
    ApplyTable(abTable);
    return true;
}

bool CKitImage::Gamma(float fGamma)
{
    if (!IsValid() || !std::isfinite(fGamma) || fGamma <= 0.0f)
        return false;
    double fInverse = 1.0 / fGamma;
    BYTE abTable[256];
    for (int v = 0; v < 256; ++v)
        abTable[v] = TruncByte(255.0 * pow(v / 255.0, fInverse));
    ApplyTable(abTable);
    return true;
}
