// The preference file behind the private-profile calls: a cache of its entries, read
// again whenever the file changed underneath (another running copy wrote it) and written
// back whole on every change, under a lock on the folder, so that writers in several
// processes keep each other's entries. Inside a batch, changes are held in memory and
// written together by the outermost CommitBatch. The file and its temporary copies are
// readable by their owner only. Not thread-safe by itself (the profile calls serialise
// their use of it).
// File: a comment line, then one "key=value" line per entry in key order; in keys and
// values the backslash, control bytes and DEL are escaped (\\ \n \r \t \xHH), and so is
// '=' in keys, so that any text round-trips.
#pragma once

#include <map>
#include <string>

struct stat;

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

    // Until the matching CommitBatch, Set only records the change (and Get sees it).
    // Batches nest: only the outermost commit writes.
    void BeginBatch();
    // Ends a batch. The outermost commit writes every change of the batch in one
    // replacement of the file; false when that failed, in which case the file is left as
    // it was and the batch's changes are dropped. Also false without a batch open.
    bool CommitBatch();
    bool InBatch() const { return m_nBatchDepth > 0; }

    // Whether a write could replace the file (WinProfile.h CanWritePreferences).
    bool CanWrite() const;

    // $XDG_CONFIG_HOME/Quorvel/preferences, or ~/.config/Quorvel/preferences.
    static std::string GetDefaultPath();

    static std::string Escape(const std::string& strText, bool bKey);
    // False when the text holds a malformed escape.
    static bool Unescape(const std::string& strText, std::string& strOut);

private:
    // What identifies one version of the file on disk.
    struct FileStamp
    {
        bool bExists;
        unsigned long long ullDevice, ullInode;
        long long llSize, llModified, llChanged;  // nanoseconds
        void Take(const struct stat& st);
        bool operator==(const FileStamp& other) const;
    };

    // Reads the file unless the cache already holds this version of it.
    bool Load();
    bool Save(const std::map<std::string, std::string>& entries);
    // Merges changes into the entries on disk and writes them, under the folder lock.
    bool WriteChanges(const std::map<std::string, std::string>& changes);
    // False when the file exists but cannot be examined.
    bool StampFile(FileStamp& stamp) const;

    std::string m_strPath;
    bool m_bLoaded;
    FileStamp m_stamp;  // the version the cache holds
    std::map<std::string, std::string> m_entries;
    int m_nBatchDepth;
    std::map<std::string, std::string> m_batch;  // changes not yet written
};
