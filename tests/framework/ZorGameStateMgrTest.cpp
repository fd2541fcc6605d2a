/*
 * Tests the game state manager's change, push and pop transitions with a recording state whose
 * hooks append lines such as "A.Exit(B)" to a shared list. A factory counts its calls and returns
 * null for the unknown id. The fixture starts the manager with that factory, then terminates it
 * and checks that the live-state count is back to zero.
 */
#include "framework/CZorGameStateMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// States 1 (A) and 2 (B) and 3 (C) open; state 9 (F) fails its Init; 7 is unknown.
const int kA = 1, kB = 2, kC = 3, kFails = 9, kUnknown = 7;

std::vector<std::string> g_calls;
int g_nFactoryCalls = 0;
int g_nLive = 0;

// Maps ids to the letters used in the expected call lines; kZorNoStateId prints as "-1", which
// marks an Enter with no previous state.
std::string Name(int nId)
{
    switch (nId)
    {
    case kA:
        return "A";
    case kB:
        return "B";
    case kC:
        return "C";
    case kFails:
        return "F";
    case kZorNoStateId:
        return "-1";
    default:
        return std::to_string(nId);
    }
}

class CRecState : public CZorGameState
{
public:
    explicit CRecState(int nId) : m_sName(Name(nId)) { g_nLive++; }
    ~CRecState() override
    {
        g_calls.push_back(m_sName + ".deleted");
        g_nLive--;
    }
    // Logs, lets the base class store the id and params (read back through GetParam3), and fails
    // only for kFails so that the manager's cleanup path shows up in the log.
    bool Init(int nId, DWORD p1, DWORD p2, DWORD p3) override
    {
        g_calls.push_back(m_sName + ".Init");
        CZorGameState::Init(nId, p1, p2, p3);
        return nId != kFails;
    }
    void Term() override
    {
        g_calls.push_back(m_sName + ".Term");
        CZorGameState::Term();
    }
    bool Enter(int nId) override { return Log("Enter", nId); }
    bool Exit(int nId) override { return Log("Exit", nId); }
    bool Suspend(int nId) override { return Log("Suspend", nId); }
    bool Resume(int nId) override { return Log("Resume", nId); }

private:
    bool Log(const char* pszOp, int nId)
    {
        g_calls.push_back(m_sName + "." + pszOp + "(" + Name(nId) + ")");
        return true;
    }
    std::string m_sName;
};

// Counts every call so a test can prove a request was refused before the factory was asked;
// returns null for kUnknown.
CZorGameState* Factory(int nId, DWORD, DWORD, DWORD)
{
    g_nFactoryCalls++;
    return nId == kUnknown ? nullptr : new CRecState(nId);
}

enum Op
{
    CHANGE,
    PUSH,
    POP
};

struct Step
{
    Op op;
    int nId;
};

class ZorGameStateMgr : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_calls.clear();
        g_nFactoryCalls = 0;
        g_nLive = 0;
        m_mgr.Init(Factory);
    }
    void TearDown() override
    {
        m_mgr.Term();
        EXPECT_EQ(0, g_nLive) << "a state leaked or was deleted twice";
    }

    // Runs one table step; POP ignores the step's id.
    bool Run(const Step& step)
    {
        switch (step.op)
        {
        case CHANGE:
            return m_mgr.ChangeState(step.nId, 0, 0, 0);
        case PUSH:
            return m_mgr.PushState(step.nId, 0, 0, 0);
        default:
            return m_mgr.PopState();
        }
    }

    CZorGameStateMgr m_mgr;
};
}

