// The shell's text drawing onto the engine's pages and into images (also as anti-aliased
// text with a per-pixel opacity), with an optional log of every text drawn (tests read it
// to see which texts went where). No state beyond the log; main thread only.
#pragma once

#include "game/shell/draw/TextStyle.h"
#include "platform/CRect.h"
#include "platform/WinTypes.h"

class CDirectSurf;
class CImage;
class CKitImage;
class CZorText;

// The game's text renderer, a global object set up by the game manager's Init.
extern CZorText g_ZorText;

// One text as the renderer was asked to draw it.
struct TextDrawRecord
{
    const char* pszText;
    int nLeft, nTop, nRight, nBottom;
    const char* pszFont;
    int nSize;
    DWORD dwColour;
};

class CTextDrawLog
{
public:
    virtual ~CTextDrawLog() {}
    virtual void OnTextDrawn(const TextDrawRecord& record) = 0;
};

// Null stops logging. The caller keeps ownership.
void SetTextDrawLog(CTextDrawLog* pLog);
// Hands the record to the log, when one is set (drawers that call the renderer themselves).
void NoteTextDrawn(const TextDrawRecord& record);

// Draws the text on the back page and then on the saved background, so it survives the
// next frames. False as soon as a page or its surface is missing, and when the renderer
// could not lay the text out (no font, a size of 0, text that is not UTF-8).
bool DrawTextOnBothPages(const char* pszText, int nLeft, int nTop, int nRight, int nBottom, const char* pszFont,
                         int nCharWidth, int nCharHeight, DWORD dwColour, BYTE nAlpha, int nShadowX, int nShadowY,
                         DWORD dwShadowColour, BYTE nShadowAlpha, int nLineSpacing, UINT nStyle, int nExtraSpacing);

// The same on one surface; false when the surface is missing or the renderer could not
// lay the text out.
bool DrawTextOnSurface(CDirectSurf* pSurf, const char* pszText, int nLeft, int nTop, int nRight, int nBottom,
                       const char* pszFont, int nCharWidth, int nCharHeight, DWORD dwColour, BYTE nAlpha,
                       int nShadowX, int nShadowY, DWORD dwShadowColour, BYTE nShadowAlpha, int nLineSpacing,
                       UINT nStyle, int nExtraSpacing);
// The same on the image's surface; false when the image or its surface is missing.
bool DrawTextOnImage(CImage* pImage, const char* pszText, int nLeft, int nTop, int nRight, int nBottom,
                     const char* pszFont, int nCharWidth, int nCharHeight, DWORD dwColour, BYTE nAlpha, int nShadowX,
                     int nShadowY, DWORD dwShadowColour, BYTE nShadowAlpha, int nLineSpacing, UINT nStyle,
                     int nExtraSpacing);

// Draws the text with a text drawer on the back page: the format is the drawer's
// alignment (with bVertical its vertical bits count), dwColour is 0xRRGGBB, size in
// points, a (2, 2) shadow with bShadow. False for a null or empty text or a null font;
// true otherwise, also when there is no back page to draw on.
bool DrawTextOnBackPage(const char* pszText, const char* pszFont, int nSize, DWORD dwColour, int nFormat, int nLeft,
                        int nTop, int nRight, int nBottom, bool bShadow, bool bVertical);
bool DrawTextOnBackPageAlt(const char* pszText, const char* pszFont, int nSize, DWORD dwColour, int nFormat,
                           int nLeft, int nTop, int nRight, int nBottom, bool bShadow, bool bVertical);
// The same on the image's surface with a (1, 1) shadow; also false for a null image.
bool DrawTextDrawerOnImage(CImage* pImage, const char* pszText, const char* pszFont, int nSize, DWORD dwColour,
                           int nFormat, int nLeft, int nTop, int nRight, int nBottom, bool bShadow, bool bVertical);
bool DrawTextDrawerOnImageAlt(CImage* pImage, const char* pszText, const char* pszFont, int nSize, DWORD dwColour,
                              int nFormat, int nLeft, int nTop, int nRight, int nBottom, bool bShadow, bool bVertical);

// Replaces the image's pixels by the text in the style, each pixel's fourth byte the
// coverage of the text and its shadow. False when the text, image, style or surface is
// missing, or without a display to make the working surface; the fourth bytes of the
// image's surface are then 255 if the failure came after they were set. An empty text
// gives a fully transparent black image and true.
bool DrawTextOnImageAlpha(const char* pszText, CImage* pImage, const TextStyle* pStyle);
// The same over a whole surface, whose pixels the text replaces; a failure leaves the surface
// as it was. False for a null text, surface or style, or without a display.
bool DrawTextOnSurfaceAlpha(const char* pszText, CDirectSurf* pSurf, const TextStyle* pStyle);
// The same for up to three texts, each in its own rectangle with its own layout flags
// (the style's flags are not used); a null text, or one without a rectangle, is skipped.
bool DrawThreeTextsOnImageAlpha(const char* pszText1, const char* pszText2, const char* pszText3,
                                const RECT* pRect1, const RECT* pRect2, const RECT* pRect3, UINT nFlags1,
                                UINT nFlags2, UINT nFlags3, CImage* pImage, const TextStyle* pStyle);

// For every pixel of the rectangle (rows from the top; held to the image) whose red, green
// and blue lie in their ranges, the opacity becomes
// ((red * kr + ar) / dr + (green * kg + ag) / dg + (blue * kb + ab) / db) / 3, limited to
// 0..255. False, image untouched, for a null image, one without an opacity channel, or a
// divisor of 0.
bool GreyFromColorRange(CKitImage* pImage, int kr, int kg, int kb, int ar, int ag, int ab, int dr, int dg, int db,
                        int rlo, int glo, int blo, int rhi, int ghi, int bhi, int nLeft, int nTop, int nRight,
                        int nBottom);
