// The image-script commands after the start commands: the keyword table and the handlers,
// grouped by what they do (ZimPixelCommands.cpp, ZimGeometryCommands.cpp,
// ZimMaskCommands.cpp), and the helpers they share for script coordinates (x from the left,
// y from the top; the kit counts rows from the bottom), colours and alpha. Main thread
// only, like the script.
#pragma once

#include "lib/ImageKit/CKitImage.h"

class CZorRez;
class CZorText;

// One command line being run: the line, the position behind the keyword, the picture and
// what the file and text commands need.
struct ZimCall
{
    const char* pszLine;
    int nPos;
    CKitImage* pImage;
    CZorRez* pRez;
    CZorText* pText;
};

// A handler reads its arguments and changes the picture; false when it failed (it then
// changed nothing). The script counts the command either way.
typedef bool (*ZimHandler)(ZimCall& call);

// The handler of a keyword (any case); null for a keyword that is not a command (and for
// the two start commands, which the script runs itself).
ZimHandler ZimFindCommand(const char* pszKeyword);

// Pixel commands.
bool ZimFill(ZimCall& call);
bool ZimSetIfColor(ZimCall& call);
bool ZimSetIfNotColor(ZimCall& call);
bool ZimSetIfColorAndOnEdge(ZimCall& call);
bool ZimSetIfColorAndNearColor(ZimCall& call);
bool ZimRecolorRange(ZimCall& call);
bool ZimLight(ZimCall& call);
bool ZimGamma(ZimCall& call);
// Geometry commands.
bool ZimRotateLeft(ZimCall& call);
bool ZimRotateRight(ZimCall& call);
bool ZimRotate180(ZimCall& call);
bool ZimFlip(ZimCall& call);
bool ZimMirror(ZimCall& call);
bool ZimFlipInRegion(ZimCall& call);
bool ZimMirrorInRegion(ZimCall& call);
bool ZimResample(ZimCall& call);
bool ZimResamplePercent(ZimCall& call);
bool ZimTranslate(ZimCall& call);
bool ZimRotate(ZimCall& call);
// Mask commands.
bool ZimCreateMask(ZimCall& call);
bool ZimFillMask(ZimCall& call);
bool ZimSetMaskIfColor(ZimCall& call);
bool ZimComputeMaskFromColor(ZimCall& call);

// Script coordinates on the picture. Positions outside are ignored (colour 0 when read).
inline int ZimWidth(const CKitImage& image)
{
    return (int)image.GetWidth();
}
inline int ZimHeight(const CKitImage& image)
{
    return (int)image.GetHeight();
}
inline RGBQUAD ZimGetColor(const CKitImage& image, int x, int y)
{
    return image.GetPixelColor(x, ZimHeight(image) - 1 - y, false);
}
// Writes red, green and blue; the alpha stays.
inline void ZimSetColor(CKitImage& image, int x, int y, RGBQUAD color)
{
    image.SetPixelColor(x, ZimHeight(image) - 1 - y, color, false);
}
inline BYTE ZimGetAlpha(const CKitImage& image, int x, int y)
{
    return image.AlphaGet((DWORD)x, (DWORD)(ZimHeight(image) - 1 - y));
}
inline void ZimSetAlpha(CKitImage& image, int x, int y, BYTE nAlpha)
{
    image.AlphaSet((DWORD)x, (DWORD)(ZimHeight(image) - 1 - y), nAlpha);
}
// The picture has an alpha plane and the global alpha switch is on.
bool ZimHasAlpha(const CKitImage& image);
inline RGBQUAD ZimRgb(BYTE r, BYTE g, BYTE b)
{
    return RGBQUAD{b, g, r, 0};
}
// Channel by channel lo <= c <= hi for red, green and blue.
inline bool ZimInBox(RGBQUAD c, RGBQUAD lo, RGBQUAD hi)
{
    return lo.rgbRed <= c.rgbRed && c.rgbRed <= hi.rgbRed && lo.rgbGreen <= c.rgbGreen &&
           c.rgbGreen <= hi.rgbGreen && lo.rgbBlue <= c.rgbBlue && c.rgbBlue <= hi.rgbBlue;
}

// Argument readers on the call (ParseColor, ParseRect): a colour, unchanged unless all three
// numbers are there; a rectangle limited to the picture, unchanged unless all four are
// there; and an optional rectangle, the whole picture unless all four numbers are there
// (empty for a picture without pixels).
bool ZimReadColor(ZimCall& call, RGBQUAD& color);
bool ZimReadRect(ZimCall& call, int& x1, int& y1, int& x2, int& y2);
void ZimReadOptionalRect(ZimCall& call, int& x1, int& y1, int& x2, int& y2);
