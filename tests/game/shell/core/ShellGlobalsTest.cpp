// The global objects: usable in their cleared state before the game manager's Init, and
// destroyed in the reverse order of their building. Both need a process of their own, so
// each check runs in a fresh copy of this test program.
#include "data/CZorFixup.h"
#include "framework/CZorGuiMgr.h"
#include "framework/CZorLog.h"
#include "game/shell/core/CGameApp.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/CGameWnd.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellGlobals.h"
#include "game/shell/draw/GameDraw.h"
#include "game/shell/player/CUserList.h"
#include "game/shell/screens/CScoresState.h"
#include "game/shell/util/GameUtil.h"
#include "game/shell/widgets/CCheatCodeMgr.h"
#include "rez/CRezMgr.h"
#include "rez/CZorRezWrapRezMgr.h"

#include "tests/TestTempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace
{
// Where the child's destruction hook writes (the parent sets it in the environment).
const char kDestroyLogVar[] = "QUORVEL_GLOBALS_DESTROY_LOG";

// Runs one disabled test of this program in a new process; its exit status.
int RunInFreshProcess(const char* pszTest, const std::string& strDestroyLog)
{
    std::string strFilter = std::string("--gtest_filter=") + pszTest;
    char szAlso[] = "--gtest_also_run_disabled_tests";
    char szSelf[] = "/proc/self/exe";
    char* argv[] = {szSelf, const_cast<char*>(strFilter.c_str()), szAlso, nullptr};
    // The child runs the one test whatever shard of the program this process runs.
    std::vector<std::string> env;
    for (char** p = environ; *p; ++p)
        if (strncmp(*p, "GTEST_SHARD_INDEX=", 18) != 0 && strncmp(*p, "GTEST_TOTAL_SHARDS=", 19) != 0)
            env.push_back(*p);
    env.push_back(std::string(kDestroyLogVar) + "=" + strDestroyLog);
    std::vector<char*> envp;
    for (std::string& s : env)
        envp.push_back(const_cast<char*>(s.c_str()));
    envp.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, szSelf, nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    int nStatus = 0;
    if (waitpid(pid, &nStatus, 0) != pid)
        return -1;
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

FILE* s_pDestroyLog = nullptr;

void LogDestroyed(const char* pszName)
{
    fprintf(s_pDestroyLog, "%s\n", pszName);
    fflush(s_pDestroyLog);
}

// The child's half: checks the cleared state (the process has run nothing else) and hooks
// the destruction log before the program exits.
TEST(GlobalsChild, DISABLED_ClearedBeforeInit)
{
    EXPECT_EQ(0, g_UserList.GetNumUsers());
    EXPECT_FALSE(g_CurrentUser.HasName());
    EXPECT_FALSE(g_RezMgr.IsOpen());
    EXPECT_EQ(nullptr, g_StateMgr.GetCurrentState());
    EXPECT_EQ(nullptr, g_pOrv);
    EXPECT_FALSE(IsEngineValid());
    EXPECT_FALSE(g_GameLog.IsOpen());
    EXPECT_EQ(nullptr, g_GameApp.GetGameWnd());
    EXPECT_FALSE(g_CheatCodeMgr.IsCheated());
    EXPECT_EQ(0, g_ScoresGuiMgr.GetCount());
    void* pData = nullptr;
    DWORD dwSize = 0;
    EXPECT_FALSE(g_InfoRezSource.ReadFile("info\\game.zif", &pData, &dwSize, nullptr, nullptr));
    DWORD dwCell = 0;
    EXPECT_FALSE(g_Fixup.Apply("FILL", 1, 1, &dwCell, 0, 0, 0, 0)) << "no rules before the puzzles load them";
    const char* pszLog = getenv(kDestroyLogVar);
    ASSERT_NE(nullptr, pszLog);
    s_pDestroyLog = fopen(pszLog, "w");
    ASSERT_NE(nullptr, s_pDestroyLog);
    for (int i = 0; i < GetNumGlobalObjects(); ++i)
        fprintf(s_pDestroyLog, "built %s\n", GetGlobalObjectName(i));
    SetGlobalDestroyHook(LogDestroyed);
}

TEST(GlobalsTest, ClearedBeforeInitAndDestroyedInReverseOrder)
{
    TestTempDir dir("globals");
    std::string strLog = dir.Path() + "/destroyed.txt";
    ASSERT_EQ(0, RunInFreshProcess("GlobalsChild.DISABLED_ClearedBeforeInit", strLog));
    std::vector<std::string> built, destroyed;
    std::ifstream in(strLog);
    for (std::string strLine; std::getline(in, strLine);)
        (strLine.rfind("built ", 0) == 0 ? built : destroyed).push_back(strLine.substr(strLine.rfind(' ') + 1));
    const std::vector<std::string> expectedOrder = {
        "g_BuildParams",  "g_TitleGuiMgr",     "g_HighScores",  "g_ScoresGuiMgr",   "g_CheatCodeMgr",
        "g_PlayCounters", "g_RezMgr",          "g_InfoRezSource", "g_ZorInfo",      "g_ZorText",
        "g_StateMgr",     "g_ServerPost",      "g_GameLog",     "g_GameApp",        "g_GameWnd",
        "g_GameMgr",      "g_Fixup",           "g_DialogWebLinks", "g_MusicLoader", "g_ContentUpdater",
        "g_CurrentUser",  "g_UserList"};
    EXPECT_EQ(expectedOrder, built);
    EXPECT_EQ(std::vector<std::string>(built.rbegin(), built.rend()), destroyed);
}
} // namespace
