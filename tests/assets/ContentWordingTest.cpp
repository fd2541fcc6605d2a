// The words and signs of the built-in content agree with each other: every amount of money
// shows one currency sign, whether the game writes it as text or draws it from a digit set,
// and the English texts and pictures name each thing of the game with one word.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const std::filesystem::path kAssets = std::filesystem::path(QUORVEL_MANIFEST).parent_path();

std::string ReadSource(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The contents of the text elements of a picture's source, one entry each.
std::vector<std::string> SvgTexts(const std::string& strSvg)
{
    std::vector<std::string> texts;
    for (size_t n = strSvg.find("<text"); n != std::string::npos; n = strSvg.find("<text", n + 1))
    {
        const size_t nStart = strSvg.find('>', n), nEnd = strSvg.find("</text>", n);
        if (nStart != std::string::npos && nEnd != std::string::npos && nStart < nEnd)
            texts.push_back(strSvg.substr(nStart + 1, nEnd - nStart - 1));
    }
    return texts;
}

// The values after "KEY=" at the starts of the lines of a file.
std::vector<std::string> LineValues(const std::string& strText, const std::string& strKey)
{
    std::vector<std::string> values;
    std::istringstream lines(strText);
    for (std::string strLine; std::getline(lines, strLine);)
        if (strLine.compare(0, strKey.size(), strKey) == 0)
            values.push_back(strLine.substr(strKey.size()));
    return values;
}

// The "val" of the English text with the id.
std::string EnglishText(const std::string& strId)
{
    const std::string strTexts = ReadSource(kAssets / "MAIN/INFO/lang-english.zif");
    const size_t n = strTexts.find("id=" + strId + "\n");
    if (n == std::string::npos)
        return "";
    const std::vector<std::string> values = LineValues(strTexts.substr(n), "val=");
    return values.empty() ? "" : values[0];
}

// The first of the words that the text holds as a whole word, any case; "" for none.
std::string FirstWordOf(const std::string& strText, const std::vector<std::string>& words)
{
    std::string strLower;
    for (char c : strText)
        strLower += (char)std::tolower((unsigned char)c);
    auto isLetter = [&](size_t i) { return i < strLower.size() && std::isalpha((unsigned char)strLower[i]); };
    for (const std::string& strWord : words)
        for (size_t n = strLower.find(strWord); n != std::string::npos; n = strLower.find(strWord, n + 1))
            if ((n == 0 || !isLetter(n - 1)) && !isLetter(n + strWord.size()))
                return strWord;
    return "";
}
} // namespace

// The sign the reports write before amounts, the money popups' dollar frame and the prefix
// frame that the side panel's money counters draw before their amounts.
TEST(ContentWording, EveryAmountShowsOneCurrencySign)
{
    const std::string strSign = EnglishText("ZIS_EOL_DOLLAR_SIGN").substr(0, 1);
    ASSERT_EQ("$", strSign);
    for (const char* pszFrame : {"templates/money/DOLLAR12.svg", "templates/digits/P12.svg"})
        EXPECT_EQ(std::vector<std::string>({strSign}), SvgTexts(ReadSource(kAssets / pszFrame))) << pszFrame;
}

// The game's trains pull cars to cities, and their sales meet a sales goal: the English texts
// and the words drawn into pictures use those words, not others for the same things.
TEST(ContentWording, TheEnglishWordsNameEachThingOnce)
{
    const std::vector<std::string> kRetired = {"barge", "barges", "port", "ports", "shipping"};
    std::string strFound;
    for (const auto& file : std::filesystem::recursive_directory_iterator(kAssets))
    {
        const std::filesystem::path& path = file.path();
        const std::string strExt = path.extension().string();
        std::vector<std::string> shown;
        if (strExt == ".svg")
            shown = SvgTexts(ReadSource(path));
        else if (strExt == ".svgt")
        {
            // The labels and texts an instance fills into its template.
            for (const char* pszKey : {"LABEL=", "TEXT="})
                for (const std::string& strValue : LineValues(ReadSource(path), pszKey))
                    shown.push_back(strValue);
        }
        else if (path.filename() == "lang-english.zif")
            shown = LineValues(ReadSource(path), "val=");
        for (const std::string& strText : shown)
        {
            const std::string strWord = FirstWordOf(strText, kRetired);
            if (!strWord.empty())
                strFound += path.lexically_relative(kAssets).string() + ": " + strWord + " in \"" + strText + "\"\n";
        }
    }
    EXPECT_EQ("", strFound);
}
