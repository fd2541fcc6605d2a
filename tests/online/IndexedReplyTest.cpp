/*
 * Checks the parser for "key[index]=value&..." replies through a sink that records every pair it
 * is given. Read takes a pointer and a size, finds the lowest and highest usable index, and passes
 * the entry count to the sink's BeginEntries, which may refuse. It then hands each pair over with
 * its entry number counted from the lowest index. SkipStatus checks a leading "retval=ok" and
 * returns the body after it, and ReadNumber and KeyIs are the helpers for reading values and
 * matching keys. Each test runs a table of texts and compares what comes back with the expected
 * counts, pairs or numbers.
 */
#include "online/CIndexedReply.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{
// Writes every pair it receives as "entry:key=value;".
class CRecordingSink : public CIndexedReply::CSink
{
public:
    bool BeginEntries(int nCount) override
    {
        // Records the count and returns m_bAccept, so the refusal test can make Read stop before
        // any pair.
        m_nBegun = nCount;
        return m_bAccept;
    }
    void OnPair(int nEntry, const char* pKey, size_t nKeyLength, const char* pValue, size_t nValueLength) override
    {
        // Key and value come as pointer and length with no terminator, so only those bytes are
        // copied.
        m_strPairs += std::to_string(nEntry) + ":" + std::string(pKey, nKeyLength) + "=" +
                      std::string(pValue, nValueLength) + ";";
    }

    bool m_bAccept = true;
    int m_nBegun = 0;
    std::string m_strPairs;
};

int ReadText(const std::string& strText, CRecordingSink* pSink)
{
    // Passes the text's size, without the terminator.
    return CIndexedReply::Read(strText.c_str(), strText.size(), pSink);
}
} // namespace

TEST(IndexedReply, ReadsThePairsOfTheBoundedRange)
{
    struct Case
    {
        const char* pszName;
        std::string strReply;
        int nCount;
        const char* pszPairs;
    };
    // Each row gives the reply, the count Read returns and passes to BeginEntries, and the pairs
    // in order. An entry is its index minus the lowest index: "id[2]=1&id[5]=2" gives entries 0
    // and 3 and a count of 5 - 2 + 1 = 4. In "a[4100]=x&a[9000]=y&a[8195]=z" the lowest index is
    // 4100, so 8195 maps to entry 4095 and 9000 lies out of range.
    const Case kCases[] = {
        {"one entry", "id[1]=7&creator[1]=ann&imagegrid[1]=00ff", 1, "0:id=7;0:creator=ann;0:imagegrid=00ff;"},
        {"indexes 2 and 5 span four entries", "id[2]=1&id[5]=2", 4, "0:id=1;3:id=2;"},
        {"a key without an index swallows the next pair", "junk=1&id[3]=5&action[3]=x", 1,
         "0:junk=1&id=5;0:action=x;"},
        {"far indexes stay bounded", "id[1]=a&id[2000000000]=b", kIndexedReplyMaxEntries, "0:id=a;"},
        {"indexes past lowest + 4095 are ignored", "a[1]=x&a[4096]=y&a[4097]=z", kIndexedReplyMaxEntries,
         "0:a=x;4095:a=y;"},
        {"the range starts at the lowest index", "a[4100]=x&a[9000]=y&a[8195]=z", kIndexedReplyMaxEntries,
         "0:a=x;4095:a=z;"},
        {"no index, no entries", "id=5&action=x", 0, ""},
        {"indexes below 1 do not count", "a[0]=x&a[-3]=y&a[2]=z", 1, "0:a=z;"},
        {"an index beyond int does not count", "a[99999999999]=x&a[3]=y", 1, "0:a=y;"},
        {"empty key, index or value", "a[1]=&[1]=x&b[]=y&c[1]=z", 1, "0:c=z;"},
        {"an index read like atoi", "a[ 7x]=v", 1, "0:a=v;"},
        {"an unclosed index runs to the end", "a[2=x", 1, ""},
        {"the last pair needs no separator", "a[1]=x&b[1]=y", 1, "0:a=x;0:b=y;"},
        {"a value may hold brackets and equals", "a[1]=x[2]=y&b[1]=z", 2, "0:a=x[2]=y;0:b=z;"},
        {"a second index replaces the first", "a[1][2]=x", 2, "1:a=x;"},
        {"empty text", "", 0, ""},
    };
    for (const Case& c : kCases)
    {
        CRecordingSink sink;
        // The returned count and the one given to BeginEntries must agree.
        EXPECT_EQ(c.nCount, ReadText(c.strReply, &sink)) << c.pszName;
        EXPECT_EQ(c.nCount, sink.m_nBegun) << c.pszName;
        EXPECT_EQ(c.pszPairs, sink.m_strPairs) << c.pszName;
    }
}

TEST(IndexedReply, RefusedEntriesStopTheRead)
{
    CRecordingSink sink;
    sink.m_bAccept = false;
    // A refused BeginEntries makes Read return -1 and pass on no pair.
    EXPECT_EQ(-1, ReadText("a[1]=x", &sink));
    EXPECT_EQ("", sink.m_strPairs);
    // A null text or a null sink gives 0 entries.
    EXPECT_EQ(0, CIndexedReply::Read(nullptr, 4, &sink));
    EXPECT_EQ(0, CIndexedReply::Read("a[1]=x", 6, nullptr));
}

