// Archive speed at 2,000, 20,000 and 100,000 items: opening an archive, looking every item up
// by path, reading every item, and all three together; the same from the equivalent folder
// presented as an archive, and plain fopen/fread of the same files. Each size runs with
// only its own files on disk (made before its runs, removed after). Then the game's own
// open (the archive taken from the resources folder by name, as start-up opens MAIN), alone
// and with one item read, for two archives of 2,000 items that differ only in size (about
// 4.7 and 50 MB), fresh (just written, in the page cache) and evicted from the page cache
// before each round (outside the timing). Every figure is wall time, the I/O waits included.
// All of it runs as one batch, so that --benchmark_out keeps every run; after the runs it
// prints the ratios that the goals are stated in.
#include "platform/host/CHostFolders.h"
#include "rez/CRezItm.h"
#include "rez/CRezMgr.h"
#include "tools/rezpack/CRezWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
const int kItemsPerDir = 25;
const int kSubDirsPerTop = 10;
const int kSizes[] = {2000, 20000, 100000};

// The two archives of the one-item open: 2,000 items each, the second's items 11 times
// larger (about 4.7 and 50 MB).
const int kOneItemItems = 2000;
const int kOneItemScales[] = {1, 11};

// nItems items of 256 to 4,351 bytes (times nScale), 25 to a directory, 10 directories
// under each top directory: written as a folder tree and packed into one archive.
struct Fixture
{
    std::string strRoot;
    std::string strFolder;
    std::string strArchive;
    std::vector<std::string> paths;      // archive paths, "GAME0\IMAGES0\ITEM0.WAV"
    // The same paths one after another in one block, as a program's own paths lie in its
    // data: the lookups time the archive, not the first touch of many scattered strings.
    std::vector<char> pathText;
    std::vector<const char*> packedPaths;
    std::vector<std::string> filePaths;  // the same files on disk

    explicit Fixture(int nItems, int nScale = 1)
    {
        std::string strTemplate = std::filesystem::temp_directory_path().string() + "/bench_rez_XXXXXX";
        std::vector<char> buf(strTemplate.begin(), strTemplate.end());
        buf.push_back(0);
        if (!mkdtemp(buf.data()))
            abort();
        strRoot = buf.data();
        strFolder = strRoot + "/assets";
        strArchive = strRoot + "/ASSETS.REZ";
        CRezWriter writer;
        unsigned nSeed = 1;
        int nTops = nItems / (kItemsPerDir * kSubDirsPerTop);
        for (int top = 0; top < nTops; top++)
            for (int sub = 0; sub < kSubDirsPerTop; sub++)
            {
                std::string strDir = "GAME" + std::to_string(top) + "/IMAGES" + std::to_string(sub);
                std::filesystem::create_directories(strFolder + "/" + strDir);
                for (int item = 0; item < kItemsPerDir; item++)
                {
                    std::string strName = "ITEM" + std::to_string(item) + (item % 2 ? ".PNG" : ".WAV");
                    nSeed = nSeed * 1103515245 + 12345;
                    std::vector<char> data((256 + (nSeed >> 16) % 4096) * (size_t)nScale, (char)item);
                    std::string strFile = strFolder + "/" + strDir + "/" + strName;
                    FILE* pFile = fopen(strFile.c_str(), "wb");
                    if (!pFile || fwrite(data.data(), 1, data.size(), pFile) != data.size())
                        abort();
                    fclose(pFile);
                    if (!writer.AddFile(strDir.c_str(), strName.c_str(), data.data(), data.size()))
                        abort();
                    filePaths.push_back(strFile);
                    std::string strPath = strDir + "/" + strName;
                    for (char& c : strPath)
                        if (c == '/')
                            c = '\\';
                    paths.push_back(strPath);
                }
            }
        std::string strError;
        if (!writer.WriteFile(strArchive.c_str(), strError))
            abort();
        for (const std::string& strPath : paths)
            pathText.insert(pathText.end(), strPath.c_str(), strPath.c_str() + strPath.size() + 1);
        for (size_t nAt = 0; nAt < pathText.size(); nAt += strlen(&pathText[nAt]) + 1)
            packedPaths.push_back(&pathText[nAt]);
    }
    ~Fixture()
    {
        std::error_code ec;
        std::filesystem::remove_all(strRoot, ec);
    }
};

