// CKitImage: quarter turns, the half turn and the two reflections. Each builds the new
// picture beside the old one and then takes its place, so a failure changes nothing.
#include "lib/ImageKit/CKitImage.h"

#include <cstring>

bool CKitImage::Reorient(int nTurn)
{
    if (!IsValid())
        return false;
    DWORD W = m_dwWidth, H = m_dwHeight;
    bool bQuarter = nTurn == kTurnLeft || nTurn == kTurnRight;
    CKitImage dst;
    if (!dst.Create(bQuarter ? H : W, bQuarter ? W : H, m_dwBpp, m_dwType) || (m_pAlpha && !dst.AlphaCreate()))
        return false;
    memcpy(dst.m_abPalette, m_abPalette, sizeof(m_abPalette));
    DWORD nBytes = m_dwBpp / 8;
    for (DWORD r = 0; r < dst.m_dwHeight; ++r)
    {
        BYTE* pOut = dst.GetBits(r);
        BYTE* pAlphaOut = dst.AlphaGetPointer(r);
        for (DWORD x = 0; x < dst.m_dwWidth; ++x)
        {
            // The source pixel (sx, sr) of the new pixel (x, r), rows from the bottom.
            DWORD sx = x, sr = r;
            switch (nTurn)
            {
            case kTurnLeft: // seen from the top, new (x, y) = old (W - 1 - y, x)
                sx = r;
                sr = H - 1 - x;
                break;
            case kTurnRight: // seen from the top, new (x, y) = old (y, H - 1 - x)
                sx = W - 1 - r;
                sr = x;
                break;
            case kTurn180:
                sx = W - 1 - x;
                sr = H - 1 - r;
                break;
            case kFlip:
                sr = H - 1 - r;
                break;
            default: // kMirror
                sx = W - 1 - x;
                break;
            }
            memcpy(pOut + (size_t)x * nBytes, GetBits(sr) + (size_t)sx * nBytes, nBytes);
            if (pAlphaOut)
                pAlphaOut[x] = AlphaGet(sx, sr);
        }
    }
    TakeFrom(dst);
    return true;
}

bool CKitImage::RotateLeft()
{
    return Reorient(kTurnLeft);
}

bool CKitImage::RotateRight()
{
    return Reorient(kTurnRight);
}

bool CKitImage::Rotate180()
{
    return Reorient(kTurn180);
}

bool CKitImage::Flip()
{
    return Reorient(kFlip);
}

bool CKitImage::Mirror()
{
    return Reorient(kMirror);
}
