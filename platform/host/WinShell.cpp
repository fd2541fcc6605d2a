/*
 * Shell services for the host: cursor visibility through SDL, and opening an address or local file
 * through a replaceable launcher after filtering. It also loads strings.txt from the resources
 * folder into the string table.
 */
#include "platform/WinShell.h"

#include "platform/CString.h"
#include "platform/WinStringTable.h"
#include "platform/host/CHostFolders.h"
#include "platform/host/CHostLauncher.h"

#include <SDL.h>

#include <atomic>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

namespace
{
bool g_bCursorVisible = true;
std::atomic<CUrlLauncher*> g_pLauncher{nullptr};

bool IsAcceptedAddress(const char* pszText)
{
    static const char* const s_schemes[] = {"http://", "https://", "mailto:"};
    bool bScheme = false;
    for (const char* pszScheme : s_schemes)
    {
        size_t nLength = strlen(pszScheme);
        if (strncasecmp(pszText, pszScheme, nLength) == 0 && pszText[nLength] != '\0')
            bScheme = true;
    }
    if (!bScheme)
        return false;
    for (const unsigned char* p = (const unsigned char*)pszText; *p; p++)
        if (*p <= 0x20 || *p == 0x7F)
            return false;
    return true;
}

// Only absolute paths pass, and stat follows links, so a symbolic link to a regular file is
// accepted.
bool IsExistingFile(const char* pszText)
{
    struct stat st;
    return pszText[0] == '/' && stat(pszText, &st) == 0 && S_ISREG(st.st_mode);
}
}

void SetCursorVisible(bool bShow)
{
    // The remembered state, visible at start, skips repeated SDL calls.
    if (bShow == g_bCursorVisible)
        return;
    SDL_ShowCursor(bShow ? SDL_ENABLE : SDL_DISABLE);
    g_bCursorVisible = bShow;
}

void SetUrlLauncher(CUrlLauncher* pLauncher)
{
    g_pLauncher.store(pLauncher);
}

BOOL OpenURLOrDocument(LPCTSTR pszText)
{
    if (!pszText || !(IsAcceptedAddress(pszText) || IsExistingFile(pszText)))
        return FALSE;
    CUrlLauncher* pLauncher = g_pLauncher.load();
    return (pLauncher ? *pLauncher : CHostLauncher::Get()).Launch(pszText) ? TRUE : FALSE;
}

void InitNibResources()
{
    CString strFolder = CHostFolders::GetResourcesFolder();
    if (strFolder.IsEmpty())
        return;
    CString strPath = strFolder + "strings.txt";
    LoadStringFile(strPath);
}
