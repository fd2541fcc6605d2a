// The commands that move pixels: quarter and half turns, reflections of the whole picture
// or of a rectangle, resampling, translation and turning by any angle.
#include "game/puzzles/zim/ZimCommands.h"

#include "game/puzzles/zim/ZimArgs.h"
#include "game/puzzles/zim/ZimScript.h"
#include "game/puzzles/zim/ZimTokenizer.h"
#include "lib/ImageKit/KitSampling.h"

#include <climits>

namespace
{
// "resamplepercent" and "rotate" take thousandths.
const int64_t kPerMille = 1000;
// The "rotate" angle is in thousandths of a degree, so 45500 becomes 45.5f and 90000 becomes
// 90.0f.
const float kDegreeUnit = 1000.0f;

// Exchanges the colours of two pixels; their alphas stay.
void SwapColors(CKitImage& image, int xa, int ya, int xb, int yb)
{
    // The first colour is held in a before the first pixel is overwritten, so the second write can
    // still give it to the other pixel.
    RGBQUAD a = ZimGetColor(image, xa, ya);
    ZimSetColor(image, xa, ya, ZimGetColor(image, xb, yb));
    ZimSetColor(image, xb, yb, a);
}

// The optional filter, overflow and averaging arguments of both resample commands, then
// the resampling itself within the script's size limits.
bool Resample(ZimCall& call, int64_t nWidth, int64_t nHeight)
{
    // These defaults stand unless the parse calls read a value. The optional words are taken in a
    // fixed order: filter, then overflow method, then the averaging flag.
    int nFilter = KIT_IM_BILINEAR, nOverflow = KIT_OM_TRANSPARENT;
    bool bDisableAveraging = true;
    ParseFilterName(call.pszLine, call.nPos, nFilter);
    ParseOverflowMethod(call.pszLine, call.nPos, nOverflow);
    ParseBool(call.pszLine, call.nPos, bDisableAveraging);
    // The size is checked only after the optional words are read. A side of 0 or less fails, as
    // does a picture over the script's limits.
    if (nWidth < 1 || nHeight < 1 || !ZimSizeAllowed(nWidth, nHeight))
        return false;
    // The casts to long cannot lose bits, because ZimSizeAllowed has capped each side at
    // kZimMaxSide.
    return call.pImage->Resample2((long)nWidth, (long)nHeight, nFilter, nOverflow, bDisableAveraging);
}

inline bool Inside(const CKitImage& image, int64_t x, int64_t y)
{
    // The coordinates are 64-bit so that a translated position beyond the int range still compares
    // correctly.
    return x >= 0 && y >= 0 && x < ZimWidth(image) && y < ZimHeight(image);
}
} // namespace

bool ZimRotateLeft(ZimCall& call)
{
    return call.pImage->RotateLeft();
}

bool ZimRotateRight(ZimCall& call)
{
    return call.pImage->RotateRight();
}

bool ZimRotate180(ZimCall& call)
{
    return call.pImage->Rotate180();
}

bool ZimFlip(ZimCall& call)
{
    return call.pImage->Flip();
}

bool ZimMirror(ZimCall& call)
{
    return call.pImage->Mirror();
}

bool ZimFlipInRegion(ZimCall& call)
{
    int x1, y1, x2, y2;
    if (!ZimReadRect(call, x1, y1, x2, y2))
        return false;
    // Rows are swapped in pairs from the outside in and stop at the middle. For y1 = 2 and y2 = 6
    // the pairs are (2, 6) and (3, 5), and row 4 stays.
    for (int ya = y1, yb = y2; ya < yb; ++ya, --yb)
        for (int x = x1; x <= x2; ++x)
            SwapColors(*call.pImage, x, ya, x, yb);
    return true;
}

bool ZimMirrorInRegion(ZimCall& call)
{
    int x1, y1, x2, y2;
    if (!ZimReadRect(call, x1, y1, x2, y2))
        return false;
    // Columns are swapped pairwise in each row. With an odd width the middle column is untouched.
    for (int y = y1; y <= y2; ++y)
        for (int xa = x1, xb = x2; xa < xb; ++xa, --xb)
            SwapColors(*call.pImage, xa, y, xb, y);
    return true;
}

bool ZimResample(ZimCall& call)
{
    int w, h;
    if (!NextTokenInt(call.pszLine, call.nPos, w) || !NextTokenInt(call.pszLine, call.nPos, h))
        return false;
    return Resample(call, w, h);
}

