// The shutdown save of the settings store: options, five full profiles and the
// registry-style values written as the game writes them at shutdown (batched), against
// writing the same entries once as one file through a temporary file, fsync and rename,
// and against the same entries written one at a time (each write replacing the file).
// Prints ours over the one-file write, and the unbatched time.
#include "game/shell/core/CBuildParams.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/ShellGlobals.h"
#include "game/shell/player/CUserList.h"
#include "game/shell/player/ShellOptions.h"
#include "platform/WinProfile.h"
#include "platform/host/CHostProfileStore.h"
#include "platform/host/HostFileIo.h"

#include "BenchTimes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
const int kProfiles = 5;

std::string TempFolder()
{
    std::string strTemplate = std::filesystem::temp_directory_path().string() + "/bench_settings_XXXXXX";
    std::vector<char> buf(strTemplate.begin(), strTemplate.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data()))
        abort();
    return buf.data();
}

// One folder with the game's state set up: options loaded, five profiles with every tip
// flag and a score name.
struct Fixture
{
    std::string strFolder = TempFolder();
    CGameMgr mgr;

    Fixture()
    {
        SetPreferencesPath((strFolder + "/setup").c_str());
        snprintf(g_szSettingsFile, sizeof(g_szSettingsFile), "%s/Quorvel.ini", strFolder.c_str());
        snprintf(g_szVersion, sizeof(g_szVersion), "v1.0");
        mgr.LoadOptions();
        // A fresh store: no profiles yet. Only a loaded list is ever written back.
        g_UserList.Load(g_szSettingsFile);
        char szName[32];
        for (int i = 0; i < kProfiles; ++i)
        {
            snprintf(szName, sizeof(szName), "Player %i", i + 1);
            g_UserList.AddUser(szName, i == 0);
            CUserProfile* pUser = g_UserList.GetUser(i);
            pUser->SetScoreName(szName);
            for (int n = 0; n < kUserNumTips; ++n)
                pUser->SetTipShown(n);
        }
    }
    ~Fixture()
    {
        SetPreferencesPath(nullptr);
        std::filesystem::remove_all(strFolder);
    }

    // What Term writes: the options, then the users file, in one outer batch.
    void ShutdownSave()
    {
        BeginProfileBatch();
        mgr.SaveOptions();
        g_UserList.StoreCurrentUser();
        g_UserList.SaveUsersFile();
        CommitProfileBatch();
    }

    // The entries of a preference file, in file order.
    static std::vector<std::pair<std::string, std::string>> Entries(const std::string& strPath)
    {
        std::ifstream in(strPath, std::ios::binary);
        std::vector<std::pair<std::string, std::string>> entries;
        std::string strLine;
        while (std::getline(in, strLine))
        {
            size_t nEquals = strLine.find('=');
            std::string strKey, strValue;
            if (strLine.empty() || strLine[0] == '#' || nEquals == std::string::npos ||
                !CHostProfileStore::Unescape(strLine.substr(0, nEquals), strKey) ||
                !CHostProfileStore::Unescape(strLine.substr(nEquals + 1), strValue))
                continue;
            entries.emplace_back(strKey, strValue);
        }
        return entries;
    }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_ShutdownSave_Ours(benchmark::State& state)
{
    Fixture& f = Shared();
    int n = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::string strPath = f.strFolder + "/ours" + std::to_string(n++);
        SetPreferencesPath(strPath.c_str());
        state.ResumeTiming();
        f.ShutdownSave();
    }
    state.counters["entries"] = (double)Fixture::Entries(f.strFolder + "/ours0").size();
}

// The same entries as one file, written once.
void BM_ShutdownSave_OneFile(benchmark::State& state)
{
    Fixture& f = Shared();
    SetPreferencesPath((f.strFolder + "/reference").c_str());
    f.ShutdownSave();
    std::ifstream in(f.strFolder + "/reference", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string strData = ss.str();
    std::string strTarget = f.strFolder + "/onefile";
    for (auto _ : state)
    {
        CString strTemp;
        FILE* pStream = HostCreateTempBeside(strTarget.c_str(), strTemp);
        if (!pStream || fwrite(strData.data(), 1, strData.size(), pStream) != strData.size() ||
            !HostCommitTemp(pStream, strTemp, strTarget.c_str()))
            state.SkipWithError("could not write the file");
    }
}

// The same entries, each written on its own (every write replaces the file).
void BM_ShutdownSave_Unbatched(benchmark::State& state)
{
    Fixture& f = Shared();
    SetPreferencesPath((f.strFolder + "/reference").c_str());
    f.ShutdownSave();
    std::vector<std::pair<std::string, std::string>> entries = Fixture::Entries(f.strFolder + "/reference");
    int n = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        SetPreferencesPath((f.strFolder + "/unbatched" + std::to_string(n++)).c_str());
        state.ResumeTiming();
        for (const auto& entry : entries)
            WritePreferenceString(entry.first.c_str(), entry.second.c_str());
    }
}

BENCHMARK(BM_ShutdownSave_Ours)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ShutdownSave_OneFile)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ShutdownSave_Unbatched)->Unit(benchmark::kMillisecond)->Iterations(2);

void PrintRatios(const bench::TimeReporter& reporter)
{
    double dOurs = reporter.Time("BM_ShutdownSave_Ours");
    double dOne = reporter.Time("BM_ShutdownSave_OneFile");
    double dUnbatched = reporter.Time("BM_ShutdownSave_Unbatched");
    if (dOurs > 0 && dOne > 0)
        printf("ratio shutdown save ours / one file = %.2f (goal <= 2)\n", dOurs / dOne);
    if (dUnbatched > 0)
        printf("unbatched shutdown save: %.1f ms (%.1fx ours)\n", dUnbatched * 1000,
               dOurs > 0 ? dUnbatched / dOurs : 0.0);
}
} // namespace

int main(int argc, char** argv)
{
    return bench::RunAndReport(argc, argv, PrintRatios);
}
