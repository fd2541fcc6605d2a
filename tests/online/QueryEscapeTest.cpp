/*
 * Checks the query value converters: the current escape turns '=', '&', '[', ']' and bytes such as
 * 127 and 0xE9 into a backslash and three octal digits and doubles backslashes, while the older
 * Ascii escape leaves high bytes as they are. The unescapers decode only a complete three-digit
 * octal code above zero and within a byte, the older one only up to 127, and leave anything else
 * as written. Each converter needs room for its whole result and terminator, the allocating forms
 * size for the worst case, and the appending form keeps what fits.
 */
#include "online/QueryEscape.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// The one shape of all four converters: source, destination, destination size in bytes, false on
// failure.
typedef bool (*ConvertFn)(const char*, char*, size_t);

// The converted text, or "<false>".
std::string Convert(ConvertFn pfn, const std::string& src, size_t nDstSize)
{
    // One byte larger than the size passed and filled with '#', so the result is read up to the
    // converter's own terminator.
    std::string dst(nDstSize + 1, '#');
    return pfn(src.c_str(), &dst[0], nDstSize) ? std::string(dst.c_str()) : "<false>";
}
} // namespace

TEST(QueryEscape, EscapesAndUnescapesInBothGenerations)
{
    struct Case
    {
        const char* pszName;
        ConvertFn pfn;
        std::string src;
        std::string expected;
    };
    // '=' is 61, octal 075; '&' 38 is 046; '[' 91 is 133; ']' 93 is 135; 0xE9 is 233, octal 351;
    // 127 is 177; \400 is 256, past a byte.
    const Case cases[] = {
        {"delimiters", EscapeQueryValue, "a=b&c[1]", "a\\075b\\046c\\1331\\135"},
        {"delimiters, older escape", EscapeQueryValueAscii, "a=b&c[1]", "a\\075b\\046c\\1331\\135"},
        {"backslash doubles", EscapeQueryValue, "\\", "\\\\"},
        {"backslash comes back single", UnescapeQueryValue, "\\\\", "\\"},
        {"high byte in octal", EscapeQueryValue, "\xE9", "\\351"},
        {"127 in octal", EscapeQueryValue, "\x7F", "\\177"},
        {"older escape leaves high bytes", EscapeQueryValueAscii, "\xE9", "\xE9"},
        {"octal to a high byte", UnescapeQueryValue, "\\351", "\xE9"},
        {"older unescape leaves values above 127", UnescapeQueryValueAscii, "\\351", "\\351"},
        {"older unescape takes 127", UnescapeQueryValueAscii, "x\\177", "x\x7F"},
        {"zero stays", UnescapeQueryValue, "\\000", "\\000"},
        {"not octal stays", UnescapeQueryValue, "\\8ab", "\\8ab"},
        {"above 255 stays", UnescapeQueryValue, "\\400", "\\400"},
        {"trailing backslash stays", UnescapeQueryValue, "ab\\", "ab\\"},
        {"short octal at the end stays", UnescapeQueryValue, "ab\\07", "ab\\07"},
        {"round trip", UnescapeQueryValue, "a\\075b\\046c\\1331\\135", "a=b&c[1]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Convert(c.pfn, c.src, 64)) << c.pszName;
}

TEST(QueryEscape, DestinationMustHoldTheResultAndItsTerminator)
{
    const ConvertFn functions[] = {EscapeQueryValue, EscapeQueryValueAscii, UnescapeQueryValue,
                                   UnescapeQueryValueAscii};
    for (ConvertFn pfn : functions)
    {
        // plain needs six bytes with its terminator, so a size of 5 fails for every converter.
        EXPECT_EQ("plain", Convert(pfn, "plain", 6));
        EXPECT_EQ("<false>", Convert(pfn, "plain", 5));
        EXPECT_FALSE(pfn(nullptr, nullptr, 8));
    }
    // An escaped byte needs its four bytes whole.
    EXPECT_EQ("<false>", Convert(EscapeQueryValue, "a=", 4));
    // a\075 plus terminator is six bytes; at four the whole call fails.
    EXPECT_EQ("a\\075", Convert(EscapeQueryValue, "a=", 6));
}

TEST(QueryEscape, AllocatingFormsHoldTheWorstCase)
{
    // Each byte can grow to four, as 0xFF to \377; the results are held in unique_ptr<char[]> and
    // freed with delete[].
    std::unique_ptr<char[]> escaped(EscapeQueryValueAlloc("\\\xFF=&"));
    ASSERT_TRUE(escaped);
    EXPECT_STREQ("\\\\\\377\\075\\046", escaped.get());
    std::unique_ptr<char[]> back(UnescapeQueryValueAlloc(escaped.get()));
    ASSERT_TRUE(back);
    EXPECT_STREQ("\\\xFF=&", back.get());
    std::unique_ptr<char[]> ascii(EscapeQueryValueAsciiAlloc("\xFF="));
    EXPECT_STREQ("\xFF\\075", ascii.get());
    // The older unescape decodes \075 but leaves \377, above 127, as written.
    std::unique_ptr<char[]> asciiBack(UnescapeQueryValueAsciiAlloc("\\377\\075"));
    EXPECT_STREQ("\\377=", asciiBack.get());
    EXPECT_EQ(nullptr, EscapeQueryValueAlloc(nullptr));
}

TEST(QueryEscape, AppendedFieldsAreEscapedAndCutToTheQuery)
{
    char szQuery[24] = "a=1";
    // The prefix goes in as is and only the value is escaped, giving seventeen characters.
    EXPECT_TRUE(AppendEscapedQueryField(szQuery, sizeof(szQuery), "&b=", "x&y=z"));
    EXPECT_STREQ("a=1&b=x\\046y\\075z", szQuery);
    // Only what fits stays, and the query stays terminated.
    EXPECT_FALSE(AppendEscapedQueryField(szQuery, sizeof(szQuery), "&c=", "long value"));
    EXPECT_STREQ("a=1&b=x\\046y\\075z&c=lon", szQuery);
    EXPECT_FALSE(AppendEscapedQueryField(szQuery, sizeof(szQuery), "&d=", "v"));
    EXPECT_STREQ("a=1&b=x\\046y\\075z&c=lon", szQuery);
    EXPECT_FALSE(AppendEscapedQueryField(szQuery, sizeof(szQuery), "&d=", nullptr));
}
