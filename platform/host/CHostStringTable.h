// The process-wide table of string resources behind LoadString. Serialised by a lock.
#pragma once

#include <map>
#include <mutex>
#include <string>

class CHostStringTable
{
public:
    static CHostStringTable& Get();

    bool Find(short nID, std::string& strText);
    void Set(short nID, const char* pszText);
    bool LoadFile(const char* pszPath);
    void Clear();

private:
    std::mutex m_mutex;
    std::map<short, std::string> m_strings;
};
