// Fixtures of the archive tests: archives built with the packer's writer, hand-made byte
// images for malformed archives, and a temporary folder removed at the end of the test.
#pragma once

#include "rez/RezFormat.h"
#include "tools/rezpack/CRezWriter.h"

#include "tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace RezTest
{
inline std::vector<BYTE> Build(const CRezWriter& writer)
{
    std::vector<BYTE> out;
    std::string strError;
    EXPECT_TRUE(writer.Write(out, strError)) << strError;
    return out;
}

inline void AddText(CRezWriter& writer, const char* pszDir, const char* pszFile, const char* pszText)
{
    EXPECT_TRUE(writer.AddFile(pszDir, pszFile, pszText, strlen(pszText)));
}

// One text item of a test archive: directory, file name and content.
struct TextItem
{
    const char* pszDir;
    const char* pszFile;
    const char* pszText;
};

// The archive the writer packs from the items, with the load-whole-directory flag as given.
inline std::vector<BYTE> TextArchive(std::initializer_list<TextItem> items, bool bLoadWholeDir = false)
{
    CRezWriter writer;
    writer.SetLoadWholeDir(bLoadWholeDir);
    for (const TextItem& item : items)
        AddText(writer, item.pszDir, item.pszFile, item.pszText);
    return Build(writer);
}

inline std::string Text(const BYTE* p, DWORD dwSize)
{
    return p ? std::string((const char*)p, dwSize) : std::string("<null>");
}

// The test's temporary folder (see TestTempDir), which also takes archive bytes.
class TempDir : public TestTempDir
{
public:
    TempDir() : TestTempDir("rez_test") {}
    void WriteFile(const std::string& strName, const std::vector<BYTE>& data) const
    {
        Write(strName, std::string(data.begin(), data.end()));
    }
};

// Hand-made archive bytes: a valid header (root block 0/0) followed by whatever is appended.
class RawArchive
{
public:
    RawArchive() : m_bytes(RezFormat::kHeaderSize, ' ')
    {
        m_bytes[RezFormat::kOffsetCR] = RezFormat::kByteCR;
        m_bytes[RezFormat::kOffsetLF] = RezFormat::kByteLF;
        m_bytes[RezFormat::kOffsetEOF] = RezFormat::kByteEOF;
        for (DWORD dwOffset = RezFormat::kOffsetVersion; dwOffset < RezFormat::kOffsetLoadWholeDir; dwOffset += 4)
            PutU32(dwOffset, 0);
        PutU32(RezFormat::kOffsetVersion, 1);
        m_bytes[RezFormat::kOffsetLoadWholeDir] = 0;
    }

    std::vector<BYTE>& Bytes() { return m_bytes; }
    DWORD Size() const { return (DWORD)m_bytes.size(); }
    void PutU32(DWORD dwOffset, DWORD dw) { RezFormat::PutU32(&m_bytes[dwOffset], dw); }
    void SetRoot(DWORD dwPos, DWORD dwSize)
    {
        PutU32(RezFormat::kOffsetRootPos, dwPos);
        PutU32(RezFormat::kOffsetRootSize, dwSize);
    }
    // Appends bytes; returns where they start.
    DWORD Append(const std::vector<BYTE>& bytes)
    {
        DWORD dwPos = Size();
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return dwPos;
    }
    DWORD AppendText(const char* psz) { return Append(std::vector<BYTE>(psz, psz + strlen(psz))); }

    static void U32(std::vector<BYTE>& out, DWORD dw)
    {
        BYTE b[4];
        RezFormat::PutU32(b, dw);
        for (BYTE x : b)
            out.push_back(x);
    }
    static void Str(std::vector<BYTE>& out, const char* psz)
    {
        out.insert(out.end(), psz, psz + strlen(psz) + 1);
    }
    static std::vector<BYTE> DirEntry(DWORD dwPos, DWORD dwSize, const char* pszName)
    {
        std::vector<BYTE> out;
        U32(out, 1);
        U32(out, dwPos);
        U32(out, dwSize);
        U32(out, 7);
        Str(out, pszName);
        return out;
    }
    static std::vector<BYTE> ItemEntry(DWORD dwKind, DWORD dwPos, DWORD dwSize, DWORD dwType,
                                       const char* pszName, const char* pszDesc = "",
                                       std::vector<DWORD> keys = {})
    {
        std::vector<BYTE> out;
        U32(out, dwKind);
        U32(out, dwPos);
        U32(out, dwSize);
        U32(out, 9);
        U32(out, 0x1234);
        U32(out, dwType);
        U32(out, (DWORD)keys.size());
        Str(out, pszName);
        Str(out, pszDesc);
        for (DWORD dwKey : keys)
            U32(out, dwKey);
        return out;
    }
    static std::vector<BYTE> Cat(std::initializer_list<std::vector<BYTE>> parts)
    {
        std::vector<BYTE> out;
        for (const std::vector<BYTE>& part : parts)
            out.insert(out.end(), part.begin(), part.end());
        return out;
    }

private:
    std::vector<BYTE> m_bytes;
};

const DWORD kTypePNG = 0x504E47;
const DWORD kTypeWAV = 0x574156;
const DWORD kTypePID = 0x504944;
const DWORD kTypeTXT = 0x545854;
}