// A reply that fills its buffer has no terminator: nothing past the size is read (the
// sanitizer sees any byte read beyond the heap block).
TEST(IndexedReply, AFullBufferIsReadWithinItsSize)
{
    const char kReply[] = "retval=ok&id[1]=7&action[1]=go";
    const size_t nSize = sizeof(kReply) - 1;
    // An exact-size heap block with no terminator.
    std::unique_ptr<char[]> pBuffer(new char[nSize]);
    memcpy(pBuffer.get(), kReply, nSize);

    const char* pBody = nullptr;
    size_t nBody = 0;
    // SkipStatus and Read both keep to the size passed in.
    ASSERT_TRUE(CIndexedReply::SkipStatus(pBuffer.get(), nSize, &pBody, &nBody));
    CRecordingSink sink;
    EXPECT_EQ(1, CIndexedReply::Read(pBody, nBody, &sink));
    EXPECT_EQ("0:id=7;0:action=go;", sink.m_strPairs);

    // A NUL inside the size ends the text as well.
    CRecordingSink cut;
    // The 15 bytes are "a[1]=xyz" (8), the NUL (1) and "b[1]=w" (6); reading stops at the NUL, so
    // b never reaches the sink.
    EXPECT_EQ(1, CIndexedReply::Read("a[1]=xyz\0b[1]=w", 15, &cut));
    EXPECT_EQ("0:a=xyz;", cut.m_strPairs);
}

TEST(IndexedReply, TheStatusMustBeRetvalOkAndASeparator)
{
    struct Case
    {
        const char* pszReply;
        bool bGood;
        const char* pszBody;
    };
    // The status is matched without regard to case. It must be followed by '&', a newline, ';' or
    // the end of the text, so "okay" and "ok7" fail.
    const Case kCases[] = {
        {"retval=ok&id[1]=7", true, "id[1]=7"},
        {"RETVAL=OK&x", true, "x"},
        {"Retval=Ok&", true, ""},
        {"retval=ok", true, ""},
        {"retval=ok\nid[1]=7", true, "id[1]=7"},
        {"retval=ok;x", true, "x"},
        {"retval=no&id[1]=7", false, nullptr},
        {"retval=okay&id[1]=7", false, nullptr},
        {"retval=ok7", false, nullptr},
        {"XXXXXXXXX&id[1]=7", false, nullptr},
        {"retval=o", false, nullptr},
        {"", false, nullptr},
    };
    for (const Case& c : kCases)
    {
        const char* pBody = nullptr;
        size_t nBody = 0;
        EXPECT_EQ(c.bGood, CIndexedReply::SkipStatus(c.pszReply, strlen(c.pszReply), &pBody, &nBody)) << c.pszReply;
        if (c.bGood)
        {
            EXPECT_EQ(c.pszBody, std::string(pBody, nBody)) << c.pszReply;
        }
    }
    // A size of 5 covers only "retva", so the check fails. A null text fails as well, and both
    // calls accept null output pointers.
    EXPECT_FALSE(CIndexedReply::SkipStatus("retval=ok&", 5, nullptr, nullptr));
    EXPECT_FALSE(CIndexedReply::SkipStatus(nullptr, 10, nullptr, nullptr));
}

TEST(IndexedReply, NumbersAreReadWithOverflowChecks)
{
    struct Case
    {
        const char* pszText;
        bool bAnyBase;
        bool bGood;
        int64_t nValue;
    };
    // With bAnyBase, "0x" means hex and a leading 0 means octal, so "017" is 15; without it,
    // decimal only, and "0x1F" reads 0 by stopping at the x. Reading stops at the first non-digit,
    // as in "+12abc" giving 12. One past INT64_MAX fails, and so does 0x8000000000000000.
    const Case kCases[] = {
        {"0x1F", true, true, 31},
        {"0X1f", true, true, 31},
        {"017", true, true, 15},
        {"017", false, true, 17},
        {"0x1F", false, true, 0},
        {"0x", true, true, 0},
        {" -5", false, true, -5},
        {"+12abc", false, true, 12},
        {"9223372036854775807", false, true, INT64_MAX},
        {"-9223372036854775808", false, true, INT64_MIN},
        {"9223372036854775808", false, false, 0},
        {"0x8000000000000000", true, false, 0},
        {"99999999999999999999999999999999999999999999999999999999999999", false, false, 0},
        {"", false, false, 0},
        {"-", false, false, 0},
        {"abc", true, false, 0},
    };
    for (const Case& c : kCases)
    {
        // The -77 sentinel shows that a failed read leaves the output unchanged.
        int64_t nValue = -77;
        EXPECT_EQ(c.bGood, CIndexedReply::ReadNumber(c.pszText, strlen(c.pszText), c.bAnyBase, &nValue)) << c.pszText;
        EXPECT_EQ(c.bGood ? c.nValue : -77, nValue) << c.pszText;
    }
}

TEST(IndexedReply, KeysCompareWithoutCase)
{
    EXPECT_TRUE(CIndexedReply::KeyIs("ImageGrid", 9, "imagegrid"));
    // The given length must match the whole name: "idx" with length 3 and "i" with length 1 do not
    // match "id".
    EXPECT_FALSE(CIndexedReply::KeyIs("idx", 3, "id"));
    EXPECT_FALSE(CIndexedReply::KeyIs("i", 1, "id"));
}
