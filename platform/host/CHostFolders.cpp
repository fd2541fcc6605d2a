// Folder lookup: the executable's folder from /proc/self/exe, XDG variables for data.
#include "platform/host/CHostFolders.h"

#include "platform/host/HostFsUtil.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::mutex g_mutex;
std::string g_strResources; // set by a test or the program; empty: default
std::string g_strData;
std::string g_strExe; // set by a test; empty: the real executable's folder

std::string WithSlash(const char* pszPath)
{
    std::string str = pszPath;
    if (str.empty() || str.back() != '/')
        str += '/';
    return str;
}

bool IsFolder(const std::string& strPath)
{
    struct stat st;
    return stat(strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ExecutableFolder()
{
    char szExe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", szExe, sizeof(szExe) - 1);
    if (n <= 0)
        return "";
    szExe[n] = 0;
    return FsJoin(FsParentFolder(szExe), "");
}

std::string DefaultResources()
{
    std::string strExe = ExecutableFolder();
    if (strExe.empty())
        return "";
    if (IsFolder(strExe + "resources"))
        return strExe + "resources/";
    if (IsFolder(strExe + "../share/quorvel"))
        return strExe + "../share/quorvel/";
    return "";
}

std::string DefaultData()
{
    const char* pszXdg = getenv("XDG_DATA_HOME");
    if (pszXdg && pszXdg[0] == '/')
        return WithSlash(pszXdg) + "Quorvel/";
    const char* pszHome = getenv("HOME");
    if (!pszHome || !*pszHome)
        return "";
    return WithSlash(pszHome) + ".local/share/Quorvel/";
}

// mkdir -p; true when the folder exists afterwards.
bool MakeFolders(const std::string& strPath)
{
    for (size_t n = 1; n <= strPath.size(); ++n)
    {
        if (n == strPath.size() || strPath[n] == '/')
        {
            std::string strPart = strPath.substr(0, n);
            if (mkdir(strPart.c_str(), 0700) != 0 && errno != EEXIST)
                return false;
        }
    }
    return IsFolder(strPath);
}
} // namespace

CString CHostFolders::GetResourcesFolder()
{
    std::lock_guard<std::mutex> guard(g_mutex);
    return CString(g_strResources.empty() ? DefaultResources().c_str() : g_strResources.c_str());
}

void CHostFolders::SetResourcesFolder(const char* pszPath)
{
    std::lock_guard<std::mutex> guard(g_mutex);
    g_strResources = pszPath && *pszPath ? WithSlash(pszPath) : "";
}

CString CHostFolders::GetDataFolder()
{
    std::lock_guard<std::mutex> guard(g_mutex);
    std::string strData = g_strData.empty() ? DefaultData() : g_strData;
    if (strData.empty() || !MakeFolders(strData))
        return CString();
    return CString(strData.c_str());
}

void CHostFolders::SetDataFolder(const char* pszPath)
{
    std::lock_guard<std::mutex> guard(g_mutex);
    g_strData = pszPath && *pszPath ? WithSlash(pszPath) : "";
}

CString CHostFolders::GetExecutableFolder()
{
    std::lock_guard<std::mutex> guard(g_mutex);
    return CString(g_strExe.empty() ? ExecutableFolder().c_str() : g_strExe.c_str());
}

void CHostFolders::SetExecutableFolder(const char* pszPath)
{
    std::lock_guard<std::mutex> guard(g_mutex);
    g_strExe = pszPath && *pszPath ? WithSlash(pszPath) : "";
}

CString CHostFolders::GetTempFolder()
{
    const char* pszTmp = getenv("TMPDIR");
    std::string str = pszTmp && pszTmp[0] == '/' ? WithSlash(pszTmp) : "/tmp/";
    return CString(str.c_str());
}
