// How the shell writes the colours it gives the text renderer, decided here once. The
// renderer and the text drawers take 0x00BBGGRR (red in the low byte); a screen's colour
// constant is written in that order as given, unless the colour is written as 0xRRGGBB and
// wrapped in TextColourFromRgb. Device pixels and fills are not text colours: they stay
// 0xAARRGGBB. Header only; no state.
#pragma once

#include "platform/WinTypes.h"

// A colour written 0xRRGGBB, as the renderer's 0x00BBGGRR.
constexpr DWORD TextColourFromRgb(DWORD dwRgb)
{
    return (dwRgb & 0xFF) << 16 | (dwRgb & 0xFF00) | (dwRgb >> 16 & 0xFF);
}

// A renderer colour (0x00BBGGRR) as the 0xRRGGBB a device pixel of it shows; the top byte
// is dropped.
constexpr DWORD RgbFromTextColour(DWORD dwColour)
{
    return TextColourFromRgb(dwColour & 0xFFFFFF);
}