std::map<int, std::unique_ptr<Fixture>> g_fixtures; // by nItems * 100 + nScale

// The fixture of that size, made when missing; the files of every other size are removed
// first, so that one size's figures do not depend on another's files.
Fixture& GetFixture(int nItems, int nScale = 1)
{
    int nKey = nItems * 100 + nScale;
    for (auto it = g_fixtures.begin(); it != g_fixtures.end();)
        it = it->first / 100 != nItems ? g_fixtures.erase(it) : std::next(it);
    std::unique_ptr<Fixture>& pFixture = g_fixtures[nKey];
    if (!pFixture)
        pFixture.reset(new Fixture(nItems, nScale));
    return *pFixture;
}

// Drops the file from the page cache (written back first), so that the next open reads it
// from the disk.
void Evict(const std::string& strPath)
{
    int fd = open(strPath.c_str(), O_RDONLY);
    if (fd < 0)
        return;
    fdatasync(fd);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
}

// The instance value the game hands the archive opening: only its being non-zero counts.
const HINSTANCE kInstance = (HINSTANCE)(uintptr_t)0xDEADBEEF;
const char kArchiveName[] = "ASSETS"; // the fixture's ASSETS.REZ

// The game's open of range(0)'s archive (by name from the resources folder), then with
// range(2) the item in the middle of the tree found and read, then the close; with range(1)
// the file is dropped from the page cache before each round.
void BM_GameOpen(benchmark::State& state)
{
    Fixture& fixture = GetFixture(kOneItemItems, (int)state.range(0));
    const std::string& strPath = fixture.paths[fixture.paths.size() / 2];
    bool bEvict = state.range(1) != 0;
    bool bItem = state.range(2) != 0;
    CHostFolders::SetResourcesFolder(fixture.strRoot.c_str());
    std::vector<char> buffer(8192 * 11);
    for (auto _ : state)
    {
        if (bEvict)
        {
            state.PauseTiming();
            Evict(fixture.strArchive);
            state.ResumeTiming();
        }
        CRezMgr rezMgr;
        if (!rezMgr.OpenResourceArchive(kInstance, kArchiveName))
            state.SkipWithError("open failed");
        if (bItem)
        {
            CRezItm* pItem = rezMgr.GetItemFromPath(strPath.c_str());
            if (!pItem || pItem->Read(buffer.data(), pItem->GetSize(), 0) != pItem->GetSize())
                state.SkipWithError("read failed");
        }
        rezMgr.Close();
    }
    CHostFolders::SetResourcesFolder(nullptr);
    std::error_code ec;
    state.SetLabel(std::to_string(std::filesystem::file_size(fixture.strArchive, ec) >> 20) + " MB" +
                   (bEvict ? ", evicted" : ", fresh") + (bItem ? ", one item read" : ""));
}

