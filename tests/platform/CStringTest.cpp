/*
 * Tests CString's reference-counted text. Copies point at one buffer whose header, just before the
 * characters, counts its owners, and every edit first gives the edited string its own buffer.
 * Empty strings all point at one uncounted empty text, and locked buffers are never shared.
 * Further tests pin exact capacities, embedded NUL bytes, search and edit edge cases, arguments
 * that point into the string being changed, and Format against snprintf.
 */
#include "platform/CString.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The CStringData header sits directly before the characters, so stepping back one header from the
// text pointer reaches nRefs, nDataLength and nAllocLength.
const CStringData* Hdr(const CString& s)
{
    return reinterpret_cast<const CStringData*>(static_cast<const char*>(s)) - 1;
}

// Copies GetLength bytes instead of stopping at a NUL, so embedded NUL bytes show up in
// comparisons.
std::string Bytes(const CString& s)
{
    return std::string(static_cast<const char*>(s), (size_t)s.GetLength());
}

// The text pointer of a default-constructed string, which every empty string below is expected to
// share.
const char* EmptyText()
{
    static CString s_empty;
    return s_empty;
}
} // namespace

TEST(CStringSharing, CopiesShareUntilOneChanges)
{
    CString s("abc");
    CString t = s;
    // Copy construction shares the buffer, so both point at the same characters and the count is
    // 2.
    EXPECT_EQ(static_cast<const char*>(s), static_cast<const char*>(t));
    EXPECT_EQ(2, Hdr(s)->nRefs);

    // Assigning data the target already holds, or assigning a string to itself, must not raise or
    // drop the count.
    t = s; // already sharing: nothing changes
    s = s;
    EXPECT_EQ(2, Hdr(s)->nRefs);

    // Appending to t moves it to a new buffer, leaving s as the sole owner of "abc".
    t += 'x';
    EXPECT_EQ("abc", Bytes(s));
    EXPECT_EQ("abcx", Bytes(t));
    EXPECT_NE(static_cast<const char*>(s), static_cast<const char*>(t));
    EXPECT_EQ(1, Hdr(s)->nRefs);
    EXPECT_EQ(1, Hdr(t)->nRefs);

    // Every editing operation unshares first.
    std::vector<std::function<void(CString&)>> edits = {
        [](CString& x) { x.SetAt(0, 'z'); },      [](CString& x) { x.MakeUpper(); },
        [](CString& x) { x.MakeReverse(); },      [](CString& x) { x.Replace('a', 'q'); },
        [](CString& x) { x.Replace("b", "QQ"); }, [](CString& x) { x.Remove('c'); },
        [](CString& x) { x.Insert(1, 'y'); },     [](CString& x) { x.Insert(1, "yy"); },
        [](CString& x) { x.Delete(0); },          [](CString& x) { x.TrimLeft('a'); },
        [](CString& x) { x.TrimRight('c'); },     [](CString& x) { x.GetBuffer(10)[0] = 'w'; },
        [](CString& x) { x = "other"; },          [](CString& x) { x.Format("%d", 5); },
    };
    for (size_t i = 0; i < edits.size(); ++i)
    {
        CString copy = s;
        edits[i](copy);
        EXPECT_EQ("abc", Bytes(s)) << "edit " << i;
        // copy is still alive here, so a count of 1 shows the edit detached copy before writing
        // instead of changing the shared text.
        EXPECT_EQ(1, Hdr(s)->nRefs) << "edit " << i;
    }
}

