#include "platform/host/CHostProfileStore.h"

#include "platform/host/HostEntryLines.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A preference file larger than this is taken as damaged rather than read whole.
const off_t kMaxFileSize = 256 * 1024 * 1024;

const char kHeader[] = "# Quorvel preferences\n";

bool WriteAll(int fd, const char* pData, size_t nSize)
{
    while (nSize > 0)
    {
        ssize_t nWritten = write(fd, pData, nSize);
        if (nWritten < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        pData += nWritten;
        nSize -= (size_t)nWritten;
    }
    return true;
}

// Creates every missing folder of strDir.
bool MakeFolders(const std::string& strDir)
{
    if (strDir.empty())
        return true;
    struct stat st;
    if (stat(strDir.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    size_t nSlash = strDir.find_last_of('/');
    if (nSlash != std::string::npos && nSlash > 0 && !MakeFolders(strDir.substr(0, nSlash)))
        return false;
    return mkdir(strDir.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string FolderOf(const std::string& strPath)
{
    size_t nSlash = strPath.find_last_of('/');
    if (nSlash == std::string::npos)
        return ".";
    return nSlash == 0 ? "/" : strPath.substr(0, nSlash);
}

int HexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}
}

CHostProfileStore::CHostProfileStore(const std::string& strPath)
    : m_strPath(strPath), m_bLoaded(false)
{
}

bool CHostProfileStore::Get(const std::string& strKey, std::string& strValue)
{
    if (!Load())
        return false;
    auto it = m_entries.find(strKey);
    if (it == m_entries.end())
        return false;
    strValue = it->second;
    return true;
}

bool CHostProfileStore::Set(const std::string& strKey, const std::string& strValue)
{
    if (!Load())
        return false;
    std::map<std::string, std::string> entries = m_entries;
    entries[strKey] = strValue;
    if (!Save(entries))
        return false;
    m_entries.swap(entries);
    return true;
}

std::string CHostProfileStore::GetDefaultPath()
{
    std::string strBase;
    const char* pszConfig = getenv("XDG_CONFIG_HOME");
    if (pszConfig && pszConfig[0] == '/')
    {
        strBase = pszConfig;
    }
    else
    {
        const char* pszHome = getenv("HOME");
        if (!pszHome || pszHome[0] == '\0')
        {
            struct passwd* pw = getpwuid(getuid());
            pszHome = pw ? pw->pw_dir : nullptr;
        }
        strBase = std::string(pszHome ? pszHome : ".") + "/.config";
    }
    return strBase + "/Quorvel/preferences";
}

std::string CHostProfileStore::GetTempPath(const std::string& strPath)
{
    return strPath + "." + std::to_string((long)getpid()) + ".tmp";
}

std::string CHostProfileStore::Escape(const std::string& strText, bool bKey)
{
    std::string strOut;
    strOut.reserve(strText.size() + 16);
    for (size_t i = 0; i < strText.size(); i++)
    {
        unsigned char ch = (unsigned char)strText[i];
        if (ch == '\\')
            strOut += "\\\\";
        else if (ch == '\n')
            strOut += "\\n";
        else if (ch == '\r')
            strOut += "\\r";
        else if (ch == '\t')
            strOut += "\\t";
        else if (ch < 0x20 || ch == 0x7F || (bKey && ch == '=') || (bKey && i == 0 && ch == '#'))
        {
            char szHex[5];
            snprintf(szHex, sizeof(szHex), "\\x%02X", ch);
            strOut += szHex;
        }
        else
            strOut += (char)ch;
    }
    return strOut;
}

bool CHostProfileStore::Unescape(const std::string& strText, std::string& strOut)
{
    strOut.clear();
    strOut.reserve(strText.size());
    for (size_t i = 0; i < strText.size(); i++)
    {
        char ch = strText[i];
        if (ch != '\\')
        {
            strOut += ch;
            continue;
        }
        if (++i >= strText.size())
            return false;
        switch (strText[i])
        {
        case '\\': strOut += '\\'; break;
        case 'n': strOut += '\n'; break;
        case 'r': strOut += '\r'; break;
        case 't': strOut += '\t'; break;
        case 'x':
        {
            if (i + 2 >= strText.size())
                return false;
            int nHigh = HexDigit(strText[i + 1]);
            int nLow = HexDigit(strText[i + 2]);
            if (nHigh < 0 || nLow < 0)
                return false;
            strOut += (char)(nHigh * 16 + nLow);
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

bool CHostProfileStore::Load()
{
    if (m_bLoaded)
        return true;

    int fd = open(m_strPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        if (errno != ENOENT)
            return false;  // there may be entries that a write would lose
        m_entries.clear();
        m_bLoaded = true;
        return true;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileSize)
    {
        close(fd);
        return false;
    }
    std::string strData;
    char buffer[65536];
    for (;;)
    {
        ssize_t nRead = read(fd, buffer, sizeof(buffer));
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead < 0 || (off_t)(strData.size() + (size_t)nRead) > kMaxFileSize)
        {
            close(fd);
            return false;
        }
        if (nRead == 0)
            break;
        strData.append(buffer, (size_t)nRead);
    }
    close(fd);

    std::map<std::string, std::string> entries;
    size_t nPos = 0;
    std::string strLine;
    while (HostNextEntryLine(strData, nPos, strLine))
    {
        size_t nEquals = strLine.find('=');
        std::string strKey, strValue;
        // A damaged line is skipped; the rest of the file still counts.
        if (nEquals == std::string::npos || nEquals == 0 ||
            !Unescape(strLine.substr(0, nEquals), strKey) ||
            !Unescape(strLine.substr(nEquals + 1), strValue))
            continue;
        entries[strKey] = strValue;
    }
    m_entries.swap(entries);
    m_bLoaded = true;
    return true;
}

bool CHostProfileStore::Save(const std::map<std::string, std::string>& entries)
{
    std::string strFolder = FolderOf(m_strPath);
    if (!MakeFolders(strFolder))
        return false;

    std::string strData = kHeader;
    for (const auto& entry : entries)
    {
        strData += Escape(entry.first, true);
        strData += '=';
        strData += Escape(entry.second, false);
        strData += '\n';
    }

    std::string strTemp = GetTempPath(m_strPath);
    int fd = open(strTemp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool bOk = WriteAll(fd, strData.data(), strData.size()) && fsync(fd) == 0;
    if (close(fd) != 0)
        bOk = false;
    if (bOk && rename(strTemp.c_str(), m_strPath.c_str()) != 0)
        bOk = false;
    if (!bOk)
    {
        unlink(strTemp.c_str());
        return false;
    }
    // Make the rename itself durable; a folder that cannot be synced is not an error.
    int fdDir = open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdDir >= 0)
    {
        fsync(fdDir);
        close(fdDir);
    }
    return true;
}
