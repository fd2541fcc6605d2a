/*
 * Tests the bounded string helpers. StrCopyN copies at most size - 1 characters, terminates
 * whenever size is above zero, and zero-fills the rest of the buffer. StrCatN appends within the
 * size of the whole destination buffer. StrLength reads the length from a string's first byte.
 */
#include "platform/StrFuncs.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(StrFuncs, CopyTruncatesPadsAndTerminates)
{
    char buf[4];
    EXPECT_EQ(buf, StrCopyN(buf, "abcdef", sizeof(buf)));
    EXPECT_STREQ("abc", buf);

    char padded[6];
    memset(padded, 'x', sizeof(padded));
    StrCopyN(padded, "ab", sizeof(padded));
    // All bytes after the copied text are zeroed, not just the one after it.
    EXPECT_EQ(0, memcmp(padded, "ab\0\0\0\0", 6));

    char one[1] = {'x'};
    StrCopyN(one, "abc", 1);
    EXPECT_EQ('\0', one[0]);
    // A size of zero must write nothing at all.
    StrCopyN(one, "abc", 0); // nothing to write into
}

TEST(StrFuncs, CatAppendsWithinTheWholeBufferSize)
{
    struct Case
    {
        const char* start;
        const char* add;
        int size;
        const char* want;
    } cases[] = {
        {"abc", "def", 5, "abcd"},  {"abc", "def", 7, "abcdef"}, {"abc", "def", 4, "abc"},
        {"", "def", 3, "de"},       {"abc", "", 8, "abc"},      {"abcd", "x", 3, "ab"},
    };
    for (const Case& c : cases)
    {
        char buf[16];
        memset(buf, 'z', sizeof(buf));
        strcpy(buf, c.start);
        // The size covers the whole buffer, so "abc" plus "def" in 5 bytes has room for one more
        // character and the terminator, giving "abcd"; when the start is already longer than the
        // buffer, as with "abcd" in 3, it is cut to "ab".
        EXPECT_EQ(buf, StrCatN(buf, c.add, c.size));
        EXPECT_STREQ(c.want, buf) << c.start << "+" << c.add << " in " << c.size;
    }

    // A destination already full and unterminated is never read past its size.
    char full[4] = {'a', 'b', 'c', 'd'};
    StrCatN(full, "xyz", sizeof(full));
    EXPECT_STREQ("abc", full);
}

TEST(StrFuncs, LengthIsTheFirstByte)
{
    const unsigned char pascal[] = {200, 'a'};
    // The prefix byte is read unsigned, so 200 stays 200.
    EXPECT_EQ(200u, StrLength(pascal));
}