// The shared empty data has nRefs -1, so copying, constructing from empty input or assigning it
// never changes its count, and edits never write into it.
TEST(CStringSharing, SharedEmptyDataIsNeverCountedOrChanged)
{
    CString a;
    CString b = a;
    CString c("");
    // A null pointer, a repeat count of 0 and an explicit length of 0 all yield the shared empty
    // text.
    CString d((const char*)nullptr);
    CString e('x', 0);
    CString f("abc", 0);
    c = a;
    d = b;
    EXPECT_EQ(EmptyText(), static_cast<const char*>(a));
    for (const CString* p : {&a, &b, &c, &d, &e, &f})
        EXPECT_EQ(EmptyText(), static_cast<const char*>(*p));
    EXPECT_EQ(-1, Hdr(a)->nRefs);

    // Buffer operations on an empty string leave the shared data alone.
    char* pBuf = a.GetBuffer(0);
    // GetBuffer(0) on an empty string hands out the shared empty text itself, so the calls that
    // follow must not write into it.
    EXPECT_EQ(EmptyText(), pBuf);
    // The length 5 is not stored in the shared data, as the checks below show.
    a.ReleaseBuffer(5);
    a.LockBuffer();
    a.UnlockBuffer();
    a.SetAt(0, 'x');
    a.MakeUpper();
    a.Remove('x');
    a.TrimRight();
    a.TrimLeft();
    a.GetBufferSetLength(0);
    a.FreeExtra();
    a.Empty();
    a.Format("%s", "");
    EXPECT_EQ(-1, Hdr(a)->nRefs);
    EXPECT_EQ(0, Hdr(a)->nDataLength);
    EXPECT_EQ(0, Hdr(a)->nAllocLength);
    // SetAt(0, 'x') above left the shared text's terminator in place.
    EXPECT_EQ('\0', *EmptyText());

    // Leaving and returning to empty.
    CString g("abc");
    CString h = g;
    // Emptying one of two owners drops it to the shared empty text and leaves g as the only owner.
    h.Empty();
    EXPECT_EQ(EmptyText(), static_cast<const char*>(h));
    EXPECT_EQ(1, Hdr(g)->nRefs);
    // Emptying the last owner also lands on the shared empty data, whose count stays -1.
    g.Empty();
    EXPECT_EQ(EmptyText(), static_cast<const char*>(g));
    EXPECT_EQ(-1, Hdr(g)->nRefs);
}

// LockBuffer marks the buffer with nRefs -1, so copy construction and assignment give the new
// string a private copy instead of sharing.
TEST(CStringBuffer, LockedBufferIsNeverShared)
{
    CString s("abc");
    s.LockBuffer();
    CString t = s;
    EXPECT_NE(static_cast<const char*>(s), static_cast<const char*>(t));
    EXPECT_EQ("abc", Bytes(t));
    CString u;
    u = s;
    EXPECT_NE(static_cast<const char*>(s), static_cast<const char*>(u));
    EXPECT_EQ(-1, Hdr(s)->nRefs);

    // Assigning into a locked string copies into its own locked buffer.
    const char* pLocked = s;
    // Assigning into a locked string writes into its existing buffer (the two characters fit), so
    // the pointer and the lock stay.
    s = CString("xy");
    EXPECT_EQ(pLocked, static_cast<const char*>(s));
    EXPECT_EQ(-1, Hdr(s)->nRefs);

    // Emptying a locked string keeps its locked buffer with length 0.
    s.Empty();
    // Empty keeps the same locked buffer and only sets the length to 0.
    EXPECT_EQ(pLocked, static_cast<const char*>(s));
    EXPECT_EQ(0, s.GetLength());
    EXPECT_EQ(-1, Hdr(s)->nRefs);

    // After unlocking, copying shares again and the count becomes 2.
    s = "abc";
    s.UnlockBuffer();
    CString v = s;
    EXPECT_EQ(static_cast<const char*>(s), static_cast<const char*>(v));
    EXPECT_EQ(2, Hdr(s)->nRefs);

    // Unlocking a buffer that is not locked keeps its count: both owners still hold it.
    v.UnlockBuffer();
    // v.UnlockBuffer() on a buffer that was never locked left the count at 2.
    EXPECT_EQ(2, Hdr(s)->nRefs);
}

TEST(CStringBuffer, LockedTextWithEmbeddedNul)
{
    // The length 5 keeps the NUL at index 2 as part of the text.
    CString s("ab\0cd", 5);
    s.LockBuffer();
    // Copying a locked string keeps only the text before its first NUL.
    CString copied(s);
    EXPECT_EQ("ab", Bytes(copied));
    CString assigned("zz");
    // Assignment from a locked string copies all five bytes, including the NUL.
    assigned = s;
    EXPECT_EQ(std::string("ab\0cd", 5), Bytes(assigned));
}

