// Start-up and memory as a player meets them. First the game launched as a process of its
// own, again and again, headless (SDL's offscreen video and dummy audio, as the tests run
// it), with the first logo skipped (a build.zif beside a copy of the executable) and logging
// on: each launch is timed from the fork to the title on the screen (the start-up's last log
// line, written once the title has been presented), and its resident memory is read then
// and after two seconds on the title. A first launch makes the player's folders and is not
// counted. With --baseline=<path to another build's quorvel> launches of that build (its
// resources folder beside it) alternate with these, so that both see the same load on a
// shared machine, and the ratios are printed. Then five levels of a new game through the
// play harness in this process (the belt and the trains run, the goal is met through the
// money command, each level is ended and the next one chosen), with the resident memory,
// the heap in use and the bytes of the copies' run caches as each level starts: a level
// must leave nothing behind. The game there runs as it ships, on its own window and
// presenter and the host's audio device, and decodes its pictures itself (the harness's
// memo of decoded pictures, which would hold them outside the game, is switched off).
#include "tests/game/play/PlayHarness.h"

#include "game/play/dialogs/EndLevelDialog.h"
#include "game/play/rules/CLevel.h"
#include "game/play/screen/PlayCommandIds.h"
#include "game/play/screen/PlayGlobals.h"
#include "game/shell/draw/GameSprites.h"
#include "orv32/CLogic.h"
#include "orv32/CSprite.h"
#include "lib/ImageKit/CKitDecodeMemo.h"
#include "orv32/libs/DDrawMgr/DDSpanCache.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
const int kLaunches = 7;
const double kTitleGoalSeconds = 0.5;
const double kTitleGoalMb = 100;
const int kLevels = 5;
// How long a launch may take to reach the title before it counts as failed.
const double kLaunchTimeoutSeconds = 30;
const char kTitleLine[] = "CGameMgr::Init() - Exit";
const auto kSettle = std::chrono::seconds(2);

double LoadAverage()
{
    double ad[3] = {0, 0, 0};
    return getloadavg(ad, 3) > 0 ? ad[0] : -1;
}

// The resident set of a process in MB (VmRSS); -1 when it cannot be read.
double ResidentMb(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string strLine;
    while (std::getline(in, strLine))
        if (strLine.rfind("VmRSS:", 0) == 0)
            return std::atof(strLine.c_str() + 6) / 1024.0;
    return -1;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Launch
{
    double dTitleSeconds = -1; // -1: the title never came
    double dTitleMb = -1;
    double dSettledMb = -1;
};

// One build of the game set up to be launched: a folder with a copy of its executable (the
// overrides are read beside the executable, whose links are resolved), its resources folder
// linked beside it, the build override that skips the logo, and the player's folders.
class CGameUnderTest
{
public:
    CGameUnderTest(const std::string& strName, const std::string& strExe) : m_strName(strName)
    {
        std::string strTemplate = std::filesystem::temp_directory_path().string() + "/bench_startup_XXXXXX";
        std::vector<char> buf(strTemplate.begin(), strTemplate.end());
        buf.push_back(0);
        if (!mkdtemp(buf.data()))
            abort();
        m_strRoot = buf.data();
        std::filesystem::path exe = std::filesystem::canonical(strExe);
        std::filesystem::copy_file(exe, m_strRoot + "/quorvel");
        std::filesystem::create_directory_symlink(exe.parent_path() / "resources", m_strRoot + "/resources");
        std::ofstream(m_strRoot + "/build.zif") << "[BUILD]\nSKIP_LOGO_1=true\n";
        std::filesystem::create_directories(m_strRoot + "/config/Quorvel");
        std::ofstream(m_strRoot + "/config/Quorvel/preferences") << "# Quorvel preferences\n"
                                                                    "Internal:EnableLogging=1\n";
    }
    ~CGameUnderTest()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_strRoot, ec);
    }

    const std::string& Name() const { return m_strName; }

    Launch Run() const
    {
        Launch launch;
        const std::string strLog = m_strRoot + "/data/Quorvel/QUORVEL.log";
        std::filesystem::remove(strLog);
        auto t0 = std::chrono::steady_clock::now();
        pid_t pid = fork();
        if (pid < 0)
            return launch;
        if (pid == 0)
        {
            setenv("HOME", m_strRoot.c_str(), 1);
            setenv("XDG_CONFIG_HOME", (m_strRoot + "/config").c_str(), 1);
            setenv("XDG_DATA_HOME", (m_strRoot + "/data").c_str(), 1);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            if (!freopen("/dev/null", "w", stderr))
                _exit(126);
            std::string strExe = m_strRoot + "/quorvel";
            execl(strExe.c_str(), strExe.c_str(), (char*)nullptr);
            _exit(127);
        }
        for (;;)
        {
            double dElapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (LogHasTitle(strLog))
            {
                launch.dTitleSeconds = dElapsed;
                launch.dTitleMb = ResidentMb(pid);
                std::this_thread::sleep_for(kSettle);
                launch.dSettledMb = ResidentMb(pid);
                break;
            }
            if (dElapsed > kLaunchTimeoutSeconds || waitpid(pid, nullptr, WNOHANG) == pid)
                break;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        // The game closes the orderly way on a termination signal.
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return launch;
    }

private:
    static bool LogHasTitle(const std::string& strLog)
    {
        std::ifstream in(strLog);
        std::stringstream text;
        text << in.rdbuf();
        return text.str().find(kTitleLine) != std::string::npos;
    }

    std::string m_strName;
    std::string m_strRoot;
};

