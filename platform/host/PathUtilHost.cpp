// The folder-dependent path calls: resources, current directory, temporary and system
// folders.
#include "platform/PathUtil.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/StrFuncs.h"
#include "platform/WinThreads.h"
#include "platform/host/CHostFolders.h"
#include "platform/host/HostFsUtil.h"

// Fills buffer with the canonical resources folder, or with the named item inside it, ending in
// "/" (the root gets only one). Any failure leaves an empty string and returns FALSE. The name
// must be one plain component, so "/" and ".." are refused. lstat does not follow links, so a
// symbolic link named there counts as present.
BOOL GetResourcePath(const char* name, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return FALSE;
    // Cleared first, so every FALSE return below leaves an empty string rather than stale text.
    buffer[0] = 0;
    CString strFolder = CHostFolders::GetResourcesFolder();
    if (strFolder.IsEmpty())
        return FALSE;
    std::string strPath;
    struct stat st;
    if (FsCanonical((const char*)strFolder, strPath, &st) != kFsOk)
        return FALSE;
    if (name)
    {
        if (!FsIsPlainName(name))
            return FALSE;
        strPath = FsJoin(strPath, name);
        if (lstat(strPath.c_str(), &st) != 0)
            return FALSE;
    }
    if (strPath != "/")
        strPath += "/";
    // The path, the "/" and the terminator must all fit.
    if (strPath.size() + 1 > (size_t)size)
        return FALSE;
    memcpy(buffer, strPath.c_str(), strPath.size() + 1);
    return TRUE;
}

namespace
{
// The current directory cache: the directory's identity and its path.
dev_t g_cacheDev = 0;
ino_t g_cacheIno = 0;
bool g_bCacheValid = false;
std::string g_strCachePath;
} // namespace

// The cache is keyed by the device and inode of "."; getcwd runs again only when they change, as
// after a chdir. The cache has no lock, hence the main-thread check. The full path length is
// returned whatever the buffer size.
DWORD GetCurrentDirectory(DWORD size, char* buffer)
{
    THREAD_ASSERT_MAIN();
    struct stat st;
    if (stat(".", &st) != 0)
        return 0;
    // The first call always fills the cache, since g_bCacheValid starts false.
    if (!g_bCacheValid || st.st_dev != g_cacheDev || st.st_ino != g_cacheIno)
    {
        char* pCwd = getcwd(nullptr, 0);
        if (!pCwd)
            return 0;
        g_strCachePath = pCwd;
        free(pCwd);
        g_cacheDev = st.st_dev;
        g_cacheIno = st.st_ino;
        g_bCacheValid = true;
    }
    if (buffer && size > 0)
        StrCopyN(buffer, g_strCachePath.c_str(), (int)size);
    return (DWORD)g_strCachePath.size();
}

// An absolute name is copied unchanged, with no "." or ".." resolution; if it does not fit, its
// size with the terminator is returned. A relative name is joined to the current directory: with
// "/home/x" and "a.txt" the buffer holds "/home/x/a.txt" and namePart points at "a.txt".
DWORD GetFullPathName(const char* name, DWORD size, char* buffer, char** namePart)
{
    if (namePart)
        *namePart = nullptr;
    if (!name || !buffer || size == 0)
        return 0;
    DWORD nName = (DWORD)strlen(name);
    if (name[0] == '/')
    {
        if (nName + 1 > size)
            return nName + 1;
        memcpy(buffer, name, nName + 1);
        if (namePart)
            *namePart = strrchr(buffer, '/') + 1;
        return nName;
    }
    DWORD nDir = GetCurrentDirectory(size, buffer);
    // When the current directory is unknown or leaves no room for a "/" and one more character,
    // nothing usable is built and the value returned exceeds size.
    if (nDir == 0 || nDir + 2 >= size)
        return size + nName;
    // The root "/" already ends in a slash, so none is added.
    if (buffer[nDir - 1] != '/')
        buffer[nDir++] = '/';
    buffer[nDir] = 0;
    if (namePart)
        *namePart = buffer + nDir;
    StrCatN(buffer, name, (int)size);
    return (DWORD)strlen(buffer);
}

namespace
{
// Copies strFolder only if it names an existing directory (stat follows links) and fits with its
// terminator; otherwise buffer is emptied and 0 is returned.
DWORD CopyFolderPath(const std::string& strFolder, DWORD size, char* buffer)
{
    if (!buffer || size == 0)
        return 0;
    buffer[0] = 0;
    struct stat st;
    if (stat(strFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || strFolder.size() + 1 > size)
        return 0;
    memcpy(buffer, strFolder.c_str(), strFolder.size() + 1);
    return (DWORD)strFolder.size();
}
} // namespace

DWORD GetTempPath(DWORD size, char* buffer)
{
    return CopyFolderPath((const char*)CHostFolders::GetTempFolder(), size, buffer);
}

UINT GetWindowsDirectory(char* buffer, UINT size)
{
    return CopyFolderPath("/etc/", size, buffer);
}

namespace
{
// Unlike CopyFolderPath, nothing is checked on disk: the folder text is copied whenever it is not
// empty and fits with its terminator.
BOOL CopyFolder(const CString& strFolder, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return FALSE;
    buffer[0] = 0;
    if (strFolder.IsEmpty() || strFolder.GetLength() + 1 > size)
        return FALSE;
    memcpy(buffer, (const char*)strFolder, strFolder.GetLength() + 1);
    return TRUE;
}
} // namespace

BOOL GetDataFolderPath(char* buffer, int size)
{
    return CopyFolder(CHostFolders::GetDataFolder(), buffer, size);
}

BOOL GetExecutableFolderPath(char* buffer, int size)
{
    return CopyFolder(CHostFolders::GetExecutableFolder(), buffer, size);
}
