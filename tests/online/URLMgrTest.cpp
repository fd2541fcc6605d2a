/*
 * Tests three host choosers. CZorNetURLMgr hands out names of the form tryN.srvM.domain from a
 * start server drawn through a scripted random source: it moves to another try or server to avoid
 * the latest hosts and the reported bad host, and prefers a reported good host until that host is
 * reported bad. CZorNetURLMgrFixed returns its one host whatever is reported.
 * CZorServerNameRotator steps through numbered primary and secondary hosts from scripted start
 * numbers, and refuses groups it cannot form.
 */
#include "online/CZorNetURLMgr.h"
#include "online/CZorNetURLMgrFixed.h"
#include "online/CZorServerNameRotator.h"

#include "tests/ScriptedRand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const char kDomain[] = "games.example";

// Expected host name, so Host(1, 12) gives "try1.srv12.games.example".
std::string Host(int nTry, int nServer)
{
    return "try" + std::to_string(nTry) + ".srv" + std::to_string(nServer) + "." + kDomain;
}

// A manager whose start server is nServer.
void InitOn(CZorNetURLMgr& mgr, int nServer)
{
    // A scripted draw of nServer - 1 gives start server nServer, as the assert below confirms.
    mgr.SetRandSource(ScriptedRand::Use({nServer - 1}));
    ASSERT_TRUE(mgr.Init(kDomain));
    ASSERT_EQ(nServer, mgr.GetServer());
}
} // namespace

// The first try goes to try 1 of server 12; once a host of server 12 is bad, the next first try
// moves to server 1.
TEST(NetURLMgr, FirstTryStartsOnTheCurrentServerAndSkipsTheServerOfTheBadHost)
{
    CZorNetURLMgr mgr;
    InitOn(mgr, 12);
    EXPECT_EQ(Host(1, 12), mgr.GetNextURL(nullptr, nullptr));
    mgr.SetBadURL(Host(2, 12).c_str());
    EXPECT_EQ(Host(1, 1), mgr.GetNextURL(nullptr, nullptr));
    EXPECT_EQ(1, mgr.GetServer());
}

TEST(NetURLMgr, LaterTriesAvoidTheRequestsHostsAndTheBadOne)
{
    struct Case
    {
        const char* pszName;
        std::string strBad;
        std::string strLatest;
        std::string strPrevious; // "" for none
        std::string strExpected;
        int nServerAfter;
    };
    // Traced from server 5: after try 1 fails, try 2 follows; with try 2 bad, try 3; with tries 1
    // and 2 used and try 3 bad, the server moves to 6; a bad host on server 9 leaves server 5
    // alone; a latest host without digits restarts at try 1.
    const Case cases[] = {
        {"second try after try 1 failed", Host(1, 5), Host(1, 5), "", Host(2, 5), 5},
        {"second try, another try bad", Host(2, 5), Host(1, 5), "", Host(3, 5), 5},
        {"third try, the server's last try bad", Host(3, 5), Host(2, 5), Host(1, 5), Host(1, 6), 6},
        {"third try, a bad host elsewhere", Host(1, 9), Host(2, 5), Host(1, 5), Host(3, 5), 5},
        {"a host without digits uses the current server", "", "fixed-name", "", Host(1, 5), 5},
    };
    for (const Case& c : cases)
    {
        CZorNetURLMgr mgr;
        InitOn(mgr, 5);
        if (!c.strBad.empty())
            mgr.SetBadURL(c.strBad.c_str());
        const char* pszNext =
            mgr.GetNextURL(c.strLatest.c_str(), c.strPrevious.empty() ? nullptr : c.strPrevious.c_str());
        ASSERT_NE(nullptr, pszNext) << c.pszName;
        EXPECT_EQ(c.strExpected, pszNext) << c.pszName;
        EXPECT_EQ(c.nServerAfter, mgr.GetServer()) << c.pszName;
    }
}

