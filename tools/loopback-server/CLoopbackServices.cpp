/*
 * Handle is the only way in: it checks the path, unscrambles the body with Decode and notes its
 * form, then takes the lock. Under the lock it records the query, splits it with ParseQuery and
 * passes the pairs to Leaderboard, Puzzles or Content; the e-mail path just gets "ok". The reply
 * is recorded before scrambling and sent back with Encode in the form the request came in. Boards,
 * puzzles, content items and the query and reply logs are all guarded by m_mutex, and the setters
 * and getters take the same lock. Decode, Encode, ParseQuery and CheckScores are static and touch
 * none of that state.
 */
#include "tools/loopback-server/CLoopbackServices.h"

#include "data/ZorEnc.h"
#include "online/CZorServiceSettings.h"
#include "online/QueryEscape.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <strings.h>

namespace
{
// Matched without regard to case, and only when the body is longer than it; the type tag must
// follow it directly and is compared exactly.
const char kScrambledPrefix[] = "action=decrypt&";
const char kZorEncType[] = "type=zorenc1";
const char kSimpBinType[] = "type=simpbin";
const char kOk[] = "retval=ok";
const char kWrongPrefix[] = "retval=error";
const char kDenied[] = "retval=denied";
const char kUnknownAction[] = "retval=error&reason=unknown action";
// The fields a "getscores" reply carries for every entry, in the order the game reads them.
const char* const kEntryFields[] = {"name",      "score",       "level",     "tokens",    "efficiency", "details",
                                    "gameguid",  "installguid", "progstart", "gamestart", "gameend",    "demo"};
// Today() divides time() by this, so a "day" is a UTC calendar day; daily ranks count only entries
// stamped with the same day number.
const int64_t kSecondsPerDay = 24 * 3600;
// The most entries one "getscores" reply lists.
const long kMaxRange = 1000;

// What an "addscores" entry's field must hold.
enum FieldKind
{
    kFieldName,   // 1 to 31 characters once unescaped
    kFieldInt,    // a decimal number from 0 to 2^31 - 1
    kFieldTime,   // a decimal number from 0 to 2^63 - 1
    kFieldNone,   // "none"
    kFieldGuid,   // 1 to 63 hex digits, dashes and braces
    kFieldBool,   // "true" or "false"
};
struct ScoreField
{
    const char* pszName;
    FieldKind kind;
};
// Every field of an entry of the current protocol, in the order the game writes them.
const ScoreField kScoreFields[] = {
    {"name", kFieldName},         {"score", kFieldInt},       {"level", kFieldInt},
    {"tokens", kFieldInt},        {"efficiency", kFieldInt},  {"details", kFieldNone},
    {"gameguid", kFieldGuid},     {"installguid", kFieldGuid}, {"progstart", kFieldTime},
    {"gamestart", kFieldTime},    {"gameend", kFieldTime},    {"demo", kFieldBool},
    {"numruns", kFieldInt},       {"numscoresubmits", kFieldInt},
};
// The action part's texts that may not be empty in a query of the current protocol.
const char* const kScoreQueryTexts[] = {"game", "board", "version", "region", "language"};
const size_t kMaxNameLength = 31;
const size_t kMaxGuidLength = 63;

// The first pair with this name and index, where index 0 means an unindexed "name=value". It
// returns nullptr when there is no such pair, so a caller can tell a missing field from an empty
// one.
const std::string* Find(const std::vector<CLoopbackServices::Pair>& pairs, const char* pszName, long nIndex = 0)
{
    for (const CLoopbackServices::Pair& pair : pairs)
        if (pair.nIndex == nIndex && pair.strName == pszName)
            return &pair.strValue;
    return nullptr;
}

// A missing pair and an empty value both come back as "", so callers that use this cannot tell
// "name=" from no pair at all.
std::string Value(const std::vector<CLoopbackServices::Pair>& pairs, const char* pszName, long nIndex = 0)
{
    const std::string* pValue = Find(pairs, pszName, nIndex);
    return pValue ? *pValue : std::string();
}

int64_t Today()
{
    return (int64_t)time(nullptr) / kSecondsPerDay;
}

// A decimal number from 0 to nMax, without sign or other characters.
bool IsNumber(const std::string& strValue, uint64_t nMax)
{
    // The 19-digit cap keeps n below 2^64 while it is built up. "9223372036854775808" passes the
    // length check and is then refused because it exceeds INT64_MAX.
    if (strValue.empty() || strValue.size() > 19)
        return false;
    uint64_t n = 0;
    for (char c : strValue)
    {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (uint64_t)(c - '0');
    }
    return n <= nMax;
}

bool IsFieldGood(const std::string* pValue, FieldKind kind)
{
    if (!pValue)
        return false;
    const std::string& strValue = *pValue;
    switch (kind)
    {
    case kFieldName:
    {
        // The buffer holds the escaped length plus a terminator. The name is refused when
        // unescaping fails, when the result is empty (name[0] is zero) or when it is longer than
        // 31 characters.
        std::vector<char> name(strValue.size() + 1);
        return UnescapeQueryValue(strValue.c_str(), name.data(), name.size()) && name[0] &&
               strlen(name.data()) <= kMaxNameLength;
    }
    case kFieldInt:
        return IsNumber(strValue, INT32_MAX);
    case kFieldTime:
        return IsNumber(strValue, INT64_MAX);
    case kFieldNone:
        return strValue == "none";
    case kFieldGuid:
        return !strValue.empty() && strValue.size() <= kMaxGuidLength &&
               strValue.find_first_not_of("0123456789ABCDEFabcdef-{}") == std::string::npos;
    case kFieldBool:
        return strValue == "true" || strValue == "false";
    }
    // Reached only for a kind value outside the enum, which counts as bad.
    return false;
}
} // namespace

