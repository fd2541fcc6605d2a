// Leaderboard replies and stored boards: the bytes are read as the score boards read them,
// as a fetched board (the "getscores" reply, ranks and every field of 20 entries), as a
// local board kept in the settings store (scrambled text, read back with its counters),
// and through the older client's reply reader with small and large outputs.
#include "online/CHighScoreMgr.h"
#include "online/CZorLeaderboardClient.h"
#include "online/CZorLeaderboardPost.h"
#include "online/CZorServerPost.h"
#include "online/HighScoreBoards.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
// The boards and their request objects are large: made once.
struct FuzzBoards
{
    CZorServerPost post; // never started: nothing is posted
    CHighScoreMgr fetched;
    CHighScoreMgr local;
    FuzzBoards()
    {
        HighScoreSetup setup = {&post, "lb.example", "1.0", nullptr, nullptr, nullptr,
                                nullptr, "Quorvel.ini", nullptr, nullptr, nullptr};
        SetHighScoreSetup(&setup);
        fetched.Init("easy_daily", 0, kHighScoreFetchRows);
        local.Init("easy", 1, kHighScoreMaxEntries);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 1 << 20)
        return 0;
    static FuzzBoards* s_pBoards = new FuzzBoards;
    const std::string strReply((const char*)pData, nSize); // the text form ends at a NUL

    // A fetched board, as EndGetEntriesFromServer reads it, and the ranks a post reads.
    CZorLeaderboardPost* pFetch = s_pBoards->fetched.GetDailyPost();
    pFetch->SetStoredReply(strReply.c_str());
    s_pBoards->fetched.ReadEntries(pFetch, false);
    char szValue[kLbTypedValueSize];
    for (const char* pszKey : {"rank", "rank[1]", "dailyrank[2]", "retval"})
        CZorLeaderboardPost::GetReplyValue(strReply.c_str(), pszKey, szValue, sizeof(szValue));

    // A local board kept in the settings store: plain, and unscrambled when it is scrambled.
    CZorLeaderboardPost* pLocal = s_pBoards->local.GetDailyPost();
    pLocal->SetStoredReply(strReply.c_str());
    s_pBoards->local.ReadEntries(pLocal, true);
    if (pLocal->LoadFromStoredText(strReply.c_str()))
        s_pBoards->local.ReadEntries(pLocal, true);

    // The older client's reader, cut at its output and at its 1,023-character limit.
    static char s_szLarge[2048];
    char szSmall[4];
    CZorLeaderboardClient::GetReplyValue(strReply.c_str(), "name[1]", szSmall, sizeof(szSmall));
    CZorLeaderboardClient::GetReplyValue(strReply.c_str(), "name[1]", s_szLarge, sizeof(s_szLarge));
    return 0;
}