TEST(CStringBuffer, GetBufferAndReleaseBuffer)
{
    CString s;
    char* p = s.GetBuffer(7);
    // Eight bytes fit because the buffer holds the requested 7 characters plus a terminator.
    memcpy(p, "abc\0xyz", 8);
    // With no length, ReleaseBuffer measures up to the first NUL, giving 3, while the capacity
    // stays 7.
    s.ReleaseBuffer();
    EXPECT_EQ(3, s.GetLength());
    EXPECT_EQ(7, s.GetAllocLength());
    EXPECT_EQ("abc", Bytes(s));

    // A smaller request never shrinks; a shared buffer is copied with the text kept.
    EXPECT_EQ(p, s.GetBuffer(2));
    CString t = s;
    // GetBuffer on a shared string copies the text into a private buffer sized to the current
    // length 3, which also drops s back to one owner.
    char* q = t.GetBuffer(0);
    EXPECT_NE(p, q);
    EXPECT_EQ(3, t.GetAllocLength());
    EXPECT_EQ("abc", Bytes(t));
    EXPECT_EQ(1, Hdr(s)->nRefs);

    // Explicit lengths, also ones past the capacity (clamped to it).
    s.ReleaseBuffer(2);
    EXPECT_EQ("ab", Bytes(s));
    // 1000 is cut to the capacity 7, and a terminator is written at index 7.
    s.ReleaseBuffer(1000);
    EXPECT_EQ(7, s.GetLength());
    EXPECT_EQ('\0', static_cast<const char*>(s)[7]);

    // Without any terminator in the buffer, -1 stops at the capacity.
    memset(s.GetBuffer(7), 'q', 7);
    s.ReleaseBuffer();
    EXPECT_EQ("qqqqqqq", Bytes(s));

    CString u("hello");
    // Growing to 8 sets the length to 8 and writes the terminator at index 8.
    char* r = u.GetBufferSetLength(8);
    EXPECT_EQ(8, u.GetLength());
    EXPECT_EQ('\0', r[8]);
    // Shrinking the length keeps the 8-character buffer; FreeExtra then reallocates it to exactly
    // the length 2.
    u.GetBufferSetLength(2);
    EXPECT_EQ("he", Bytes(u));
    EXPECT_EQ(8, u.GetAllocLength());
    u.FreeExtra();
    EXPECT_EQ(2, u.GetAllocLength());
    EXPECT_EQ("he", Bytes(u));
    // A negative length is treated as 0.
    u.GetBufferSetLength(-3);
    EXPECT_EQ(0, u.GetLength());
}

TEST(CStringBuffer, CapacityGrowsExactly)
{
    // Growth allocates exactly the length needed with no slack: 1 + 1 gives 2, then 2 + 3 gives 5.
    CString s('a', 1);
    s += 'b';
    EXPECT_EQ("ab", Bytes(s));
    EXPECT_EQ(2, s.GetAllocLength());
    s += "cde";
    EXPECT_EQ(5, s.GetAllocLength());

    // big keeps a 10-character buffer with length 0, so the assignments below reuse it.
    CString big;
    big.GetBuffer(10);
    big.ReleaseBuffer(0);
    big = 'x';
    EXPECT_EQ(10, big.GetAllocLength());
    big = "";
    EXPECT_EQ(0, big.GetLength());
    EXPECT_EQ(10, big.GetAllocLength());
    const char* pBuf = big;
    // Length 0 plus 10 new characters equals the capacity 10, so the append writes in place.
    big += "0123456789"; // fits: written in place
    EXPECT_EQ(pBuf, static_cast<const char*>(big));
    // 11 characters exceed the capacity, so a new buffer of exactly 11 is made.
    big += "!";
    EXPECT_EQ(11, big.GetAllocLength());

    // Concatenation allocates exactly 3 + 3, and an empty result is the shared empty text.
    EXPECT_EQ(6, (CString("abc") + "def").GetAllocLength());
    EXPECT_EQ(EmptyText(), static_cast<const char*>(CString() + ""));
    CString ins("ab");
    // Inserting 3 characters into 2 allocates exactly 5.
    ins.Insert(1, "XYZ");
    EXPECT_EQ(5, ins.GetAllocLength());
}