// The passwords start as the build's service settings, and SetPasswords can replace them; puzzle
// ids are handed out from 1.
CLoopbackServices::CLoopbackServices()
    : m_strPuzzlePassword(g_ServiceSettings.GetPuzzleSubmitPassword()),
      m_strContentPassword(g_ServiceSettings.GetContentUpdatePassword()), m_bPlainReplies(false), m_nNextPuzzleId(1),
      m_nRefusedScores(0), m_nEntrySerial(0)
{
}

void CLoopbackServices::SetPasswords(const std::string& strPuzzleSubmit, const std::string& strContentUpdate)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_strPuzzlePassword = strPuzzleSubmit;
    m_strContentPassword = strContentUpdate;
}

void CLoopbackServices::SetPlainReplies(bool bPlain)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bPlainReplies = bPlain;
}

std::vector<CLoopbackServices::Pair> CLoopbackServices::ParseQuery(const std::string& strText)
{
    std::vector<Pair> pairs;
    size_t nStart = 0;
    // Using <= means the part after the last '&' is visited even when it is empty. "a=1&b" gives
    // the pair a=1 and skips "b" because it has no '='; an empty text yields no pairs.
    while (nStart <= strText.size())
    {
        size_t nEnd = strText.find('&', nStart);
        if (nEnd == std::string::npos)
            nEnd = strText.size();
        std::string strPart = strText.substr(nStart, nEnd - nStart);
        nStart = nEnd + 1;
        size_t nEquals = strPart.find('=');
        if (nEquals == std::string::npos)
            continue;
        // Only the first '=' splits the part, so "x=a=b" keeps the value "a=b".
        Pair pair{strPart.substr(0, nEquals), 0, strPart.substr(nEquals + 1)};
        size_t nBracket = pair.strName.find('[');
        // "score[2]" becomes name "score" with index 2. strtol turns a non-number such as "x[]" or
        // "x[b]" into index 0, which merges it with the plain "x".
        if (nBracket != std::string::npos && pair.strName.back() == ']')
        {
            pair.nIndex = strtol(pair.strName.c_str() + nBracket + 1, nullptr, 10);
            pair.strName.resize(nBracket);
        }
        pairs.push_back(pair);
    }
    return pairs;
}

