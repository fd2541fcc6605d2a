// The shell's small library.
#include "game/shell/util/GameUtil.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "data/CZorInfo.h"
#include "framework/CZorLog.h"
#include "game/shell/core/ShellGlobals.h"
#include "platform/WinProfile.h"

namespace
{
// The cut is by bytes, so a UTF-8 character may be split, unlike CopyTextCut. Callers pass a
// non-null source and nSize of at least 1.
void CopyCut(char* pszDest, int nSize, const char* pszSource)
{
    size_t nLen = strlen(pszSource);
    if (nLen > (size_t)(nSize - 1))
        nLen = (size_t)(nSize - 1);
    memcpy(pszDest, pszSource, nLen);
    pszDest[nLen] = 0;
}
} // namespace

// The default goes in first so the buffer already holds it when any later step fails. For example,
// nSize 4 and the text "Hello" give "Hel" and a return of 3.
int GetText(const char* pszId, char* pszBuffer, int nSize, const char* pszDefault)
{
    if (!pszBuffer || nSize <= 0)
        return 0;
    CopyCut(pszBuffer, nSize, pszDefault ? pszDefault : "");
    if (!pszId)
        return 0;
    const char* pszText = GetInfoTextById("string", pszId, "val", nullptr);
    if (!pszText)
        return 0;
    CopyCut(pszBuffer, nSize, pszText);
    return (int)strlen(pszBuffer);
}

// With nSize 0 the buffer is left untouched and only the pointer is returned. The returned pointer
// is the info set's own uncut text, not the buffer.
const char* CopyInfoString(char* pszBuffer, int nSize, const char* pszType, const char* pszParam,
                           const char* pszDefault)
{
    if (!pszBuffer || nSize < 0)
        return nullptr;
    const char* pszText = g_ZorInfo.GetString(pszType, nullptr, nullptr, pszParam, pszDefault, true);
    if (nSize > 0)
        CopyCut(pszBuffer, nSize, pszText ? pszText : "");
    return pszText;
}

bool GetInfoBool(const char* pszType, const char* pszParam, bool bDefault)
{
    return g_ZorInfo.GetBool(pszType, nullptr, nullptr, pszParam, bDefault, true);
}

int GetInfoInt(const char* pszType, const char* pszParam, int nDefault)
{
    return g_ZorInfo.GetInt(pszType, nullptr, nullptr, pszParam, nDefault, true);
}

const char* GetInfoTextById(const char* pszType, const char* pszId, const char* pszParam,
                            const char* pszDefault)
{
    return g_ZorInfo.GetString(pszType, "ID", pszId, pszParam, pszDefault, true);
}

void LogPrintf(const char* pszFormat, ...)
{
    // With logging off it returns before formatting, so disabled log calls cost no formatting.
    if (!g_bLoggingOn || !pszFormat)
        return;
    char szLine[kLogLineSize];
    va_list args;
    va_start(args, pszFormat);
    // vsnprintf cuts to kLogLineSize - 1 characters and always terminates the line.
    vsnprintf(szLine, sizeof(szLine), pszFormat, args);
    va_end(args);
    g_GameLog.Write(szLine);
}

bool WriteProfileText(const char* pszSection, const char* pszKey, const char* pszValue, const char* pszFile)
{
    if (WritePrivateProfileString(pszSection, pszKey, pszValue, pszFile))
        return true;
    // Null section or key names are logged as empty strings, so the failure is recorded in every
    // case.
    LogPrintf("Could not write %s/%s\n", pszSection ? pszSection : "", pszKey ? pszKey : "");
    return false;
}

bool WritePrivateProfileInt(const char* pszSection, const char* pszKey, int nValue, const char* pszFile)
{
    // 16 bytes hold the longest int text, "-2147483648", which is 11 characters plus the
    // terminator.
    char szValue[16];
    snprintf(szValue, sizeof(szValue), "%i", nValue);
    return WriteProfileText(pszSection, pszKey, szValue, pszFile);
}

bool ReadRegistryString(const char* pszKey, const char* pszFolder, char* pszBuffer, int nSize)
{
    if (!pszKey || !pszBuffer || nSize <= 0)
        return false;
    // With the empty default, an absent key leaves the buffer empty. The call's result is not
    // checked, so the function reports true either way.
    GetPrivateProfileString(pszFolder, pszKey, "", pszBuffer, (DWORD)nSize, g_szSettingsFile);
    return true;
}

bool WriteRegistryString(const char* pszKey, const char* pszFolder, const char* pszText)
{
    if (!pszKey || !pszText)
        return false;
    return WriteProfileText(pszFolder, pszKey, pszText, g_szSettingsFile);
}

bool ExportResourceToFile(HWND, const char*, const char*, const char*)
{
    return true;
}

bool CustomChannelIdLookup()
{
    return false;
}

// Only ASCII letters, digits, '_' and '-' pass, so "en_US" is accepted, while "en US" and any
// UTF-8 multi-byte letter are rejected.
bool IsValidLanguageName(const char* pszName)
{
    if (!pszName)
        return false;
    size_t nLen = strlen(pszName);
    if (nLen < 1 || nLen > (size_t)kMaxLanguageName)
        return false;
    for (size_t i = 0; i < nLen; ++i)
    {
        char c = pszName[i];
        bool bOk = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                   c == '-';
        if (!bOk)
            return false;
    }
    return true;
}

// The loop counts characters by their lead bytes and stops at the byte limit or at the character
// limit. For example, "aé" (61 C3 A9) with nSize 3 stops at nLen 2, where byte A9 is a
// continuation byte. The back-off then returns to nLen 1, leaving "a" and a return of 1.
int CopyTextCut(char* pszDest, int nSize, const char* pszSource, int nMaxChars)
{
    if (!pszDest || !pszSource || nSize <= 0)
        return 0;
    int nLen = 0;
    int nChars = 0;
    while (pszSource[nLen] && nLen < nSize - 1)
    {
        // A character's continuation bytes are 10xxxxxx: count the lead bytes only.
        if (((unsigned char)pszSource[nLen] & 0xC0) != 0x80)
        {
            // This break falls on a lead byte, so stopping for the character limit never leaves a
            // split character.
            if (nMaxChars >= 0 && nChars == nMaxChars)
                break;
            ++nChars;
        }
        ++nLen;
    }
    // A cut inside a character drops the whole character.
    if (pszSource[nLen] && ((unsigned char)pszSource[nLen] & 0xC0) == 0x80)
        while (nLen > 0 && ((unsigned char)pszSource[nLen] & 0xC0) == 0x80)
            --nLen;
    // At this point nLen ends just before a lead byte or the terminator, so only whole characters
    // are copied.
    memcpy(pszDest, pszSource, (size_t)nLen);
    pszDest[nLen] = 0;
    return nLen;
}