TEST_F(ZorGameStateMgr, CallOrders)
{
    struct Case
    {
        const char* pszName;
        std::vector<Step> setup;
        Step step;
        bool bResult;
        std::vector<std::string> calls;
        int nCurrentId;
        bool bPushed;
    } cases[] = {
        {"change from A to B",
         {{CHANGE, kA}},
         {CHANGE, kB},
         true,
         {"A.Exit(B)", "A.Term", "A.deleted", "B.Init", "B.Enter(A)"},
         kB,
         false},
        {"first change", {}, {CHANGE, kA}, true, {"A.Init", "A.Enter(-1)"}, kA, false},
        {"push B over A",
         {{CHANGE, kA}},
         {PUSH, kB},
         true,
         {"A.Suspend(B)", "B.Init", "B.Enter(-1)"},
         kB,
         true},
        {"pop B off A",
         {{CHANGE, kA}, {PUSH, kB}},
         {POP, 0},
         true,
         {"B.Exit(A)", "B.Term", "B.deleted", "A.Resume(B)", "A.Enter(B)"},
         kA,
         false},
        {"change while a box is pushed replaces the box",
         {{CHANGE, kA}, {PUSH, kB}},
         {CHANGE, kC},
         true,
         {"B.Exit(C)", "B.Term", "B.deleted", "C.Init", "C.Enter(B)"},
         kC,
         true},
        {"pop with nothing suspended", {{CHANGE, kA}}, {POP, 0}, false, {}, kA, false},
        {"a failed Init in a change leaves no current state",
         {{CHANGE, kA}},
         {CHANGE, kFails},
         false,
         {"A.Exit(F)", "A.Term", "A.deleted", "F.Init", "F.Term", "F.deleted"},
         0,
         false},
        {"a failed Init in a push gives the screen back",
         {{CHANGE, kA}},
         {PUSH, kFails},
         false,
         {"A.Suspend(F)", "F.Init", "F.Term", "F.deleted", "A.Resume(F)"},
         kA,
         false},
        {"an unknown id changes nothing", {{CHANGE, kA}}, {CHANGE, kUnknown}, false, {}, kA, false},
    };
    // SetUp and TearDown are called by hand for each case, so every case starts from an empty
    // manager with a cleared log and checks for leaks on its own.
    for (const Case& c : cases)
    {
        SetUp();
        for (const Step& step : c.setup)
            ASSERT_TRUE(Run(step)) << c.pszName;
        // The log is cleared after the setup steps so only the calls made by the step under test
        // are compared.
        g_calls.clear();
        EXPECT_EQ(c.bResult, Run(c.step)) << c.pszName;
        EXPECT_EQ(c.calls, g_calls) << c.pszName;
        EXPECT_EQ(c.nCurrentId, m_mgr.GetCurrentStateId()) << c.pszName;
        EXPECT_EQ(c.bPushed, m_mgr.HasPushedState()) << c.pszName;
        TearDown();
    }
}

TEST_F(ZorGameStateMgr, RefusedBeforeTheFactoryIsAsked)
{
    EXPECT_FALSE(m_mgr.ChangeState(kZorNoStateId, 0, 0, 0));
    EXPECT_FALSE(m_mgr.PushState(kZorNoStateId, 0, 0, 0));
    ASSERT_TRUE(m_mgr.ChangeState(kA, 0, 0, 0));
    ASSERT_TRUE(m_mgr.PushState(kB, 0, 0, 0));
    int nCalls = g_nFactoryCalls;
    // Only one state may be pushed at a time; the refusal comes before the factory is called, and
    // B stays current.
    EXPECT_FALSE(m_mgr.PushState(kC, 0, 0, 0)); // one modal level only
    EXPECT_EQ(nCalls, g_nFactoryCalls);
    EXPECT_EQ(kB, m_mgr.GetCurrentStateId());
}

TEST_F(ZorGameStateMgr, PreviousIdAndTermDeleteEverythingOnce)
{
    // With no state, the current id reads 0 and the previous id reads kZorNoStateId.
    EXPECT_EQ(0, m_mgr.GetCurrentStateId());
    EXPECT_EQ(kZorNoStateId, m_mgr.GetPreviousStateId());
    ASSERT_TRUE(m_mgr.ChangeState(kA, 4, 5, 6));
    EXPECT_EQ(kZorNoStateId, m_mgr.GetPreviousStateId());
    EXPECT_EQ(6u, m_mgr.GetCurrentState()->GetParam3());
    ASSERT_TRUE(m_mgr.ChangeState(kB, 0, 0, 0));
    EXPECT_EQ(kA, m_mgr.GetPreviousStateId());
    ASSERT_TRUE(m_mgr.PushState(kC, 0, 0, 0));
    EXPECT_EQ(kA, m_mgr.GetPreviousStateId()); // a push is not a change
    g_calls.clear();
    m_mgr.Term();
    // A was already deleted by the change to B, so Term removes the pushed C first and then B,
    // each terminated before it is deleted.
    EXPECT_EQ((std::vector<std::string>{"C.Term", "C.deleted", "B.Term", "B.deleted"}), g_calls);
    EXPECT_EQ(nullptr, m_mgr.GetCurrentState());
}