bool CLoopbackServices::Decode(const std::string& strBody, std::string* pText, Form* pForm)
{
    // A body that is exactly the prefix, or that lacks it, is treated as plain text and is cut at
    // its first zero byte.
    if (strBody.size() <= strlen(kScrambledPrefix) ||
        strncasecmp(strBody.c_str(), kScrambledPrefix, strlen(kScrambledPrefix)) != 0)
    {
        // A raw text arrives with its zero byte.
        *pText = strBody.substr(0, strBody.find('\0'));
        *pForm = kFormPlain;
        return true;
    }
    size_t nType = strlen(kScrambledPrefix);
    if (strBody.compare(nType, strlen(kSimpBinType), kSimpBinType) == 0)
    {
        std::vector<unsigned char> out(strBody.size());
        int nLength = 0;
        // The whole body, prefix included, goes to the parser, and any result other than 1 counts
        // as failure. The output buffer is as large as the body, and the text is cut at its first
        // zero byte.
        if (SimpBinParseResponse((const BYTE*)strBody.data(), (int)strBody.size(), out.data(), (int)out.size(), 0,
                                 &nLength) != 1)
            return false;
        pText->assign((const char*)out.data(), (size_t)nLength);
        *pText = pText->substr(0, pText->find('\0'));
        *pForm = kFormSimpBin;
        return true;
    }
    if (strBody.compare(nType, strlen(kZorEncType), kZorEncType) == 0)
    {
        // The buffer is half the body's size plus 16; the body is cut at its first zero byte
        // before parsing.
        std::vector<char> out(strBody.size() / 2 + 16);
        std::string strText = strBody.substr(0, strBody.find('\0'));
        if (ZorEncParseResponse(strText.c_str(), out.data(), (int)out.size(), 0) != 1)
            return false;
        *pText = out.data();
        *pForm = kFormZorEnc;
        return true;
    }
    return false;
}

// For the plain form, or when scrambling fails, the text goes back unchanged.
std::string CLoopbackServices::Encode(const std::string& strText, Form form)
{
    if (form == kFormZorEnc)
    {
        std::vector<char> out(2 * strText.size() + 64);
        if (ZorEncBuildRequest(strText.c_str(), out.data(), (int)out.size(), 0) == 1)
            return out.data();
    }
    else if (form == kFormSimpBin)
    {
        std::vector<BYTE> out(strText.size() + kSimpBinMaxHeader);
        int nLength = SimpBinBuildRequest((const BYTE*)strText.data(), out.data(), (int)strText.size(), 0);
        if (nLength > 0)
            return std::string((const char*)out.data(), (size_t)nLength);
    }
    return strText;
}

bool CLoopbackServices::Handle(const std::string& strPath, const std::string& strBody, bool bWrongPrefix,
                               std::string* pReply)
{
    // The e-mail path is accepted and its query is recorded, but nothing reads its pairs.
    bool bLeaderboard = strPath == kLoopbackLeaderboardPath;
    bool bPuzzles = strPath == kLoopbackPuzzlePath;
    bool bContent = strPath == kLoopbackContentPath;
    if (!bLeaderboard && !bPuzzles && !bContent && strPath != kLoopbackEmailPath)
        return false;
    std::string strText;
    Form form;
    // An undecodable body is answered in plain text before the lock is taken, and it is never
    // added to the query or reply logs.
    if (!Decode(strBody, &strText, &form))
    {
        *pReply = "retval=error&reason=undecodable";
        return true;
    }
    // From here on the lock is held, so the logs and the servlet state of one request change
    // together.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queries.push_back(strText);
    std::vector<Pair> pairs = ParseQuery(strText);
    std::string strReply;
    bool bPlain = m_bPlainReplies;
    if (bLeaderboard)
        strReply = Leaderboard(pairs);
    else if (bPuzzles)
    {
        strReply = Puzzles(pairs);
        // The game reads the puzzle list as it comes.
        bPlain = bPlain || Value(pairs, "action") == "get";
    }
    else if (bContent)
        strReply = Content(pairs);
    else
        strReply = "ok";
    // Only a reply that starts with "retval=ok" is changed: "retval=ok&rank[1]=3" becomes
    // "retval=error&rank[1]=3". "retval=denied" and the e-mail "ok" stay as they are.
    if (bWrongPrefix && strReply.compare(0, strlen(kOk), kOk) == 0)
        strReply = kWrongPrefix + strReply.substr(strlen(kOk));
    m_replies.push_back(strReply);
    *pReply = bPlain ? strReply : Encode(strReply, form);
    return true;
}

