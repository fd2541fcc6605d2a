/*
 * Builds an archive as a tree of Dir and Item values in memory, then serialises it in one pass.
 * MakeDir is the single way a path turns into a directory. AddFile and AddFolder both go through
 * it, and AddFolder walks a disk folder recursively while keeping a chain of canonical paths to
 * stop link loops. Write first flattens the tree in pre-order into a Layout, giving item data
 * offsets and then directory block offsets. It then emits the header, all data and all blocks in
 * that same order, so every stored offset points at what follows it.
 */
#include "tools/rezpack/CRezWriter.h"

#include "rez/RezFormat.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
// Compares byte by byte after ASCII tolower. Lengths must match first, so "Logo" equals "LOGO" but
// not "LOGO ".
bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++)
        if (tolower((unsigned char)a[i]) != tolower((unsigned char)b[i]))
            return false;
    return true;
}

// Accepts blank through '.', digits and ASCII letters. Any other byte, such as '_' or a byte above
// 0x7F, makes a name unreachable.
bool IsNameChar(unsigned char c)
{
    return (c >= 0x20 && c <= 0x2E) || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z');
}

bool Reachable(const std::string& strName)
{
    for (unsigned char c : strName)
        if (!IsNameChar(c))
            return false;
    return true;
}

// Returns the first case-insensitive match. The pointer lives inside dir.subDirs, so it is only
// good until another subdirectory is pushed into that vector.
CRezWriter::Dir* FindSubDir(CRezWriter::Dir& dir, const std::string& strName)
{
    for (CRezWriter::Dir& sub : dir.subDirs)
        if (SameName(sub.strName, strName))
            return &sub;
    return nullptr;
}

// Must equal the bytes that Write's block loop emits for dir: a fixed part per entry plus each
// NUL-terminated string and four bytes per key. For example, an item named "LOGO" with no
// description and two keys takes kItemEntryFixed + 5 + 1 + 8. A zero result marks an empty
// directory.
DWORD BlockSize(const CRezWriter::Dir& dir)
{
    uint64_t size = 0;
    for (const CRezWriter::Dir& sub : dir.subDirs)
        size += RezFormat::kDirEntryFixed + sub.strName.size() + 1;
    for (const CRezWriter::Item& item : dir.items)
        size += RezFormat::kItemEntryFixed + item.strName.size() + 1 + item.strDescription.size() +
                1 + 4 * item.keys.size();
    return size > 0xFFFFFFFFu ? 0xFFFFFFFFu : (DWORD)size;
}

// The four vectors run in parallel: index d in each describes dirs[d].
struct Layout
{
    std::vector<const CRezWriter::Dir*> dirs;  // pre-order
    std::vector<DWORD> blockPos;
    std::vector<DWORD> blockSize;
    std::vector<DWORD> dataPos;                // first data byte of each directory
};

// Pre-order places a directory before its whole subtree. This contiguity is what lets Write find a
// child's index by skipping subtrees.
void Collect(const CRezWriter::Dir& dir, Layout& layout)
{
    layout.dirs.push_back(&dir);
    for (const CRezWriter::Dir& sub : dir.subDirs)
        Collect(sub, layout);
}

void Put(std::vector<BYTE>& out, DWORD dw)
{
    BYTE b[4];
    RezFormat::PutU32(b, dw);
    out.insert(out.end(), b, b + 4);
}

void PutString(std::vector<BYTE>& out, const std::string& str)
{
    out.insert(out.end(), str.begin(), str.end());
    out.push_back(0);
}

// Walks the whole tree. With bDirs it takes the longest subdirectory name at any depth (the root's
// own name is never counted); otherwise the longest item name. Each length includes the
// terminating NUL.
DWORD LongestName(const CRezWriter::Dir& dir, bool bDirs)
{
    DWORD dwLongest = 0;
    for (const CRezWriter::Dir& sub : dir.subDirs)
    {
        if (bDirs)
            dwLongest = std::max<DWORD>(dwLongest, (DWORD)sub.strName.size() + 1);
        dwLongest = std::max(dwLongest, LongestName(sub, bDirs));
    }
    if (!bDirs)
        for (const CRezWriter::Item& item : dir.items)
            dwLongest = std::max<DWORD>(dwLongest, (DWORD)item.strName.size() + 1);
    return dwLongest;
}
}