TEST(CStringBuffer, EmbeddedNulBytes)
{
    CString s("a\0b\0a", 5);
    EXPECT_EQ(5, s.GetLength());
    // Comparison goes through the C-string text, so it stops at the first NUL and s equals "a".
    EXPECT_EQ(1, s.GetLength() == 5 && s == "a"); // comparisons stop at the first NUL
    // Find also stops at the first NUL, so the 'b' after it is not found.
    EXPECT_EQ(-1, s.Find('b'));

    CString r = s;
    // MakeReverse, character Replace and Remove work on all GetLength bytes, so the NULs are
    // moved, kept or removed like any other character; Remove returns the 2 NULs it dropped.
    r.MakeReverse();
    EXPECT_EQ(std::string("a\0b\0a", 5), Bytes(r));
    r.Replace('a', 'z');
    EXPECT_EQ(std::string("z\0b\0z", 5), Bytes(r));
    EXPECT_EQ(2, r.Remove('\0'));
    EXPECT_EQ("zbz", Bytes(r));

    CString t('x', 3);
    t.SetAt(1, '\0');
    EXPECT_EQ(std::string("x\0x", 3), Bytes(t));
    // Concatenation copies each operand's full length, 3 + 3 = 6 bytes, NULs included.
    EXPECT_EQ(std::string("x\0xx\0x", 6), Bytes(t + t));
}

// Replacing substrings must treat every NUL-separated piece of the text, growing or
// shrinking, in place or in a new buffer; checked against a plain model.
TEST(CStringEdit, ReplaceAcrossEmbeddedNulsMatchesModel)
{
    // The model splits the text at each NUL, replaces non-overlapping matches left to right within
    // each piece, and joins the pieces with NULs again.
    auto model = [](const std::string& text, const std::string& from, const std::string& to) {
        std::string out;
        size_t pos = 0;
        // Using <= also handles the piece after a final NUL, which may be empty; pos = end + 1
        // then moves past the end and ends the loop.
        while (pos <= text.size())
        {
            size_t end = text.find('\0', pos);
            if (end == std::string::npos)
                end = text.size();
            std::string piece = text.substr(pos, end - pos);
            for (size_t hit; (hit = piece.find(from)) != std::string::npos;)
            {
                out += piece.substr(0, hit) + to;
                piece = piece.substr(hit + from.size());
            }
            out += piece;
            // A NUL is put back only where one separated two pieces, never after the last piece.
            if (end < text.size())
                out += '\0';
            pos = end + 1;
        }
        return out;
    };
    // Every text of length 0 to 6 over 'a', 'b' and NUL is tried, 3^len texts per length.
    const char alphabet[] = {'a', 'b', '\0'};
    const char* froms[] = {"a", "ab", "ba", "aa"};
    const char* tos[] = {"", "x", "xyz"};
    for (int len = 0; len <= 6; ++len)
    {
        int combos = 1;
        for (int i = 0; i < len; ++i)
            combos *= 3;
        for (int c = 0; c < combos; ++c)
        {
            std::string text;
            // c is read as base-3 digits, lowest first: for c = 5 and len 2, 5 % 3 = 2 gives NUL
            // and then 1 gives 'b', so the text is NUL followed by 'b'.
            for (int i = 0, v = c; i < len; ++i, v /= 3)
                text += alphabet[v % 3];
            for (const char* from : froms)
                for (const char* to : tos)
                    for (int spare : {0, 40})
                    {
                        // The explicit length keeps embedded NULs in the text.
                        CString s(text.data(), (int)text.size());
                        // spare 0 leaves a buffer with exactly the text's length; spare 40 adds
                        // room so that a growing replacement can happen inside the existing
                        // buffer.
                        if (spare)
                        {
                            s.GetBuffer(len + spare);
                            // An explicit length restores the text length, NULs included, while
                            // the larger capacity remains.
                            s.ReleaseBuffer(len);
                        }
                        std::string want = model(text, from, to);
                        s.Replace(from, to);
                        ASSERT_EQ(want, Bytes(s)) << "text " << c << " len " << len << " '" << from
                                                  << "'->'" << to << "' spare " << spare;
                    }
        }
    }
}

