// A decoded picture of the image kit: width, height, 8 or 24 bits per pixel, rows stored
// from the bottom row up (24 bits: blue, green, red; each row padded to a multiple of 4
// bytes), a 256-entry palette for 8-bit images and an optional alpha plane. Owns its
// buffers; not copyable. Any thread, one at a time.
#pragma once

#include "platform/CArray.h"
#include "platform/WinTypes.h"

// Formats of the decoding constructor and Decode.
#define KIT_FORMAT_UNKNOWN 0
#define KIT_FORMAT_JPG 3
#define KIT_FORMAT_PNG 4
#define KIT_FORMAT_TGA 5
#define KIT_FORMAT_JP2 8 // JP2 files and raw J2K code streams

// Largest side and pixel count that any decoder accepts; larger headers are refused before
// anything is allocated.
const DWORD kKitMaxSide = 32767;
const DWORD kKitMaxPixels = 1u << 26;

class CKitImage
{
public:
    CKitImage();
    // Decodes the data as the given format; IsValid tells whether it worked.
    CKitImage(const BYTE* pData, DWORD dwSize, DWORD dwFormat);
    ~CKitImage();

    CKitImage(const CKitImage&) = delete;
    CKitImage& operator=(const CKitImage&) = delete;

    // Replaces the picture with the decoded one; false (and an invalid image) when the data
    // is not a complete picture of that format.
    bool Decode(const BYTE* pData, DWORD dwSize, DWORD dwFormat);
    // A blank picture (zero pixels, a black palette, no alpha); false for a depth other than
    // 8 or 24 or a size outside 1..kKitMaxSide a side and kKitMaxPixels in all.
    bool Create(DWORD dwWidth, DWORD dwHeight, DWORD dwBpp);
    // Back to the empty, invalid state.
    void Destroy();

    bool IsValid() const { return m_pBits != nullptr; }
    DWORD GetWidth() const { return m_dwWidth; }
    DWORD GetHeight() const { return m_dwHeight; }
    DWORD GetBpp() const { return m_dwBpp; }
    // Bytes from one row to the next (padded to a multiple of 4).
    DWORD GetEffWidth() const { return m_dwEffWidth; }
    // Row nRow counted from the bottom; the first row when nRow is 0. Null when invalid.
    BYTE* GetBits(DWORD nRow = 0) const;

    // 256 entries of blue, green, red, 0; meaningful for 8-bit images only.
    BYTE* GetPalette() { return m_abPalette; }
    const BYTE* GetPalette() const { return m_abPalette; }
    // A palette of grey levels (entry i = i, i, i).
    void SetGrayPalette();
    // Raises an 8-bit image to 24 bits through its palette; a 24-bit image is left alone.
    // False for any other depth.
    bool IncreaseBpp(DWORD dwBpp);

    // The alpha plane: width x height bytes, 255 opaque, rows from the bottom up.
    bool AlphaIsValid() const { return m_pAlpha != nullptr; }
    // A plane of fully opaque values; false when invalid or out of memory.
    bool AlphaCreate();
    void AlphaDelete();
    // 255 without a plane; y counts from the bottom row. x and y must lie inside.
    BYTE AlphaGet(DWORD x, DWORD y) const;
    void AlphaSet(DWORD x, DWORD y, BYTE nValue);
    BYTE* AlphaGetPointer(DWORD y = 0) const;

    // Encoders, into pOut (emptied first); false when the image cannot be written. PNG keeps
    // the alpha plane and writes 8-bit images with their palette; JPEG writes 24-bit images
    // in colour and 8-bit images as grey levels of their indexes (nQuality 1..100).
    bool EncodePng(CArray<BYTE>& out) const;
    bool EncodeJpeg(CArray<BYTE>& out, int nQuality) const;

private:
    DWORD m_dwWidth;
    DWORD m_dwHeight;
    DWORD m_dwBpp;
    DWORD m_dwEffWidth;
    BYTE* m_pBits;  // m_dwEffWidth x m_dwHeight, owned
    BYTE* m_pAlpha; // m_dwWidth x m_dwHeight, owned; null without alpha
    BYTE m_abPalette[256 * 4];
};

// Whether a picture of that size may be decoded at all (see kKitMaxSide, kKitMaxPixels).
bool KitSizeAllowed(DWORD dwWidth, DWORD dwHeight);
// Appends dwCount bytes to out; false when the array would pass its largest size.
bool KitAppend(CArray<BYTE>& out, const void* pData, DWORD dwCount);