// Seconds per item in the report.
void PerItem(benchmark::State& state, size_t nItems)
{
    state.counters["per_item"] = benchmark::Counter(
        (double)nItems, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const std::string& Source(const Fixture& fixture, bool bFolder)
{
    return bFolder ? fixture.strFolder : fixture.strArchive;
}

void OpenEachTime(benchmark::State& state, bool bFolder)
{
    Fixture& fixture = GetFixture((int)state.range(0));
    for (auto _ : state)
    {
        CRezMgr rezMgr;
        if (!rezMgr.Open(Source(fixture, bFolder).c_str(), TRUE, FALSE))
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(rezMgr.GetRootDir());
        rezMgr.Close();
    }
    PerItem(state, fixture.paths.size());
}

void BM_OpenArchive(benchmark::State& state)
{
    OpenEachTime(state, false);
}

void BM_OpenFolder(benchmark::State& state)
{
    OpenEachTime(state, true);
}

void BM_LookupEveryItem(benchmark::State& state)
{
    Fixture& fixture = GetFixture((int)state.range(0));
    CRezMgr rezMgr;
    if (!rezMgr.Open(fixture.strArchive.c_str(), TRUE, FALSE))
        state.SkipWithError("open failed");
    for (auto _ : state)
        for (const char* pszPath : fixture.packedPaths)
            benchmark::DoNotOptimize(rezMgr.GetItemFromPath(pszPath));
    PerItem(state, fixture.packedPaths.size());
}

void ReadEveryItem(benchmark::State& state, bool bFolder)
{
    Fixture& fixture = GetFixture((int)state.range(0));
    CRezMgr rezMgr;
    if (!rezMgr.Open(Source(fixture, bFolder).c_str(), TRUE, FALSE))
        state.SkipWithError("open failed");
    std::vector<CRezItm*> items;
    for (const std::string& strPath : fixture.paths)
        items.push_back(rezMgr.GetItemFromPath(strPath.c_str()));
    std::vector<char> buffer(8192);
    for (auto _ : state)
        for (CRezItm* pItem : items)
            if (!pItem || pItem->Read(buffer.data(), pItem->GetSize(), 0) != pItem->GetSize())
                state.SkipWithError("read failed");
    PerItem(state, items.size());
}

void BM_ReadEveryItemFromArchive(benchmark::State& state)
{
    ReadEveryItem(state, false);
}

void BM_ReadEveryItemFromFolder(benchmark::State& state)
{
    ReadEveryItem(state, true);
}

// Open, look up and read every item, then close: what a run of the game does with its
// assets, against reading the same files one by one.
void OpenLookupRead(benchmark::State& state, bool bFolder)
{
    Fixture& fixture = GetFixture((int)state.range(0));
    std::vector<char> buffer(8192);
    for (auto _ : state)
    {
        CRezMgr rezMgr;
        if (!rezMgr.Open(Source(fixture, bFolder).c_str(), TRUE, FALSE))
            state.SkipWithError("open failed");
        for (const std::string& strPath : fixture.paths)
        {
            CRezItm* pItem = rezMgr.GetItemFromPath(strPath.c_str());
            if (!pItem || pItem->Read(buffer.data(), pItem->GetSize(), 0) != pItem->GetSize())
                state.SkipWithError("read failed");
        }
        rezMgr.Close();
    }
    PerItem(state, fixture.paths.size());
}

void BM_OpenLookupReadArchive(benchmark::State& state)
{
    OpenLookupRead(state, false);
}

void BM_OpenLookupReadFolder(benchmark::State& state)
{
    OpenLookupRead(state, true);
}

void BM_FopenFread(benchmark::State& state)
{
    Fixture& fixture = GetFixture((int)state.range(0));
    std::vector<char> buffer(8192);
    for (auto _ : state)
        for (const std::string& strFile : fixture.filePaths)
        {
            FILE* pFile = fopen(strFile.c_str(), "rb");
            if (!pFile || fread(buffer.data(), 1, buffer.size(), pFile) == 0)
                state.SkipWithError("fopen/fread failed");
            if (pFile)
                fclose(pFile);
        }
    PerItem(state, fixture.filePaths.size());
}

// Registers every per-size benchmark size by size (the order they run in, so that one
// size's files are on disk at a time), then the game's open.
void RegisterAll()
{
    struct
    {
        const char* pszName;
        void (*pfn)(benchmark::State&);
    } const kPerSize[] = {
        {"BM_OpenArchive", BM_OpenArchive},
        {"BM_LookupEveryItem", BM_LookupEveryItem},
        {"BM_ReadEveryItemFromArchive", BM_ReadEveryItemFromArchive},
        {"BM_OpenLookupReadArchive", BM_OpenLookupReadArchive},
        {"BM_OpenFolder", BM_OpenFolder},
        {"BM_ReadEveryItemFromFolder", BM_ReadEveryItemFromFolder},
        {"BM_OpenLookupReadFolder", BM_OpenLookupReadFolder},
        {"BM_FopenFread", BM_FopenFread},
    };
    for (int nSize : kSizes)
        for (const auto& bench : kPerSize)
            benchmark::RegisterBenchmark(bench.pszName, bench.pfn)
                ->Arg(nSize)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_GameOpen", BM_GameOpen)
        ->ArgsProduct({{kOneItemScales[0], kOneItemScales[1]}, {0, 1}, {0, 1}})
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
}

// The console report, keeping each run's wall seconds per iteration by name for the ratios
// (with repetitions, the median stands for the benchmark).
class CRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            if (run.error_occurred)
                continue;
            // The name and arguments alone ("BM_GameOpen/2/0/1"): a repetition and its
            // median then share one key, whatever the time and aggregate suffixes.
            const std::string strName = run.run_name.function_name + "/" + run.run_name.args;
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !m_medians.count(strName))
                m_seconds[strName] = run.real_accumulated_time / (double)run.iterations;
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            {
                m_seconds[strName] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                m_medians[strName] = true;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double Seconds(const char* pszName, int nSize) const
    {
        return Seconds(std::string(pszName) + "/" + std::to_string(nSize));
    }
    double Seconds(const std::string& strName) const
    {
        auto it = m_seconds.find(strName);
        return it == m_seconds.end() ? 0 : it->second;
    }

    void PrintRatios() const
    {
        printf("\nPer item, in microseconds (open / lookup / read / open+lookup+read / fopen+fread):\n");
        for (int nSize : kSizes)
        {
            double n = nSize / 1e6;
            printf("  %6d items  archive %.3f / %.3f / %.3f / %.3f   folder %.3f / - / %.3f / %.3f"
                   "   fopen+fread %.3f\n",
                   nSize, Seconds("BM_OpenArchive", nSize) / n, Seconds("BM_LookupEveryItem", nSize) / n,
                   Seconds("BM_ReadEveryItemFromArchive", nSize) / n,
                   Seconds("BM_OpenLookupReadArchive", nSize) / n, Seconds("BM_OpenFolder", nSize) / n,
                   Seconds("BM_ReadEveryItemFromFolder", nSize) / n,
                   Seconds("BM_OpenLookupReadFolder", nSize) / n, Seconds("BM_FopenFread", nSize) / n);
        }
        int nFirst = kSizes[0];
        int nLast = kSizes[sizeof(kSizes) / sizeof(kSizes[0]) - 1];
        printf("\nGoals:\n");
        printf("  lookup per item, %d against %d items: %.2fx (goal 1.5x or less)\n", nLast, nFirst,
               Ratio(Seconds("BM_LookupEveryItem", nLast) / nLast, Seconds("BM_LookupEveryItem", nFirst) / nFirst));
        for (int nSize : kSizes)
            printf("  %6d items: archive open+lookup+read %.2fx of fopen/fread (goal 0.25x at %d), "
                   "folder %.2fx (goal 2x)\n",
                   nSize, Ratio(Seconds("BM_OpenLookupReadArchive", nSize), Seconds("BM_FopenFread", nSize)),
                   nFirst, Ratio(Seconds("BM_OpenLookupReadFolder", nSize), Seconds("BM_FopenFread", nSize)));
        for (int nItem : {0, 1})
            for (int nEvict : {0, 1})
            {
                auto name = [&](int nScale) {
                    return "BM_GameOpen/" + std::to_string(nScale) + "/" + std::to_string(nEvict) + "/" +
                           std::to_string(nItem);
                };
                printf("  the game's open%s, 50 MB against 4.7 MB archive, %s: %.2fx%s\n",
                       nItem ? " and one item read" : "", nEvict ? "evicted" : "fresh",
                       Ratio(Seconds(name(kOneItemScales[1])), Seconds(name(kOneItemScales[0]))),
                       nItem ? " (the item is 11 times larger)" : " (goal 1.1x or less)");
            }
    }

private:
    static double Ratio(double a, double b) { return b > 0 ? a / b : 0; }

    std::map<std::string, double> m_seconds;
    std::map<std::string, bool> m_medians;
};
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RegisterAll();
    double adLoad[3] = {0, 0, 0};
    if (getloadavg(adLoad, 3) > 0)
        printf("load average before the runs: %.2f\n", adLoad[0]);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    g_fixtures.clear();
    if (getloadavg(adLoad, 3) > 0)
        printf("load average after the runs: %.2f\n", adLoad[0]);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