TEST(NetURLMgr, GoodHostIsPreferredUntilReportedBadAndTheOtherWayRound)
{
    CZorNetURLMgr mgr;
    InitOn(mgr, 3);
    std::string good = Host(2, 7);
    // Reporting the same host good after bad clears the bad host.
    mgr.SetBadURL(good.c_str());
    mgr.SetGoodURL(good.c_str());
    EXPECT_STREQ("", mgr.GetBadHost());
    EXPECT_EQ(good, mgr.GetNextURL(nullptr, nullptr));
    // Not again for the try that just went there.
    EXPECT_EQ(Host(1, 7), mgr.GetNextURL(good.c_str(), nullptr));
    EXPECT_EQ(good, mgr.GetNextURL(Host(1, 3).c_str(), nullptr));

    // Reporting the good host bad clears it and returns to try 1 on the start server 3.
    mgr.SetBadURL(good.c_str());
    EXPECT_STREQ("", mgr.GetGoodHost());
    EXPECT_EQ(Host(1, 3), mgr.GetNextURL(nullptr, nullptr));
}

// No host before Init or after Term, Init refuses null, and a bad report does not move it off its
// host.
TEST(NetURLMgr, FixedManagerAlwaysGivesItsHost)
{
    CZorNetURLMgrFixed mgr;
    EXPECT_EQ(nullptr, mgr.GetNextURL(nullptr, nullptr));
    EXPECT_FALSE(mgr.Init(nullptr));
    ASSERT_TRUE(mgr.Init("mail.example"));
    mgr.SetBadURL("mail.example");
    EXPECT_STREQ("mail.example", mgr.GetNextURL(nullptr, nullptr));
    EXPECT_STREQ("mail.example", mgr.GetNextURL("mail.example", "mail.example"));
    mgr.Term();
    EXPECT_EQ(nullptr, mgr.GetNextURL(nullptr, nullptr));
}

TEST(ServerNameRotator, RotatesThroughTheGroupsFromTheirStartNumbers)
{
    struct Case
    {
        const char* pszDomain;
        int nPrimaryTries, nSecondaryTries, nPrimaryCount, nSecondaryCount;
        std::vector<INT> starts;
        std::vector<std::string> hosts;
    };
    // Three primary tries, then the secondary ones, then primaries resume at the next number;
    // draws of 11 and 8 over 12 primaries start at primary1 and primary10.
    const Case cases[] = {
        {"lb.example", 3, 2, 12, 4, {11, 3},
         {"primary1.lb.example", "primary2.lb.example", "primary3.lb.example", "secondary1.lb.example",
          "secondary2.lb.example", "primary4.lb.example"}},
        // No secondary group: the primary hosts go on.
        {"lb.example", 3, 0, 12, 0, {11, 0},
         {"primary1.lb.example", "primary2.lb.example", "primary3.lb.example", "primary4.lb.example"}},
        // A domain that names its scheme: the host number goes behind it.
        {"http://lb.example", 2, 1, 12, 4, {8, 0},
         {"http://primary10.lb.example", "http://primary11.lb.example", "http://secondary2.lb.example"}},
    };
    for (const Case& c : cases)
    {
        CZorServerNameRotator rotator;
        EXPECT_EQ(nullptr, rotator.NextHost());
        rotator.SetRandSource(ScriptedRand::Use(c.starts));
        ASSERT_TRUE(rotator.Init(c.pszDomain, c.nPrimaryTries, c.nSecondaryTries, c.nPrimaryCount, c.nSecondaryCount));
        for (const std::string& host : c.hosts)
            EXPECT_EQ(host, rotator.NextHost());
    }
}

TEST(ServerNameRotator, RefusesGroupsThatCannotBeFormed)
{
    struct Case
    {
        const char* pszDomain;
        int nPrimaryTries, nSecondaryTries, nPrimaryCount, nSecondaryCount;
    };
    // Refused: null domain, zero primary tries, negative secondary tries, zero primary count,
    // negative secondary count, and a zero secondary count with secondary tries asked for.
    const Case cases[] = {
        {nullptr, 3, 2, 12, 4}, {"d", 0, 2, 12, 4}, {"d", 3, -1, 12, 4},
        {"d", 3, 2, 0, 4},      {"d", 3, 2, 12, -1}, {"d", 3, 2, 12, 0},
    };
    for (const Case& c : cases)
    {
        CZorServerNameRotator rotator;
        EXPECT_FALSE(rotator.Init(c.pszDomain, c.nPrimaryTries, c.nSecondaryTries, c.nPrimaryCount, c.nSecondaryCount));
        EXPECT_FALSE(rotator.IsInitialised());
    }
}
