/*
 * Tests CZorInfo, which reads bracketed sections of name=value lines, from disk or through a
 * CZorRez archive, into types that hold elements that hold parameters, and answers typed queries
 * on them. Dump flattens that tree into comparable strings, CCaptureLog collects log output, and
 * CFakeRez serves in-memory items without a trailing NUL. The tests cover lexing rules, long and
 * random input, load failures, conversions in the getters, element selection by key, editing and
 * the log dump.
 */
#include "data/CZorInfo.h"
#include "platform/CZorLogSink.h"
#include "rez/CZorRez.h"

#include "tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
// Every element as "type|name=value|name=value", types in set order, elements in load order.
std::vector<std::string> Dump(const CZorInfo& info)
{
    // Lines follow types in set order, then each type's elements in load order, so the result pins
    // both orders.
    std::vector<std::string> lines;
    for (CZorInfoType* pType = info.GetFirstType(); pType; pType = pType->Next())
    {
        for (CZorInfoElem* pElem = pType->GetFirstElement(); pElem; pElem = pElem->Next())
        {
            // Each element must point back to the type that lists it.
            EXPECT_EQ(pType, pElem->GetType());
            std::string line = pType->GetTypeName();
            for (CZorInfoElemParam* pParam = pElem->GetFirstParam(); pParam; pParam = pParam->Next())
                line += std::string("|") + pParam->GetName() + "=" + pParam->GetVal();
            lines.push_back(line);
        }
    }
    return lines;
}

// Appends every formatted message to text and always reports success.
class CCaptureLog : public CZorLogSink
{
public:
    bool PrintfV(const char* pszFormat, va_list args) override
    {
        char szText[512];
        // Messages longer than 511 characters are truncated by vsnprintf.
        vsnprintf(szText, sizeof(szText), pszFormat, args);
        text += szText;
        return true;
    }
    std::string text;
};

// Archive source over named texts; hands out exactly the item's bytes, without a NUL.
class CFakeRez : public CZorRez
{
public:
    // Only the path is used to find an item; the found-name outputs are never written. A missing
    // item or a null output pointer fails.
    bool ReadFile(const char* pszPath, void** ppData, DWORD* pdwSize, char** /*ppszFoundName*/,
                  DWORD* /*pdwFoundNameLen*/) override
    {
        auto it = items.find(pszPath);
        if (it == items.end() || !ppData || !pdwSize)
            return false;
        // An empty item succeeds with size 0 and leaves *ppData untouched, so rejecting an empty
        // file is left to CZorInfo.
        if (it->second.empty())
        {
            *pdwSize = 0;
            return true;
        }
        // A new[] copy of exactly the item's bytes with no terminator, so the lexer cannot rely on
        // a trailing NUL; the caller receives ownership.
        char* pData = new char[it->second.size()];
        memcpy(pData, it->second.data(), it->second.size());
        *ppData = pData;
        *pdwSize = (DWORD)it->second.size();
        return true;
    }
    std::map<std::string, std::string> items;
};


// Uses a fresh archive and info object each call, so cases never see one another's types.
std::vector<std::string> LoadAndDump(const std::string& text)
{
    CFakeRez rez;
    rez.items["info/t.zif"] = text;
    CZorInfo info;
    EXPECT_TRUE(info.Load("info/t.zif", &rez));
    return Dump(info);
}
} // namespace