TEST(CStringEdit, SearchingAndEditingTable)
{
    // One table row: the input text, an operation that returns an int (0 when the call returns
    // nothing), the expected text and the expected result.
    struct Case
    {
        const char* name;
        const char* input;
        std::function<int(CString&)> op;
        const char* text;
        int result;
    };
    // The expected results show that Delete returns the length before deleting, Insert returns the
    // new length and Replace and Remove return the number of changes. Out-of-range arguments are
    // clamped: Mid(-2, 3) starts at 0, Insert(10) appends, Insert(-3) prepends, Delete(-1) deletes
    // at 0. Find with a start at the length finds only the empty string, and a start past the
    // length finds nothing. Null arguments act as empty text. Trimming and case changes leave
    // bytes 0x80 and above alone.
    const Case cases[] = {
        {"Mid 3,100", "abcdef", [](CString& s) { s = s.Mid(3, 100); return 0; }, "def", 0},
        {"Mid 10", "abcdef", [](CString& s) { s = s.Mid(10); return 0; }, "", 0},
        {"Mid -2,3", "abcdef", [](CString& s) { s = s.Mid(-2, 3); return 0; }, "abc", 0},
        {"Mid 1,-1", "abcdef", [](CString& s) { s = s.Mid(1, -1); return 0; }, "", 0},
        {"Mid 2", "abcdef", [](CString& s) { s = s.Mid(2); return 0; }, "cdef", 0},
        {"Left -1", "abc", [](CString& s) { s = s.Left(-1); return 0; }, "", 0},
        {"Left 2", "abc", [](CString& s) { s = s.Left(2); return 0; }, "ab", 0},
        {"Right 2", "abc", [](CString& s) { s = s.Right(2); return 0; }, "bc", 0},
        {"Right -4", "abc", [](CString& s) { s = s.Right(-4); return 0; }, "", 0},
        {"SpanIncluding", "aabxa", [](CString& s) { s = s.SpanIncluding("ab"); return 0; }, "aab", 0},
        {"SpanExcluding", "key=val", [](CString& s) { s = s.SpanExcluding("=;"); return 0; }, "key", 0},
        {"Find c at end", "abc", [](CString& s) { return s.Find('c', 3); }, "abc", -1},
        {"Find c from 1", "abcabc", [](CString& s) { return s.Find('a', 1); }, "abcabc", 3},
        {"Find negative start", "abc", [](CString& s) { return s.Find('a', -5); }, "abc", 0},
        {"Find empty at end", "abc", [](CString& s) { return s.Find("", 3); }, "abc", 3},
        {"Find str past end", "abc", [](CString& s) { return s.Find("", 4); }, "abc", -1},
        {"Find str", "abcbc", [](CString& s) { return s.Find("bc", 2); }, "abcbc", 3},
        {"Find null", "abc", [](CString& s) { return s.Find((const char*)nullptr); }, "abc", 0},
        {"ReverseFind", "abcabc", [](CString& s) { return s.ReverseFind('b'); }, "abcabc", 4},
        {"ReverseFind miss", "abc", [](CString& s) { return s.ReverseFind('z'); }, "abc", -1},
        {"FindOneOf", "hello", [](CString& s) { return s.FindOneOf("ol"); }, "hello", 2},
        {"Delete 1,2", "abcde", [](CString& s) { return s.Delete(1, 2); }, "ade", 5},
        {"Delete 3,10", "abcde", [](CString& s) { return s.Delete(3, 10); }, "abc", 5},
        {"Delete past end", "abc", [](CString& s) { return s.Delete(5); }, "abc", 3},
        {"Delete -1", "abc", [](CString& s) { return s.Delete(-1); }, "bc", 3},
        {"Insert ch past end", "ab", [](CString& s) { return s.Insert(10, 'x'); }, "abx", 3},
        {"Insert ch before", "ab", [](CString& s) { return s.Insert(-3, 'x'); }, "xab", 3},
        {"Insert str", "abc", [](CString& s) { return s.Insert(1, "XY"); }, "aXYbc", 5},
        {"Insert empty", "abc", [](CString& s) { return s.Insert(1, ""); }, "abc", 3},
        {"Insert null", "abc", [](CString& s) { return s.Insert(1, (const char*)nullptr); }, "abc", 3},
        {"Replace grow", "aaa", [](CString& s) { return s.Replace("a", "bb"); }, "bbbbbb", 3},
        {"Replace shrink", "abcabc", [](CString& s) { return s.Replace("bc", ""); }, "aa", 2},
        {"Replace no overlap", "aaaa", [](CString& s) { return s.Replace("aa", "b"); }, "bb", 2},
        {"Replace null to", "xay", [](CString& s) { return s.Replace("a", nullptr); }, "xy", 1},
        {"Replace empty from", "abc", [](CString& s) { return s.Replace("", "x"); }, "abc", 0},
        {"Replace miss", "abc", [](CString& s) { return s.Replace("z", "x"); }, "abc", 0},
        {"Replace ch", "banana", [](CString& s) { return s.Replace('a', 'o'); }, "bonono", 3},
        {"Remove", "banana", [](CString& s) { return s.Remove('a'); }, "bnn", 3},
        {"TrimRight ws", "ab \t", [](CString& s) { s.TrimRight(); return 0; }, "ab", 0},
        {"TrimRight all ws", " \r\n\v\f", [](CString& s) { s.TrimRight(); return 0; }, "", 0},
        {"TrimRight inner", "a b", [](CString& s) { s.TrimRight(); return 0; }, "a b", 0},
        {"TrimRight ch", "axx", [](CString& s) { s.TrimRight('x'); return 0; }, "a", 0},
        {"TrimRight set", "a.,.", [](CString& s) { s.TrimRight(".,"); return 0; }, "a", 0},
        {"TrimRight null set", "ab", [](CString& s) { s.TrimRight((const char*)nullptr); return 0; }, "ab", 0},
        {"TrimLeft ws", "\t\n ab ", [](CString& s) { s.TrimLeft(); return 0; }, "ab ", 0},
        {"TrimLeft ch", "xxab", [](CString& s) { s.TrimLeft('x'); return 0; }, "ab", 0},
        {"TrimLeft set", "yxab", [](CString& s) { s.TrimLeft("xy"); return 0; }, "ab", 0},
        {"TrimLeft empty set", " ab", [](CString& s) { s.TrimLeft(""); return 0; }, " ab", 0},
        {"TrimLeft high byte", "\xA0" "a", [](CString& s) { s.TrimLeft(); return 0; }, "\xA0" "a", 0},
        {"MakeUpper", "abc\xE9z", [](CString& s) { s.MakeUpper(); return 0; }, "ABC\xE9Z", 0},
        {"MakeLower", "ABC\xC9Z", [](CString& s) { s.MakeLower(); return 0; }, "abc\xC9z", 0},
        {"MakeReverse", "abcd", [](CString& s) { s.MakeReverse(); return 0; }, "dcba", 0},
        {"SetAt", "abc", [](CString& s) { s.SetAt(1, 'X'); return 0; }, "aXc", 0},
        {"SetAt past end", "abc", [](CString& s) { s.SetAt(3, 'X'); return 0; }, "abc", 0},
    };
    for (const Case& c : cases)
    {
        CString s(c.input);
        int result = c.op(s);
        EXPECT_EQ(c.result, result) << c.name;
        EXPECT_EQ(std::string(c.text), Bytes(s)) << c.name;
        // The length check also shows that no expected text holds a NUL.
        EXPECT_EQ((int)strlen(c.text), s.GetLength()) << c.name;
    }
}

