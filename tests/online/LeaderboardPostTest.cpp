// The leaderboard request object: its exact queries, result codes, rank and field readers
// and the board kept in the settings store, posted through a manual queue.
#include "online/CZorLeaderboardPost.h"

#include "LeaderboardFixture.h"

#include <memory>
#include <string>

namespace
{
// Joined to the host the queue picks: with the fixture's random script of {0}, the first open goes
// to try1.srv1. in front of kDomain, as the add-scores test checks.
const char kPath[] = "/ZorLeaderBoard1Servlet/ZorLeaderBoard1Servlet";

class LeaderboardPost : public LeaderboardFixture
{
protected:
    void SetUp() override
    {
        LeaderboardFixture::SetUp();
        m_pLb.reset(new CZorLeaderboardPost);
        // The game, version, partner and channel passed here come back as game=qv,
        // version=1.2.mac.kwr, partnerid=mac.kwr and channelid=ch7 in every expected query, while
        // region=northamerica and language=english appear without any such string being passed.
        ASSERT_TRUE(m_pLb->Init(&m_post, kDomain, kPath, "qv", "1.2.mac.kwr", nullptr, nullptr, 0, "mac.kwr", "ch7"));
    }
    void TearDown() override
    {
        m_pLb.reset();
        LeaderboardFixture::TearDown();
    }
    // The fourteen fields of one entry, as the score boards send them.
    void AddEntry(int n, const char* pszName, int nScore)
    {
        ASSERT_TRUE(m_pLb->AddField(n, "name", pszName));
        m_pLb->AddFieldInt(n, "score", nScore);
        m_pLb->AddFieldInt(n, "level", 12);
        m_pLb->AddFieldInt(n, "tokens", 3);
        m_pLb->AddFieldInt(n, "efficiency", 87250);
        m_pLb->AddField(n, "details", "none");
        m_pLb->AddField(n, "gameguid", "G-1");
        m_pLb->AddField(n, "installguid", "I-2");
        m_pLb->AddFieldInt64(n, "progstart", 132000000000000000LL);
        m_pLb->AddFieldInt64(n, "gamestart", 132000000010000000LL);
        m_pLb->AddFieldInt64(n, "gameend", 132000000990000000LL);
        m_pLb->AddFieldBool(n, "demo", false);
        m_pLb->AddFieldInt(n, "numruns", 4);
        // Ten plus the entry number makes each entry's last value differ, and EntryText must add
        // the same 10 + n for the expected query to match.
        m_pLb->AddFieldInt(n, "numscoresubmits", 10 + n);
    }
    std::unique_ptr<CZorLeaderboardPost> m_pLb;
};

// Builds the expected text of one entry: each field as name[n]=value then '&', in the order
// AddEntry adds them; the caller passes the name already escaped, so for n = 1 it starts
// name[1]=<name>&score[1]=<score>&level[1]=12.
std::string EntryText(int n, const std::string& strName, int nScore)
{
    std::string i = "[" + std::to_string(n) + "]=";
    return "name" + i + strName + "&score" + i + std::to_string(nScore) + "&level" + i + "12&tokens" + i +
           "3&efficiency" + i + "87250&details" + i + "none&gameguid" + i + "G-1&installguid" + i +
           "I-2&progstart" + i + "132000000000000000&gamestart" + i + "132000000010000000&gameend" + i +
           "132000000990000000&demo" + i + "false&numruns" + i + "4&numscoresubmits" + i +
           std::to_string(10 + n) + "&";
}
} // namespace

TEST_F(LeaderboardPost, AddScoresQueryHoldsEveryFieldEscapedThenTheActionPart)
{
    // '&' and '=' would split the query, so they are escaped to \046 and \075, the octal codes of
    // 38 and 61.
    AddEntry(1, "a&b=c", 5000);
    AddEntry(2, "Bo", 400);
    // The 1 names entry 1 for a rank, but no int is given to receive it.
    ASSERT_EQ(kLbPosted, m_pLb->BeginAddScores("expert_daily", nullptr, 0, 1, nullptr, 0, nullptr));
    // All entry fields come first, then action=addscores and the fixed part; here game comes
    // before board, while the get-scores query puts board first.
    const std::string strQuery = EntryText(1, "a\\046b\\075c", 5000) + EntryText(2, "Bo", 400) +
                                 "action=addscores&game=qv&board=expert_daily&version=1.2.mac.kwr&region=northamerica"
                                 "&language=english&partnerid=mac.kwr&channelid=ch7";
    EXPECT_EQ(strQuery, m_pLb->GetQuery());
    RunPasses(1);
    ASSERT_EQ(1u, m_transport.OpenCount());
    ScriptedOpen open = m_transport.Opens()[0];
    EXPECT_EQ("https://try1.srv1.lb.example/ZorLeaderBoard1Servlet/ZorLeaderBoard1Servlet", open.url);
    // The body on the wire is the scrambled form behind a decrypt prefix; Unscrambled parses it
    // back to the plain query.
    EXPECT_EQ(0u, open.body.find("action=decrypt&type=zorenc1&key=0&data="));
    EXPECT_EQ(strQuery, Unscrambled(open.body)) << "the whole query, scrambled";
}

