// The preference file: the bytes become the player's preference file (in a folder of this
// process's own, made at start), then the game's reads run over it as start-up runs them:
// the user list and its profiles, the current player, the display options.
#include "game/shell/player/CUserList.h"
#include "game/shell/core/ShellGlobals.h"
#include "platform/WinProfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace
{
std::string g_strFolder;
std::string g_strFile;

void RemoveFolder()
{
    remove(g_strFile.c_str());
    remove((g_strFolder + "/Quorvel").c_str());
    remove(g_strFolder.c_str());
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* pszTmp = getenv("TMPDIR");
    std::string strTemplate = std::string(pszTmp && *pszTmp ? pszTmp : "/tmp") + "/quorvel-fuzz-prefs-XXXXXX";
    std::string strBuffer = strTemplate;
    if (!mkdtemp(&strBuffer[0]))
        return 0;
    g_strFolder = strBuffer;
    g_strFile = g_strFolder + "/Quorvel/preferences";
    setenv("XDG_CONFIG_HOME", g_strFolder.c_str(), 1);
    atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (g_strFolder.empty())
        return 0;
    mkdir((g_strFolder + "/Quorvel").c_str(), 0700); // there after the first input
    FILE* pFile = fopen(g_strFile.c_str(), "wb");
    if (!pFile)
        return 0;
    fwrite(pData, 1, nSize, pFile);
    fclose(pFile);
    CUserList users;
    users.Load("Quorvel.ini");
    for (int n = 0; n < users.GetNumUsers(); ++n)
        users.FindByGuid(users.GetUser(n)->Guid);
    char szValue[64];
    GetPrivateProfileString("Display", "FullScreen", "1", szValue, (DWORD)sizeof(szValue), "Quorvel.ini");
    GetPrivateProfileInt("Internal", "EnableLogging", 0, "Quorvel.ini");
    return 0;
}
