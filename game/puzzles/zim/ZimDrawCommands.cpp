// "draw", "drawtrans" and "drawaltmask": an image file drawn into the picture at a position,
// all of it or a source rectangle of it, copied, blended with its alpha or with the alpha of
// a mask file, or with its alpha copied along. Positions are worked out in 64 bits, so no
// script number can carry a position past the picture's edges.
#include "game/puzzles/zim/ZimArgs.h"
#include "game/puzzles/zim/ZimCommands.h"
#include "game/puzzles/zim/ZimImageFile.h"
#include "game/puzzles/zim/ZimTokenizer.h"

#include <algorithm>
#include <cstdint>

namespace
{
enum DrawKind
{
    kDraw,
    kDrawTrans,    // leaves out the pixels of a key colour
    kDrawAltMask,  // the alpha comes from a second file of the same size
};

// s x a / 255 + d x (255 - a) / 255, each quotient truncated.
inline BYTE Blend(BYTE s, BYTE d, BYTE a)
{
    return (BYTE)(s * a / 255 + d * (255 - a) / 255);
}

bool DrawFile(ZimCall& call, DrawKind eKind)
{
    char szFile[kZimLineSize], szMask[kZimLineSize];
    int x, y;
    RGBQUAD key = {};
    if (!NextToken(call.pszLine, call.nPos, szFile) ||
        (eKind == kDrawAltMask && !NextToken(call.pszLine, call.nPos, szMask)) ||
        !NextTokenInt(call.pszLine, call.nPos, x) || !NextTokenInt(call.pszLine, call.nPos, y) ||
        (eKind == kDrawTrans && !ZimReadColor(call, key)))
        return false;
    CKitImage& out = *call.pImage;
    if (x >= ZimWidth(out) || y >= ZimHeight(out))
        return false;
    bool bCopyAlpha = false;
    ParseBool(call.pszLine, call.nPos, bCopyAlpha);

    CKitImage file, mask;
    if (!ZimLoadImageNamed(szFile, call.pRez, file))
        return false;
    if (eKind == kDrawAltMask && (!ZimLoadImageNamed(szMask, call.pRez, mask) ||
                                  mask.GetWidth() != file.GetWidth() || mask.GetHeight() != file.GetHeight()))
        return false;
    const CKitImage& alphaSource = eKind == kDrawAltMask ? mask : file;
    const int nFileWidth = ZimWidth(file), nFileHeight = ZimHeight(file);
    int sx1 = 0, sy1 = 0, sx2 = nFileWidth - 1, sy2 = nFileHeight - 1;
    ParseRect(call.pszLine, call.nPos, sx1, sy1, sx2, sy2, 0, 0, nFileWidth - 1, nFileHeight - 1);

    // The target area: the file's size from (x, y), cut at the right and bottom edges and
    // made no larger than the source rectangle.
    int64_t nRight = std::min<int64_t>((int64_t)x + nFileWidth - 1, ZimWidth(out) - 1);
    int64_t nBottom = std::min<int64_t>((int64_t)y + nFileHeight - 1, ZimHeight(out) - 1);
    if (nRight - x > (int64_t)sx2 - sx1)
        nRight = (int64_t)x + sx2 - sx1;
    if (nBottom - y > (int64_t)sy2 - sy1)
        nBottom = (int64_t)y + sy2 - sy1;

    const bool bSourceAlpha = ZimHasAlpha(alphaSource);
    const bool bCopiesAlpha = bCopyAlpha && ZimHasAlpha(out) && bSourceAlpha;
    // Columns and rows left of or above the picture are skipped.
    for (int64_t ty = std::max<int64_t>(y, 0); ty <= nBottom; ++ty)
        for (int64_t tx = std::max<int64_t>(x, 0); tx <= nRight; ++tx)
        {
            const int sx = (int)(sx1 + tx - x), sy = (int)(sy1 + ty - y);
            const int px = (int)tx, py = (int)ty;
            const RGBQUAD s = ZimGetColor(file, sx, sy);
            if (eKind == kDrawTrans && IsSameColor(s, key))
            {
                if (bCopiesAlpha)
                    ZimSetAlpha(out, px, py, ZimGetAlpha(alphaSource, sx, sy));
                continue;
            }
            if (bCopiesAlpha)
            {
                ZimSetColor(out, px, py, s);
                ZimSetAlpha(out, px, py, ZimGetAlpha(alphaSource, sx, sy));
            }
            else if (bSourceAlpha)
            {
                const BYTE a = ZimGetAlpha(alphaSource, sx, sy);
                const RGBQUAD d = ZimGetColor(out, px, py);
                ZimSetColor(out, px, py,
                            ZimRgb(Blend(s.rgbRed, d.rgbRed, a), Blend(s.rgbGreen, d.rgbGreen, a),
                                   Blend(s.rgbBlue, d.rgbBlue, a)));
            }
            else
                ZimSetColor(out, px, py, s);
        }
    return true;
}
} // namespace

bool ZimDraw(ZimCall& call)
{
    return DrawFile(call, kDraw);
}

bool ZimDrawTrans(ZimCall& call)
{
    return DrawFile(call, kDrawTrans);
}

bool ZimDrawAltMask(ZimCall& call)
{
    return DrawFile(call, kDrawAltMask);
}