TEST(ZorInfoLexer, LinesAndElements)
{
    struct Case
    {
        const char* pszName;
        std::string text;
        std::vector<std::string> expected;
    };
    // A '#' after blanks or at line start ends the line, but blanks before a mid-line '#' stay in
    // the value. An unknown escape drops its backslash, and a backslash before a break is dropped
    // rather than joining lines. Params after an unclosed bracket are lost. Names match ignoring
    // case and blanks, and the first name or spelling wins. Leading blanks go, while blanks around
    // '=' stay.
    const Case cases[] = {
        {"comments", "# head\n[T]\n   # indented\n\n\t a=1 # tail\n#end", {"T|a=1 "}},
        {"escapes", "[T]\nv=a\\tb\\nc\\\\d\\#e\\qf\\v\\b\\r\\f\\a", {"T|v=a\tb\nc\\d#eqf\v\b\r\f\a"}},
        {"backslash before break", "[T]\nv=abc\\\nw=1\\", {"T|v=abc|w=1"}},
        {"mid-line hash keeps blanks", "[T]\nv=abc  # note\n", {"T|v=abc  "}},
        {"bracket without close",
         "[T]\na=1\n[Broken\nb=2\n[T]\nc=3",
         {"T|a=1", "T|c=3"}},
        {"duplicate keys: first wins", "[T]\nk=1\n K \t=2\nK=3\nother=4", {"T|k=1|other=4"}},
        {"no final newline", "[T]\nk=v", {"T|k=v"}},
        {"params before first element", "x=1\n[T]\ny=2", {"T|y=2"}},
        {"equals signs",
         "[T]\na=b=c\n=d\nnoequals\ne=\n",
         {"T|a=b=c|e="}},
        {"text after close bracket", "[T] trailing ] more\na=1", {"T|a=1"}},
        {"CR and NUL break lines", std::string("[T]\ra=1\0b=2\r\n", 13), {"T|a=1|b=2"}},
        {"blanks around equals stay", "[T]\n name = value \n", {"T|name = value "}},
        {"types shared, first spelling kept",
         "[ Font ]\na=1\n[FONT]\nb=2\n[Text]\n[font ]\nc=3",
         {" Font |a=1", " Font |b=2", " Font |c=3", "Text"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, LoadAndDump(c.text)) << c.pszName;
}

TEST(ZorInfoLexer, LongLinesAndArbitraryBytesStayBounded)
{
    // A logical line keeps 10239 characters; the rest of that physical line is dropped.
    std::string text = "[T]\nv=" + std::string(20000, 'x') + "=tail\nw=1";
    std::vector<std::string> dump = LoadAndDump(text);
    ASSERT_EQ(1u, dump.size());
    // "v=" plus 10237 letters is the 10239 kept; "=tail" falls in the dropped part, so no second
    // parameter appears.
    EXPECT_EQ("T|v=" + std::string(10237, 'x') + "|w=1", dump[0]);

    // Fixed seed, so the same 200 random texts are tried each run; only termination and staying in
    // bounds are checked, not the result.
    srand(11);
    for (int n = 0; n < 200; n++)
    {
        std::string bytes;
        int nLength = 1 + rand() % 400;
        for (int i = 0; i < nLength; i++)
            bytes += "[]=#\\\n\r\t a\0\xff"[rand() % 12];
        LoadAndDump(bytes);
    }
}

TEST(ZorInfoLoad, DiskArchiveAndFailures)
{
    TestTempDir dir("quorvel-zif");
    std::string game = dir.Write("game.zif", "[BUILD]\nid=first\n[text]\nid=hello\nstr=Hi");
    std::string build = dir.Write("build.zif", "[build]\nid=second\nextra=1\n# last line, no break");
    std::string comments = dir.Write("comments.zif", "# only\n\n  # comments\n");
    std::string empty = dir.Write("empty.zif", "");

    CCaptureLog log;
    CZorInfo info;
    info.SetLog(&log);
    // A null archive means the path is read from disk.
    ASSERT_TRUE(info.Load(game.c_str(), nullptr));
    ASSERT_TRUE(info.Load(build.c_str(), nullptr));
    // A file of only comments still loads, though it adds nothing; an empty file, a missing file,
    // an empty path or a null path fail.
    EXPECT_TRUE(info.Load(comments.c_str(), nullptr));
    EXPECT_FALSE(info.Load(empty.c_str(), nullptr));
    EXPECT_FALSE(info.Load((dir / "missing.zif").c_str(), nullptr));
    EXPECT_FALSE(info.Load("", nullptr));
    EXPECT_FALSE(info.Load(nullptr, nullptr));

    // Two loads of one type: one type with two elements; a query without key reads the first.
    EXPECT_EQ((std::vector<std::string>{"BUILD|id=first", "BUILD|id=second|extra=1", "text|id=hello|str=Hi"}),
              Dump(info));
    // With no key name and value, the first element of the type is used; type names match
    // regardless of case.
    EXPECT_STREQ("first", info.GetString("build", nullptr, nullptr, "id", "none", false));
    // The last argument makes the key value match regardless of case, so "SECOND" finds "second";
    // without it, the default 0 comes back.
    EXPECT_EQ(1, info.GetInt("BUILD", "id", "SECOND", "extra", 0, true));
    EXPECT_EQ(0, info.GetInt("BUILD", "id", "SECOND", "extra", 0, false));

    // The log echoes the path, the archive pointer printed as "(nil)", and then each line read;
    // only this prefix is compared.
    std::string expectedLog = "CZorInfo::Load file name = " + game + " pRez = (nil)\n"
                              "CZorInfo::Load line = [BUILD]\n"
                              "CZorInfo::Load line = id=first\n";
    EXPECT_EQ(expectedLog, log.text.substr(0, expectedLog.size()));

    // Through the archives: the item carries no NUL; a missing or empty item fails.
    CFakeRez rez;
    rez.items["info/config.zif"] = "[build]\nid=third";
    rez.items["info/empty.zif"] = "";
    EXPECT_TRUE(info.Load("info/config.zif", &rez));
    EXPECT_FALSE(info.Load("info/empty.zif", &rez));
    EXPECT_FALSE(info.Load("info/none.zif", &rez));
    // The third BUILD element is found by its own id through the archive load.
    EXPECT_STREQ("third", info.GetString("BUILD", "id", "third", "id", nullptr, false));
    EXPECT_EQ(4u, Dump(info).size());  // BUILD three times, text once
}

TEST(ZorInfoQuery, TypedGetters)
{
    CZorInfo info;
    CFakeRez rez;
    rez.items["v.zif"] =
        "[v]\n"
        "hex=0x10\noct=010\nword=abc\nsign=-\npoint=.\nlead= 42abc\nminus=-1\nhuge=5000000000\n"
        "big=3000000000\nzero=0\nneg=-1.5\nhalf=1.5\ntoobig=1e39\ntiny=1e-39\nnan=nan\n"
        "t= TRUE\t\nf=False\nyes=yes\nempty=\n";
    ASSERT_TRUE(info.Load("v.zif", &rez));
    // Distinct defaults (-7, 7) tell a fallback apart from any real conversion result.
    auto Int = [&](const char* p) { return info.GetInt("v", nullptr, nullptr, p, -7, false); };
    auto UInt = [&](const char* p) { return info.GetUInt("v", nullptr, nullptr, p, 7u, false); };
    auto Int64 = [&](const char* p) { return info.GetInt64("v", nullptr, nullptr, p, -7, false); };
    auto Float = [&](const char* p) { return info.GetFloat("v", nullptr, nullptr, p, -7.0f, false); };
    auto Double = [&](const char* p) { return info.GetDouble("v", nullptr, nullptr, p, -7.0, false); };
    auto Bool = [&](const char* p, bool b) { return info.GetBool("v", nullptr, nullptr, p, b, false); };

    // Int parses base 10 and rejects text that does not convert, while Int64 takes 0x and 0
    // prefixes and turns non-numbers into 0.
    EXPECT_EQ(0, Int("hex"));              // base 10 reads only the leading 0
    EXPECT_EQ(16, Int64("hex"));
    EXPECT_EQ(8, Int64("oct"));
    EXPECT_EQ(0, Int64("word"));           // does not convert: 0, not the default
    EXPECT_EQ(-7, Int64("missing"));
    EXPECT_EQ(-7, Int("word"));
    EXPECT_EQ(-7, Int("sign"));
    EXPECT_EQ(-7, Int("empty"));
    EXPECT_EQ(-7, Int("missing"));
    // Leading blanks and trailing junk are accepted: " 42abc" gives 42.
    EXPECT_EQ(42, Int("lead"));
    // Out-of-range values clamp: 3000000000 gives INT_MAX, and -1 or 5000000000 give UINT_MAX for
    // the unsigned getters.
    EXPECT_EQ(2147483647, Int("big"));
    EXPECT_EQ(2147483647, info.GetLong("v", nullptr, nullptr, "big", 0, false));
    EXPECT_EQ(4294967295u, UInt("minus"));
    EXPECT_EQ(4294967295u, UInt("huge"));
    EXPECT_EQ(4294967295u, info.GetULong("v", nullptr, nullptr, "minus", 0, false));
    EXPECT_EQ(7u, UInt("word"));

    EXPECT_EQ(-7.0f, Float("zero"));       // zero and negatives give the default
    EXPECT_EQ(-7.0f, Float("neg"));
    // 1e39 and 1e-39 fall outside the float range and give the default, while NaN passes through.
    EXPECT_EQ(-7.0f, Float("toobig"));
    EXPECT_EQ(-7.0f, Float("tiny"));
    EXPECT_EQ(-7.0f, Float("point"));
    EXPECT_EQ(1.5f, Float("half"));
    EXPECT_TRUE(std::isnan(Float("nan")));
    // Double, unlike Float, accepts zero and negatives.
    EXPECT_EQ(0.0, Double("zero"));
    EXPECT_EQ(-1.5, Double("neg"));
    EXPECT_EQ(-7.0, Double("point"));

    // Case and surrounding blanks are ignored for true and false; any other text, such as "yes",
    // or an empty value gives the default.
    EXPECT_TRUE(Bool("t", false));
    EXPECT_FALSE(Bool("f", true));
    EXPECT_TRUE(Bool("yes", true));
    EXPECT_FALSE(Bool("yes", false));
    EXPECT_FALSE(Bool("empty", false));
    EXPECT_TRUE(Bool("missing", true));

    // No parameter name, unknown type: the default.
    EXPECT_EQ(-7, info.GetInt("v", nullptr, nullptr, nullptr, -7, false));
    EXPECT_EQ(-7, info.GetInt("nope", nullptr, nullptr, "hex", -7, false));
    EXPECT_STREQ("d", info.GetString(nullptr, nullptr, nullptr, "hex", "d", false));
}

TEST(ZorInfoQuery, ElementSelectionEditingAndDump)
{
    CZorInfo info;
    CFakeRez rez;
    rez.items["t.zif"] = "[text]\nid=Title\nstr=a-b c\n[text]\nid=title\nstr=x.y\n[font]\nname=Sans\n";
    ASSERT_TRUE(info.Load("t.zif", &rez));

    // Without the last flag, the value must match exactly, so "title" picks the second element
    // rather than "Title".
    EXPECT_STREQ("x.y", info.GetString("TEXT", "ID", "title", "str", nullptr, false));
    // With the flag, " TITLE " matches "Title", ignoring case and blanks.
    EXPECT_STREQ("a-b c", info.GetString("text", "id", " TITLE ", "str", nullptr, true));
    EXPECT_EQ(nullptr, info.FindElement("text", "id", nullptr, true));
    EXPECT_EQ(nullptr, info.FindElement(nullptr, nullptr, nullptr, true));
    EXPECT_EQ(nullptr, info.FindElement("text", "id", "none", true));
    EXPECT_EQ(nullptr, info.FindType(nullptr));

    // In params named str of type text, each character outside "abcxy" becomes '_': "a-b c" gives
    // "a_b_c".
    info.ReplaceChars("TEXT", "str", '_', "abcxy");
    EXPECT_EQ((std::vector<std::string>{"text|id=Title|str=a_b_c", "text|id=title|str=x_y", "font|name=Sans"}),
              Dump(info));
    // Null type, name and allowed set replace every character of every value: "Sans" becomes
    // "****".
    info.ReplaceChars(nullptr, nullptr, '*', nullptr);
    EXPECT_STREQ("****", info.GetString("font", nullptr, nullptr, "name", nullptr, false));

    CZorInfoElem* pFont = info.FindElement("font", nullptr, nullptr, false);
    // Parameter lookup also ignores case and surrounding blanks.
    CZorInfoElemParam* pParam = pFont->FindParam(" NAME ");
    ASSERT_NE(nullptr, pParam);
    // A null value reads as missing, so the getter falls back to "dflt".
    pParam->SetVal(nullptr);
    EXPECT_STREQ("dflt", pFont->GetParamString("name", "dflt"));
    pParam->SetVal("Serif");
    pParam->SetName("face");
    EXPECT_STREQ("Serif", pFont->GetParamString("face", nullptr));
    // AddParam parses name=value and refuses a name already present, ignoring case.
    EXPECT_TRUE(pFont->AddParam("size=12"));
    EXPECT_FALSE(pFont->AddParam("FACE=dup"));
    // An unclosed bracket yields no element.
    EXPECT_EQ(nullptr, info.AddElement("[open"));

    CCaptureLog log;
    info.DumpToLog();  // no log attached: nothing happens
    info.SetLog(&log);
    info.DumpToLog();
    // The dump follows set and load order and shows the starred values, the renamed face and the
    // added size.
    EXPECT_EQ("CZorInfo::DumpToLog start\n"
              "  type = text\n"
              "    ---\n"
              "      name = id val = *****\n"
              "      name = str val = *****\n"
              "    ---\n"
              "      name = id val = *****\n"
              "      name = str val = ***\n"
              "  type = font\n"
              "    ---\n"
              "      name = face val = Serif\n"
              "      name = size val = 12\n"
              "CZorInfo::DumpToLog end\n",
              log.text);
}
