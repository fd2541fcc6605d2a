// "text" and "textallimg": a text of the language files drawn into the picture. The script
// line gives the whole layout; the "text" element of the id may override every value of it
// (the language files are outside input), may name an image to draw in place of the text,
// and may have the font shrunk step by step until the text fits its rectangle.
#include "game/puzzles/zim/ZimArgs.h"
#include "game/puzzles/zim/ZimCommands.h"
#include "game/puzzles/zim/ZimImageFile.h"
#include "game/puzzles/zim/ZimTokenizer.h"

#include "data/CZorInfo.h"
#include "framework/CZorText.h"

#include <algorithm>
#include <cstdint>

namespace
{
// Defaults of the optional arguments and of the values only the layout keys set.
const BYTE kDefaultOpacity = 85;
const BYTE kDefaultShadowOpacity = 127;
const int kDefaultFitStep = 64;
const int kDefaultFitMinimum = 64;
// A border is given in 1/64 pixel.
const int kBorderUnit = 64;

// Both info types of the layout keys, and the key parameter of a text's element.
const char kTextType[] = "text";
const char kDefaultsType[] = "text_defaults";
const char kIdParam[] = "id";

struct Layout
{
    int64_t x1, y1, x2, y2;
    const char* pszFont;
    int64_t nSizeX, nSizeY;
    int64_t r, g, b, nOpacity;
    int64_t nShadowX, nShadowY;
    int64_t nShadowR, nShadowG, nShadowB, nShadowOpacity;
    int64_t nLineSpacing;
    const char* pszHoriz;
    const char* pszVert;
    const char* pszWrap;
    const char* pszNoAntiAlias;
    int64_t nSpacingAdjust;
    int64_t nImageAdjustX, nImageAdjustY;
    bool bFit;
    int64_t nFitStep, nFitMinimum;
    int64_t nBorderTop, nBorderBottom, nBorderLeft, nBorderRight;
    const char* pszImage; // null: the text is drawn
};

// The tokens of one line's optional words, kept while the command runs.
struct Words
{
    char szFont[kZimLineSize];
    char szHoriz[kZimLineSize];
    char szVert[kZimLineSize];
    char szWrap[kZimLineSize];
    char szNoAntiAlias[kZimLineSize];
};

// An optional word: the next token, or empty when there is none.
const char* OptionalWord(ZimCall& call, char* pszWord)
{
    if (!NextToken(call.pszLine, call.nPos, pszWord))
        pszWord[0] = 0;
    return pszWord;
}

// Reads the optional arguments 5 to 16 over their defaults; each missing one keeps its
// default, and a colour of fewer than three numbers keeps the default colour.
void ReadOptionalArguments(ZimCall& call, Layout& layout, Words& words)
{
    BYTE r = 255, g = 255, b = 255, sr = 0, sg = 0, sb = 0;
    BYTE nOpacity = kDefaultOpacity, nShadowOpacity = kDefaultShadowOpacity;
    int nShadowX = 0, nShadowY = 0, nLineSpacing = 0, nSpacingAdjust = 0;
    ParseColor(call.pszLine, call.nPos, r, g, b);
    NextTokenByte(call.pszLine, call.nPos, nOpacity);
    NextTokenInt(call.pszLine, call.nPos, nShadowX);
    NextTokenInt(call.pszLine, call.nPos, nShadowY);
    ParseColor(call.pszLine, call.nPos, sr, sg, sb);
    NextTokenByte(call.pszLine, call.nPos, nShadowOpacity);
    NextTokenInt(call.pszLine, call.nPos, nLineSpacing);
    layout.pszHoriz = OptionalWord(call, words.szHoriz);
    layout.pszVert = OptionalWord(call, words.szVert);
    layout.pszWrap = OptionalWord(call, words.szWrap);
    NextTokenInt(call.pszLine, call.nPos, nSpacingAdjust);
    layout.pszNoAntiAlias = OptionalWord(call, words.szNoAntiAlias);
    layout.r = r, layout.g = g, layout.b = b, layout.nOpacity = nOpacity;
    layout.nShadowX = nShadowX, layout.nShadowY = nShadowY;
    layout.nShadowR = sr, layout.nShadowG = sg, layout.nShadowB = sb, layout.nShadowOpacity = nShadowOpacity;
    layout.nLineSpacing = nLineSpacing;
    layout.nSpacingAdjust = nSpacingAdjust;
    layout.nImageAdjustX = layout.nImageAdjustY = 0;
    layout.bFit = false;
    layout.nFitStep = kDefaultFitStep;
    layout.nFitMinimum = kDefaultFitMinimum;
    layout.nBorderTop = layout.nBorderBottom = layout.nBorderLeft = layout.nBorderRight = 0;
    layout.pszImage = nullptr;
}

// A number parameter of the element, read as CZorInfo::GetInt reads it (base 10, held to
// the 32-bit range); false when it is absent or does not start with a number.
bool ParamInt(const CZorInfoElem* pElem, const char* pszName, int& n)
{
    if (!pElem || !pElem->FindParam(pszName))
        return false;
    // Text that does not convert gives back the default: two defaults tell it apart.
    const int a = pElem->GetParamInt(pszName, 0), b = pElem->GetParamInt(pszName, 1);
    if (a != b)
        return false;
    n = a;
    return true;
}

// The value takes the parameter when there is one that reads as a number.
void Override(const CZorInfoElem* pElem, const char* pszName, int64_t& nValue)
{
    int n;
    if (ParamInt(pElem, pszName, n))
        nValue = n;
}

// A colour or opacity parameter: its low 8 bits.
void OverrideByte(const CZorInfoElem* pElem, const char* pszName, int64_t& nValue)
{
    int n;
    if (ParamInt(pElem, pszName, n))
        nValue = n & 0xFF;
}

// An edge: the absolute parameter (the edge itself when absent) plus the relative one.
void OverrideEdge(const CZorInfoElem* pElem, const char* pszAbs, const char* pszRel, int64_t& nEdge)
{
    int nRel = 0;
    Override(pElem, pszAbs, nEdge);
    if (ParamInt(pElem, pszRel, nRel))
        nEdge += nRel;
}

void OverrideText(const CZorInfoElem* pElem, const char* pszName, const char*& pszValue)
{
    if (pElem)
        pszValue = pElem->GetParamString(pszName, pszValue);
}

// The seven scale-to-fit keys, of the game-wide defaults or of the text.
void OverrideFit(const CZorInfoElem* pElem, Layout& layout)
{
    if (!pElem)
        return;
    layout.bFit = pElem->GetParamBool("scale_font_to_fit_rect_enabled", layout.bFit);
    Override(pElem, "scale_font_to_fit_rect_increment", layout.nFitStep);
    Override(pElem, "scale_font_to_fit_rect_min_font_size", layout.nFitMinimum);
    Override(pElem, "scale_font_to_fit_rect_top_border", layout.nBorderTop);
    Override(pElem, "scale_font_to_fit_rect_bottom_border", layout.nBorderBottom);
    Override(pElem, "scale_font_to_fit_rect_left_border", layout.nBorderLeft);
    Override(pElem, "scale_font_to_fit_rect_right_border", layout.nBorderRight);
}

// The layout keys, in the order in which each may build on the ones before.
void ApplyLayoutKeys(const CZorInfo& info, const char* pszId, Layout& layout)
{
    const CZorInfoElem* pText = info.FindElement(kTextType, kIdParam, pszId, true);
    OverrideEdge(pText, "xmin_abs", "xmin_rel", layout.x1);
    OverrideEdge(pText, "ymin_abs", "ymin_rel", layout.y1);
    OverrideEdge(pText, "xmax_abs", "xmax_rel", layout.x2);
    OverrideEdge(pText, "ymax_abs", "ymax_rel", layout.y2);
    OverrideText(pText, "font_name", layout.pszFont);
    Override(pText, "font_size_x", layout.nSizeX);
    Override(pText, "font_size_y", layout.nSizeY);
    OverrideByte(pText, "font_color_red", layout.r);
    OverrideByte(pText, "font_color_green", layout.g);
    OverrideByte(pText, "font_color_blue", layout.b);
    OverrideByte(pText, "font_opacity", layout.nOpacity);
    Override(pText, "font_shadow_x", layout.nShadowX);
    Override(pText, "font_shadow_y", layout.nShadowY);
    OverrideByte(pText, "font_shadow_color_red", layout.nShadowR);
    OverrideByte(pText, "font_shadow_color_green", layout.nShadowG);
    OverrideByte(pText, "font_shadow_color_blue", layout.nShadowB);
    OverrideByte(pText, "font_shadow_opacity", layout.nShadowOpacity);
    Override(pText, "line_spacing", layout.nLineSpacing);
    OverrideText(pText, "horiz_center", layout.pszHoriz);
    OverrideText(pText, "vert_center", layout.pszVert);
    OverrideText(pText, "word_wrap", layout.pszWrap);
    OverrideText(pText, "disable_anti_aliasing", layout.pszNoAntiAlias);
    Override(pText, "spacing_adj", layout.nSpacingAdjust);
    Override(pText, "image_adj_x", layout.nImageAdjustX);
    Override(pText, "image_adj_y", layout.nImageAdjustY);
    OverrideFit(info.FindElement(kDefaultsType, nullptr, nullptr, true), layout);
    OverrideFit(pText, layout);
    OverrideText(pText, "image", layout.pszImage);
}

inline int Clamp(int64_t n, int64_t nLimit)
{
    return (int)std::max(-nLimit, std::min(n, nLimit));
}

// What the renderer gets: each value held to a range its 32-bit arithmetic carries
// (see the limits in ZimCommands.h), the flags and the colours as one value each.
struct RendererArgs
{
    int x1, y1, x2, y2;
    int nSizeX, nSizeY;
    DWORD dwColour, dwShadowColour;
    BYTE nOpacity, nShadowOpacity;
    int nShadowX, nShadowY;
    int nLineSpacing;
    UINT nFlags;
    int nSpacingAdjust;
};

RendererArgs ForRenderer(const Layout& layout)
{
    RendererArgs a;
    a.x1 = Clamp(layout.x1, kZimTextCoordLimit);
    a.y1 = Clamp(layout.y1, kZimTextCoordLimit);
    a.x2 = Clamp(layout.x2, kZimTextCoordLimit);
    a.y2 = Clamp(layout.y2, kZimTextCoordLimit);
    a.nSizeX = Clamp(layout.nSizeX, kZimTextMaxFontSize);
    a.nSizeY = Clamp(layout.nSizeY, kZimTextMaxFontSize);
    a.dwColour = (DWORD)(layout.r + 256 * layout.g + 65536 * layout.b);
    a.dwShadowColour = (DWORD)(layout.nShadowR + 256 * layout.nShadowG + 65536 * layout.nShadowB);
    a.nOpacity = (BYTE)layout.nOpacity;
    a.nShadowOpacity = (BYTE)layout.nShadowOpacity;
    a.nShadowX = Clamp(layout.nShadowX, kZimTextCoordLimit);
    a.nShadowY = Clamp(layout.nShadowY, kZimTextCoordLimit);
    a.nLineSpacing = Clamp(layout.nLineSpacing, kZimTextMaxLineSpacing);
    a.nSpacingAdjust = Clamp(layout.nSpacingAdjust, kZimTextMaxSpacingAdjust);
    a.nFlags = 0;
    if (InfoNameIs(layout.pszHoriz, "LEFT"))
        a.nFlags |= CZorText::kStyleLeft;
    else if (InfoNameIs(layout.pszHoriz, "RIGHT"))
        a.nFlags |= CZorText::kStyleRight;
    if (InfoNameIs(layout.pszVert, "TOP"))
        a.nFlags |= CZorText::kStyleTop;
    else if (InfoNameIs(layout.pszVert, "BOTTOM"))
        a.nFlags |= CZorText::kStyleBottom;
    if (InfoNameIs(layout.pszWrap, "FALSE"))
        a.nFlags |= CZorText::kStyleNoWrap;
    if (InfoNameIs(layout.pszNoAntiAlias, "TRUE"))
        a.nFlags |= CZorText::kStyleTwoLevel;
    return a;
}

// Shrinks the sizes by the step until the measured text lies inside the rectangle less
// its borders, or until both sizes are at the minimum (a size of 0 or below is never
// shrunk). A step below 1 measures once and shrinks nothing; a minimum below 1 counts as
// 1; the step grows when the sizes would need more than kZimTextFitMaxMeasures steps.
void FitFont(CZorText& text, const char* pszId, const Layout& layout, RendererArgs& a)
{
    const int64_t nMinimum = std::min<int64_t>(std::max<int64_t>(layout.nFitMinimum, 1), kZimTextMaxFontSize);
    const int64_t nLongest = std::max<int64_t>(a.nSizeX, a.nSizeY) - nMinimum;
    const int64_t nStep = std::max<int64_t>(
        layout.nFitStep, (nLongest + kZimTextFitMaxMeasures - 1) / kZimTextFitMaxMeasures);
    for (;;)
    {
        int l = a.x1, t = a.y1, r = a.x2, b = a.y2;
        if (!text.DrawTextIdToSurface(nullptr, pszId, l, t, r, b, layout.pszFont, a.nSizeX, a.nSizeY, a.dwColour,
                                      a.nOpacity, a.nShadowX, a.nShadowY, a.dwShadowColour, a.nShadowOpacity,
                                      a.nLineSpacing, a.nFlags | CZorText::kStyleBounds, a.nSpacingAdjust))
            return;
        if (a.x1 + layout.nBorderLeft / kBorderUnit <= l && a.y1 + layout.nBorderTop / kBorderUnit <= t &&
            a.x2 - layout.nBorderRight / kBorderUnit >= r && a.y2 - layout.nBorderBottom / kBorderUnit >= b)
            return;
        if (layout.nFitStep < 1)
            return;
        for (int* pSize : {&a.nSizeX, &a.nSizeY})
            if (*pSize > 0)
                *pSize = (int)std::max<int64_t>(*pSize - nStep, nMinimum);
        if (a.nSizeX <= nMinimum && a.nSizeY <= nMinimum)
            return;
    }
}

// The image variant: the file's colours (no alpha, no blending) aligned in the rectangle
// as the text would be, moved by the image adjustment, cut at the picture's edges.
bool DrawImageInstead(ZimCall& call, const Layout& layout)
{
    CKitImage file;
    if (!ZimLoadImageNamed(layout.pszImage, call.pRez, file))
        return false;
    CKitImage& out = *call.pImage;
    const int64_t iw = ZimWidth(file), ih = ZimHeight(file);
    int64_t nLeft = layout.x1 + (layout.x2 - layout.x1) / 2 - iw / 2;
    if (InfoNameIs(layout.pszHoriz, "LEFT"))
        nLeft = layout.x1;
    else if (InfoNameIs(layout.pszHoriz, "RIGHT"))
        nLeft = layout.x2 - iw;
    int64_t nTop = layout.y1 + (layout.y2 - layout.y1) / 2 - ih / 2;
    if (InfoNameIs(layout.pszVert, "TOP"))
        nTop = layout.y1;
    else if (InfoNameIs(layout.pszVert, "BOTTOM"))
        nTop = layout.y2 - ih;
    nLeft += layout.nImageAdjustX;
    nTop += layout.nImageAdjustY;
    const int64_t nFromX = std::max<int64_t>(0, -nLeft), nToX = std::min<int64_t>(iw, ZimWidth(out) - nLeft);
    const int64_t nFromY = std::max<int64_t>(0, -nTop), nToY = std::min<int64_t>(ih, ZimHeight(out) - nTop);
    for (int64_t iy = nFromY; iy < nToY; ++iy)
        for (int64_t ix = nFromX; ix < nToX; ++ix)
            ZimSetColor(out, (int)(nLeft + ix), (int)(nTop + iy), ZimGetColor(file, (int)ix, (int)iy));
    return true;
}

// Both commands once their rectangle is read: the font, the sizes and the rest of the line,
// the layout keys, then the image or the (fitted) text.
bool DrawText(ZimCall& call, const char* pszId, Layout& layout)
{
    Words words;
    int nSizeX, nSizeY;
    if (!NextToken(call.pszLine, call.nPos, words.szFont) || !NextTokenInt(call.pszLine, call.nPos, nSizeX) ||
        !NextTokenInt(call.pszLine, call.nPos, nSizeY))
        return false;
    layout.pszFont = words.szFont;
    layout.nSizeX = nSizeX;
    layout.nSizeY = nSizeY;
    ReadOptionalArguments(call, layout, words);
    const CZorInfo* pInfo = call.pText->GetInfo();
    if (pInfo)
        ApplyLayoutKeys(*pInfo, pszId, layout);
    if (layout.pszImage)
        return DrawImageInstead(call, layout);
    RendererArgs a = ForRenderer(layout);
    if (layout.bFit)
        FitFont(*call.pText, pszId, layout, a);
    return call.pText->DrawTextIdToImage(call.pImage, pszId, a.x1, a.y1, a.x2, a.y2, layout.pszFont, a.nSizeX,
                                         a.nSizeY, a.dwColour, a.nOpacity, a.nShadowX, a.nShadowY, a.dwShadowColour,
                                         a.nShadowOpacity, a.nLineSpacing, a.nFlags, a.nSpacingAdjust);
}

// The renderer is there and the picture has pixels.
bool CanDrawText(const ZimCall& call)
{
    return call.pText && call.pImage->IsValid() && ZimWidth(*call.pImage) >= 1 && ZimHeight(*call.pImage) >= 1;
}
} // namespace

bool ZimText(ZimCall& call)
{
    char szId[kZimLineSize];
    Layout layout;
    int x1, y1, x2, y2;
    if (!CanDrawText(call) || !NextToken(call.pszLine, call.nPos, szId) || !ZimReadRect(call, x1, y1, x2, y2))
        return false;
    layout.x1 = x1, layout.y1 = y1, layout.x2 = x2, layout.y2 = y2;
    return DrawText(call, szId, layout);
}

bool ZimTextAllImg(ZimCall& call)
{
    char szId[kZimLineSize];
    Layout layout;
    int dx, dy;
    if (!CanDrawText(call) || !NextToken(call.pszLine, call.nPos, szId) ||
        !NextTokenInt(call.pszLine, call.nPos, dx) || !NextTokenInt(call.pszLine, call.nPos, dy))
        return false;
    // The whole picture moved by dx, dy, not limited to it.
    layout.x1 = dx;
    layout.y1 = dy;
    layout.x2 = (int64_t)ZimWidth(*call.pImage) - 1 + dx;
    layout.y2 = (int64_t)ZimHeight(*call.pImage) - 1 + dy;
    return DrawText(call, szId, layout);
}