TEST_F(LeaderboardPost, GetScoresQuery)
{
    // Entries 1 to 20 appear as start=1&end=20 between language and partnerid; a get-scores query
    // carries no entry fields.
    ASSERT_EQ(kLbPosted, m_pLb->BeginGetScores("easy_alltime", 1, 20, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0));
    RunPasses(1);
    ASSERT_EQ(1u, m_transport.OpenCount());
    EXPECT_EQ("action=getscores&board=easy_alltime&game=qv&version=1.2.mac.kwr&region=northamerica&language=english"
              "&start=1&end=20&partnerid=mac.kwr&channelid=ch7",
              Unscrambled(m_transport.Opens()[0].body));
}

TEST_F(LeaderboardPost, ResultCodes)
{
    int nRank = 0;
    // With no field added yet, even a valid board gives kLbEmptyQuery, so a field is added before
    // the argument checks that follow.
    EXPECT_EQ(kLbEmptyQuery, m_pLb->BeginAddScores("b", nullptr, 0, 0, nullptr, 0, nullptr));
    m_pLb->AddField(1, "name", "x");
    EXPECT_EQ(kLbBadArguments, m_pLb->BeginAddScores("", nullptr, 0, 0, nullptr, 0, nullptr));
    EXPECT_EQ(kLbBadArguments, m_pLb->BeginAddScores(nullptr, nullptr, 0, 0, nullptr, 0, nullptr));
    // A start of 0 is refused, as is a start past the end such as 5 to 4.
    EXPECT_EQ(kLbBadArguments, m_pLb->BeginGetScores("b", 0, 20, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0));
    EXPECT_EQ(kLbBadArguments, m_pLb->BeginGetScores("b", 5, 4, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0));
    EXPECT_EQ(kLbNothingPending, m_pLb->Poll());
    EXPECT_EQ(kLbNothingPending, m_pLb->Cancel());
    ASSERT_EQ(kLbPosted, m_pLb->BeginAddScores("b", nullptr, 0, 1, &nRank, 0, nullptr));
    // Only one request may be pending; Poll gives kLbPosted while no pass has run, and Cancel then
    // ends it with kLbEnded.
    EXPECT_EQ(kLbAlreadyPending, m_pLb->BeginAddScores("b", nullptr, 0, 0, nullptr, 0, nullptr));
    EXPECT_EQ(kLbPosted, m_pLb->Poll());
    EXPECT_EQ(kLbEnded, m_pLb->Cancel());

    // Extra data that would pass the buffer.
    std::string strBig(kLbBufferSize - 100, 'z');
    // kLbBufferSize less 100 bytes of extra, plus the field and the fixed part, overruns the
    // buffer; the later SetExtra with nulls removes it so the remaining Begins are not cut short.
    ASSERT_TRUE(m_pLb->SetExtra("&extra=", strBig.data(), (DWORD)strBig.size()));
    // Clears the fields the cancelled request left, so the query holds only the one field added
    // next.
    m_pLb->ClearQuery();
    m_pLb->AddField(1, "name", "x");
    EXPECT_EQ(kLbTooLong, m_pLb->BeginAddScores("b", nullptr, 0, 0, nullptr, 0, nullptr));
    ASSERT_TRUE(m_pLb->SetExtra(nullptr, nullptr, 0));

    // A queue that is not running refuses.
    m_post.Term();
    m_pLb->ClearQuery();
    m_pLb->AddField(1, "name", "x");
    EXPECT_EQ(kLbRefused, m_pLb->BeginAddScores("b", nullptr, 0, 0, nullptr, 0, nullptr));
    EXPECT_EQ(kLbRefused, m_pLb->BeginGetScores("b", 1, 2, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0));
    // Restarts the queue so the rest of the test and TearDown's Term run against a live queue.
    ASSERT_TRUE(m_post.InitManual());

    // Once the request object itself is terminated, every Begin, Poll and Cancel reports
    // kLbNotInitialised and AddField fails.
    m_pLb->Term();
    EXPECT_EQ(kLbNotInitialised, m_pLb->BeginAddScores("b", nullptr, 0, 0, nullptr, 0, nullptr));
    EXPECT_EQ(kLbNotInitialised, m_pLb->BeginGetScores("b", 1, 2, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0));
    EXPECT_EQ(kLbNotInitialised, m_pLb->Poll());
    EXPECT_EQ(kLbNotInitialised, m_pLb->Cancel());
    EXPECT_FALSE(m_pLb->AddField(1, "name", "x"));
}

