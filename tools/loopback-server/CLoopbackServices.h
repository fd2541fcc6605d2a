// What the loopback test server answers: the game's three servlets and the e-mail capture,
// kept in memory. The leaderboard keeps boards by game and board name and answers
// "addscores" with each entry's rank and daily rank, the places the entries hold once all of
// the query's are in (after checking every field of every
// entry; a bad one refuses the whole query) and "getscores" with the entries of a range; the puzzle exchange takes submissions (with the build's password) and answers
// "get" with the 10-character status prefix and indexed entries; the content servlet
// answers "update" (with its password) with the items after the asked index. Bodies that
// come scrambled ("action=decrypt&type=zorenc1" or "simpbin") are unscrambled with the
// game's scrambler, and the reply goes back in the same form unless plain replies are
// asked for; the puzzle list always goes back plain, as the game reads it raw. Safe on any
// thread (one lock).
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

const char kLoopbackLeaderboardPath[] = "/ZorLeaderBoard1Servlet/ZorLeaderBoard1Servlet";
const char kLoopbackPuzzlePath[] = "/ZorImageGridServer/ZorImageGridServer";
const char kLoopbackContentPath[] = "/ZorVellomirServlet/ZorVellomirServlet";
const char kLoopbackEmailPath[] = "/emailcapture";

class CLoopbackServices
{
public:
    // One "name[index]=value" (index 0: "name=value") pair of a query.
    struct Pair
    {
        std::string strName;
        long nIndex;
        std::string strValue;
    };

    CLoopbackServices();
    CLoopbackServices(const CLoopbackServices&) = delete;
    CLoopbackServices& operator=(const CLoopbackServices&) = delete;

    // The passwords the puzzle and content servlets expect (the build's by default).
    void SetPasswords(const std::string& strPuzzleSubmit, const std::string& strContentUpdate);
    // Every reply goes back plain, whatever form the request came in.
    void SetPlainReplies(bool bPlain);

    // The reply to a post of the body to the path; false (nothing written) for a path that
    // is none of the servlets. With bWrongPrefix a reply's "retval=ok" becomes
    // "retval=error".
    bool Handle(const std::string& strPath, const std::string& strBody, bool bWrongPrefix, std::string* pReply);

    // Puzzles and content items kept here.
    void DisablePuzzle(int64_t nId);
    void AddContentItem(int64_t nId, const std::string& strAction, const std::string& strData);
    size_t GetPuzzleCount();
    // "addscores" queries refused for a missing or bad field.
    size_t GetRefusedScores();
    // The creator of the nth puzzle taken (from 0), its query escape undone; empty when
    // there is none. The list of puzzles hands it back as it came.
    std::string GetPuzzleCreator(size_t nIndex);
    // The queries the servlets read, unscrambled, in order, and their replies before any
    // scrambling.
    std::vector<std::string> Queries();
    std::vector<std::string> Replies();

    // Splits a query into its pairs (parts without "=" are skipped).
    static std::vector<Pair> ParseQuery(const std::string& strText);

private:
    enum Form
    {
        kFormPlain,
        kFormZorEnc,
        kFormSimpBin,
    };
    struct Entry
    {
        std::vector<std::pair<std::string, std::string>> fields; // the reply's fields in order
        int64_t nScore;
        int64_t nDay; // days since 1970 when added
        std::string strGame; // gameguid "/" installguid: one entry per game
        uint64_t nSerial;    // tells the entries of one query apart
    };
    struct Board
    {
        std::string strKey; // game "/" board
        std::vector<Entry> entries; // best first; a tie keeps the earlier one first
    };
    struct Puzzle
    {
        int64_t nId;
        std::string strCreator;
        std::string strGrid;
        bool bDisabled;
    };
    struct Item
    {
        int64_t nId;
        std::string strAction;
        std::string strData;
    };

    static bool Decode(const std::string& strBody, std::string* pText, Form* pForm);
    static std::string Encode(const std::string& strText, Form form);
    std::string Leaderboard(const std::vector<Pair>& pairs);
    // The first missing or bad field of the entries ("score[2]", "region"), or "" when
    // every one is good.
    static std::string CheckScores(const std::vector<Pair>& pairs, const std::vector<long>& indexes);
    std::string Puzzles(const std::vector<Pair>& pairs);
    std::string Content(const std::vector<Pair>& pairs);
    Board& FindBoard(const std::string& strKey);

    std::mutex m_mutex;
    std::string m_strPuzzlePassword;
    std::string m_strContentPassword;
    bool m_bPlainReplies;
    std::vector<Board> m_boards;
    std::vector<Puzzle> m_puzzles;
    int64_t m_nNextPuzzleId;
    std::vector<Item> m_items;
    std::vector<std::string> m_queries;
    std::vector<std::string> m_replies;
    size_t m_nRefusedScores;
    uint64_t m_nEntrySerial;
};
