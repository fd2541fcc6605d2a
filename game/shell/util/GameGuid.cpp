// GUID texts over the platform's identifier generator.
#include "game/shell/util/GameGuid.h"

#include <cstdio>
#include <cstring>

#include "platform/WinGuid.h"

namespace
{
// Each of the first three groups holds 4, 2 and 2 bytes, and each of the last eight holds one
// byte, so each maximum is twice its byte count.
const int kGuidGroups = 11;
// The most hex digits each group may have.
const int kGroupMaxDigits[kGuidGroups] = {8, 4, 4, 2, 2, 2, 2, 2, 2, 2, 2};
} // namespace

// The %X fields drop leading zeros, so bytes 01 00 00 00 give the first group "1". The longest
// text is 32 digits, 10 dashes and 2 braces plus the terminator, which is exactly kGuidTextSize,
// so snprintf never cuts it.
bool FormatGuidString(const BYTE* abUuid, char* pszBuffer, bool bPlain)
{
    if (!abUuid || !pszBuffer)
        return false;
    // For example, bytes 78 56 34 12 give 0x12345678 and print "12345678".
    unsigned nFirst = (unsigned)abUuid[0] | (unsigned)abUuid[1] << 8 | (unsigned)abUuid[2] << 16 |
                      (unsigned)abUuid[3] << 24;
    unsigned nSecond = (unsigned)abUuid[4] | (unsigned)abUuid[5] << 8;
    unsigned nThird = (unsigned)abUuid[6] | (unsigned)abUuid[7] << 8;
    snprintf(pszBuffer, kGuidTextSize, "%s%X-%X-%X-%X-%X-%X-%X-%X-%X-%X-%X%s", bPlain ? "" : "{",
             nFirst, nSecond, nThird, abUuid[8], abUuid[9], abUuid[10], abUuid[11], abUuid[12],
             abUuid[13], abUuid[14], abUuid[15], bPlain ? "" : "}");
    return true;
}

bool MakeGuidString(char* pszBuffer, bool bPlain)
{
    if (!pszBuffer)
        return false;
    BYTE abUuid[kUuidBytes];
    if (!CreateNewUuid(abUuid))
        return false;
    return FormatGuidString(abUuid, pszBuffer, bPlain);
}

bool IsValidGuidString(const char* pszText)
{
    if (!pszText)
        return false;
    const char* p = pszText;
    for (int nGroup = 0; nGroup < kGuidGroups; ++nGroup)
    {
        // A separator must come before each group after the first. The string's end fails here
        // too, so a text with too few groups is rejected.
        if (nGroup > 0 && *p++ != '-')
            return false;
        int nDigits = 0;
        // Only upper-case digits count, and a leading '{' gives a group of zero digits. The braced
        // form and lower-case texts are therefore rejected.
        while ((*p >= '0' && *p <= '9') || (*p >= 'A' && *p <= 'F'))
        {
            ++p;
            if (++nDigits > kGroupMaxDigits[nGroup])
                return false;
        }
        if (nDigits == 0)
            return false;
    }
    // Anything after the eleventh group, such as a closing brace, makes the text invalid.
    return *p == 0;
}
