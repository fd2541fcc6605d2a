// The keyword table and the helpers the handlers share.
#include "game/puzzles/zim/ZimCommands.h"

#include "game/puzzles/zim/ZimArgs.h"
#include "orv32/libs/DDrawMgr/CDirectSurfCustomImageDecoderBase.h"

#include <strings.h>

namespace
{
// The drawing and text commands come later; until then they fail and change nothing.
bool ZimNotYetBuilt(ZimCall&)
{
    return false;
}

struct Command
{
    const char* pszKeyword;
    ZimHandler pfnHandler;
};

// ZimFindCommand searches this table in order. Some keywords share a handler: "flipy" runs ZimFlip
// like "flip", and "flipx" runs ZimMirror like "mirror". The start commands are not listed here,
// so they give null.
const Command kCommands[] = {
    {"draw", ZimNotYetBuilt},
    {"drawtrans", ZimNotYetBuilt},
    {"drawaltmask", ZimNotYetBuilt},
    {"text", ZimNotYetBuilt},
    {"textallimg", ZimNotYetBuilt},
    {"fill", ZimFill},
    {"setifcolor", ZimSetIfColor},
    {"setifnotcolor", ZimSetIfNotColor},
    {"setifcolorandonedge", ZimSetIfColorAndOnEdge},
    {"setifcolorandnearcolor", ZimSetIfColorAndNearColor},
    {"recolorrange", ZimRecolorRange},
    {"rotateleft", ZimRotateLeft},
    {"rotateright", ZimRotateRight},
    {"rotate180", ZimRotate180},
    {"flip", ZimFlip},
    {"flipy", ZimFlip},
    {"mirror", ZimMirror},
    {"flipx", ZimMirror},
    {"flipinregion", ZimFlipInRegion},
    {"flipyinregion", ZimFlipInRegion},
    {"mirrorinregion", ZimMirrorInRegion},
    {"flipxinregion", ZimMirrorInRegion},
    {"resample", ZimResample},
    {"resamplepercent", ZimResamplePercent},
    {"translate", ZimTranslate},
    {"rotate", ZimRotate},
    {"light", ZimLight},
    {"gamma", ZimGamma},
    {"createmask", ZimCreateMask},
    {"fillmask", ZimFillMask},
    {"setmaskifcolor", ZimSetMaskIfColor},
    {"computemaskfromcolor", ZimComputeMaskFromColor},
};
} // namespace

// A linear scan in any case where the first match wins, so a keyword listed twice would only ever
// reach its first handler.
ZimHandler ZimFindCommand(const char* pszKeyword)
{
    for (const Command& command : kCommands)
        if (strcasecmp(pszKeyword, command.pszKeyword) == 0)
            return command.pfnHandler;
    return nullptr;
}

bool ZimHasAlpha(const CKitImage& image)
{
    // Both must hold: a picture with a valid alpha plane still counts as having none while
    // g_bPngAlpha is off.
    return g_bPngAlpha && image.AlphaIsValid();
}

bool ZimReadColor(ZimCall& call, RGBQUAD& color)
{
    BYTE r, g, b;
    if (!ParseColor(call.pszLine, call.nPos, r, g, b))
        return false;
    color = ZimRgb(r, g, b);
    return true;
}

bool ZimReadRect(ZimCall& call, int& x1, int& y1, int& x2, int& y2)
{
    // The limits are the picture's last column and row. For a 100 x 50 picture, 90 40 200 60
    // becomes 90 40 99 49.
    return ParseRect(call.pszLine, call.nPos, x1, y1, x2, y2, 0, 0, ZimWidth(*call.pImage) - 1,
                     ZimHeight(*call.pImage) - 1);
}

void ZimReadOptionalRect(ZimCall& call, int& x1, int& y1, int& x2, int& y2)
{
    // The defaults come first because ZimReadRect writes only when all four numbers are read. A
    // picture without pixels gives x2 = y2 = -1, below x1 and y1.
    x1 = y1 = 0;
    x2 = ZimWidth(*call.pImage) - 1;
    y2 = ZimHeight(*call.pImage) - 1;
    ZimReadRect(call, x1, y1, x2, y2);
}
