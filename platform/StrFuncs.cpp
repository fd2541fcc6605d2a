// Bounded string helpers. See StrFuncs.h.
#include "platform/StrFuncs.h"

#include <cstring>

char* StrCopyN(char* dst, const char* src, int size)
{
    if (size < 1)
        return dst;
    strncpy(dst, src ? src : "", (size_t)size);
    dst[size - 1] = '\0';
    return dst;
}

char* StrCatN(char* dst, const char* src, int size)
{
    if (size < 1)
        return dst;
    // The text already in dst may fill the whole buffer without a terminator: never read
    // past size bytes of it.
    size_t nHave = strnlen(dst, (size_t)size);
    if (src && nHave < (size_t)size - 1)
    {
        size_t nRoom = (size_t)size - 1 - nHave;
        size_t nAdd = strnlen(src, nRoom);
        memcpy(dst + nHave, src, nAdd);
        dst[nHave + nAdd] = '\0';
    }
    dst[size - 1] = '\0';
    return dst;
}

unsigned int StrLength(const unsigned char* p)
{
    return p[0];
}
