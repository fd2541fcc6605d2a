// The commands that work on the alpha plane. All but "createmask" need a picture with an
// alpha plane while the global alpha switch is on, and fail after reading their arguments
// without one.
#include "game/puzzles/ZimCommands.h"

#include "game/puzzles/ZimTokenizer.h"

namespace
{
// Every pixel of the rectangle whose colour lies in the box lo..hi gets the alpha alphaOf
// gives it.
template <typename AlphaOf>
void SetAlphaInBox(CKitImage& image, int x1, int y1, int x2, int y2, RGBQUAD lo, RGBQUAD hi, AlphaOf alphaOf)
{
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
        {
            RGBQUAD c = ZimGetColor(image, x, y);
            if (ZimInBox(c, lo, hi))
                ZimSetAlpha(image, x, y, alphaOf(c));
        }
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
    ZimWholeRect(image, x1, y1, x2, y2);
    ZimReadRect(call, x1, y1, x2, y2);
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
    RGBQUAD c1;
    if (!NextTokenByte(call.pszLine, call.nPos, nAlpha) || !ZimReadColor(call, c1))
        return false;
    RGBQUAD c2 = c1;
    ZimReadColor(call, c2);
    CKitImage& image = *call.pImage;
    int x1, y1, x2, y2;
    ZimWholeRect(image, x1, y1, x2, y2);
    ZimReadRect(call, x1, y1, x2, y2);
    if (!ZimHasAlpha(image))
        return false;
    SetAlphaInBox(image, x1, y1, x2, y2, c1, c2, [&](RGBQUAD) { return nAlpha; });
    return true;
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
    RGBQUAD c1;
    if (!ZimReadColor(call, c1))
        return false;
    RGBQUAD c2 = c1;
    ZimReadColor(call, c2);
    CKitImage& image = *call.pImage;
    int x1, y1, x2, y2;
    ZimWholeRect(image, x1, y1, x2, y2);
    ZimReadRect(call, x1, y1, x2, y2);
    if (!ZimHasAlpha(image))
        return false;
    SetAlphaInBox(image, x1, y1, x2, y2, c1, c2, [&](RGBQUAD c) {
        // 64-bit terms: a channel times a 32-bit factor cannot overflow.
        const int64_t v[3] = {c.rgbRed, c.rgbGreen, c.rgbBlue};
        int64_t nSum = 0;
        for (int i = 0; i < 3; ++i)
            nSum += (v[i] * k[i] + a[i]) / d[i];
        int64_t nAlpha = nSum / 3;
        return (BYTE)(nAlpha < 0 ? 0 : nAlpha > 255 ? 255 : nAlpha);
    });
    return true;
}
