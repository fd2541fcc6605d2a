// Builds a REZ archive in memory and writes it out: a tree of directories and items filled
// by hand or from a folder on disk. Build-time tool code (the packer and the tests' fixture
// builder); the game itself only reads archives. Single-threaded; not copyable.
#pragma once

#include "platform/WinTypes.h"

#include <string>
#include <vector>

class CRezWriter
{
public:
    struct Item
    {
        std::string strName;        // without extension
        DWORD dwType = 0;           // packed extension, 0 for none
        DWORD dwTime = 0;
        DWORD dwId = 0;
        DWORD dwKind = 0;           // any value but 1
        std::string strDescription;
        std::vector<DWORD> keys;
        std::vector<BYTE> data;
    };

    struct Dir
    {
        std::string strName;
        DWORD dwTime = 0;
        std::vector<Dir> subDirs;
        std::vector<Item> items;
    };

    CRezWriter();
    CRezWriter(const CRezWriter&) = delete;
    CRezWriter& operator=(const CRezWriter&) = delete;

    Dir& GetRoot() { return m_root; }
    void SetTitle(const char* pszTitle) { m_strTitle = pszTitle ? pszTitle : ""; }
    void SetLoadWholeDir(bool bOn) { m_bLoadWholeDir = bOn; }
    // Time given to directories and items made from here on (and to the root).
    void SetTime(DWORD dwTime);

    // The directory at a path of components separated by '/' or '\\', made when missing.
    // The empty path is the root.
    Dir& MakeDir(const char* pszPath);
    // Adds an item named by a file name ("LOGO.PNG": name and upper-cased extension) in the
    // directory at pszDirPath. False when the extension is longer than four characters or the
    // directory already holds that name and type (names compared without case).
    bool AddFile(const char* pszDirPath, const char* pszFileName, const void* pData, size_t size);

    // Adds the contents of a folder to the directory at pszDirPath: subfolders become
    // directories, files become items, entries in name order, dot files skipped, times from
    // the files unless SetTime was called. False with a message in strError on a clash, an
    // unreadable file, a folder link leading back to a folder above it, or an extension that
    // no type code holds; names that a path cannot reach (characters outside blank..dot,
    // digits, letters) are reported in warnings.
    bool AddFolder(const char* pszFolder, const char* pszDirPath, std::string& strError,
                   std::vector<std::string>* pWarnings = nullptr);

    // Lays the archive out: header, then every directory's item data back to back (so that
    // a whole directory can be read in one piece), then the directory blocks. False when it
    // would pass 4 GiB.
    bool Write(std::vector<BYTE>& out, std::string& strError) const;
    bool WriteFile(const char* pszPath, std::string& strError) const;

    // Packs an extension of up to four characters as the archive stores types; the caller
    // upper-cases. 0 for an empty text.
    static DWORD PackType(const char* pszExt);

private:
    // AddFolder below the folders of chain (canonical paths, outermost first).
    bool AddFolderIn(const char* pszFolder, const char* pszDirPath, std::string& strError,
                     std::vector<std::string>* pWarnings, std::vector<std::string>& chain);

    Dir m_root;
    std::string m_strTitle;
    bool m_bLoadWholeDir;
    bool m_bFixedTime;
    DWORD m_dwTime;
};