CRezWriter::CRezWriter() : m_bLoadWholeDir(false), m_bFixedTime(false), m_dwTime(0)
{
    // Until SetTime is called, the root is stamped with the construction time and each later
    // directory or item with the time it is made.
    m_root.dwTime = (DWORD)time(nullptr);
}

void CRezWriter::SetTime(DWORD dwTime)
{
    m_bFixedTime = true;
    m_dwTime = dwTime;
    m_root.dwTime = dwTime;
}

// Takes at most the first four characters, with the first in the highest used byte. For example,
// "PNG" gives ('P' << 16) | ('N' << 8) | 'G', and null or "" gives 0.
DWORD CRezWriter::PackType(const char* pszExt)
{
    DWORD dwType = 0;
    for (size_t i = 0; pszExt && pszExt[i] && i < 4; i++)
        dwType = (dwType << 8) | (BYTE)pszExt[i];
    return dwType;
}

// Splits on either separator and drops empty components, so "A//B/", "/A/B" and "A\\B" all reach
// the same directory. An existing component is matched without case, so "a/b" finds "A/B". The
// returned reference is invalidated when a later call adds a sibling under the same parent, which
// is why callers call MakeDir again instead of holding it.
CRezWriter::Dir& CRezWriter::MakeDir(const char* pszPath)
{
    Dir* pDir = &m_root;
    std::string strPart;
    for (const char* p = pszPath ? pszPath : "";; p++)
    {
        if (*p == '/' || *p == '\\' || *p == 0)
        {
            if (!strPart.empty())
            {
                Dir* pSub = FindSubDir(*pDir, strPart);
                if (!pSub)
                {
                    Dir sub;
                    sub.strName = strPart;
                    sub.dwTime = m_bFixedTime ? m_dwTime : (DWORD)time(nullptr);
                    pDir->subDirs.push_back(sub);
                    pSub = &pDir->subDirs.back();
                }
                pDir = pSub;
                strPart.clear();
            }
            if (*p == 0)
                break;
        }
        else
            strPart += *p;
    }
    return *pDir;
}

// Splits at the last dot, so "x.tar.gz" becomes name "x.tar" with type "GZ", and a name without a
// dot gets type 0. The extension test comes before any change to the tree. The duplicate test
// comes after MakeDir, so a refused duplicate still leaves its directory created.
bool CRezWriter::AddFile(const char* pszDirPath, const char* pszFileName, const void* pData,
                         size_t size)
{
    std::string strFile = pszFileName ? pszFileName : "";
    size_t dot = strFile.rfind('.');
    std::string strName = dot == std::string::npos ? strFile : strFile.substr(0, dot);
    std::string strExt = dot == std::string::npos ? "" : strFile.substr(dot + 1);
    if (strExt.size() > 4)
        return false;
    for (char& c : strExt)
        c = (char)toupper((unsigned char)c);
    Item item;
    item.strName = strName;
    item.dwType = PackType(strExt.c_str());
    item.dwTime = m_bFixedTime ? m_dwTime : (DWORD)time(nullptr);
    // Copying only when size is nonzero lets pData be null for an empty file.
    if (size)
        item.data.assign((const BYTE*)pData, (const BYTE*)pData + size);
    Dir& dir = MakeDir(pszDirPath);
    for (const Item& other : dir.items)
        if (other.dwType == item.dwType && SameName(other.strName, item.strName))
            return false;
    dir.items.push_back(std::move(item));
    return true;
}

bool CRezWriter::AddFolder(const char* pszFolder, const char* pszDirPath, std::string& strError,
                           std::vector<std::string>* pWarnings)
{
    std::vector<std::string> chain;
    // The chain starts empty and holds only the folders above the one being read.
    return AddFolderIn(pszFolder, pszDirPath, strError, pWarnings, chain);
}

