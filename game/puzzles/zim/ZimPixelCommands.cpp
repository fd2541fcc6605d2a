// The commands that recolour pixels: "fill", the "setif" family, "recolorrange", "light" and
// "gamma". Colour writes leave the alpha plane as it is.
#include "game/puzzles/zim/ZimCommands.h"

#include "game/puzzles/zim/ZimTokenizer.h"

#include <cmath>

namespace
{
// "light" limits.
const int kMaxBrightness = 255;
// Contrast is accepted from -100 to 100, and brightness from -255 to 255.
const int kMaxContrast = 100;
// "gamma" G is thousandths: 0.1 to 5.
const int kMinGamma = 100;
const int kMaxGamma = 5000;
// A G of 2200 becomes 2.2f.
const float kGammaUnit = 1000.0f;

// Reads colours 1 and 2, both required.
bool ReadTwoColors(ZimCall& call, RGBQUAD& c1, RGBQUAD& c2)
{
    // The colours are read into temporaries, so c1 and c2 stay unchanged when the second colour is
    // missing.
    RGBQUAD a, b;
    if (!ZimReadColor(call, a) || !ZimReadColor(call, b))
        return false;
    c1 = a;
    c2 = b;
    return true;
}

// Every pixel of the picture whose sameness with c1 is bSame gets c2.
bool SetIf(ZimCall& call, bool bSame)
{
    // The test covers the whole picture; these commands take no rectangle.
    RGBQUAD c1, c2;
    if (!ReadTwoColors(call, c1, c2))
        return false;
    CKitImage& image = *call.pImage;
    for (int y = 0; y < ZimHeight(image); ++y)
        for (int x = 0; x < ZimWidth(image); ++x)
            if (IsSameColor(ZimGetColor(image, x, y), c1) == bSame)
                ZimSetColor(image, x, y, c2);
    return true;
}

void SetIfSame(CKitImage& image, int x, int y, RGBQUAD from, RGBQUAD to)
{
    if (IsSameColor(ZimGetColor(image, x, y), from))
        ZimSetColor(image, x, y, to);
}
} // namespace

bool ZimFill(ZimCall& call)
{
    RGBQUAD c;
    // The colour is required and the rectangle optional. The alpha plane is never touched.
    if (!ZimReadColor(call, c))
        return false;
    CKitImage& image = *call.pImage;
    int x1, y1, x2, y2;
    ZimReadOptionalRect(call, x1, y1, x2, y2);
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            ZimSetColor(image, x, y, c);
    return true;
}

bool ZimSetIfColor(ZimCall& call)
{
    return SetIf(call, true);
}

bool ZimSetIfNotColor(ZimCall& call)
{
    return SetIf(call, false);
}

bool ZimSetIfColorAndOnEdge(ZimCall& call)
{
    RGBQUAD c1, c2;
    if (!ReadTwoColors(call, c1, c2))
        return false;
    CKitImage& image = *call.pImage;
    int w = ZimWidth(image), h = ZimHeight(image);
    // A picture with no pixels has no edge, so nothing changes and the command still succeeds.
    if (w < 1 || h < 1)
        return true;
    for (int y = 0; y < h; ++y)
    {
        SetIfSame(image, 0, y, c1, c2);
        SetIfSame(image, w - 1, y, c1, c2);
    }
    // The corners were already handled by the column pass, so x runs from 1 to w - 2.
    for (int x = 1; x < w - 1; ++x)
    {
        SetIfSame(image, x, 0, c1, c2);
        SetIfSame(image, x, h - 1, c1, c2);
    }
    return true;
}

