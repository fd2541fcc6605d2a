/*
 * Table tests of the string helpers. WildcardMatch treats * as any run of characters, including
 * none, and ? as exactly one character. It matches case-sensitively against the whole name and
 * gives 0 for a null pattern or name. CompareTrimmed is checked only by the sign of its result
 * after leading and trailing blanks are dropped from both sides.
 */
#include "lib/ZorStd/ZorString.h"

#include <gtest/gtest.h>

#include <string>

TEST(ZorStdWildcard, MatchTable)
{
    struct Case
    {
        const char* pszPattern;
        const char* pszName;
        int nExpected;
    } cases[] = {
        {"*.PID", "TILE.PID", 1},  {"A?C", "AC", 0},        {"A?C", "ABC", 1},
        {"ABC*", "ABC", 1},        {"abc", "ABC", 0},       {"*", "", 1},
        {"", "X", 0},              {"", "", 1},             {"**", "", 1},
        {"*.PID", "TILE.PIDX", 0}, {"*A*B", "xAyAzB", 1},   {"*A*B", "xAyAzBq", 0},
        {"a*b*c", "abxbyc", 1},    {"a*b*c", "abxbyd", 0},  {"?", "", 0},
        {"T*E.?ID", "TILE.PID", 1}, {"*ab", "aab", 1},      {"*aab", "aaab", 1},
        {"X", "", 0},              {"*?", "", 0},           {"*?", "q", 1},
    };
    // Cases such as "*A*B" against "xAyAzB" and "*aab" against "aaab" need a star to retry from a
    // later position after a first partial match fails.
    for (const Case& c : cases)
        EXPECT_EQ(c.nExpected, WildcardMatch(c.pszPattern, c.pszName))
            << '"' << c.pszPattern << "\" vs \"" << c.pszName << '"';
    EXPECT_EQ(0, WildcardMatch(nullptr, "x"));
    EXPECT_EQ(0, WildcardMatch("*", nullptr));
}

TEST(ZorStdCompareTrimmed, Table)
{
    struct Case
    {
        const char* pszA;
        const char* pszB;
        bool bIgnoreCase;
        int nSign;
    } cases[] = {
        {"  Name\t", "name", true, 0},
        {"  Name\t", "name", false, -1},
        {"    ", "", false, 0},
        {"\r\nkey \x85", "key", false, 0}, // bytes from 0x80 up are trimmed too
        {"a b", "a  b", false, 1},         // inner blanks stay
        {"abc", "abd", false, -1},
        {"ABD", "abc", true, 1},
        {"ab", "abc", true, -1},
        {"abc", " ab ", false, 1},
        {nullptr, "x", false, 0},
        {"x", nullptr, true, 0},
    };
    for (const Case& c : cases)
    {
        int n = CompareTrimmed(c.pszA, c.pszB, c.bIgnoreCase);
        // Only the sign is fixed, so n is reduced to -1, 0 or 1; a null on either side compares
        // equal.
        EXPECT_EQ(c.nSign, (n > 0) - (n < 0))
            << (c.pszA ? c.pszA : "(null)") << " vs " << (c.pszB ? c.pszB : "(null)");
    }
}

TEST(ZorStdCompareTrimmed, LongTexts)
{
    // Texts of 5000 characters, one differing only at index 4000, must be trimmed and compared in
    // full.
    std::string sLong(5000, 'q');
    EXPECT_EQ(0, CompareTrimmed(("  " + sLong + "\n").c_str(), sLong.c_str(), false));
    std::string sOther = sLong;
    sOther[4000] = 'r';
    EXPECT_LT(CompareTrimmed(sLong.c_str(), sOther.c_str(), false), 0);
}
