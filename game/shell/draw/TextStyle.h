// A styled text's look as sixteen 32-bit words, filled by the widget or screen that draws
// the text and passed unchanged to the styled-text drawers. Plain record.
#pragma once

#include "platform/WinTypes.h"

// Capacity of the font name, terminator included.
const int kTextStyleFontSize = 32;

// Both colours keep red in the low byte: a constant written as 0xRRGGBB shows with red and
// blue swapped unless it is packed first (CTextDrawer::PackColour takes r, g, b).
struct TextStyle
{
    char szFont[kTextStyleFontSize]; // the text renderer's font name
    int nSize;                       // character size in 1/64 point
    DWORD dwColour;                  // 0x00BBGGRR
    DWORD dwOpacity;                 // 0..255, low byte used
    int nShadowX;
    int nShadowY;
    DWORD dwShadowColour;  // 0x00BBGGRR
    DWORD dwShadowOpacity; // 0..255, low byte used
    DWORD dwFlags;         // the text renderer's layout flags
};

static_assert(sizeof(TextStyle) == 16 * 4, "a text style is sixteen words");