TEST_F(LeaderboardPost, PollMapsTheQueueStatusAndReadsRanksOnlyFromAnAcceptedReply)
{
    // 99999999999 does not fit an int and 3x has trailing text, so both ranks stay 77 though the
    // reply is done; a reply without retval=ok is bad and its rank is ignored; a silent transport
    // never answers and ends with kLbEnded.
    struct Case
    {
        const char* pszCase;
        ScriptedAnswer answer;
        int nCode;
        int nRank;      // after the poll; 77 untouched
        int nDailyRank;
    } cases[] = {
        {"ok", ScriptedAnswer::Reply("retval=ok&dailyrank[2]=9&rank[2]=4"), kLbDone, 4, 9},
        {"ok, bad rank", ScriptedAnswer::Reply("retval=ok&rank[2]=99999999999&dailyrank[2]=3x"), kLbDone, 77, 77},
        {"bad reply", ScriptedAnswer::Reply("no&rank[2]=4"), kLbBadReply, 77, 77},
        {"no server", ScriptedAnswer::Error(), kLbNoServer, 77, 77},
        {"deadline", ScriptedAnswer::Silent(), kLbEnded, 77, 77},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszCase);
        m_transport.SetDefault(c.answer);
        int nRank = 77, nDailyRank = 77;
        m_pLb->AddField(1, "name", "x");
        // Entry 2 is named for both ranks, so rank[2] and dailyrank[2] are read; 77 marks an int
        // that was not written.
        ASSERT_EQ(kLbPosted, m_pLb->BeginAddScores("b", nullptr, 0, 2, &nRank, 2, &nDailyRank));
        int nCode = kLbPosted;
        // One pass, one second on the clock, then a Poll, until Poll stops saying kLbPosted; 200
        // tries give the silent case time to end.
        for (int i = 0; i < 200 && nCode == kLbPosted; ++i)
        {
            RunPasses(1);
            nCode = m_pLb->Poll();
        }
        EXPECT_EQ(c.nCode, nCode);
        EXPECT_EQ(c.nRank, nRank);
        EXPECT_EQ(c.nDailyRank, nDailyRank);
        // A finished request is released and emptied; any other end stays pending until Cancel,
        // and the fields are cleared so the next case starts from the single name field.
        if (nCode == kLbDone)
        {
            EXPECT_FALSE(m_pLb->IsPending());
            EXPECT_STREQ("", m_pLb->GetQuery()) << "emptied when done";
        }
        else
        {
            EXPECT_TRUE(m_pLb->IsPending()) << "held until cancelled";
            EXPECT_EQ(kLbEnded, m_pLb->Cancel());
            m_pLb->ClearQuery();
        }
        // Two more passes let the queue drop the finished or cancelled item, so no case leaves
        // work for the next.
        RunPasses(2);
        EXPECT_EQ(0, m_post.GetQueueCount()) << "nothing left in the queue";
    }
}

TEST_F(LeaderboardPost, AFetchOverAHeldRequestReleasesIt)
{
    // Every open fails, so after five passes Poll sees kLbNoServer and the request is held, not
    // released.
    m_transport.SetDefault(ScriptedAnswer::Error());
    ASSERT_EQ(kLbPosted, m_pLb->BeginGetScores("b", 1, 20, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0));
    RunPasses(5);
    ASSERT_EQ(kLbNoServer, m_pLb->Poll());
    m_transport.SetDefault(ScriptedAnswer::Reply("retval=ok&name[1]=Al&score[1]=5"));
    // A new fetch over the held one is taken as kLbPosted, not kLbAlreadyPending, and its reply's
    // fields become readable once Poll says kLbDone.
    ASSERT_EQ(kLbPosted, m_pLb->BeginGetScores("b", 1, 20, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0));
    RunPasses(2);
    EXPECT_EQ(kLbDone, m_pLb->Poll());
    EXPECT_EQ(5, m_pLb->GetFieldInt(1, "score", 0));
    RunPasses(1);
    EXPECT_EQ(0, m_post.GetQueueCount());
}

