// The preference file behind the private-profile calls: a cache of its entries, read
// from the file on first use and written back whole on every change. One instance per
// file; not thread-safe by itself (the profile calls serialise their use of it).
// File: a comment line, then one "key=value" line per entry in key order; in keys and
// values the backslash, control bytes and DEL are escaped (\\ \n \r \t \xHH), and so is
// '=' in keys, so that any text round-trips.
#pragma once

#include <map>
#include <string>

class CHostProfileStore
{
public:
    explicit CHostProfileStore(const std::string& strPath);

    const std::string& GetPath() const { return m_strPath; }

    // False when the entry is missing or the file exists but cannot be read.
    bool Get(const std::string& strKey, std::string& strValue);

    // False when the file could not be written (the entry then keeps its old value), or
    // when an existing file cannot be read (writing would lose its other entries).
    bool Set(const std::string& strKey, const std::string& strValue);

    // $XDG_CONFIG_HOME/Quorvel/preferences, or ~/.config/Quorvel/preferences.
    static std::string GetDefaultPath();

    // The temporary file that a write of strPath goes through in this process.
    static std::string GetTempPath(const std::string& strPath);

    static std::string Escape(const std::string& strText, bool bKey);
    // False when the text holds a malformed escape.
    static bool Unescape(const std::string& strText, std::string& strOut);

private:
    bool Load();
    bool Save(const std::map<std::string, std::string>& entries);

    std::string m_strPath;
    bool m_bLoaded;
    std::map<std::string, std::string> m_entries;
};
