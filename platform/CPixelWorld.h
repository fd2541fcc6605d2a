// An offscreen pixel world: a block of 16-bit (1-5-5-5) or 32-bit (0x00RRGGBB) pixels
// in memory, read and written one pixel at a time with GetPixel and SetPixel. The world
// owns the pixels it creates; attached pixels stay the caller's. Not copyable; one
// thread at a time.
#pragma once

#include "platform/WinTypes.h"

class CPixelWorld
{
public:
    CPixelWorld();
    ~CPixelWorld();

    // Allocates nWidth x nHeight pixels of nDepth bits (16 or 32), all 0. FALSE for
    // another depth or a size that is not positive.
    BOOL Create(int nWidth, int nHeight, int nDepth);

    // Uses the caller's pixels; nRowBytes must hold nWidth pixels. FALSE for a null
    // block, another depth or a size that is not positive.
    BOOL Attach(void* pBits, int nWidth, int nHeight, int nRowBytes, int nDepth);

    // Frees owned pixels and forgets attached ones.
    void Destroy();

    BYTE* m_pBits;
    int m_nWidth;
    int m_nHeight;
    int m_nRowBytes;
    int m_nDepth;

private:
    bool m_bOwnsBits;

    CPixelWorld(const CPixelWorld&) = delete;
    CPixelWorld& operator=(const CPixelWorld&) = delete;
};

// Colours are 0x00BBGGRR (red in the low byte). A 16-bit world keeps the top five bits
// of each channel. A pixel outside the world, a null world or another depth: SetPixel
// writes nothing and GetPixel returns 0.
void SetPixel(CPixelWorld* pWorld, int x, int y, DWORD dwColour);
DWORD GetPixel(CPixelWorld* pWorld, int x, int y);

// Reads a picture file into a new world that the caller deletes. There is no picture
// reader on this host yet: always null.
CPixelWorld* LoadPictureFile(LPCTSTR pszPath);
