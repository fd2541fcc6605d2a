/*
 * Exercises the control-file parser and its queries. Text is loaded from memory through
 * CControlFileBufferMgr or from disk through CControlFileMgr, then read back as a tree of
 * sections, keys and value lists. Dump flattens that tree into "section/key=v1|v2" strings, so
 * each test compares a whole parse in one expectation. The tests cover sections, comments,
 * separators, #ifdef nesting, length caps, typed getters with their failure cases, and how
 * repeated loads and Free change the tree.
 */
#include "data/CControlFileBufferMgr.h"
#include "data/CControlFileMgr.h"

#include "tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
bool LoadText(CControlFileBufferMgr& mgr, const std::string& text, const char* pszSeparators = nullptr)
{
    // Passes the exact length, so the text need not end in a NUL and embedded NULs reach the
    // parser, which the fuzz loop relies on.
    return mgr.LoadBuffer(text.data(), text.size(), pszSeparators);
}

// The value texts of a key, in order.
std::vector<std::string> Values(const CControlFileKey* pKey)
{
    std::vector<std::string> values;
    // A null key gives an empty list. Each value's stored length is also checked against the
    // length of its text.
    for (CControlFileValue* pValue = pKey ? pKey->GetFirstValue() : nullptr; pValue; pValue = pValue->m_pNext)
    {
        EXPECT_EQ((int)std::string(pValue->m_pszText).size(), pValue->GetLength());
        values.push_back(pValue->m_pszText);
    }
    return values;
}

// Every key of every section as "section/key=v1|v2", in tree order.
std::vector<std::string> Dump(const CControlFileMgr& mgr)
{
    std::vector<std::string> lines;
    // Sections come in tree order. The unnamed section holding keys before any bracket appears as
    // "" and so dumps as "/key".
    for (CControlFileSection* pSection = mgr.GetFirstSection(); pSection; pSection = pSection->m_pNext)
    {
        for (CControlFileKey* pKey = pSection->m_Keys.GetFirst(); pKey; pKey = pKey->m_pNext)
        {
            std::string line = std::string(pSection->m_pszName) + "/" + pKey->m_pszName + "=";
            std::vector<std::string> values = Values(pKey);
            for (size_t i = 0; i < values.size(); i++)
                line += (i ? "|" : "") + values[i];
            lines.push_back(line);
        }
    }
    return lines;
}

} // namespace

TEST(ControlFileParse, SectionsKeysAndValues)
{
    CControlFileBufferMgr mgr;
    // The expected dump shows the rules. Indented ';' lines are comments. A ';' inside a word is
    // kept, but one after a space starts a comment. Quotes do not group and stay in the values.
    // "FIRST SECTION" merges into the first spelling. Text after "]" is parsed as a key, and an
    // unclosed "[" still names a section. Empty values between ",," are dropped, and tabs
    // separate.
    ASSERT_TRUE(LoadText(mgr,
                         "top = 1, 2\n"
                         "  ; a comment line\n"
                         "[First Section]\n"
                         "alone\n"
                         "name=a;b \"q q\" ; trailing comment\n"
                         "name = second\n"
                         "[other]trail=1\n"
                         "[FIRST SECTION]\n"
                         "more\t=\t3,,4\n"
                         "[unclosed\n"
                         "x=y"));
    EXPECT_TRUE(mgr.IsLoaded());
    EXPECT_EQ((std::vector<std::string>{
                  "/top=1|2",
                  "First Section/alone=",
                  "First Section/name=a;b|\"q|q\"",
                  "First Section/name=second",
                  "First Section/more=3|4",
                  "other/trail=1",
                  "unclosed/x=y",
              }),
              Dump(mgr));

    // The unnamed first section, by null name.
    EXPECT_STREQ("", mgr.FindSection(nullptr)->m_pszName);
    // A null name and "" find the same unnamed section.
    EXPECT_EQ(mgr.FindSection(nullptr), mgr.FindSection(""));
    EXPECT_EQ(nullptr, mgr.FindSection("missing"));

    // Repeated keys: FindKey gives the first, FindNext walks on, ignoring case.
    CControlFileKey* pKey = mgr.FindKey("first section", "NAME");
    ASSERT_NE(nullptr, pKey);
    EXPECT_EQ((std::vector<std::string>{"a;b", "\"q", "q\""}), Values(pKey));
    CControlFileKey* pNext = pKey->FindNext();
    ASSERT_NE(nullptr, pNext);
    EXPECT_EQ((std::vector<std::string>{"second"}), Values(pNext));
    EXPECT_EQ(nullptr, pNext->FindNext());
    // A null key name returns the section's first key.
    EXPECT_STREQ("alone", mgr.FindKey("First Section", nullptr)->m_pszName);
    EXPECT_EQ(nullptr, mgr.FindKey("First Section", "nope"));
    EXPECT_EQ(nullptr, mgr.FindKey("missing", nullptr));
}

