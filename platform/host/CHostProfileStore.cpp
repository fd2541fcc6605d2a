/*
 * Keeps a key-to-text cache of one preference file and writes the file back whole whenever
 * something changes. Get and Set go through Load, which compares the file's stamp (device, inode,
 * size, and modification and change times) with the stamp of the cached version and reads the file
 * again only when they differ. Writes run through WriteChanges, which takes an flock on the
 * containing folder, reloads, merges the changes, and hands the result to Save. Save writes to a
 * temporary file and commits it over the target. Escape and Unescape define the line format, and
 * CHostStringTable reuses Unescape for its own files.
 */
#include "platform/host/CHostProfileStore.h"

#include "platform/host/HostEntryLines.h"
#include "platform/host/HostFileIo.h"
#include "platform/host/HostFsUtil.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A preference file larger than this is taken as damaged rather than read whole.
const off_t kMaxFileSize = 256 * 1024 * 1024;

// Save writes this line ahead of the entries.
const char kHeader[] = "# Quorvel preferences\n";

// Settings may hold names and e-mail addresses: the file is its owner's alone.
const mode_t kFileMode = 0600;

// Creates every missing folder of strDir.
bool MakeFolders(const std::string& strDir)
{
    if (strDir.empty())
        return true;
    struct stat st;
    if (stat(strDir.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    std::string strParent = FsParentFolder(strDir);
    // Recursion stops at "." or "/", and no folder is made for either.
    if (strParent != "." && strParent != "/" && !MakeFolders(strParent))
        return false;
    // EEXIST is accepted, so a folder that appears between the stat and the mkdir still counts as
    // made.
    return mkdir(strDir.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string FolderOf(const std::string& strPath)
{
    return FsParentFolder(strPath);
}

long long Nanoseconds(const struct timespec& ts)
{
    // For example, 2 s and 5 ns give 2000000005.
    return (long long)ts.tv_sec * 1000000000LL + (long long)ts.tv_nsec;
}

// A result of -1 marks a non-hex character, and Unescape rejects the escape that holds it.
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
    : m_strPath(strPath), m_bLoaded(false), m_stamp(), m_nBatchDepth(0)
{
}

// Device and inode tell a file replaced by rename apart even when its size and times match. The
// nanosecond times catch a rewrite that keeps the same inode.
void CHostProfileStore::FileStamp::Take(const struct stat& st)
{
    bExists = true;
    ullDevice = (unsigned long long)st.st_dev;
    ullInode = (unsigned long long)st.st_ino;
    llSize = (long long)st.st_size;
    llModified = Nanoseconds(st.st_mtim);
    llChanged = Nanoseconds(st.st_ctim);
}

// Two stamps of missing files are equal whatever their other fields hold.
bool CHostProfileStore::FileStamp::operator==(const FileStamp& other) const
{
    if (bExists != other.bExists)
        return false;
    return !bExists || (ullDevice == other.ullDevice && ullInode == other.ullInode &&
                        llSize == other.llSize && llModified == other.llModified &&
                        llChanged == other.llChanged);
}

bool CHostProfileStore::Get(const std::string& strKey, std::string& strValue)
{
    // A change that is still pending in the batch wins over the file, and no Load is needed to
    // return it.
    auto itBatch = m_batch.find(strKey);
    if (itBatch != m_batch.end())
    {
        strValue = itBatch->second;
        return true;
    }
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
    if (m_nBatchDepth > 0)
    {
        m_batch[strKey] = strValue;
        return true;
    }
    std::map<std::string, std::string> changes;
    changes[strKey] = strValue;
    return WriteChanges(changes);
}

void CHostProfileStore::BeginBatch()
{
    // The depth only counts nesting: two BeginBatch calls need two CommitBatch calls before
    // anything is written.
    m_nBatchDepth++;
}

bool CHostProfileStore::CommitBatch()
{
    if (m_nBatchDepth <= 0)
        return false;
    // An inner commit only lowers the depth and reports success.
    if (--m_nBatchDepth > 0)
        return true;
    std::map<std::string, std::string> changes;
    // The swap empties m_batch before the write, so a failed write does not keep those changes
    // around for a later commit.
    changes.swap(m_batch);
    // An empty batch writes nothing and succeeds.
    return changes.empty() || WriteChanges(changes);
}

bool CHostProfileStore::WriteChanges(const std::map<std::string, std::string>& changes)
{
    std::string strFolder = FolderOf(m_strPath);
    if (!MakeFolders(strFolder))
        return false;
    // Another running copy writes under the same lock, so the entries read here are still
    // those on disk when the new file replaces them. Where the folder cannot be locked
    // (some network file systems) the write goes ahead unlocked.
    int fdLock = open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // If the folder cannot be opened or locked, the code goes on without a lock. A failure of
    // flock other than EINTR also leaves the write unlocked.
    if (fdLock >= 0)
    {
        while (flock(fdLock, LOCK_EX) != 0 && errno == EINTR)
        {
        }
    }
    // Reloading under the lock picks up entries written by another process since the last read, so
    // the merge keeps them.
    bool bOk = Load();
    if (bOk)
    {
        // The merge works on a copy, so a failed Save leaves the cache as it was.
        std::map<std::string, std::string> entries = m_entries;
        for (const auto& change : changes)
            entries[change.first] = change.second;
        bOk = Save(entries);
        if (bOk)
        {
            m_entries.swap(entries);
            // The file is ours until the lock goes: this is the version just written.
            if (!StampFile(m_stamp))
                m_bLoaded = false;
        }
    }
    // Closing the descriptor releases the flock.
    if (fdLock >= 0)
        close(fdLock);
    return bOk;
}

bool CHostProfileStore::CanWrite() const
{
    // The first folder that exists on the way up is the one a write makes the rest in.
    std::string strFolder = FolderOf(m_strPath);
    struct stat st;
    while (stat(strFolder.c_str(), &st) != 0)
    {
        // Errors other than ENOENT fail, and so does climbing to "/" or "." without finding a
        // folder.
        if (errno != ENOENT || strFolder == "/" || strFolder == ".")
            return false;
        strFolder = FsParentFolder(strFolder);
    }
    // Making files in the folder needs both write and search permission.
    if (!S_ISDIR(st.st_mode) || access(strFolder.c_str(), W_OK | X_OK) != 0)
        return false;
    // A read-only preference file is never replaced (HostReplaceTarget).
    if (lstat(m_strPath.c_str(), &st) != 0)
        return errno == ENOENT;
    // If access reports ENOENT for a path that lstat found, such as a dangling link, the file
    // still counts as writable.
    return access(m_strPath.c_str(), W_OK) == 0 || errno == ENOENT;
}

std::string CHostProfileStore::GetDefaultPath()
{
    std::string strBase;
    const char* pszConfig = getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored. An empty HOME falls back to the password entry, and
    // when that is missing too, "." is used.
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

// Bytes of 0x80 and above pass through unchanged. In a key, the first character "#" is escaped, so
// "#x" becomes "\x23x"; as a value, "#x" is written as is. "=" is escaped only in keys, so the
// first raw "=" on a line is always the separator.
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
            // "\x" plus two hex digits makes 4 characters; with the terminating NUL this exactly
            // fills the 5-byte buffer.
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
        // A backslash at the end of the text is malformed.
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
            // Two digits must follow the "x". For "\x4" (size 3, i = 1), i + 2 = 3 is not below
            // the size, so the escape is rejected.
            if (i + 2 >= strText.size())
                return false;
            int nHigh = HexDigit(strText[i + 1]);
            int nLow = HexDigit(strText[i + 2]);
            if (nHigh < 0 || nLow < 0)
                return false;
            strOut += (char)(nHigh * 16 + nLow);
            // This skips both digits, and the loop's own increment then moves past the last one.
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

bool CHostProfileStore::StampFile(FileStamp& stamp) const
{
    struct stat st;
    if (stat(m_strPath.c_str(), &st) != 0)
    {
        if (errno != ENOENT)
            return false;
        // A missing file gets a value-initialised stamp with bExists false, which compares equal
        // to any other missing-file stamp.
        stamp = FileStamp();
        return true;
    }
    stamp.Take(st);
    return true;
}

bool CHostProfileStore::Load()
{
    FileStamp stamp;
    if (!StampFile(stamp))
        return false;  // there may be entries that a write would lose
    // When the cached version is current, the file is not read at all.
    if (m_bLoaded && stamp == m_stamp)
        return true;

    int fd = stamp.bExists ? open(m_strPath.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0)
    {
        // If the file vanished between the stat and the open (ENOENT), it is treated as an empty
        // file rather than as an error.
        if (stamp.bExists && errno != ENOENT)
            return false;
        m_entries.clear();
        m_stamp = FileStamp();
        m_bLoaded = true;
        return true;
    }
    struct stat st;
    // The descriptor is checked rather than the path, so the size and type belong to the file
    // actually opened.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileSize)
    {
        close(fd);
        return false;
    }
    // The version actually opened, which a writer may have replaced since the stat.
    stamp.Take(st);

    std::string strData;
    char buffer[65536];
    for (;;)
    {
        ssize_t nRead = read(fd, buffer, sizeof(buffer));
        if (nRead < 0 && errno == EINTR)
            continue;
        // The size limit is checked across all reads, because the file may grow after the fstat.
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
    // The cache and its stamp are replaced only after the whole file has been read and parsed.
    m_entries.swap(entries);
    m_stamp = stamp;
    m_bLoaded = true;
    return true;
}

bool CHostProfileStore::Save(const std::map<std::string, std::string>& entries)
{
    std::string strData = kHeader;
    // The map iterates in key order, so the file lists keys sorted by byte value.
    for (const auto& entry : entries)
    {
        strData += Escape(entry.first, true);
        strData += '=';
        strData += Escape(entry.second, false);
        strData += '\n';
    }

    // A temporary file beside the old one replaces it only once all of it is on disk. When
    // the preference file is a symbolic link, the file it names is the one replaced.
    CString strTarget;
    if (!HostReplaceTarget(m_strPath.c_str(), strTarget))
        return false;
    CString strTemp;
    FILE* pStream = HostCreateTempBeside(strTarget, strTemp);
    if (!pStream)
        return false;
    // The temporary file gets the owner-only mode before any data goes into it.
    if (fchmod(fileno(pStream), kFileMode) != 0 ||
        fwrite(strData.data(), 1, strData.size(), pStream) != strData.size())
    {
        HostDiscardTemp(pStream, strTemp);
        return false;
    }
    return HostCommitTemp(pStream, strTemp, strTarget);
}