bool ZimSetIfColorAndNearColor(ZimCall& call)
{
    RGBQUAD c1, c2, c3;
    if (!ReadTwoColors(call, c1, c2) || !ZimReadColor(call, c3))
        return false;
    CKitImage& image = *call.pImage;
    int w = ZimWidth(image), h = ZimHeight(image);
    // The scan needs at least one inner pixel, so anything below 3 x 3 fails.
    if (w <= 2 || h <= 2)
        return false;
    // Bottom to top; the bottom row and the side columns change only as neighbours.
    for (int y = h - 2; y >= 0; --y)
        for (int x = 1; x <= w - 2; ++x)
        {
            // A pixel of colour c2 triggers the change, and its neighbours of colour c1 become c3.
            // The changes are made in place, so when c3 equals c2 a recoloured neighbour above or
            // to the right is visited later and spreads the change.
            if (!IsSameColor(ZimGetColor(image, x, y), c2))
                continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((dx || dy) && y + dy >= 0 && y + dy < h)
                        SetIfSame(image, x + dx, y + dy, c1, c3);
        }
    return true;
}

bool ZimRecolorRange(ZimCall& call)
{
    RGBQUAD t1, t2;
    if (!ReadTwoColors(call, t1, t2))
        return false;
    // The default source range is all of 0 to 255 on each channel.
    RGBQUAD s3 = ZimRgb(0, 0, 0), s4 = ZimRgb(255, 255, 255);
    ZimReadColor(call, s3);
    ZimReadColor(call, s4);
    CKitImage& image = *call.pImage;
    int x1, y1, x2, y2;
    ZimReadOptionalRect(call, x1, y1, x2, y2);

    // Per channel (red, green, blue): scale and offset that map the source range onto the
    // target range; a one-value source range gives t1.
    const int aT1[3] = {t1.rgbRed, t1.rgbGreen, t1.rgbBlue}, aT2[3] = {t2.rgbRed, t2.rgbGreen, t2.rgbBlue};
    const int aS3[3] = {s3.rgbRed, s3.rgbGreen, s3.rgbBlue}, aS4[3] = {s4.rgbRed, s4.rgbGreen, s4.rgbBlue};
    double afScale[3], afOffset[3];
    for (int c = 0; c < 3; ++c)
    {
        // With a source range of 0 to 255 and targets 100 and 200, the scale is 100/255 and the
        // offset is 100. A value of 0 maps to 100 and 255 maps to 200.
        afScale[c] = afOffset[c] = 0.0;
        if (aS4[c] != aS3[c])
        {
            afScale[c] = (double)(aT2[c] - aT1[c]) / (aS4[c] - aS3[c]);
            afOffset[c] = aT1[c] - afScale[c] * aS3[c];
        }
    }
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
        {
            RGBQUAD p = ZimGetColor(image, x, y);
            // Pixels outside the source box keep their colour.
            if (!ZimInBox(p, s3, s4))
                continue;
            const int aP[3] = {p.rgbRed, p.rgbGreen, p.rgbBlue};
            BYTE aNew[3];
            for (int c = 0; c < 3; ++c)
            {
                double v = aS4[c] == aS3[c] ? aT1[c] : trunc(aP[c] * afScale[c] + afOffset[c]);
                // The value is truncated toward zero and then clamped to 0..255 before it is
                // stored as a byte.
                aNew[c] = (BYTE)(v < 0.0 ? 0 : v > 255.0 ? 255 : v);
            }
            ZimSetColor(image, x, y, ZimRgb(aNew[0], aNew[1], aNew[2]));
        }
    return true;
}

bool ZimLight(ZimCall& call)
{
    int nBrightness, nContrast = 0;
    if (!NextTokenInt(call.pszLine, call.nPos, nBrightness))
        return false;
    // Contrast is optional and stays 0 when it is absent.
    NextTokenInt(call.pszLine, call.nPos, nContrast);
    if (nBrightness < -kMaxBrightness || nBrightness > kMaxBrightness || nContrast < -kMaxContrast ||
        nContrast > kMaxContrast)
        return false;
    return call.pImage->Light(nBrightness, nContrast);
}

bool ZimGamma(ZimCall& call)
{
    int nGamma;
    if (!NextTokenInt(call.pszLine, call.nPos, nGamma) || nGamma < kMinGamma || nGamma > kMaxGamma)
        return false;
    // The thousandths become a factor between 0.1 and 5.0, so 2200 gives 2.2.
    return call.pImage->Gamma((float)nGamma / kGammaUnit);
}