bool ZimResamplePercent(ZimCall& call)
{
    // The arguments are thousandths of the current size. px = 500 on a 640-wide picture gives 320,
    // but px = 1 gives 0 after truncation, and the command fails.
    int px, py;
    if (!NextTokenInt(call.pszLine, call.nPos, px) || !NextTokenInt(call.pszLine, call.nPos, py))
        return false;
    // 64-bit products: no overflow; the size limits refuse what is too large.
    return Resample(call, px * (int64_t)ZimWidth(*call.pImage) / kPerMille,
                    py * (int64_t)ZimHeight(*call.pImage) / kPerMille);
}

bool ZimTranslate(ZimCall& call)
{
    int dx, dy;
    if (!NextTokenInt(call.pszLine, call.nPos, dx) || !NextTokenInt(call.pszLine, call.nPos, dy))
        return false;
    CKitImage& image = *call.pImage;
    int x1, y1, x2, y2;
    // The return value is ignored: whatever this call leaves in x1..y2 is the rectangle that
    // moves.
    ZimReadOptionalRect(call, x1, y1, x2, y2);
    RGBQUAD fill;
    // The fill colour and the alpha are optional, and each is written only when it was read.
    bool bFill = ZimReadColor(call, fill);
    int nAlpha;
    bool bAlphaGiven = NextTokenInt(call.pszLine, call.nPos, nAlpha);

    bool bAlphaImage = ZimHasAlpha(image);
    CKitImage copy;
    // Pixels are read from this snapshot, so a move onto pixels not yet visited never picks up
    // already moved colours. The alpha plane is copied only when the picture has one.
    if (!copy.Copy(image, bAlphaImage))
        return false;
    int w = ZimWidth(image), h = ZimHeight(image);
    for (int y = y2; y >= y1; --y)
        for (int x = x1; x <= x2; ++x)
        {
            // A 64-bit sum keeps a large dx or dy from overflowing int.
            int64_t tx = (int64_t)x + dx, ty = (int64_t)y + dy;
            if (Inside(image, tx, ty))
            {
                ZimSetColor(image, (int)tx, (int)ty, ZimGetColor(copy, x, y));
                if (bAlphaImage)
                    ZimSetAlpha(image, (int)tx, (int)ty, ZimGetAlpha(copy, x, y));
                continue;
            }
            // Wrapped once: the strip the pixels vacate gets the fill colour and alpha only.
            tx += tx >= w ? -w : tx < 0 ? w : 0;
            // There is only one wrap. With w = 100, x = 95 and dx = 10, tx is 105 and becomes 5.
            // With dx = 250, tx is at least 250 and stays outside, so the pixel is skipped.
            ty += ty >= h ? -h : ty < 0 ? h : 0;
            if (!Inside(image, tx, ty))
                continue;
            if (bFill)
                ZimSetColor(image, (int)tx, (int)ty, fill);
            // Only the low 8 bits of the alpha are used, so 300 writes 44.
            if (bAlphaGiven && bAlphaImage)
                ZimSetAlpha(image, (int)tx, (int)ty, (BYTE)(nAlpha & 0xFF));
        }
    return true;
}

bool ZimRotate(ZimCall& call)
{
    int nAngle;
    // Only the angle is required; every argument after it is optional.
    if (!NextTokenInt(call.pszLine, call.nPos, nAngle))
        return false;
    int nFilter = KIT_IM_BILINEAR, nOverflow = KIT_OM_TRANSPARENT;
    RGBQUAD replacement = ZimRgb(0, 0, 0);
    bool bOptimiseRightAngles = true, bKeepSize = true;
    ParseFilterName(call.pszLine, call.nPos, nFilter);
    ParseOverflowMethod(call.pszLine, call.nPos, nOverflow);
    ZimReadColor(call, replacement);
    ParseBool(call.pszLine, call.nPos, bOptimiseRightAngles);
    ParseBool(call.pszLine, call.nPos, bKeepSize);
    // The replacement colour is drawn opaque.
    replacement.rgbReserved = 255;

    CKitImage& image = *call.pImage;
    float fDegrees = (float)nAngle / kDegreeUnit;
    uint64_t nWidth, nHeight;
    // The size the turn would produce is checked before Rotate2, so an oversized result fails
    // without the image being turned.
    KitRotatedSize(image.GetWidth(), image.GetHeight(), fDegrees, bKeepSize, bOptimiseRightAngles, &nWidth,
                   &nHeight);
    if (!ZimSizeAllowed((int64_t)nWidth, (int64_t)nHeight))
        return false;
    return image.Rotate2(fDegrees, nFilter, nOverflow, replacement, bOptimiseRightAngles, bKeepSize);
}
