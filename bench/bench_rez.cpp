// Archive speed: opening an archive of about 2,000 items in nested directories, looking
// every item up by path, reading every item; and the same reads from the equivalent folder
// presented as an archive.
#include "rez/CRezItm.h"
#include "rez/CRezMgr.h"
#include "tools/rezpack/CRezWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// 8 top directories x 10 subdirectories x 25 items = 2,000 items of 256 to 4,351 bytes,
// written as a folder tree and packed into one archive.
struct Fixture
{
    std::string strRoot;
    std::string strFolder;
    std::string strArchive;
    std::vector<std::string> paths;

    Fixture()
    {
        std::string strTemplate = std::filesystem::temp_directory_path().string() + "/bench_rez_XXXXXX";
        std::vector<char> buf(strTemplate.begin(), strTemplate.end());
        buf.push_back(0);
        if (!mkdtemp(buf.data()))
            abort();
        strRoot = buf.data();
        strFolder = strRoot + "/assets";
        strArchive = strRoot + "/ASSETS.REZ";
        unsigned nSeed = 1;
        for (int top = 0; top < 8; top++)
            for (int sub = 0; sub < 10; sub++)
            {
                std::string strDir = "GAME" + std::to_string(top) + "/IMAGES" + std::to_string(sub);
                std::filesystem::create_directories(strFolder + "/" + strDir);
                for (int item = 0; item < 25; item++)
                {
                    std::string strName = "ITEM" + std::to_string(item) + (item % 2 ? ".PNG" : ".WAV");
                    nSeed = nSeed * 1103515245 + 12345;
                    std::vector<char> data(256 + (nSeed >> 16) % 4096, (char)item);
                    FILE* pFile = fopen((strFolder + "/" + strDir + "/" + strName).c_str(), "wb");
                    fwrite(data.data(), 1, data.size(), pFile);
                    fclose(pFile);
                    std::string strPath = strDir + "/" + strName;
                    for (char& c : strPath)
                        if (c == '/')
                            c = '\\';
                    paths.push_back(strPath);
                }
            }
        CRezWriter writer;
        std::string strError;
        if (!writer.AddFolder(strFolder.c_str(), "", strError) ||
            !writer.WriteFile(strArchive.c_str(), strError))
            abort();
    }
    ~Fixture()
    {
        std::error_code ec;
        std::filesystem::remove_all(strRoot, ec);
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void OpenEachTime(benchmark::State& state, const std::string& strSource)
{
    for (auto _ : state)
    {
        CRezMgr rezMgr;
        if (!rezMgr.Open(strSource.c_str(), TRUE, FALSE))
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(rezMgr.GetRootDir());
        rezMgr.Close();
    }
}

void BM_OpenArchive(benchmark::State& state)
{
    OpenEachTime(state, GetFixture().strArchive);
}
BENCHMARK(BM_OpenArchive)->Unit(benchmark::kMillisecond);

void BM_LookupEveryItem(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    CRezMgr rezMgr;
    rezMgr.Open(fixture.strArchive.c_str(), TRUE, FALSE);
    for (auto _ : state)
        for (const std::string& strPath : fixture.paths)
            benchmark::DoNotOptimize(rezMgr.GetItemFromPath(strPath.c_str()));
    state.SetItemsProcessed(state.iterations() * fixture.paths.size());
}
BENCHMARK(BM_LookupEveryItem)->Unit(benchmark::kMillisecond);

void ReadEveryItem(benchmark::State& state, const std::string& strSource)
{
    Fixture& fixture = GetFixture();
    CRezMgr rezMgr;
    if (!rezMgr.Open(strSource.c_str(), TRUE, FALSE))
        state.SkipWithError("open failed");
    std::vector<CRezItm*> items;
    for (const std::string& strPath : fixture.paths)
        items.push_back(rezMgr.GetItemFromPath(strPath.c_str()));
    std::vector<char> buffer(8192);
    int64_t nBytes = 0;
    for (auto _ : state)
        for (CRezItm* pItem : items)
        {
            if (!pItem || pItem->Read(buffer.data(), pItem->GetSize(), 0) != pItem->GetSize())
                state.SkipWithError("read failed");
            nBytes += pItem ? pItem->GetSize() : 0;
        }
    state.SetBytesProcessed(nBytes);
    state.SetItemsProcessed(state.iterations() * items.size());
}

void BM_ReadEveryItemFromArchive(benchmark::State& state)
{
    ReadEveryItem(state, GetFixture().strArchive);
}
BENCHMARK(BM_ReadEveryItemFromArchive)->Unit(benchmark::kMillisecond);

void BM_ReadEveryItemFromFolder(benchmark::State& state)
{
    ReadEveryItem(state, GetFixture().strFolder);
}
BENCHMARK(BM_ReadEveryItemFromFolder)->Unit(benchmark::kMillisecond);

void BM_OpenFolder(benchmark::State& state)
{
    OpenEachTime(state, GetFixture().strFolder);
}
BENCHMARK(BM_OpenFolder)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
