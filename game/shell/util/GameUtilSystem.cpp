// The shell library's registry numbers, files, browser, waits, click block, sound fade and
// text resources.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellGlobals.h"
#include "game/shell/util/GameUtil.h"
#include "lib/ZorStd/ZorFile.h"
#include "orv32/COrv.h"
#include "orv32/CSound.h"
#include "orv32/CSoundMgr.h"
#include "platform/PathUtil.h"
#include "platform/WinClock.h"
#include "platform/WinDialogs.h"
#include "platform/WinProfile.h"
#include "platform/WinShell.h"
#include "platform/WinWindow.h"

namespace
{
// Longest registry number text read, terminator included.
const int kRegistryIntSize = 60;
// One spin of WaitFor.
const DWORD kWaitSpinMs = 5;
// FadeSoundAndWait's target volume in percent.
const int kFadeTargetPercent = 20;

// The path of an item of the resources folder (without the "/" the folder call appends).
bool GetResourceFilePath(const char* pszName, char* pszPath, int nSize)
{
    // A length above 1 is required, so a lone "/" is kept rather than emptied.
    if (!GetResourcePath(pszName, pszPath, nSize))
        return false;
    size_t nLen = strlen(pszPath);
    if (nLen > 1 && pszPath[nLen - 1] == '/')
        pszPath[nLen - 1] = 0;
    return true;
}

bool IsUrlSchemeAccepted(const char* pszUrl)
{
    // The compared lengths include the colon, so "httpx:" fails while "HTTPS:" is accepted.
    return strncasecmp(pszUrl, "http:", 5) == 0 || strncasecmp(pszUrl, "https:", 6) == 0;
}
} // namespace

bool WriteRegistryInt(const char* pszKey, const char* pszFolder, int nValue)
{
    if (!pszKey)
        return false;
    return WritePrivateProfileInt(pszFolder, pszKey, nValue, g_szSettingsFile);
}

// nDefault is not used. An absent or non-numeric value reads as "" and strtol gives 0, and a null
// key also gives 0.
int ReadRegistryInt(const char* pszKey, const char* pszFolder, int /*nDefault*/)
{
    char szValue[kRegistryIntSize];
    if (!ReadRegistryString(pszKey, pszFolder, szValue, sizeof(szValue)))
        return 0;
    long nValue = strtol(szValue, nullptr, 10);
    // long may be wider than int, so out-of-range texts are clamped. For example, "99999999999"
    // gives INT32_MAX.
    if (nValue > INT32_MAX)
        return INT32_MAX;
    if (nValue < INT32_MIN)
        return INT32_MIN;
    return (int)nValue;
}

BYTE* LoadFixFile(HWND, const char*, const char*, DWORD* pdwSize)
{
    // The size is zeroed first so every failure path leaves it at 0.
    if (pdwSize)
        *pdwSize = 0;
    char szPath[kShellPathSize];
    if (!GetResourceFilePath("Quorvel.fix", szPath, sizeof(szPath)))
        return nullptr;
    DWORD dwSize = 0;
    BYTE* pData = ReadWholeFile(szPath, kMaxFixFileSize, &dwSize);
    if (!pData)
    {
        LogPrintf("Could not read the fix-up file %s\n", szPath);
        return nullptr;
    }
    if (pdwSize)
        *pdwSize = dwSize;
    return pData;
}

bool LaunchURL(const char* pszUrl)
{
    if (!pszUrl || !IsUrlSchemeAccepted(pszUrl))
        return false;
    size_t nLen = 0;
    // Blanks, control characters and DEL are rejected. The length test fires on the 256th
    // character (index 255), so a text of exactly kMaxUrlLength characters passes.
    for (const unsigned char* p = (const unsigned char*)pszUrl; *p; ++p, ++nLen)
        if (*p <= ' ' || *p == 0x7F || nLen >= (size_t)kMaxUrlLength)
            return false;
    return OpenURLOrDocument(pszUrl) != FALSE;
}

