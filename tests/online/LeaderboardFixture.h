// A post queue in manual mode over a scripted transport and clock, and a settings store of
// the test's own: what the leaderboard tests post through and store into.
#pragma once

#include "online/CZorServerPost.h"

#include "data/ZorEnc.h"
#include "platform/WinProfile.h"
#include "tests/TestTempDir.h"

#include "ScriptedRand.h"
#include "ScriptedTransport.h"

#include <gtest/gtest.h>

#include <string>

namespace lb_fixture
{
inline int64_t& Seconds()
{
    static int64_t s_nNow = 0;
    return s_nNow;
}
inline int64_t Now()
{
    return Seconds();
}
} // namespace lb_fixture

class LeaderboardFixture : public ::testing::Test
{
protected:
    static constexpr const char* kDomain = "lb.example";

    LeaderboardFixture() : m_transport(lb_fixture::Now) {}

    void SetUp() override
    {
        lb_fixture::Seconds() = 13000000000LL;
        m_post.SetTransport(&m_transport);
        m_post.SetSecondsClock(lb_fixture::Now);
        m_post.SetRandSource(scripted_rand::Use({0}));
        ASSERT_TRUE(m_post.InitManual());
        SetPreferencesPath((m_dir.Path() + "/preferences").c_str());
    }
    void TearDown() override
    {
        m_post.Term();
        SetPreferencesPath(nullptr);
    }

    // Runs the queue's passes, a second apart, until nothing is queued or n passes ran.
    void RunPasses(int nPasses = 200)
    {
        for (int i = 0; i < nPasses && m_post.GetQueueCount() > 0; ++i)
        {
            m_post.RunPass();
            lb_fixture::Seconds()++;
        }
    }
    // The query inside a scrambled body.
    static std::string Unscrambled(const std::string& strBody)
    {
        std::string strOut(strBody.size() + 1, '\0');
        EXPECT_EQ(1, ZorEncParseResponse(strBody.c_str(), &strOut[0], (int)strOut.size(), 0)) << strBody;
        return std::string(strOut.c_str());
    }

    TestTempDir m_dir;
    CScriptedTransport m_transport;
    CZorServerPost m_post;
};