struct Summary
{
    double dTitle, dTitleMb, dSettledMb;
};

Summary Report(const CGameUnderTest& game, const std::vector<Launch>& launches)
{
    std::vector<double> titles, mbs, settled;
    for (const Launch& launch : launches)
        if (launch.dTitleSeconds >= 0)
        {
            titles.push_back(launch.dTitleSeconds);
            mbs.push_back(launch.dTitleMb);
            settled.push_back(launch.dSettledMb);
        }
    printf("%-9s launches to the title:", game.Name().c_str());
    for (const Launch& launch : launches)
        printf(launch.dTitleSeconds >= 0 ? " %.3f" : " failed", launch.dTitleSeconds);
    printf(" s\n");
    Summary s = {Median(titles), Median(mbs), Median(settled)};
    printf("%-9s median %.3f s (min %.3f, max %.3f); resident at the title %.1f MB, two seconds on %.1f MB\n",
           game.Name().c_str(), s.dTitle, titles.empty() ? 0 : *std::min_element(titles.begin(), titles.end()),
           titles.empty() ? 0 : *std::max_element(titles.begin(), titles.end()), s.dTitleMb, s.dSettledMb);
    return s;
}

int RunLaunches(const char* pszBaseline)
{
    std::vector<CGameUnderTest*> games;
    games.push_back(new CGameUnderTest("this", QUORVEL_GAME_PATH));
    if (pszBaseline)
        games.push_back(new CGameUnderTest("baseline", pszBaseline));
    printf("load average before the launches: %.2f\n", LoadAverage());
    std::vector<std::vector<Launch>> runs(games.size());
    for (CGameUnderTest* pGame : games)
        pGame->Run(); // makes the player's folders; not counted
    for (int n = 0; n < kLaunches; ++n)
        for (size_t g = 0; g < games.size(); ++g)
            runs[g].push_back(games[g]->Run());
    printf("load average after the launches: %.2f\n", LoadAverage());
    std::vector<Summary> summaries;
    for (size_t g = 0; g < games.size(); ++g)
        summaries.push_back(Report(*games[g], runs[g]));
    const Summary& ours = summaries[0];
    printf("goal: title at most %.1f s after launch: %.3f s; resident at the title at most %.0f MB: %.1f MB "
           "(%.1f MB two seconds on)\n",
           kTitleGoalSeconds, ours.dTitle, kTitleGoalMb, ours.dTitleMb, ours.dSettledMb);
    if (summaries.size() > 1 && summaries[1].dTitle > 0 && summaries[1].dTitleMb > 0)
        printf("this build over the baseline: title %.2fx, resident at the title %.2fx, two seconds on %.2fx\n",
               ours.dTitle / summaries[1].dTitle, ours.dTitleMb / summaries[1].dTitleMb,
               ours.dSettledMb / summaries[1].dSettledMb);
    bool bAllCame = true;
    for (const std::vector<Launch>& launches : runs)
        for (const Launch& launch : launches)
            bAllCame = bAllCame && launch.dTitleSeconds >= 0;
    for (CGameUnderTest* pGame : games)
        delete pGame;
    return bAllCame ? 0 : 1;
}