TEST(ControlFileParse, LineEndsAndFinalLine)
{
    // CR LF parses like LF; the last character without a final line break is parsed.
    const char* apszTexts[] = {
        "[s]\r\nk=v1,v2\r\nlast=9",
        "[s]\nk=v1,v2\nlast=9",
        "[s]\r\nk=v1,v2\r\nlast=9\r\n",
    };
    for (const char* pszText : apszTexts)
    {
        CControlFileBufferMgr mgr;
        ASSERT_TRUE(LoadText(mgr, pszText)) << pszText;
        EXPECT_EQ((std::vector<std::string>{"s/k=v1|v2", "s/last=9"}), Dump(mgr)) << pszText;
    }

    // A key alone at the very end.
    CControlFileBufferMgr mgr;
    ASSERT_TRUE(LoadText(mgr, "[s]\nk"));
    EXPECT_EQ((std::vector<std::string>{"s/k="}), Dump(mgr));
}

TEST(ControlFileParse, Conditionals)
{
    struct Case
    {
        const char* pszDefine;
        const char* pszText;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // No defines: the ifdef part is skipped, the else part is read, lines after each
        // directive are read normally.
        {nullptr, "a=1\n#ifdef X\nb=2\n#else\nc=3\n#endif\nd=4\n", {"/a=1", "/c=3", "/d=4"}},
        {"x", "a=1\n#ifdef X\nb=2\n#else\nc=3\n#endif\nd=4\n", {"/a=1", "/b=2", "/d=4"}},
        {nullptr, "#IFNDEF X trailing words\nb=2\n#endif\n", {"/b=2"}},
        {"X", "#ifndef X\nb=2\n#endif\nc=3", {"/c=3"}},
        // Nesting inside a skipped region keeps counting levels.
        {nullptr,
         "#ifdef A\n#ifndef B\nskip1=1\n#else\nskip2=2\n#endif\n[sec]\nskip3=3\n#else\nread=1\n#endif\n",
         {"/read=1"}},
        {"A",
         "#ifdef A\n#ifdef B\nskip=1\n#else\ninner=1\n#endif\nouter=1\n#endif\nafter=1",
         {"/inner=1", "/outer=1", "/after=1"}},
        // Directive without argument: ifdef of nothing is inactive, ifndef of nothing active.
        {nullptr, "#ifdef\nb=1\n#endif\n#ifndef\nc=1\n#endif", {"/c=1"}},
        // Stray else/endif and unknown words do nothing; comments stay recognised inside.
        {nullptr, "#endif\n#else\n#pragma once\na=1\n#ifdef Q\n;c\nz=1\n#endif\nb=2", {"/a=1", "/b=2"}},
    };
    for (const Case& c : cases)
    {
        CControlFileBufferMgr mgr;
        // Defines are matched ignoring case: "x" activates "#ifdef X".
        if (c.pszDefine)
        {
            ASSERT_TRUE(mgr.AddDefine(c.pszDefine));
        }
        ASSERT_TRUE(LoadText(mgr, c.pszText)) << c.pszText;
        EXPECT_EQ(c.expected, Dump(mgr)) << c.pszText;
    }

    CControlFileMgr mgr;
    // Null and empty names are refused. Lookups of defined names ignore case.
    EXPECT_FALSE(mgr.AddDefine(nullptr));
    EXPECT_FALSE(mgr.AddDefine(""));
    EXPECT_FALSE(mgr.IsDefined(""));
    EXPECT_TRUE(mgr.AddDefine("Feature"));
    EXPECT_TRUE(mgr.IsDefined("FEATURE"));
}

TEST(ControlFileParse, DeepNestingAndLongWordsStayBounded)
{
    // 1100 open levels: those past 1024 are ignored, so the matching endifs close early.
    std::string text;
    // With X undefined, the first level already hides "hidden". After 1024 endifs every counted
    // level is closed, and the remaining 76 are stray and ignored, so "shown" is read.
    for (int i = 0; i < 1100; i++)
        text += "#ifdef X\n";
    text += "hidden=1\n";
    for (int i = 0; i < 1100; i++)
        text += "#endif\n";
    text += "shown=" + std::string(5000, 'v') + "\n[" + std::string(3000, 's') + "]\n" +
            std::string(2100, 'k') + "\n";
    CControlFileBufferMgr mgr;
    ASSERT_TRUE(LoadText(mgr, text));
    CControlFileKey* pKey = mgr.FindKey(nullptr, "shown");
    ASSERT_NE(nullptr, pKey);
    // Words are capped at 2047 characters: the 5000-char value, 3000-char section name and
    // 2100-char key all come back at that length.
    EXPECT_EQ(2047, pKey->GetFirstValue()->GetLength());
    EXPECT_EQ(nullptr, mgr.FindKey(nullptr, "hidden"));
    CControlFileSection* pSection = mgr.FindSection(std::string(2047, 's').c_str());
    ASSERT_NE(nullptr, pSection);
    EXPECT_EQ(std::string(2047, 'k'), pSection->FindKey(nullptr)->m_pszName);

    // Arbitrary bytes, NULs included, parse without fault.
    srand(7);
    for (int n = 0; n < 200; n++)
    {
        std::string bytes;
        int nLength = rand() % 300;
        for (int i = 0; i < nLength; i++)
            bytes += (char)"[];#\n\r=, a\0\xff"[rand() % 13];
        CControlFileBufferMgr fuzz;
        fuzz.AddDefine("a");
        // Load succeeds exactly when there is at least one byte, matching the refusal of size 0
        // below.
        EXPECT_EQ(!bytes.empty(), LoadText(fuzz, bytes));
    }
}

