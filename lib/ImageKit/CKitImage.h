// A decoded picture of the image kit: width, height, 8 or 24 bits per pixel, rows stored
// from the bottom row up (24 bits: blue, green, red; each row padded to a multiple of 4
// bytes), a 256-entry palette for 8-bit images, an optional alpha plane and a type tag.
// Owns its buffers; not copyable (Copy makes a copy on purpose). Any thread, one at a time.
#pragma once

#include "platform/CArray.h"
#include "platform/WinTypes.h"

// One pixel's colour as the kit hands it out: blue, green, red and a fourth byte that
// carries the alpha where a call says so.
struct RGBQUAD
{
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

// Two colours are the same when red, green and blue match; the fourth byte is ignored.
inline bool IsSameColor(RGBQUAD a, RGBQUAD b)
{
    return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue;
}

// Formats of the decoding constructor and Decode.
#define KIT_FORMAT_UNKNOWN 0
#define KIT_FORMAT_JPG 3
#define KIT_FORMAT_PNG 4
#define KIT_FORMAT_TGA 5
#define KIT_FORMAT_JP2 8 // JP2 files and raw J2K code streams
#define KIT_FORMAT_PCX 9 // 8-bit with a palette at the end, or three 8-bit planes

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

    // Replaces the picture with the decoded one, its type tag the format; false (and an
    // invalid image) when the data is not a complete picture of that format.
    bool Decode(const BYTE* pData, DWORD dwSize, DWORD dwFormat);
    // A blank picture (zero pixels, a black palette, no alpha) with the type tag; false for
    // a depth other than 8 or 24 or a size outside 1..kKitMaxSide a side and kKitMaxPixels
    // in all.
    bool Create(DWORD dwWidth, DWORD dwHeight, DWORD dwBpp, DWORD dwType = KIT_FORMAT_UNKNOWN);
    // Makes this image a copy of the source: size, depth, type tag, pixels, palette, and the
    // alpha plane when bCopyAlpha and the source has one. An invalid source empties this
    // image. False when out of memory (this image is then empty).
    bool Copy(const CKitImage& source, bool bCopyAlpha = true);
    // Back to the empty, invalid state.
    void Destroy();

    bool IsValid() const { return m_pBits != nullptr; }
    DWORD GetWidth() const { return m_dwWidth; }
    DWORD GetHeight() const { return m_dwHeight; }
    DWORD GetBpp() const { return m_dwBpp; }
    // The tag given to Create, or the format that Decode read; nothing else reads it.
    DWORD GetType() const { return m_dwType; }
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

    // One pixel, x from the left and y counted from the bottom row (CKitImagePixels.cpp).
    bool IsInside(long x, long y) const;
    // Its colour (through the palette at 8 bits); rgbReserved is its alpha when bGetAlpha
    // (255 without a plane), else 0. Outside the image: all four bytes 0.
    RGBQUAD GetPixelColor(long x, long y, bool bGetAlpha = true) const;
    // Writes its colour (the nearest palette entry at 8 bits) and, when bSetAlpha and there
    // is a plane, rgbReserved as its alpha. Positions outside the image are ignored.
    void SetPixelColor(long x, long y, RGBQUAD color, bool bSetAlpha = false);
    // The palette entry nearest to the colour (sum of squared differences; lowest index on
    // a tie); 0 for a picture without a palette.
    BYTE GetNearestIndex(RGBQUAD color) const;

    // Quarter turns, half turn and reflections of the whole picture, alpha plane included,
    // in place (CKitImageOrient.cpp). As seen with y from the top: RotateLeft turns
    // counter-clockwise (new (x, y) = old (old width - 1 - y, x)), RotateRight clockwise
    // (new (x, y) = old (y, old height - 1 - x)); both exchange width and height. Flip puts
    // the rows in reverse order, Mirror reverses every row. False for an invalid image or
    // when out of memory (the picture is then unchanged).
    bool RotateLeft();
    bool RotateRight();
    bool Rotate180();
    bool Flip();
    bool Mirror();