TEST(CStringEdit, WholeStringExtractionsShare)
{
    CString s("abcdef");
    // Extractions that cover the whole string (Mid(0), Left(6), Right(10) on "abc") return a
    // sharing copy; a true substring such as Mid(1) gets its own buffer.
    EXPECT_EQ(static_cast<const char*>(s), static_cast<const char*>(s.Mid(0)));
    EXPECT_EQ(static_cast<const char*>(s), static_cast<const char*>(s.Left(6)));
    CString abc("abc");
    EXPECT_EQ(static_cast<const char*>(abc), static_cast<const char*>(abc.Right(10)));
    EXPECT_NE(static_cast<const char*>(s), static_cast<const char*>(s.Mid(1)));

    // Equal characters: no change, no unsharing.
    CString t = s;
    // Replacing a character with itself changes nothing and returns 0, so t keeps sharing with s.
    EXPECT_EQ(0, t.Replace('a', 'a'));
    EXPECT_EQ(static_cast<const char*>(s), static_cast<const char*>(t));
}

TEST(CStringEdit, ArgumentsTakenFromTheStringItself)
{
    CString s("abc");
    // The argument is the string's own buffer, so the appended text has to be read before that
    // buffer changes.
    s += s;
    EXPECT_EQ("abcabc", Bytes(s));
    // Growing frees the old buffer that the argument points into; the inserted text is "abc" taken
    // from offset 3.
    s.Insert(1, static_cast<const char*>(s) + 3); // grows: the old buffer goes away
    EXPECT_EQ("aabcbcabc", Bytes(s));
    s.GetBuffer(64);
    // The buffer now has room for 64 characters, so the insertion happens in place and shifts the
    // very text it inserts ("bc" from offset 7).
    s.Insert(0, static_cast<const char*>(s) + 7); // in place: the text moves
    EXPECT_EQ("bcaabcbcabc", Bytes(s));
    // From "bcaabcbcabc", offset 9 is "bc" and offset 8 is "abc"; "bc" occurs at 0, 4, 6 and 9,
    // giving 4 replacements and a 15-character result.
    EXPECT_EQ(4, s.Replace(static_cast<const char*>(s) + 9, static_cast<const char*>(s) + 8));
    EXPECT_EQ("abcaaabcabcaabc", Bytes(s));
    // Assigning a pointer into the string's own text keeps the last 11 characters.
    s = static_cast<const char*>(s) + 4;
    EXPECT_EQ("aabcabcaabc", Bytes(s));
    // Both %s arguments point into the buffer being formatted over.
    s.Format("%s-%s", static_cast<const char*>(s), static_cast<const char*>(s));
    EXPECT_EQ("aabcabcaabc-aabcabcaabc", Bytes(s));
}

