// The commands that work on the alpha plane. All but "createmask" need a picture with an
// alpha plane while the global alpha switch is on, and fail after reading their arguments
// without one.
#include "game/puzzles/zim/ZimCommands.h"

#include "game/puzzles/zim/ZimTokenizer.h"

namespace
{
// The rest of a "setmaskifcolor" or "computemaskfromcolor" line: colour 1 (required), colour
// 2 (colour 1 by default) and the rectangle; then every pixel of the rectangle whose colour
// lies in the box from colour 1 to colour 2 gets the alpha alphaOf gives it. False without
// colour 1 or an alpha plane.
template <typename AlphaOf> bool SetAlphaInBox(ZimCall& call, AlphaOf alphaOf)
{
    RGBQUAD lo;
    if (!ZimReadColor(call, lo))
        return false;
    RGBQUAD hi = lo;
    ZimReadColor(call, hi);
    CKitImage& image = *call.pImage;
    int x1, y1, x2, y2;
    ZimReadOptionalRect(call, x1, y1, x2, y2);
    if (!ZimHasAlpha(image))
        return false;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
        {
            RGBQUAD c = ZimGetColor(image, x, y);
            if (ZimInBox(c, lo, hi))
                ZimSetAlpha(image, x, y, alphaOf(c));
        }
    return true;
}
} // namespace

bool ZimCreateMask(ZimCall& call)
{
    if (!call.pImage->AlphaIsValid())
        call.pImage->AlphaCreate();
    return true;
}

bool ZimFillMask(ZimCall& call)
{
    BYTE nAlpha;
    if (!NextTokenByte(call.pszLine, call.nPos, nAlpha))
        return false;
    CKitImage& image = *call.pImage;
    int x1, y1, x2, y2;
    ZimReadOptionalRect(call, x1, y1, x2, y2);
    if (!ZimHasAlpha(image))
        return false;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            ZimSetAlpha(image, x, y, nAlpha);
    return true;
}

bool ZimSetMaskIfColor(ZimCall& call)
{
    BYTE nAlpha;
    if (!NextTokenByte(call.pszLine, call.nPos, nAlpha))
        return false;
    return SetAlphaInBox(call, [&](RGBQUAD) { return nAlpha; });
}

bool ZimComputeMaskFromColor(ZimCall& call)
{
    // KR KG KB, AR AG AB, DR DG DB.
    int k[3], a[3], d[3];
    int* apNumbers[] = {k, a, d};
    for (int* p : apNumbers)
        for (int i = 0; i < 3; ++i)
            if (!NextTokenInt(call.pszLine, call.nPos, p[i]))
                return false;
    if (d[0] == 0 || d[1] == 0 || d[2] == 0)
        return false;
    return SetAlphaInBox(call, [&](RGBQUAD c) {
        // 64-bit terms: a channel times a 32-bit factor cannot overflow.
        const int64_t v[3] = {c.rgbRed, c.rgbGreen, c.rgbBlue};
        int64_t nSum = 0;
        for (int i = 0; i < 3; ++i)
            nSum += (v[i] * k[i] + a[i]) / d[i];
        int64_t nAlpha = nSum / 3;
        return (BYTE)(nAlpha < 0 ? 0 : nAlpha > 255 ? 255 : nAlpha);
    });
}