bool CRezWriter::AddFolderIn(const char* pszFolder, const char* pszDirPath, std::string& strError,
                             std::vector<std::string>* pWarnings, std::vector<std::string>& chain)
{
    std::error_code ec;
    // A folder reached again through a link would be packed without end.
    std::string strCanonical = fs::canonical(pszFolder, ec).string();
    if (ec)
    {
        strError = std::string("cannot read folder ") + pszFolder + ": " + ec.message();
        return false;
    }
    if (std::find(chain.begin(), chain.end(), strCanonical) != chain.end())
    {
        strError = std::string("folder leads back to a folder above it: ") + pszFolder;
        return false;
    }
    std::vector<fs::directory_entry> entries;
    // Entries are gathered and sorted by file name bytes so that the archive's order does not
    // depend on the order the filesystem lists them in.
    for (fs::directory_iterator it(pszFolder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    if (ec)
    {
        strError = std::string("cannot read folder ") + pszFolder + ": " + ec.message();
        return false;
    }
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) {
                  return a.path().filename().string() < b.path().filename().string();
              });

    std::string strDirPath = pszDirPath ? pszDirPath : "";
    // Made up front so that an empty folder still appears as a directory.
    MakeDir(strDirPath.c_str());
    for (const fs::directory_entry& entry : entries)
    {
        std::string strFile = entry.path().filename().string();
        if (strFile.empty() || strFile[0] == '.')
            continue;
        std::string strShown = strDirPath.empty() ? strFile : strDirPath + "/" + strFile;
        // is_directory follows links, so a linked folder is descended into. That is why the
        // canonical chain check at the top is needed.
        if (entry.is_directory(ec))
        {
            // Directory paths are cut at backslashes, so such a name would nest the tree.
            if (strFile.find('\\') != std::string::npos)
            {
                strError = "directory name holds a backslash: " + strShown;
                return false;
            }
            if (!Reachable(strFile) && pWarnings)
                pWarnings->push_back("directory name not reachable by path: " + strShown);
            // This also refuses a subdirectory of the same name made by an earlier MakeDir,
            // AddFile or AddFolder into this path, not only a case twin on disk.
            if (FindSubDir(MakeDir(strDirPath.c_str()), strFile))
            {
                strError = "two directories differ only in case: " + strShown;
                return false;
            }
            std::string strSub = strDirPath.empty() ? strFile : strDirPath + "/" + strFile;
            MakeDir(strSub.c_str());
            // The current folder joins the chain only while its child is read, so a link back to
            // this folder or any folder above it is caught in the child's call.
            chain.push_back(strCanonical);
            bool bOk = AddFolderIn(entry.path().string().c_str(), strSub.c_str(), strError,
                                   pWarnings, chain);
            chain.pop_back();
            if (!bOk)
                return false;
            continue;
        }
        if (!entry.is_regular_file(ec))
            continue;

        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<BYTE> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof())
        {
            strError = "cannot read " + entry.path().string();
            return false;
        }
        size_t dot = strFile.rfind('.');
        // Repeats AddFile's length rule so that AddFile failing below can only mean a
        // name-and-type clash.
        if (dot != std::string::npos && strFile.size() - dot - 1 > 4)
        {
            strError = "extension longer than four characters: " + strShown;
            return false;
        }
        std::string strName = dot == std::string::npos ? strFile : strFile.substr(0, dot);
        if (!Reachable(strName) && pWarnings)
            pWarnings->push_back("item name not reachable by path: " + strShown);
        if (!AddFile(strDirPath.c_str(), strFile.c_str(), data.data(), data.size()))
        {
            strError = "two files differ only in case: " + strShown;
            return false;
        }
        if (!m_bFixedTime)
        {
            // Shifts the file clock onto the system clock by the gap between their present times,
            // then truncates to whole seconds.
            auto ftime = fs::last_write_time(entry.path(), ec);
            if (!ec)
            {
                auto sys = std::chrono::time_point_cast<std::chrono::seconds>(
                    ftime - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
                // AddFile has just pushed this item, so items.back() of the re-fetched directory
                // is the item to stamp.
                MakeDir(strDirPath.c_str()).items.back().dwTime =
                    (DWORD)sys.time_since_epoch().count();
            }
        }
    }
    return true;
}