// A board is created on first use, so a "getscores" for an unknown board leaves an empty board
// behind. The returned reference lasts only until the next push_back into m_boards.
CLoopbackServices::Board& CLoopbackServices::FindBoard(const std::string& strKey)
{
    for (Board& board : m_boards)
        if (board.strKey == strKey)
            return board;
    m_boards.push_back(Board{strKey, {}});
    return m_boards.back();
}

std::string CLoopbackServices::Leaderboard(const std::vector<Pair>& pairs)
{
    std::string strAction = Value(pairs, "action");
    std::string strGame = Value(pairs, "game");
    std::string strBoard = Value(pairs, "board");
    if (strGame.empty() || strBoard.empty())
        return "retval=error&reason=no board";
    if (strAction == "addscores")
    {
        // The entries are the distinct positive indexes, sorted; index 0 pairs form the action
        // part.
        std::vector<long> indexes;
        for (const Pair& pair : pairs)
            if (pair.nIndex >= 1 && std::find(indexes.begin(), indexes.end(), pair.nIndex) == indexes.end())
                indexes.push_back(pair.nIndex);
        std::sort(indexes.begin(), indexes.end());
        // The first bad field refuses the whole query, so no entry of it is stored.
        std::string strBad = CheckScores(pairs, indexes);
        if (!strBad.empty())
        {
            m_nRefusedScores++;
            return "retval=error&reason=bad field " + strBad;
        }
        Board& board = FindBoard(strGame + "/" + strBoard);
        // Every entry goes in first; the ranks are the places they end up in, so that
        // entries of one query rank among each other too.
        std::vector<std::pair<long, uint64_t>> added; // index, serial
        const int64_t nToday = Today();
        for (long nIndex : indexes)
        {
            Entry entry;
            for (const char* pszField : kEntryFields)
                entry.fields.emplace_back(pszField, Value(pairs, pszField, nIndex));
            entry.nScore = strtoll(Value(pairs, "score", nIndex).c_str(), nullptr, 10);
            entry.nDay = nToday;
            // The serial counter is shared by all boards, so a serial names exactly one stored
            // entry.
            entry.nSerial = ++m_nEntrySerial;
            // A game sent again (the game posts an entry up to three times) replaces the
            // entry it left before.
            const std::string strGameKey = Value(pairs, "gameguid", nIndex) + "/" + Value(pairs, "installguid", nIndex);
            // When both guids are missing the key is "/", and such entries never replace each
            // other.
            if (strGameKey != "/")
                board.entries.erase(std::remove_if(board.entries.begin(), board.entries.end(),
                                                   [&](const Entry& kept) { return kept.strGame == strGameKey; }),
                                    board.entries.end());
            entry.strGame = strGameKey;
            // The entry goes after every entry with an equal or higher score. With stored scores
            // 90, 80, 80, a new 80 lands at position 3, which is rank 4.
            size_t nAt = 0;
            while (nAt < board.entries.size() && board.entries[nAt].nScore >= entry.nScore)
                ++nAt;
            board.entries.insert(board.entries.begin() + (long)nAt, entry);
            added.emplace_back(nIndex, entry.nSerial);
        }
        std::string strRanks, strDailyRanks;
        for (const auto& index : added)
        {
            size_t nAt = 0;
            long nDaily = 1;
            // The rank is the entry's position plus one. The daily rank starts at 1 for the entry
            // itself and adds each entry before it stamped today: with [old from yesterday,
            // today's 95, new] the new entry gets rank 3 and daily rank 2.
            for (; nAt < board.entries.size() && board.entries[nAt].nSerial != index.second; ++nAt)
                nDaily += board.entries[nAt].nDay == nToday ? 1 : 0;
            // An entry of this query that a later one of the same game replaced has no place.
            if (nAt == board.entries.size())
                continue;
            strRanks += "&rank[" + std::to_string(index.first) + "]=" + std::to_string(nAt + 1);
            strDailyRanks += "&dailyrank[" + std::to_string(index.first) + "]=" + std::to_string(nDaily);
        }
        // The ranks come before the daily ranks: a reader that looks for the first "rank[1]="
        // finds the rank itself.
        return kOk + strRanks + strDailyRanks;
    }
    if (strAction == "getscores")
    {
        Board& board = FindBoard(strGame + "/" + strBoard);
        // Missing numbers read as 0, which fails the check below. The end is clipped to the board
        // size and to 1000 entries: start=2000 and end=3000 on a board of 5000 gives 2000..2999. A
        // start past the board gives a bare "retval=ok".
        long nFirst = strtol(Value(pairs, "start").c_str(), nullptr, 10);
        long nLast = strtol(Value(pairs, "end").c_str(), nullptr, 10);
        if (nFirst < 1 || nLast < nFirst)
            return "retval=error&reason=bad range";
        nLast = std::min({nLast, (long)board.entries.size(), nFirst + kMaxRange - 1});
        std::string strReply = kOk;
        for (long i = nFirst; i <= nLast; ++i)
            for (const auto& field : board.entries[(size_t)i - 1].fields)
                strReply += "&" + field.first + "[" + std::to_string(i) + "]=" + field.second;
        return strReply;
    }
    return kUnknownAction;
}