    // Scales the whole picture to the new size (CKitImageResample.cpp). nMethod is one of
    // the KIT_IM_ interpolation methods, nOverflow one of the KIT_OM_ overflow methods
    // (KitSampling.h); with bDisableAveraging false a side that shrinks averages over each
    // new pixel's whole footprint. False for an invalid image, an unknown method or a size
    // the kit refuses (see KitSizeAllowed); the picture is then unchanged.
    bool Resample2(long nNewWidth, long nNewHeight, int nMethod, int nOverflow, bool bDisableAveraging);
    // Turns the whole picture by fAngle degrees, counter-clockwise as seen for a positive
    // angle, about its centre (CKitImageRotate.cpp). Pixels whose source lies outside the
    // picture follow nOverflow, replacement serving KIT_OM_COLOR (its rgbReserved the alpha);
    // KIT_OM_TRANSPARENT gives the picture an alpha plane. bOptimiseRightAngles does
    // multiples of 90 degrees as exact turns; bKeepSize keeps the width and height (else
    // the picture grows to the turned rectangle's bounds, see KitRotatedSize). False for an
    // invalid image, an angle that is not finite, an unknown method or a size the kit
    // refuses; the picture is then unchanged.
    bool Rotate2(float fAngle, int nMethod, int nOverflow, RGBQUAD replacement, bool bOptimiseRightAngles,
                 bool bKeepSize);

    // Colour tables over red, green and blue (the palette at 8 bits); the alpha plane stays
    // (CKitImageLight.cpp). Light: v := brightness + 128 + (v - 128) x (100 + contrast) / 100
    // in single precision, truncated and clamped to 0..255. Gamma: v := 255 x (v / 255) ^
    // (1 / gamma), truncated and clamped. False for an invalid image or a gamma of 0 or
    // below (or not finite).
    bool Light(long nBrightness, long nContrast = 0);
    bool Gamma(float fGamma);

    // The alpha plane: width x height bytes, 255 opaque, rows from the bottom up.
    bool AlphaIsValid() const { return m_pAlpha != nullptr; }
    // Adds a plane of fully opaque values when there is none (an existing plane stays);
    // false when invalid or out of memory.
    bool AlphaCreate();
    void AlphaDelete();
    // 255 without a plane; y counts from the bottom row. x and y must lie inside.
    BYTE AlphaGet(DWORD x, DWORD y) const;
    void AlphaSet(DWORD x, DWORD y, BYTE nValue);
    BYTE* AlphaGetPointer(DWORD y = 0) const;

    // Encoders, into pOut (emptied first); false when the image cannot be written. PNG keeps
    // the alpha plane and writes 8-bit images with their palette; JPEG writes 24-bit images
    // in colour and 8-bit images as grey levels of their indexes (nQuality 1..100). A PNG
    // normally takes, row by row, the best of the format's filters; with bFilterUp every row
    // is filtered against the one above, several times faster on large images and a little
    // larger.
    bool EncodePng(CArray<BYTE>& out, bool bFilterUp = false) const;
    bool EncodeJpeg(CArray<BYTE>& out, int nQuality) const;

private:
    enum
    {
        kTurnLeft,
        kTurnRight,
        kTurn180,
        kFlip,
        kMirror
    };
    // Replaces the picture with its turned or reflected self (one of the kTurn values).
    bool Reorient(int nTurn);
    // Takes over the other image's picture; the other is left empty.
    void TakeFrom(CKitImage& other);
    // Maps red, green and blue of every pixel (of the palette at 8 bits) through the table.
    void ApplyTable(const BYTE* pTable);

    DWORD m_dwWidth;
    DWORD m_dwHeight;
    DWORD m_dwBpp;
    DWORD m_dwType;
    DWORD m_dwEffWidth;
    BYTE* m_pBits;  // m_dwEffWidth x m_dwHeight, owned
    BYTE* m_pAlpha; // m_dwWidth x m_dwHeight, owned; null without alpha
    BYTE m_abPalette[256 * 4];
};

// Whether a picture of that size may be decoded at all (see kKitMaxSide, kKitMaxPixels).
bool KitSizeAllowed(DWORD dwWidth, DWORD dwHeight);
// The size Rotate2 gives a picture of that size for the angle (degrees): the same with
// bKeepSize, else the bounds of the turned rectangle, at least 1 x 1. Right angles that
// Rotate2 does as exact turns exchange or keep the sides exactly.
void KitRotatedSize(DWORD dwWidth, DWORD dwHeight, float fAngle, bool bKeepSize, bool bOptimiseRightAngles,
                    uint64_t* pnWidth, uint64_t* pnHeight);
// Appends dwCount bytes to out; false when the array would pass its largest size.
bool KitAppend(CArray<BYTE>& out, const void* pData, DWORD dwCount);
