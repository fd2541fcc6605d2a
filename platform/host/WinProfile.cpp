/*
 * Keeps profile and preference strings in one CHostProfileStore, created on first use and used
 * only under g_mutex. Profile calls store under "section:key" and preference calls under the key
 * itself. The file argument is ignored, so every file shares one store. SetPreferencesPath drops
 * the store, and the next call opens the new location.
 */
#include "platform/WinProfile.h"

#include "platform/host/CHostProfileStore.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace
{
std::mutex g_mutex;
std::unique_ptr<CHostProfileStore> g_pStore;
std::string g_strPath;  // empty: the default location

// The caller must hold g_mutex; the store is built on first use at g_strPath, or at the default
// path when that is empty.
CHostProfileStore& Store()
{
    if (!g_pStore)
        g_pStore.reset(new CHostProfileStore(g_strPath.empty() ? CHostProfileStore::GetDefaultPath()
                                                               : g_strPath));
    return *g_pStore;
}

// Forms "section:key"; false when either is missing or the key would be too long.
bool MakeKey(LPCTSTR pszSection, LPCTSTR pszKey, std::string& strKey)
{
    if (!pszSection || !pszKey)
        return false;
    char szKey[PROFILE_MAX_KEY + 1];
    // snprintf returns the length it would have written, so an over-long key shows as nLength
    // above PROFILE_MAX_KEY: with a limit of 3, "A" and "bc" give 4 and are refused.
    int nLength = snprintf(szKey, sizeof(szKey), "%s:%s", pszSection, pszKey);
    if (nLength < 0 || nLength > PROFILE_MAX_KEY)
        return false;
    strKey.assign(szKey, (size_t)nLength);
    return true;
}

// A whole decimal number within 32 bits: an optional sign, then digits only.
bool ParseDecimal(const std::string& strText, INT& nValue)
{
    const char* p = strText.c_str();
    // One sign is allowed; "+" or "-" alone fails at the next check, which needs a digit.
    if (*p == '+' || *p == '-')
        p++;
    if (*p < '0' || *p > '9')
        return false;
    for (const char* q = p; *q; q++)
        if (*q < '0' || *q > '9')
            return false;
    // strlen stops at an embedded NUL, so a shorter count means text was hidden after one: "12\0x"
    // has size 4 but strlen 2.
    if (strText.size() != strlen(strText.c_str()))
        return false;
    errno = 0;
    char* pEnd = nullptr;
    long long llValue = strtoll(strText.c_str(), &pEnd, 10);
    // Digits beyond 32 bits are refused: "2147483648" exceeds INT_MAX, and longer runs set ERANGE.
    if (errno != 0 || *pEnd != '\0' || llValue < INT_MIN || llValue > INT_MAX)
        return false;
    nValue = (INT)llValue;
    return true;
}
}

INT GetPrivateProfileInt(LPCTSTR pszSection, LPCTSTR pszKey, INT nDefault, LPCTSTR pszFile)
{
    (void)pszFile;
    std::string strKey, strValue;
    if (!MakeKey(pszSection, pszKey, strKey))
        return nDefault;
    // The lock is taken only once the key is formed; a missing or non-numeric value gives
    // nDefault.
    std::lock_guard<std::mutex> lock(g_mutex);
    INT nValue;
    if (Store().Get(strKey, strValue) && ParseDecimal(strValue, nValue))
        return nValue;
    return nDefault;
}

namespace
{
// The stored value is used only if it fits whole; otherwise the default is copied, truncated. With
// dwSize 4, stored "hello" and default "abcdef", the result is "abc" and 3 is returned.
DWORD CopyStoredOrDefault(const std::string& strKey, bool bKeyOk, LPCTSTR pszDefault, LPTSTR pszBuffer,
                          DWORD dwSize)
{
    if (!pszBuffer || dwSize == 0)
        return 0;
    std::string strValue;
    bool bFound = false;
    if (bKeyOk)
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        bFound = Store().Get(strKey, strValue);
    }
    // A value with a NUL in it cannot reach the caller whole: it counts as not fitting.
    if (bFound && strValue.size() < dwSize && strValue.find('\0') == std::string::npos)
    {
        memcpy(pszBuffer, strValue.c_str(), strValue.size() + 1);
        return (DWORD)strValue.size();
    }
    const char* pszText = pszDefault ? pszDefault : "";
    size_t nLength = strlen(pszText);
    if (nLength >= dwSize)
        nLength = dwSize - 1;
    memcpy(pszBuffer, pszText, nLength);
    pszBuffer[nLength] = '\0';
    return (DWORD)nLength;
}

// The same length limit as the combined key, but with no section prefix.
bool PlainKey(LPCTSTR pszKey, std::string& strKey)
{
    if (!pszKey || strlen(pszKey) > PROFILE_MAX_KEY)
        return false;
    strKey = pszKey;
    return true;
}
}

DWORD GetPrivateProfileString(LPCTSTR pszSection, LPCTSTR pszKey, LPCTSTR pszDefault,
                              LPTSTR pszBuffer, DWORD dwSize, LPCTSTR pszFile)
{
    (void)pszFile;
    std::string strKey;
    bool bKeyOk = MakeKey(pszSection, pszKey, strKey);
    return CopyStoredOrDefault(strKey, bKeyOk, pszDefault, pszBuffer, dwSize);
}

DWORD GetPreferenceString(LPCTSTR pszKey, LPCTSTR pszDefault, LPTSTR pszBuffer, DWORD dwSize)
{
    std::string strKey;
    bool bKeyOk = PlainKey(pszKey, strKey);
    return CopyStoredOrDefault(strKey, bKeyOk, pszDefault, pszBuffer, dwSize);
}

BOOL WritePreferenceString(LPCTSTR pszKey, LPCTSTR pszValue)
{
    std::string strKey;
    if (!pszValue || !PlainKey(pszKey, strKey))
        return FALSE;
    std::lock_guard<std::mutex> lock(g_mutex);
    return Store().Set(strKey, pszValue) ? TRUE : FALSE;
}

BOOL WritePrivateProfileString(LPCTSTR pszSection, LPCTSTR pszKey, LPCTSTR pszValue,
                               LPCTSTR pszFile)
{
    (void)pszFile;
    std::string strKey;
    if (!pszValue || !MakeKey(pszSection, pszKey, strKey))
        return FALSE;
    std::lock_guard<std::mutex> lock(g_mutex);
    return Store().Set(strKey, pszValue) ? TRUE : FALSE;
}

void BeginProfileBatch()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Store().BeginBatch();
}

BOOL CommitProfileBatch()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return Store().CommitBatch() ? TRUE : FALSE;
}

// Creates the store if none exists yet; a path that does not fit with its terminator gives an
// empty buffer and 0.
DWORD GetPreferencesPath(LPTSTR pszBuffer, DWORD dwSize)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const std::string& strPath = Store().GetPath();
    if (!pszBuffer || dwSize == 0)
        return 0;
    if (strPath.size() >= dwSize)
    {
        pszBuffer[0] = '\0';
        return 0;
    }
    memcpy(pszBuffer, strPath.c_str(), strPath.size() + 1);
    return (DWORD)strPath.size();
}

BOOL CanWritePreferences()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return Store().CanWrite() ? TRUE : FALSE;
}

// Null or empty restores the default location; the next call reopens the store there.
void SetPreferencesPath(LPCTSTR pszPath)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_strPath = pszPath ? pszPath : "";
    g_pStore.reset();
}