std::string CLoopbackServices::CheckScores(const std::vector<Pair>& pairs, const std::vector<long>& indexes)
{
    // The older client's queries name no region and carry only the fields their caller
    // added: those need a name and a score of each entry. The current protocol's carry
    // every field of every entry and the whole action part.
    const bool bCurrent = Find(pairs, "region") != nullptr;
    if (indexes.empty())
        return "entries";
    if (bCurrent)
        for (const char* pszText : kScoreQueryTexts)
            if (Value(pairs, pszText).empty())
                return pszText;
    for (long nIndex : indexes)
        for (const ScoreField& field : kScoreFields)
        {
            const std::string* pValue = Find(pairs, field.pszName, nIndex);
            // In the older protocol a field that is present must still be good, and a missing name
            // or score fails. An older query with "level[1]=x" is refused with "level[1]".
            bool bRequired = bCurrent || field.kind == kFieldName || strcmp(field.pszName, "score") == 0;
            if ((pValue || bRequired) && !IsFieldGood(pValue, field.kind))
                return std::string(field.pszName) + "[" + std::to_string(nIndex) + "]";
        }
    return std::string();
}

std::string CLoopbackServices::Puzzles(const std::vector<Pair>& pairs)
{
    std::string strAction = Value(pairs, "action");
    if (strAction == "submit")
    {
        // A missing password is compared as "".
        if (Value(pairs, "password") != m_strPuzzlePassword)
            return kDenied;
        std::string strGrid = Value(pairs, "imagegrid");
        if (strGrid.empty())
            return "retval=error&reason=no imagegrid";
        // The creator is stored escaped as sent; GetPuzzleCreator undoes the escaping.
        m_puzzles.push_back(Puzzle{m_nNextPuzzleId++, Value(pairs, "creator"), strGrid, false});
        return std::string(kOk) + "&id=" + std::to_string(m_puzzles.back().nId);
    }
    if (strAction == "get")
    {
        // Missing values read as 0, and a limit of 0 or less means no limit.
        int64_t nStart = strtoll(Value(pairs, "start").c_str(), nullptr, 10);
        long nLimit = strtol(Value(pairs, "limit").c_str(), nullptr, 10);
        // Ten characters of status, then the entries: new ones from the start id on, and
        // every withdrawn one.
        std::string strReply = std::string(kOk) + "&";
        long nIndex = 0;
        for (const Puzzle& puzzle : m_puzzles)
        {
            // Puzzles are listed in submission order, and withdrawn ones are listed whatever the
            // start, counting toward the limit. With ids 1..5, id 2 withdrawn, start=4 and
            // limit=2, the list is 2 then 4.
            if (!puzzle.bDisabled && puzzle.nId < nStart)
                continue;
            if (nLimit > 0 && nIndex >= nLimit)
                break;
            std::string strIndex = "[" + std::to_string(++nIndex) + "]=";
            // The first entry has no '&' because the prefix already ends with one; an empty list
            // is just "retval=ok&".
            strReply += (nIndex > 1 ? "&id" : "id") + strIndex + std::to_string(puzzle.nId) + "&creator" + strIndex +
                        puzzle.strCreator + "&imagegrid" + strIndex + puzzle.strGrid + "&disabled" + strIndex +
                        (puzzle.bDisabled ? "true" : "false");
        }
        return strReply;
    }
    return kUnknownAction;
}