TEST(ControlFileQuery, TypedGetters)
{
    CControlFileBufferMgr mgr;
    // "-42x" reads as its leading number, "big" overflows int, and "none" is a key without value.
    ASSERT_TRUE(LoadText(mgr, "[v]\nint=-42x\nfloat=2.5\nstr=abcdef\nnone\nbig=99999999999\n"));

    int n = 7;
    EXPECT_TRUE(mgr.GetInt("V", "INT", &n));
    EXPECT_EQ(-42, n);
    EXPECT_TRUE(mgr.GetInt("v", "big", &n));
    // The overflowing value is clamped to the largest int.
    EXPECT_EQ(2147483647, n);
    n = 7;
    EXPECT_FALSE(mgr.GetInt("v", "none", &n));
    EXPECT_FALSE(mgr.GetInt("v", "missing", &n));
    EXPECT_FALSE(mgr.GetInt("missing", "int", &n));
    // Failed lookups leave the output unchanged.
    EXPECT_EQ(7, n);

    float f = 0;
    double d = 0;
    EXPECT_TRUE(mgr.GetFloat("v", "float", &f));
    EXPECT_TRUE(mgr.GetDouble("v", "float", &d));
    EXPECT_EQ(2.5f, f);
    EXPECT_EQ(2.5, d);

    // A buffer of size n receives n - 1 characters; the stored value stays whole.
    char szBuffer[8];
    memset(szBuffer, 'X', sizeof(szBuffer));
    EXPECT_TRUE(mgr.GetString("v", "str", szBuffer, 4));
    EXPECT_STREQ("abc", szBuffer);
    // The terminator went at index 3, and nothing past it was written.
    EXPECT_EQ('X', szBuffer[4]);
    EXPECT_TRUE(mgr.GetString("v", "str", szBuffer, sizeof(szBuffer)));
    EXPECT_STREQ("abcdef", szBuffer);
    EXPECT_FALSE(mgr.GetString("v", "none", szBuffer, sizeof(szBuffer)));
    EXPECT_EQ(6, mgr.GetValueLength("v", "str"));
    // A key without value reports length 0.
    EXPECT_EQ(0, mgr.GetValueLength("v", "none"));

    // The value-level getter parses the same text as the manager-level one.
    CControlFileValue* pValue = mgr.FindKey("v", "int")->GetFirstValue();
    EXPECT_TRUE(pValue->GetInt(&n));
    EXPECT_EQ(-42, n);
}

TEST(ControlFileQuery, CustomSeparatorsReplaceDefault)
{
    CControlFileBufferMgr mgr;
    // ':' replaces every default separator: the key ends at the first ':', and space and '=' stay
    // inside the value "a b=c".
    ASSERT_TRUE(LoadText(mgr, "[s]\nk:a b=c:d\n", ":"));
    EXPECT_EQ((std::vector<std::string>{"s/k=a b=c|d"}), Dump(mgr));
}

TEST(ControlFileLoad, SourcesAndFailures)
{
    TestTempDir dir("quorvel-ctl");
    std::string path = dir.Write("rules.ctl", "[a]\nk=1\n[b]\nk=2");

    // The constructor loads the file.
    CControlFileMgr file(path.c_str(), nullptr);
    ASSERT_TRUE(file.IsLoaded());
    EXPECT_EQ((std::vector<std::string>{"a/k=1", "b/k=2"}), Dump(file));

    // A second Load adds to the tree; Free empties it.
    std::string second = dir.Write("more.ctl", "top=1\n[A]\nk=3\n");
    // A second load merges into the existing tree. "[A]" joins section "a" after its earlier key,
    // and the unnamed section still dumps first though its key came last.
    ASSERT_TRUE(file.Load(second.c_str(), nullptr));
    EXPECT_EQ((std::vector<std::string>{"/top=1", "a/k=1", "a/k=3", "b/k=2"}), Dump(file));
    file.Free();
    EXPECT_FALSE(file.IsLoaded());
    EXPECT_EQ(nullptr, file.GetFirstSection());

    CControlFileMgr missing;
    EXPECT_FALSE(missing.Load((dir / "none.ctl").c_str(), nullptr));
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_FALSE(missing.Load(nullptr, nullptr));
    // A folder opens as a stream but cannot be read: a failed load, not an empty file.
    EXPECT_FALSE(missing.Load(dir.Path().c_str(), nullptr));
    EXPECT_FALSE(missing.IsLoaded());

    CControlFileBufferMgr buffer;
    // A null buffer or a zero size is refused before any parsing, and the manager stays unloaded.
    EXPECT_FALSE(buffer.LoadBuffer(nullptr, 10, nullptr));
    EXPECT_FALSE(buffer.LoadBuffer("x", 0, nullptr));
    EXPECT_FALSE(buffer.IsLoaded());
}
