/*
 * Lists one folder at a time. Opening first closes whatever was open, so a failed open leaves the
 * reader closed. It then reads every name except "." and ".." at once and sorts them. It also
 * keeps a descriptor on the folder, so Next can hand the names out in that order and look each one
 * up relative to that descriptor. OpenIn opens a child of an already open reader by a single name.
 * The volume and node numbers identify the open folder until Close.
 */
#include "platform/CFolderReader.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

struct CFolderReader::Names
{
    struct Name
    {
        std::string strName;
        unsigned char nType;  // the directory entry's type, DT_UNKNOWN when it gives none
    };
    std::vector<Name> names;
};

CFolderReader::CFolderReader() : m_pNames(nullptr), m_nNext(0), m_nFd(-1), m_nVolume(0), m_nNode(0)
{
}

CFolderReader::~CFolderReader()
{
    Close();
}

void CFolderReader::Close()
{
    delete m_pNames;
    m_pNames = nullptr;
    m_nNext = 0;
    if (m_nFd >= 0)
        close(m_nFd);
    m_nFd = -1;
    m_nVolume = 0;
    m_nNode = 0;
}

bool CFolderReader::Open(const char* pszPath)
{
    return OpenAt(AT_FDCWD, pszPath);
}

bool CFolderReader::OpenIn(const CFolderReader& parent, const char* pszName)
{
    // A name with a slash is refused, so the lookup goes exactly one level from the parent's
    // descriptor.
    if (parent.m_nFd < 0 || !pszName || !pszName[0] || strchr(pszName, '/'))
        return false;
    return OpenAt(parent.m_nFd, pszName);
}

bool CFolderReader::OpenAt(int nParentFd, const char* pszPath)
{
    Close();
    if (!pszPath || !pszPath[0])
        return false;
    // O_DIRECTORY makes anything that is not a folder fail here; with AT_FDCWD a relative path
    // starts from the current folder.
    int fd = openat(nParentFd, pszPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0)
    {
        close(fd);
        return false;
    }
    // The listing gets a descriptor of its own; this one stays for the entries' lookups.
    int nListFd = dup(fd);
    DIR* pDir = nListFd >= 0 ? fdopendir(nListFd) : nullptr;
    if (!pDir)
    {
        if (nListFd >= 0)
            close(nListFd);
        close(fd);
        return false;
    }
    Names* pNames = new Names;
    while (struct dirent* pEntry = readdir(pDir))
    {
        if (strcmp(pEntry->d_name, ".") == 0 || strcmp(pEntry->d_name, "..") == 0)
            continue;
        // The type may be DT_UNKNOWN on some file systems; Next then falls back to fstatat to
        // learn whether the entry is a folder.
        pNames->names.push_back({pEntry->d_name, pEntry->d_type});
    }
    closedir(pDir);
    // std::string ordering compares bytes, so "B" sorts before "a" and uppercase names come first.
    std::sort(pNames->names.begin(), pNames->names.end(),
              [](const Names::Name& a, const Names::Name& b) { return a.strName < b.strName; });
    m_pNames = pNames;
    m_nFd = fd;
    m_nVolume = (uint64_t)st.st_dev;
    m_nNode = (uint64_t)st.st_ino;
    return true;
}

bool CFolderReader::Next(CFolderEntry& entry)
{
    while (m_pNames && m_nNext < m_pNames->names.size())
    {
        // pszName points into the stored list and stays valid only until the next Open or Close.
        const Names::Name& name = m_pNames->names[m_nNext++];
        entry.pszName = name.strName.c_str();
        entry.nDataLength = 0;
        entry.nModDate = 0;
        // A folder needs nothing more here: it is opened (and known) when it is walked.
        if (name.nType == DT_DIR)
        {
            entry.bFolder = true;
            return true;
        }
        // Symbolic links are followed; one that leads nowhere is taken as it stands.
        struct stat st;
        // If both lookups fail, for example because the entry vanished after the listing, it is
        // skipped. A dangling link passes the second lookup and is reported as a file with the
        // link's own size and date.
        if (fstatat(m_nFd, entry.pszName, &st, 0) != 0 &&
            fstatat(m_nFd, entry.pszName, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        entry.bFolder = S_ISDIR(st.st_mode);
        if (!entry.bFolder)
        {
            entry.nDataLength = (int64_t)st.st_size;
            entry.nModDate = (int64_t)st.st_mtime;
        }
        return true;
    }
    return false;
}
