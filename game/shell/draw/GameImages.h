// Copies, blends and fades of the engine's images and pages, and screens covered with
// tiles of one image. No state; they work on the global engine. A missing image or
// surface gives false. Main thread only.
#pragma once

#include "platform/CRect.h"
#include "platform/WinTypes.h"

class CImage;
class CImageSet;

// The engine's image set of that name, or one frame of it; null while the engine is not
// valid, for a null name, or when the set or frame is missing.
CImageSet* FindGameImageSet(const char* pszName);
CImage* FindGameImage(const char* pszSet, int nFrame);

// The whole source placed by its hot spot at (x, y): opaque, or skipping the source's
// transparent colour.
bool CopyImageOnto(CImage* pDest, CImage* pSource, int x, int y);
bool CopyImageOntoTransparent(CImage* pDest, CImage* pSource, int x, int y);
// nDirect 1: the destination's fourth bytes become 255 and the whole source surface is
// copied over it, without clearing it first; fails unless both have the same size. Any
// other value (0 included): the image's own copy, which clears the destination first
// (equal sizes only).
bool CopyImage(CImage* pDest, CImage* pSource, int nDirect);

// Not called by the game.
bool CopyImageSurface(CImage* pDest, CImage* pSource);
// nTransparency 0 opaque .. 255 invisible; placed as CopyImageOnto places.
bool BlendImageOnto(CImage* pDest, CImage* pSource, int x, int y, BYTE nTransparency);
bool BltImageRect(CImage* pDest, const RECT* pDestRect, CImage* pSource, const RECT* pSourceRect);
bool BltImageRectTransparent(CImage* pDest, const RECT* pDestRect, CImage* pSource, const RECT* pSourceRect);
// The image's own copy, then optionally every fourth byte set to 255, then optionally the
// source copied again; the copy's result.
bool CopyImageEx(CImage* pDest, CImage* pSource, bool bBltAgain, bool bFillOpacity);
// Keeps nPercent of the brightness of the back page and the background page, whole or in
// the rectangle; false while the engine is not valid or a page cannot be faded.
bool FadePages(int nPercent);
bool FadePagesRect(const RECT* pRect, int nPercent);
// Covers the screen, row by row from its top left, with one fixed engine tile of the
// image per image-sized cell. The number of tiles made; 0 for a missing or empty image or
// without an engine.
int TileImageOverScreen(CImage* pImage);
int TileImageSetOverScreen(const char* pszSetName, int nFrame);
