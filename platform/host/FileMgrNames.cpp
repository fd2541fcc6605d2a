// Item names: UTF-16 names to and from the host's UTF-8 names, target paths under a given
// name, and unique names for temporary items.
#include "platform/host/FileMgrItems.h"

#include <cstdio>
#include <cstring>

using namespace FileMgrHost;

namespace
{
// Encodes a code point as one to four UTF-8 bytes chosen by its range; U+00E9 becomes C3 A9 and
// U+20AC becomes E2 82 AC. From UnicodeToName the largest value is U+10FFFF.
void AppendUtf8(std::string& str, uint32_t nCode)
{
    if (nCode < 0x80)
        str += (char)nCode;
    else if (nCode < 0x800)
    {
        str += (char)(0xC0 | (nCode >> 6));
        str += (char)(0x80 | (nCode & 0x3F));
    }
    else if (nCode < 0x10000)
    {
        str += (char)(0xE0 | (nCode >> 12));
        str += (char)(0x80 | ((nCode >> 6) & 0x3F));
        str += (char)(0x80 | (nCode & 0x3F));
    }
    else
    {
        str += (char)(0xF0 | (nCode >> 18));
        str += (char)(0x80 | ((nCode >> 12) & 0x3F));
        str += (char)(0x80 | ((nCode >> 6) & 0x3F));
        str += (char)(0x80 | (nCode & 0x3F));
    }
}

} // namespace

namespace FileMgrHost
{
short TargetPath(const std::string& strSource, const std::string& strFolder, uint32_t nLength,
                 const uint16_t* pName, std::string& strTarget)
{
    std::string strName = LastComponent(strSource);
    // Without a name (null or zero length) the source keeps its last component, so a move keeps
    // the item's own name.
    if (pName && nLength != 0)
    {
        char szName[kFsNameSize];
        short nErr = UnicodeToName(nLength, pName, 0xFFFF, false, szName);
        if (nErr != kFsOk)
            return nErr;
        strName = szName;
        // A converted name must also pass FsIsPlainName before it is joined to the folder.
        if (!FsIsPlainName(strName))
            return kFsErrBadName;
    }
    strTarget = FsJoin(strFolder, strName);
    return kFsOk;
}
} // namespace FileMgrHost

// hint and isVolume are ignored. out is emptied before any conversion, so every failure after the
// parameter check leaves an empty string.
short UnicodeToName(uint32_t length, const uint16_t* name, uint32_t /*hint*/, bool /*isVolume*/, char* out)
{
    if (!out || (!name && length))
        return kFsErrParam;
    out[0] = 0;
    // Every unit takes a byte at least: more than 255 never fits.
    if (length >= (uint32_t)kFsNameSize)
        return kFsErrBadName;
    std::string str;
    for (uint32_t n = 0; n < length; ++n)
    {
        uint32_t nCode = name[n];
        // A high surrogate followed by a low one joins into one code point: D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = U+1F600. A surrogate without its partner becomes
        // U+FFFD.
        if (nCode >= 0xD800 && nCode < 0xDC00 && n + 1 < length && name[n + 1] >= 0xDC00 && name[n + 1] < 0xE000)
            nCode = 0x10000 + ((nCode - 0xD800) << 10) + (name[++n] - 0xDC00);
        else if (nCode >= 0xD800 && nCode < 0xE000)
            nCode = 0xFFFD;
        // NUL and '/' cannot appear in a host name component, so they fail the whole name rather
        // than being replaced.
        if (nCode == 0 || nCode == '/')
            return kFsErrBadName;
        AppendUtf8(str, nCode);
    }
    // The unit count was checked before the loop, but one unit can take up to three bytes and a
    // pair four, so the encoded size is checked again against the buffer.
    if (str.size() >= (size_t)kFsNameSize)
        return kFsErrBadName;
    memcpy(out, str.c_str(), str.size() + 1);
    return kFsOk;
}

// Decodes UTF-8 into at most 255 UTF-16 units. A byte that starts no sequence becomes U+FFFD on
// its own; a sequence cut short becomes U+FFFD, and the byte that broke it is read again as the
// start of the next character.
short NameToUnicode(const char* name, uint32_t /*hint*/, UniStr255* out)
{
    if (!name || !out)
        return kFsErrParam;
    out->length = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(name);
    uint32_t nUnits = 0;
    while (*p)
    {
        uint32_t nCode = 0xFFFD;
        int nMore = 0;
        if (*p < 0x80)
            nCode = *p;
        else if ((*p & 0xE0) == 0xC0)
            nCode = *p & 0x1F, nMore = 1;
        else if ((*p & 0xF0) == 0xE0)
            nCode = *p & 0x0F, nMore = 2;
        else if ((*p & 0xF8) == 0xF0)
            nCode = *p & 0x07, nMore = 3;
        ++p;
        for (int n = 0; n < nMore; ++n)
        {
            // The terminating NUL also fails this test, so a sequence cut off by the string's end
            // stops there.
            if ((*p & 0xC0) != 0x80)
            {
                nCode = 0xFFFD;
                break;
            }
            nCode = (nCode << 6) | (*p++ & 0x3F);
        }
        // Four-byte leads can reach past the Unicode range; such values become U+FFFD.
        if (nCode > 0x10FFFF)
            nCode = 0xFFFD;
        // Code points beyond 0xFFFF are split into a surrogate pair: U+1F600 gives 0xF600, so D800
        // + 0x3D = D83D and DC00 + 0x200 = DE00.
        if (nCode >= 0x10000)
        {
            // A name needing more than 255 units fails as a whole, and out->length stays 0.
            if (nUnits + 2 > 255)
                return kFsErrBadName;
            out->unicode[nUnits++] = (uint16_t)(0xD800 + ((nCode - 0x10000) >> 10));
            out->unicode[nUnits++] = (uint16_t)(0xDC00 + ((nCode - 0x10000) & 0x3FF));
        }
        else
        {
            if (nUnits + 1 > 255)
                return kFsErrBadName;
            out->unicode[nUnits++] = (uint16_t)nCode;
        }
    }
    out->length = (uint16_t)nUnits;
    return kFsOk;
}

// Both folders must be folders before any name is tried; folder2 may be null. Each try formats the
// seed in eight hex digits, so seed 0x1F gives "0000001F".
short MakeUniqueName(uint32_t* seed, const FSRef* folder1, const FSRef* folder2, UniStr255* name)
{
    if (!seed || !name)
        return kFsErrParam;
    Item itemFolder1, itemFolder2;
    short nErr = FolderPath(folder1, itemFolder1);
    if (nErr == kFsOk && folder2)
        nErr = FolderPath(folder2, itemFolder2);
    if (nErr != kFsOk)
        return nErr;
    for (int nTry = 0; nTry < 100000; ++nTry)
    {
        char szName[16];
        snprintf(szName, sizeof(szName), "%08X", *seed);
        // The seed advances after every try, so a later call with the same seed continues past
        // names already handed out.
        ++*seed;
        struct stat st;
        // A name is taken when lstat finds anything under it, a dangling link included, in either
        // folder; after 100000 taken names the call gives kFsErrDuplicate.
        bool bTaken = lstat(FsJoin(itemFolder1.strPath, szName).c_str(), &st) == 0
            || (folder2 && lstat(FsJoin(itemFolder2.strPath, szName).c_str(), &st) == 0);
        if (!bTaken)
            return NameToUnicode(szName, 0xFFFF, name);
    }
    return kFsErrDuplicate;
}
