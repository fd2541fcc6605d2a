// The replay driver that stands in for libFuzzer's main in the test build: runs one of the
// program's targets over every corpus file, then over a fixed number of seeded mutations of
// each, so that CI repeats the same inputs on every run. A sanitizer report names the input
// and writes it out as a file, ready to become a corpus entry.
//
//   fuzz_replay <target> [-n mutations-per-file] [-s seed] [-o failure-folder] <file or folder>...
#include "tests/fuzz/driver/FuzzMutator.h"
#include "tests/fuzz/driver/FuzzTargetTable.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

// The sanitizer runtime's hook for a dying process. The declaration is weak: a build without
// the sanitizers links no runtime that defines it (its header is installed all the same), and
// the address is then null.
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*pfnCallback)(void));

// Undefined behaviour ends the run with abort(), so that the failing input is written out.
extern "C" const char* __ubsan_default_options()
{
    return "abort_on_error=1:print_stacktrace=1";
}

namespace
{
struct CorpusFile
{
    std::string strPath;
    std::vector<uint8_t> bytes;
};

// What is running now, for the failure report.
const std::vector<uint8_t>* g_pCurrent = nullptr;
std::string g_strCurrent;
std::string g_strFailureDir = ".";
std::string g_strProgram = "fuzz_replay";
const FuzzTargetEntry* g_pTarget = nullptr;

// Writes the input that failed and names it; only calls that are safe in a dying process.
void WriteFailure()
{
    static bool s_bWritten = false;
    if (!g_pCurrent || s_bWritten)
        return;
    s_bWritten = true;
    static char s_szPath[4096];
    snprintf(s_szPath, sizeof(s_szPath), "%s/fuzz_%s-failure.bin", g_strFailureDir.c_str(), g_pTarget->pszName);
    int fd = open(s_szPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool bWritten = fd >= 0 && write(fd, g_pCurrent->data(), g_pCurrent->size()) == (ssize_t)g_pCurrent->size();
    if (fd >= 0)
        close(fd);
    static char s_szLine[8192];
    int n = snprintf(s_szLine, sizeof(s_szLine), "\nfuzz replay: failed on %s (%zu bytes); input written to %s\n",
                     g_strCurrent.c_str(), g_pCurrent->size(), bWritten ? s_szPath : "(nowhere: cannot write)");
    if (n > 0)
        (void)!write(2, s_szLine, (size_t)n < sizeof(s_szLine) ? (size_t)n : sizeof(s_szLine) - 1);
}

// UndefinedBehaviorSanitizer stops by abort() (see __ubsan_default_options), which lands here.
void OnAbort(int nSignal)
{
    WriteFailure();
    signal(nSignal, SIG_DFL);
    raise(nSignal);
}

bool ReadFile(const std::string& strPath, std::vector<uint8_t>& out)
{
    std::ifstream in(strPath, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

// A folder gives its regular files in name order, without dot files and READMEs.
bool Collect(const std::string& strPath, std::vector<CorpusFile>& files)
{
    std::error_code ec;
    std::vector<std::string> paths;
    if (std::filesystem::is_directory(strPath, ec))
    {
        for (const auto& entry : std::filesystem::directory_iterator(strPath, ec))
        {
            std::string strName = entry.path().filename().string();
            if (entry.is_regular_file() && strName[0] != '.' && strName.rfind("README", 0) != 0)
                paths.push_back(entry.path().string());
        }
        std::sort(paths.begin(), paths.end());
    }
    else
        paths.push_back(strPath);
    for (const std::string& p : paths)
    {
        CorpusFile file{p, {}};
        if (!ReadFile(p, file.bytes))
        {
            fprintf(stderr, "fuzz replay: cannot read %s\n", p.c_str());
            return false;
        }
        files.push_back(std::move(file));
    }
    return true;
}

void Run(const std::vector<uint8_t>& bytes, const std::string& strWhat)
{
    g_pCurrent = &bytes;
    g_strCurrent = strWhat;
    // An exact-size heap copy, so that the sanitizer sees a read one byte past the input.
    uint8_t* pCopy = new uint8_t[bytes.size() ? bytes.size() : 1];
    if (!bytes.empty())
        memcpy(pCopy, bytes.data(), bytes.size());
    g_pTarget->pfnTestOneInput(bytes.empty() ? nullptr : pCopy, bytes.size());
    delete[] pCopy;
    g_pCurrent = nullptr;
}

int Usage()
{
    fprintf(stderr, "usage: %s <target> [-n mutations-per-file] [-s seed] [-o failure-folder] <file or folder>...\n"
                    "targets:", g_strProgram.c_str());
    for (int i = 0; i < g_nFuzzTargets; ++i)
        fprintf(stderr, " %s", g_aFuzzTargets[i].pszName);
    fprintf(stderr, "\n");
    return 2;
}

const FuzzTargetEntry* FindTarget(const char* pszName)
{
    for (int i = 0; i < g_nFuzzTargets; ++i)
        if (strcmp(g_aFuzzTargets[i].pszName, pszName) == 0)
            return &g_aFuzzTargets[i];
    return nullptr;
}
} // namespace

int main(int argc, char** argv)
{
    g_strProgram = std::filesystem::path(argv[0]).filename().string();
    if (argc < 2 || !(g_pTarget = FindTarget(argv[1])))
        return Usage();
    long nMutations = 0;
    unsigned long long nSeed = 1;
    std::vector<std::string> inputs;
    for (int i = 2; i < argc; ++i)
    {
        std::string strArg = argv[i];
        if ((strArg == "-n" || strArg == "-s" || strArg == "-o") && i + 1 < argc)
        {
            const char* pszValue = argv[++i];
            if (strArg == "-n")
                nMutations = strtol(pszValue, nullptr, 10);
            else if (strArg == "-s")
                nSeed = strtoull(pszValue, nullptr, 10);
            else
                g_strFailureDir = pszValue;
        }
        else if (!strArg.empty() && strArg[0] == '-')
            return Usage();
        else
            inputs.push_back(strArg);
    }
    if (inputs.empty() || nMutations < 0)
        return Usage();

    std::vector<CorpusFile> files;
    for (const std::string& strInput : inputs)
        if (!Collect(strInput, files))
            return 2;
    if (files.empty())
    {
        fprintf(stderr, "fuzz replay: no corpus files in the inputs given\n");
        return 2;
    }
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(WriteFailure);
    signal(SIGABRT, OnAbort);
    if (g_pTarget->pfnInitialize)
        g_pTarget->pfnInitialize(&argc, &argv);

    auto start = std::chrono::steady_clock::now();
    for (const CorpusFile& file : files)
        Run(file.bytes, file.strPath);
    long nRun = 0;
    for (size_t f = 0; f < files.size(); ++f)
    {
        const CorpusFile& file = files[f];
        const std::vector<uint8_t>& partner = files[(f + 1) % files.size()].bytes;
        uint64_t nFileSeed = FuzzHash(file.bytes.data(), file.bytes.size(), FuzzHash(&nSeed, sizeof(nSeed)));
        for (long m = 0; m < nMutations; ++m)
        {
            CFuzzRand rand(nFileSeed + (uint64_t)m);
            std::vector<uint8_t> bytes = file.bytes;
            FuzzMutate(bytes, partner, rand);
            Run(bytes, file.strPath + " mutation " + std::to_string(m) + " of seed " + std::to_string(nSeed));
            ++nRun;
        }
    }
    double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    printf("%s %s: %zu corpus files and %ld mutations replayed in %.1f s\n", g_strProgram.c_str(), g_pTarget->pszName,
           files.size(), nRun,
           dSeconds);
    return 0;
}