bool WaitFor(DWORD dwMs)
{
    DWORD dwStart = timeGetTime();
    // The unsigned difference stays correct across the clock's wrap. The 5 ms spins mean the wait
    // can run past dwMs by up to one spin, and dwMs 0 returns at once.
    while (timeGetTime() - dwStart < dwMs)
    {
        if (g_pOrv && g_pOrv->GetSoundMgr())
            g_pOrv->GetSoundMgr()->UpdateEffects();
        Sleep(kWaitSpinMs);
    }
    return false;
}

void BlockPlayClicksFor(DWORD dwMs)
{
    // The sum wraps modulo 2^32, so a result of 0 is possible and is moved to 1.
    g_dwPlayClickBlockDeadline = timeGetTime() + dwMs;
    // 0 stands for "no block".
    if (g_dwPlayClickBlockDeadline == 0)
        g_dwPlayClickBlockDeadline = 1;
}

bool IsPlayClickBlocked()
{
    // A signed difference: the tick wraps after 2^32 ms, and a deadline set just before the
    // wrap still lies ahead of a tick just after it.
    return g_dwPlayClickBlockDeadline != 0 && (int32_t)(timeGetTime() - g_dwPlayClickBlockDeadline) <= 0;
}

// The check is by opening for reading, so a file that exists but cannot be read reports false.
bool FileExists(const char* pszPath)
{
    if (!pszPath)
        return false;
    FILE* pFile = fopen(pszPath, "rb");
    if (!pFile)
        return false;
    fclose(pFile);
    return true;
}

void FadeSoundAndWait(const char* pszName, DWORD dwMs)
{
    if (!pszName || !g_pOrv || !g_pOrv->GetSoundMgr() || !CSoundMgr::IsSoundEnabled())
        return;
    CSound* pSound = g_pOrv->GetSoundMgr()->FindSound(pszName);
    if (!pSound || !pSound->IsPlaying())
        return;
    // The wait runs only after a fade has started, so every early return above skips it.
    pSound->FadeVolume(kFadeTargetPercent, dwMs, FALSE);
    WaitFor(dwMs);
}

char* LoadTextResource(void*, const char* pszName)
{
    if (!pszName)
        return nullptr;
    char szFile[kShellPathSize];
    int nLen = snprintf(szFile, sizeof(szFile), "%s.txt", pszName);
    // A name whose "<name>.txt" would not fit returns null instead of looking up a cut name.
    if (nLen < 0 || nLen >= (int)sizeof(szFile))
        return nullptr;
    char szPath[kShellPathSize];
    if (!GetResourceFilePath(szFile, szPath, sizeof(szPath)))
        return nullptr;
    DWORD dwSize = 0;
    BYTE* pData = ReadWholeFile(szPath, kMaxTextResourceSize, &dwSize);
    if (!pData)
        return nullptr;
    // The value-initialized block zero-fills the padding, so the text is terminated even when the
    // file holds no zero byte. Readers may also look up to kTextResourcePadding bytes past the
    // content.
    char* pszText = new char[(size_t)dwSize + kTextResourcePadding]();
    memcpy(pszText, pData, dwSize);
    delete[] pData;
    return pszText;
}

void FreeTextResource(char* pszText)
{
    delete[] pszText;
}

bool SetTitleFromTextResource(void*, HWND hWnd, const char* pszName)
{
    // The window is checked before the file is read, so nothing is loaded for a window that is
    // gone.
    if (!hWnd || !IsWindow(hWnd))
        return false;
    char* pszText = LoadTextResource(nullptr, pszName);
    if (!pszText)
        return false;
    bool bOk = SetWindowText(hWnd, pszText) != FALSE;
    FreeTextResource(pszText);
    return bOk;
}

bool SetDlgItemTitleFromTextResource(void*, HWND hDlg, int nId, const char* pszName)
{
    // The item must exist before the text is loaded. The result of SetDlgItemText is not checked,
    // so a successful load returns true.
    if (!GetDlgItem(hDlg, nId))
        return false;
    char* pszText = LoadTextResource(nullptr, pszName);
    if (!pszText)
        return false;
    SetDlgItemText(hDlg, nId, pszText);
    FreeTextResource(pszText);
    return true;
}
