/*
 * Maps short ids to strings for the whole process, and every access to the map holds its mutex.
 * LoadFile reads a file of "id=text" lines, with the text escaped as in the preference store. It
 * merges those lines into the map without clearing it, so a later file or a later line overrides
 * earlier entries with the same id. Set with null removes an entry, and Clear removes them all.
 */
#include "platform/host/CHostStringTable.h"

#include "platform/host/CHostProfileStore.h"
#include "platform/host/HostEntryLines.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace
{
// String files are small; anything past this is not one.
const long kMaxFileSize = 16 * 1024 * 1024;

bool ParseId(const std::string& strText, short& nID)
{
    // The 7-character cap rejects long digit strings before strtol runs; "-32768" fits at 6
    // characters.
    if (strText.empty() || strText.size() > 7)
        return false;
    char* pEnd = nullptr;
    errno = 0;
    long lValue = strtol(strText.c_str(), &pEnd, 10);
    // The *pEnd test rejects trailing text such as "12a"; the range check rejects values outside
    // short.
    if (errno != 0 || *pEnd != '\0' || lValue < -32768 || lValue > 32767)
        return false;
    nID = (short)lValue;
    return true;
}
}

CHostStringTable& CHostStringTable::Get()
{
    // The function-local static is built once, on first use.
    static CHostStringTable s_table;
    return s_table;
}

bool CHostStringTable::Find(short nID, std::string& strText)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_strings.find(nID);
    if (it == m_strings.end())
        return false;
    strText = it->second;
    return true;
}

void CHostStringTable::Set(short nID, const char* pszText)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A null text removes the id instead of storing an empty string.
    if (pszText)
        m_strings[nID] = pszText;
    else
        m_strings.erase(nID);
}

bool CHostStringTable::LoadFile(const char* pszPath)
{
    if (!pszPath)
        return false;
    FILE* pFile = fopen(pszPath, "rb");
    if (!pFile)
        return false;
    std::string strData;
    char buffer[8192];
    size_t nRead;
    while ((nRead = fread(buffer, 1, sizeof(buffer), pFile)) > 0)
    {
        // The running total stops at 16 MiB, so an oversized file fails without loading anything.
        if ((long)(strData.size() + nRead) > kMaxFileSize)
        {
            fclose(pFile);
            return false;
        }
        strData.append(buffer, nRead);
    }
    bool bError = ferror(pFile) != 0;
    fclose(pFile);
    if (bError)
        return false;

    // The lock is taken only after the file is read, so file I/O never holds the table's mutex.
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t nPos = 0;
    std::string strLine;
    while (HostNextEntryLine(strData, nPos, strLine))
    {
        // A "\r\n" line end; a line of "\r" alone is then empty and holds no entry.
        if (strLine.back() == '\r')
            strLine.pop_back();
        size_t nEquals = strLine.find('=');
        short nID;
        std::string strText;
        // Malformed lines are skipped one by one, and the rest of the file still loads.
        if (nEquals == std::string::npos || !ParseId(strLine.substr(0, nEquals), nID) ||
            !CHostProfileStore::Unescape(strLine.substr(nEquals + 1), strText))
            continue;
        m_strings[nID] = strText;
    }
    // The result is true whenever the file was read, even if no line held a valid entry.
    return true;
}

void CHostStringTable::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_strings.clear();
}
