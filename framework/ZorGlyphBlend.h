// Blending of one glyph's 8-bit coverage into a pixel buffer: the 32-bit image buffer of
// the framework, 32-bit pixel worlds, and locked surface memory in 32, 24, RGB555 and
// RGB565 formats. Colours are 0x00BBGGRR. Stateless; any thread, one buffer at a time.
#pragma once

#include "platform/WinTypes.h"

class CPixelWorld;
class CDirectSurf;

// A 32-bit image (0xAARRGGBB) owned by its maker; nPitch counts pixels. Rows run bottom-up
// when bBottomUp is set (row 0 is the picture's last line), as in the image kit.
struct ZorImage32
{
    DWORD* pPixels;
    int nWidth;
    int nHeight;
    int nPitch;
    bool bBottomUp;
};

// Pixel layouts a glyph can be blended into.
enum ZorGlyphFormat
{
    kZorGlyphNone = 0, // nothing is drawn
    kZorGlyph32,       // channels at their shifts; the top byte keeps its value
    kZorGlyph24,       // three bytes, one a channel
    kZorGlyph555,
    kZorGlyph565,      // weighted without the gamma table
};

// One destination: nPitch in bytes; shifts and losses per channel (red, green, blue).
struct ZorGlyphTarget
{
    BYTE* pBits;
    int nWidth;
    int nHeight;
    int nPitch;
    bool bBottomUp;
    ZorGlyphFormat eFormat;
    int nShift[3];
    int nLoss[3];
    bool bOrAlpha; // 32 bits: the top byte is OR-ed with the weight (GL-backed surfaces)
};

// Inclusive clip rectangle in target pixels.
struct ZorClip
{
    int nLeft, nTop, nRight, nBottom;
};

// One coverage bitmap placed with its first row and column at (nX0, nY0).
struct ZorCoverage
{
    const BYTE* pRows;
    int nWidth;
    int nRows;
    int nPitch;
    int nX0;
    int nY0;
};

// Target descriptions. The surface form reads the format of locked surface memory from
// the surface's depth and the display's pixel format; kZorGlyphNone for other depths.
ZorGlyphTarget ZorTargetFromImage(const ZorImage32& image);
ZorGlyphTarget ZorTargetFromWorld(CPixelWorld* pWorld);
ZorGlyphTarget ZorTargetFromSurfaceBits(CDirectSurf* pSurf, void* pBits, bool bGLBacked);

// Blends the coverage with weight w = pGamma[(alpha x coverage) >> 8] (565: without the
// table) per channel: new = (old x (255 - w) >> 8) + (w x colour >> 8); w = 0 is skipped.
// With bTwoLevel a coverage byte first becomes 255 or 0 by its gamma weight against 128.
// Only pixels inside both the clip and the target are touched.
void ZorBlendCoverage(const ZorGlyphTarget& target, const ZorCoverage& glyph, DWORD dwColour,
                      BYTE nAlpha, const BYTE* pGamma, bool bTwoLevel, const ZorClip& clip);