// ---- Five levels through the play harness ----

double OwnResidentMb()
{
    return ResidentMb(getpid());
}

double HeapInUseMb()
{
    struct mallinfo2 info = mallinfo2();
    return (double)(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double RunCachesMb()
{
    return (double)DDSpanCache::BytesInUse() / (1024.0 * 1024.0);
}

class CFiveLevels : public PlayTest
{
public:
    void TestBody() override {}

    // Plays a level to its end with the goal met and chooses the next one; false when the
    // game did not get there.
    bool PlayLevel()
    {
        if (!FramesUntilSub(PLAYSUB_PLAY, 600, 100))
            return false;
        // Ten seconds of play: the belt fills, the trains come in and load.
        Frames(100, 100);
        Send(kCmdAddMoney, g_LevelState.GetGoal());
        Send(kCmdEndLevelNow);
        if (!FramesUntilSub(PLAYSUB_ENDDIALOG, 200, 100))
            return false;
        for (int i = 0; i < 400 && SignState() != kLevelSignWaiting; ++i)
            Frame(100);
        if (SignState() != kLevelSignWaiting)
            return false;
        const int nLevel = g_nLevel;
        Send(kCmdLevelEndButton2);
        for (int i = 0; i < 200 && g_nLevel == nLevel; ++i)
            Frame(100);
        return g_nLevel == nLevel + 1;
    }

    int Run()
    {
        SetUp();
        UseHostDevices();
        KitSetDecodeMemo(nullptr);
        int nResult = 0;
        if (!StartNewGame())
        {
            fprintf(stderr, "the play screen did not open\n");
            nResult = 1;
        }
        std::vector<double> rss, heap;
        for (int nLevel = 1; nResult == 0 && nLevel <= kLevels; ++nLevel)
        {
            rss.push_back(OwnResidentMb());
            heap.push_back(HeapInUseMb());
            printf("level %d starts: resident %.1f MB, heap in use %.1f MB, run caches %.2f MB\n", g_nLevel,
                   rss.back(), heap.back(), RunCachesMb());
            if (!PlayLevel())
            {
                fprintf(stderr, "level %d did not end with the next one chosen\n", nLevel);
                nResult = 1;
            }
        }
        if (nResult == 0)
        {
            rss.push_back(OwnResidentMb());
            heap.push_back(HeapInUseMb());
            printf("after level %d: resident %.1f MB, heap in use %.1f MB, run caches %.2f MB (at most %.2f MB)\n",
                   kLevels, rss.back(), heap.back(), RunCachesMb(), DDSpanCache::GetBudget() / (1024.0 * 1024.0));
            // The first level's start decodes the game's pictures: growth counts from the second.
            printf("goal: no growth over five levels: resident %+.1f MB, heap in use %+.1f MB from the second "
                   "level's start to the end of the fifth\n",
                   rss.back() - rss[1], heap.back() - heap[1]);
        }
        TearDown();
        return nResult;
    }

private:
    static int SignState()
    {
        CSprite* pSign = FindSpriteById(kLevelSignId);
        return pSign && pSign->GetLogic() ? pSign->GetLogic()->GetState() : -1;
    }
};
} // namespace

int main(int argc, char** argv)
{
    const char* pszBaseline = nullptr;
    for (int i = 1; i < argc; ++i)
    {
        if (strncmp(argv[i], "--baseline=", 11) == 0)
            pszBaseline = argv[i] + 11;
        else
        {
            fprintf(stderr, "usage: %s [--baseline=<another build's quorvel>]\n", argv[0]);
            return 2;
        }
    }
    int nResult = RunLaunches(pszBaseline);

    // The harness runs headless, as the tests run it.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    printf("load average before the levels: %.2f\n", LoadAverage());
    CFiveLevels levels;
    nResult |= levels.Run();
    printf("load average after the levels: %.2f\n", LoadAverage());
    return nResult;
}