TEST(CStringCompare, OperatorsAndNoCase)
{
    CString a("apple"), b("banana");
    EXPECT_TRUE(a < b && b > a && a <= b && b >= a && a != b && !(a == b));
    EXPECT_TRUE(a == "apple" && "apple" == a && a != "apples" && "apples" != a);
    EXPECT_TRUE("aardvark" < a && a < "b" && "b" > a && a > "a" && a >= "apple" && "apple" <= a);
    EXPECT_EQ(0, a.CompareNoCase("APPLE"));
    // A null argument compares as empty text: any non-empty string is greater, and an empty string
    // is equal.
    EXPECT_GT(a.Compare(nullptr), 0);
    EXPECT_EQ(0, CString().Compare(nullptr));
    EXPECT_EQ(0, a.Collate("apple"));
    EXPECT_EQ("xapple", Bytes('x' + a));
    EXPECT_EQ("applex", Bytes(a + 'x'));
    EXPECT_EQ("pre-apple", Bytes("pre-" + a));
    // Appending a null pointer appends nothing.
    EXPECT_EQ("apple", Bytes(a + (const char*)nullptr));
    EXPECT_EQ("aaa", Bytes(CString('a', 3)));
    // A negative repeat count gives an empty string.
    EXPECT_EQ("", Bytes(CString('a', -1)));
    const unsigned char raw[] = {'h', 'i', 0};
    EXPECT_EQ("hi", Bytes(CString(raw)));
}