std::string CLoopbackServices::Content(const std::vector<Pair>& pairs)
{
    if (Value(pairs, "action") != "update")
        return kUnknownAction;
    if (Value(pairs, "password") != m_strContentPassword)
        return kDenied;
    int64_t nStart = strtoll(Value(pairs, "start").c_str(), nullptr, 10);
    long nLimit = strtol(Value(pairs, "limit").c_str(), nullptr, 10);
    std::vector<Item> items;
    // Only ids strictly greater than start are kept. They are sorted by id before the limit cuts
    // the list, so the limit keeps the lowest ids, and duplicate ids are both listed.
    for (const Item& item : m_items)
        if (item.nId > nStart)
            items.push_back(item);
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.nId < b.nId; });
    if (nLimit > 0 && items.size() > (size_t)nLimit)
        items.resize((size_t)nLimit);
    std::string strReply = std::string(kOk) + "&";
    for (size_t i = 0; i < items.size(); ++i)
    {
        std::string strIndex = "[" + std::to_string(i + 1) + "]=";
        strReply += (i > 0 ? "&id" : "id") + strIndex + std::to_string(items[i].nId) + "&action" + strIndex +
                    items[i].strAction + "&data" + strIndex + items[i].strData;
    }
    return strReply;
}

// Every puzzle with this id is withdrawn; an unknown id changes nothing.
void CLoopbackServices::DisablePuzzle(int64_t nId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Puzzle& puzzle : m_puzzles)
        if (puzzle.nId == nId)
            puzzle.bDisabled = true;
}

void CLoopbackServices::AddContentItem(int64_t nId, const std::string& strAction, const std::string& strData)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_items.push_back(Item{nId, strAction, strData});
}

size_t CLoopbackServices::GetPuzzleCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_puzzles.size();
}

size_t CLoopbackServices::GetRefusedScores()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nRefusedScores;
}

// The index counts puzzles in submission order. A creator that fails to unescape comes back empty,
// just like a missing puzzle.
std::string CLoopbackServices::GetPuzzleCreator(size_t nIndex)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (nIndex >= m_puzzles.size())
        return std::string();
    const std::string& strEscaped = m_puzzles[nIndex].strCreator;
    std::vector<char> plain(strEscaped.size() + 1);
    if (!UnescapeQueryValue(strEscaped.c_str(), plain.data(), plain.size()))
        return std::string();
    return plain.data();
}

// Copied under the lock, so a caller gets a consistent snapshot while requests keep arriving.
std::vector<std::string> CLoopbackServices::Queries()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queries;
}

std::vector<std::string> CLoopbackServices::Replies()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_replies;
}
