/*
 * Parses the arguments the script commands share: names matched against small tables in any case,
 * colours clamped to a byte, rectangles put in order and limited. Each parser takes its tokens
 * through the tokenizer, which moves the line position, so a failed parse still consumes what it
 * read.
 */
#include "game/puzzles/zim/ZimArgs.h"

#include "game/puzzles/zim/ZimTokenizer.h"
#include "lib/ImageKit/KitSampling.h"

#include <strings.h>

namespace
{
struct Name
{
    const char* pszName;
    int nValue;
};

const Name kOverflowNames[] = {
    {"COLOR", KIT_OM_COLOR}, {"BACKGROUND", KIT_OM_BACKGROUND}, {"TRANSPARENT", KIT_OM_TRANSPARENT},
    {"WRAP", KIT_OM_WRAP},   {"REPEAT", KIT_OM_REPEAT},         {"MIRROR", KIT_OM_MIRROR},
};

const Name kFilterNames[] = {
    {"NEAREST_NEIGHBOUR", KIT_IM_NEAREST_NEIGHBOUR},
    {"BILINEAR", KIT_IM_BILINEAR},
    {"BSPLINE", KIT_IM_BSPLINE},
    {"BICUBIC", KIT_IM_BICUBIC},
    {"BICUBIC2", KIT_IM_BICUBIC2},
    {"LANCZOS", KIT_IM_LANCZOS},
    {"BOX", KIT_IM_BOX},
    {"HERMITE", KIT_IM_HERMITE},
    {"HAMMING", KIT_IM_HAMMING},
    {"SINC", KIT_IM_SINC},
    {"BLACKMAN", KIT_IM_BLACKMAN},
    {"BESSEL", KIT_IM_BESSEL},
    {"GAUSSIAN", KIT_IM_GAUSSIAN},
    {"QUADRATIC", KIT_IM_QUADRATIC},
    {"MITCHELL", KIT_IM_MITCHELL},
    {"CATROM", KIT_IM_CATROM},
};

// Reads one token and returns the value of the first table name equal to it in any case. With no
// token or an unknown one, nOut stays unchanged and the result is false, but the token is
// consumed.
template <size_t N> bool ParseName(const char* pszLine, int& nLinePos, const Name (&names)[N], int& nOut)
{
    char szToken[kZimLineSize];
    if (!NextToken(pszLine, nLinePos, szToken))
        return false;
    for (const Name& name : names)
        if (strcasecmp(szToken, name.pszName) == 0)
        {
            nOut = name.nValue;
            return true;
        }
    return false;
}

// Clamps to 0..255: for example, -4 gives 0 and 300 gives 255.
inline BYTE ClampByte(int n)
{
    return (BYTE)(n < 0 ? 0 : n > 255 ? 255 : n);
}
} // namespace

bool ParseBool(const char* pszLine, int& nLinePos, bool& bOut)
{
    static const Name kBools[] = {{"true", 1}, {"false", 0}};
    int n;
    if (!ParseName(pszLine, nLinePos, kBools, n))
        return false;
    bOut = n != 0;
    return true;
}

bool ParseOverflowMethod(const char* pszLine, int& nLinePos, int& nOut)
{
    return ParseName(pszLine, nLinePos, kOverflowNames, nOut);
}

bool ParseFilterName(const char* pszLine, int& nLinePos, int& nOut)
{
    return ParseName(pszLine, nLinePos, kFilterNames, nOut);
}

bool ParseColor(const char* pszLine, int& nLinePos, BYTE& r, BYTE& g, BYTE& b)
{
    // All three numbers are read before any output is written, so a missing blue leaves r, g and b
    // as they were.
    int n[3];
    for (int i = 0; i < 3; ++i)
        if (!NextTokenInt(pszLine, nLinePos, n[i]))
            return false;
    r = ClampByte(n[0]);
    g = ClampByte(n[1]);
    b = ClampByte(n[2]);
    return true;
}

bool ParseRect(const char* pszLine, int& nLinePos, int& x1, int& y1, int& x2, int& y2, int nMinX, int nMinY,
               int nMaxX, int nMaxY)
{
    int n[4];
    for (int i = 0; i < 4; ++i)
        if (!NextTokenInt(pszLine, nLinePos, n[i]))
            return false;
    // The values are put in order first and then limited. With limits 0..5, the numbers 10 3 2 8
    // give x1=2, y1=3, x2=5, y2=5. The numbers 7 0 9 0 give x1=7 and x2=5, leaving x1 > x2.
    x1 = n[0] < n[2] ? n[0] : n[2];
    x2 = n[0] < n[2] ? n[2] : n[0];
    y1 = n[1] < n[3] ? n[1] : n[3];
    y2 = n[1] < n[3] ? n[3] : n[1];
    if (x1 < nMinX)
        x1 = nMinX;
    if (y1 < nMinY)
        y1 = nMinY;
    if (x2 > nMaxX)
        x2 = nMaxX;
    if (y2 > nMaxY)
        y2 = nMaxY;
    return true;
}
