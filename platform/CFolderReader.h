// The entries of one folder, read through an open handle of the folder: each entry comes
// with what a scan of a folder tree needs (folder or file, data length, modification
// date), and a subfolder is opened relative to its parent's handle, so that walking a tree
// resolves no path twice and asks about each entry once. Owned by the caller; one thread.
#pragma once

#include "platform/WinTypes.h"

#include <cstdint>

struct CFolderEntry
{
    const char* pszName;   // valid until the reader's next Next, Open or Close
    bool bFolder;          // a folder, or a symbolic link to one
    int64_t nDataLength;   // files only
    int64_t nModDate;      // seconds since 1970; files only
};

class CFolderReader
{
public:
    CFolderReader();
    ~CFolderReader();
    CFolderReader(const CFolderReader&) = delete;
    CFolderReader& operator=(const CFolderReader&) = delete;

    // Opens the folder at pszPath (symbolic links followed) and reads its entry names.
    // False when it is missing, not a folder or cannot be read.
    bool Open(const char* pszPath);
    // The same for the entry pszName of the open folder parent.
    bool OpenIn(const CFolderReader& parent, const char* pszName);
    void Close();

    // The next entry in byte order of the names ("." and ".." left out); entries that
    // vanished since Open are passed over. False after the last one.
    bool Next(CFolderEntry& entry);

    // The folder's identity on disk (device and inode), for finding links that lead back
    // to a folder being walked.
    uint64_t GetVolume() const { return m_nVolume; }
    uint64_t GetNode() const { return m_nNode; }

private:
    bool OpenAt(int nParentFd, const char* pszPath);

    struct Names;
    Names* m_pNames;  // the entries' names and kinds as the folder listed them
    size_t m_nNext;
    int m_nFd;
    uint64_t m_nVolume;
    uint64_t m_nNode;
};