TEST_F(LeaderboardPost, FieldLengthsAndTheQueryCut)
{
    std::string strValue(kLbMaxFieldValue, 'v');
    EXPECT_TRUE(m_pLb->AddField(1, "a", strValue.c_str()));
    EXPECT_FALSE(m_pLb->AddField(1, "a", (strValue + "v").c_str())) << "98,305 characters";
    EXPECT_FALSE(m_pLb->AddField(1, std::string(kLbMaxFieldName + 1, 'n').c_str(), "v"));
    EXPECT_TRUE(m_pLb->AddField(1, std::string(kLbMaxFieldName, 'n').c_str(), "v"));
    // Entry numbers start at 1; an empty name or a null value is refused too.
    EXPECT_FALSE(m_pLb->AddField(0, "a", "v"));
    EXPECT_FALSE(m_pLb->AddField(1, "", "v"));
    EXPECT_FALSE(m_pLb->AddField(1, "a", nullptr));
    // Three values at the limit overflow the query, which is cut to one byte short of the buffer
    // and stays terminated, as length and strlen agree.
    for (int i = 0; i < 3; ++i)
        m_pLb->AddField(2, "a", strValue.c_str());
    EXPECT_EQ((DWORD)kLbBufferSize - 1, m_pLb->GetQueryLength());
    EXPECT_EQ((size_t)kLbBufferSize - 1, strlen(m_pLb->GetQuery()));
}

TEST_F(LeaderboardPost, ReplyValuesMatchWholeKeysAndEndAtTheFirstByteOutsideAscii)
{
    // Keys match whole, so rank[1] is never found inside dailyrank[1]. A value ends at '&', at a
    // byte above 127 such as 0xE9, or at a control byte such as 0x01, while 0x7F is kept; octal
    // escapes are decoded after the cut, so \351 gives 0xE9. An empty value counts as not found.
    struct Case
    {
        const char* pszReply;
        const char* pszKey;
        bool bFound;
        const char* pszValue;
    } cases[] = {
        {"retval=ok&dailyrank[1]=7&rank[1]=3", "rank[1]", true, "3"},
        {"retval=ok&rank[1]=3&dailyrank[1]=7", "rank[1]", true, "3"},
        {"rank[1]=3", "rank[1]", true, "3"},
        {"retval=ok&dailyrank[1]=7", "rank[1]", false, ""},
        {"name[1]=Ab\xe9z&x=1", "name[1]", true, "Ab"},
        {"name[1]=\x7f\x41", "name[1]", true, "\x7f\x41"},
        {"name[1]=a\\133b\\351&n=2", "name[1]", true, "a[b\xe9"},
        {"name[1]=&score[1]=4", "name[1]", false, ""},
        {"name[1]=x\x01y", "name[1]", true, "x"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszReply);
        // Starts as junk so a miss is seen to write an empty string rather than leave the buffer.
        char szValue[64] = "junk";
        EXPECT_EQ(c.bFound, CZorLeaderboardPost::GetReplyValue(c.pszReply, c.pszKey, szValue, sizeof(szValue)));
        EXPECT_STREQ(c.pszValue, szValue);
    }
    char szSmall[4];
    // abcd with its terminator needs five bytes, one more than the buffer, so the read fails and
    // still leaves the buffer empty.
    EXPECT_FALSE(CZorLeaderboardPost::GetReplyValue("k=abcd", "k", szSmall, sizeof(szSmall))) << "too long";
    EXPECT_STREQ("", szSmall);
}