bool CRezWriter::Write(std::vector<BYTE>& out, std::string& strError) const
{
    Layout layout;
    Collect(m_root, layout);

    // Item data first, each directory's items back to back.
    uint64_t pos = RezFormat::kHeaderSize;
    for (const Dir* pDir : layout.dirs)
    {
        layout.dataPos.push_back((DWORD)std::min<uint64_t>(pos, 0xFFFFFFFFu));
        for (const Item& item : pDir->items)
            pos += item.data.size();
    }
    uint64_t dataEnd = pos;
    for (const Dir* pDir : layout.dirs)
    {
        DWORD dwSize = BlockSize(*pDir);
        // An empty directory is stored with position 0 and size 0.
        layout.blockPos.push_back(dwSize ? (DWORD)std::min<uint64_t>(pos, 0xFFFFFFFFu) : 0);
        layout.blockSize.push_back(dwSize);
        pos += dwSize;
    }
    if (pos > 0xFFFFFFFFu)
    {
        strError = "archive would be larger than 4 GiB";
        return false;
    }

    // Header bytes not set below stay blanks, including the unused tail of the title, which is
    // truncated to kTitleSize.
    out.assign(RezFormat::kHeaderSize, ' ');
    out[RezFormat::kOffsetCR] = RezFormat::kByteCR;
    const char szText[] = "Quorvel resource archive";
    memcpy(&out[1], szText, sizeof(szText) - 1);
    out[RezFormat::kOffsetLF] = RezFormat::kByteLF;
    memcpy(&out[RezFormat::kOffsetTitle], m_strTitle.data(),
           std::min<size_t>(m_strTitle.size(), RezFormat::kTitleSize));
    out[124] = 0;
    out[125] = 0;
    out[RezFormat::kOffsetEOF] = RezFormat::kByteEOF;
    RezFormat::PutU32(&out[RezFormat::kOffsetVersion], RezFormat::kVersion);
    RezFormat::PutU32(&out[RezFormat::kOffsetRootPos], layout.blockPos[0]);
    RezFormat::PutU32(&out[RezFormat::kOffsetRootSize], layout.blockSize[0]);
    RezFormat::PutU32(&out[RezFormat::kOffsetRootTime], m_root.dwTime);
    // dataEnd never exceeds pos, which was just checked to fit in 32 bits, so this cast cannot cut
    // it.
    RezFormat::PutU32(&out[RezFormat::kOffsetWord143], (DWORD)dataEnd);
    RezFormat::PutU32(&out[RezFormat::kOffsetWord147], 0);
    RezFormat::PutU32(&out[RezFormat::kOffsetWord151], 0);
    RezFormat::PutU32(&out[RezFormat::kOffsetLongestDirName], LongestName(m_root, true));
    RezFormat::PutU32(&out[RezFormat::kOffsetLongestItemName], LongestName(m_root, false));
    RezFormat::PutU32(&out[RezFormat::kOffsetWord163], 0);
    out[RezFormat::kOffsetLoadWholeDir] = m_bLoadWholeDir ? 1 : 0;

    out.reserve(pos);
    // Data is emitted in the same pre-order and item order used to compute dataPos, so each item's
    // recorded offset lands on its bytes.
    for (const Dir* pDir : layout.dirs)
        for (const Item& item : pDir->items)
            out.insert(out.end(), item.data.begin(), item.data.end());

    for (size_t d = 0; d < layout.dirs.size(); d++)
    {
        const Dir& dir = *layout.dirs[d];
        // Index in pre-order of each subdirectory: the next one after its elder sibling's subtree.
        size_t sub = d + 1;
        for (const Dir& subDir : dir.subDirs)
        {
            Put(out, RezFormat::kKindDirectory);
            Put(out, layout.blockPos[sub]);
            Put(out, layout.blockSize[sub]);
            Put(out, subDir.dwTime);
            PutString(out, subDir.strName);
            Layout skip;
            Collect(subDir, skip);
            sub += skip.dirs.size();
        }
        DWORD dwDataPos = layout.dataPos[d];
        for (const Item& item : dir.items)
        {
            // A directory kind is stored as a resource kind, so an item entry can never be read
            // back as a directory.
            Put(out, item.dwKind == RezFormat::kKindDirectory ? RezFormat::kKindResource : item.dwKind);
            Put(out, dwDataPos);
            Put(out, (DWORD)item.data.size());
            Put(out, item.dwTime);
            Put(out, item.dwId);
            Put(out, item.dwType);
            Put(out, (DWORD)item.keys.size());
            PutString(out, item.strName);
            PutString(out, item.strDescription);
            for (DWORD dwKey : item.keys)
                Put(out, dwKey);
            dwDataPos += (DWORD)item.data.size();
        }
    }
    return true;
}

bool CRezWriter::WriteFile(const char* pszPath, std::string& strError) const
{
    std::vector<BYTE> out;
    if (!Write(out, strError))
        return false;
    FILE* pFile = fopen(pszPath, "wb");
    if (!pFile)
    {
        strError = std::string("cannot create ") + pszPath;
        return false;
    }
    // fclose is checked as well, so an error raised while flushing buffered bytes is also
    // reported.
    bool bOk = fwrite(out.data(), 1, out.size(), pFile) == out.size();
    bOk = fclose(pFile) == 0 && bOk;
    if (!bOk)
        strError = std::string("cannot write ") + pszPath;
    return bOk;
}