TEST(CStringFormat, MatchesTheCLibraryForShortAndLongConversions)
{
    // For each format, builds the snprintf result and checks that Format gives the same bytes and
    // allocates exactly that length, no more.
    auto expect = [](const char* fmt, auto... args) {
        // With a null buffer and size 0, snprintf only returns the length it would write, without
        // the terminator.
        int n = snprintf(nullptr, 0, fmt, args...);
        std::string want((size_t)n, '\0');
        // The size n + 1 leaves room for the terminator in the slot std::string keeps after its n
        // characters.
        snprintf(&want[0], (size_t)n + 1, fmt, args...);
        CString s;
        s.Format(fmt, args...);
        EXPECT_EQ(want, Bytes(s)) << fmt;
        EXPECT_EQ(n, s.GetAllocLength()) << fmt;
    };
    expect("%d-%s", 7, "x");
    expect("%%|%c|%5.2f|%-6s|%+d|%#x|%o|%X", 'q', 3.14159, "ab", 5, 255, 8, 0xBEEFu);
    expect("%.200e", 1.0 / 3.0);
    expect("%.200E|%G|%a", 12345.678, 1e-300, 0.5);
    // These and the conversions below produce hundreds or thousands of characters.
    expect("%400d|%-300s|%*d|%.*s", 42, "wide", 250, 7, 2, "abcdef");
    expect("%lld|%llu|%zu|%jd", -9223372036854775807LL - 1, 18446744073709551615ULL, (size_t)123456789,
           (intmax_t)-5);
    expect("%ls|%lc|%s", L"wide text", (wint_t)L'w', "after");
    expect("%.400f", 1e300);
    expect("%s", std::string(5000, 'y').c_str());
    expect("%p", (void*)0x1234);
    expect("%08.3f|% d|%hd|%hhu", -1.5, 42, (short)-2, (unsigned char)200);

    // A conversion the C library refuses (a wide character that the "C" locale cannot
    // encode) leaves the string empty.
    CString refused("old");
    refused.Format("%ls", L"\u00e9");
    EXPECT_EQ(0, refused.GetLength());

    // The text ends at its first NUL, as when written into the buffer directly.
    CString cut("old");
    cut.Format("a%cb", 0);
    EXPECT_EQ("a", Bytes(cut));
    // The same cut applies when a long conversion follows the NUL.
    cut.Format("%s%c%600d", "xy", 0, 1);
    EXPECT_EQ("xy", Bytes(cut));

    CString huge;
    // A field 100000 wide gives exactly 100000 characters, with the digit last.
    huge.Format("%100000d", 1);
    EXPECT_EQ(100000, huge.GetLength());
    EXPECT_EQ('1', static_cast<const char*>(huge)[99999]);
}

TEST(CStringFormat, OwnBufferIsReusedAndStringTableFormIsEmpty)
{
    CString s;
    s.GetBuffer(50);
    s.ReleaseBuffer(0);
    const char* pBuf = s;
    // The result fits the 50-character buffer, so Format writes into it and keeps the capacity.
    s.Format("%d", 12);
    EXPECT_EQ(pBuf, static_cast<const char*>(s));
    EXPECT_EQ(50, s.GetAllocLength());
    // The overload taking an unsigned number first leaves the string empty and keeps its buffer.
    s.Format(7u, 1, 2);
    EXPECT_EQ(0, s.GetLength());
    EXPECT_EQ(50, s.GetAllocLength());

    CString shared("abc");
    CString copy = shared;
    // copy shares shared's buffer and formats that same text, so it must read the argument before
    // taking its own buffer and leave shared unchanged.
    copy.Format("%s!", static_cast<const char*>(shared));
    EXPECT_EQ("abc", Bytes(shared));
    EXPECT_EQ("abc!", Bytes(copy));
}