TEST_F(LeaderboardPost, TypedReadersTellAbsentFromBadValues)
{
    const std::string strReply = "retval=ok&score[1]=12&level[1]=-3&big[1]=2147483648&t[1]=-9223372036854775808"
                                 "&odd[1]=12abc&demo[1]=TRUE&name[1]=" +
                                 std::string(70, 'n') + "&z[1]=1";
    m_pLb->SetStoredReply(strReply.c_str());
    int n = 5;
    int64_t n64 = 5;
    EXPECT_EQ(12, m_pLb->GetFieldInt(1, "score", 0));
    EXPECT_EQ(-3, m_pLb->GetFieldInt(1, "level", 0));
    // 2147483648 is one above the largest int, so the int reader calls it bad while the 64-bit
    // reader takes it; 12abc is bad for its trailing text.
    EXPECT_EQ(kLbFieldBad, m_pLb->ReadFieldInt(1, "big", &n));
    EXPECT_EQ(kLbFieldBad, m_pLb->ReadFieldInt(1, "odd", &n));
    // A missing key, or one under another entry number, is absent; no failed read writes n, which
    // keeps its 5.
    EXPECT_EQ(kLbFieldAbsent, m_pLb->ReadFieldInt(1, "none", &n));
    EXPECT_EQ(kLbFieldAbsent, m_pLb->ReadFieldInt(2, "score", &n));
    EXPECT_EQ(5, n);
    EXPECT_EQ(kLbFieldGood, m_pLb->ReadFieldInt64(1, "t", &n64));
    EXPECT_EQ(INT64_MIN, n64);
    EXPECT_EQ(kLbFieldGood, m_pLb->ReadFieldInt64(1, "big", &n64));
    EXPECT_EQ(2147483648LL, n64);
    // The default is returned for a bad value as well as a missing one.
    EXPECT_EQ(77, m_pLb->GetFieldInt(1, "big", 77));
    EXPECT_TRUE(m_pLb->GetFieldBool(1, "demo", false));
    // A present value that is not a true word, such as 12, reads false rather than the default,
    // which is used only when the field is missing.
    EXPECT_FALSE(m_pLb->GetFieldBool(1, "score", true));
    EXPECT_TRUE(m_pLb->GetFieldBool(1, "none", true));
    char szName[32];
    EXPECT_EQ(kLbFieldBad, m_pLb->ReadFieldString(1, "name", szName, sizeof(szName))) << "70 characters";
    EXPECT_EQ(kLbFieldAbsent, m_pLb->ReadFieldString(3, "name", szName, sizeof(szName)));
}

TEST_F(LeaderboardPost, TheStoredBoardReadsBackToTheSameQuery)
{
    m_pLb->AddField(1, "name", "Ann & Bo");
    m_pLb->AddFieldInt(1, "score", 900);
    // Saves the current query, which has no action= part, under the board name in the given file
    // and section.
    ASSERT_TRUE(m_pLb->SaveToPrefs("expert", "Quorvel.ini", "Scores"));
    const std::string strQuery = "name[1]=Ann \\046 Bo&score[1]=900&game=qv&board=expert&version=1.2.mac.kwr"
                                 "&region=northamerica&language=english&partnerid=mac.kwr&channelid=ch7";
    EXPECT_EQ(strQuery, m_pLb->GetQuery()) << "not emptied";
    std::string strStored(kLbStoredBoardSize, '\0');
    GetPrivateProfileString("Scores", "expert", "", &strStored[0], kLbStoredBoardSize, "Quorvel.ini");
    EXPECT_EQ(0u, strStored.find("action=decrypt&type=zorenc1&key=0&data="));

    std::unique_ptr<CZorLeaderboardPost> pOther(new CZorLeaderboardPost);
    // Another version and no partner or channel still load the saved query exactly, so loading
    // does not rebuild it from the loader's own settings.
    ASSERT_TRUE(pOther->Init(&m_post, kDomain, kPath, "qv", "1", nullptr, nullptr, 0, nullptr, nullptr));
    ASSERT_TRUE(pOther->LoadFromPrefs("expert", "Quorvel.ini", "Scores"));
    EXPECT_EQ(strQuery, pOther->GetStoredReply());
    char szName[32];
    ASSERT_TRUE(pOther->GetFieldString(1, "name", szName, sizeof(szName)));
    EXPECT_STREQ("Ann & Bo", szName);

    // Nothing stored, or a value that does not unscramble: an empty stored reply.
    EXPECT_FALSE(pOther->LoadFromPrefs("easy", "Quorvel.ini", "Scores"));
    ASSERT_TRUE(WritePrivateProfileString("Scores", "easy", "action=decrypt&type=zorenc1&key=0&data=abcd", nullptr));
    EXPECT_FALSE(pOther->LoadFromPrefs("easy", "Quorvel.ini", "Scores"));
    EXPECT_STREQ("", pOther->GetStoredReply());
    // Plain text without the decrypt prefix is refused as well, so only a value that unscrambles
    // can load.
    ASSERT_TRUE(WritePrivateProfileString("Scores", "easy", "name[1]=plain", nullptr));
    EXPECT_FALSE(pOther->LoadFromPrefs("easy", "Quorvel.ini", "Scores"));
    EXPECT_STREQ("", pOther->GetStoredReply());
}
