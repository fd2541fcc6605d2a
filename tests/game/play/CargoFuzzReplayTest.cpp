// Replays the checked-in seeds of the cargo model's fuzz targets, and a fixed number of
// seeded mutations of each, through the targets' bodies (under the sanitizers in CI).
#include "tests/fuzz/CargoFuzzTargets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace
{
// A target's body: the test expects true for each checked-in seed and ignores the result for
// mutants.
typedef bool (*FuzzBody)(const uint8_t*, size_t);
// Mutations tried per seed.
const int kMutations = 64;

// Reads each file under $QUORVEL_TEST_SOURCE/tests/fuzz/corpus/<target> whole; without the
// variable, or with a folder that cannot be listed (the error code swallows it), the list is empty
// and the test's ASSERT_FALSE stops it.
std::vector<std::vector<uint8_t>> ReadCorpus(const std::string& strTarget)
{
    const char* pszSource = getenv("QUORVEL_TEST_SOURCE");
    std::vector<std::vector<uint8_t>> seeds;
    if (!pszSource)
        return seeds;
    const std::filesystem::path dir = std::filesystem::path(pszSource) / "tests/fuzz/corpus" / strTarget;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    {
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return seeds;
}

// One mutation: bytes overwritten, a word set to an extreme, the input cut or grown.
std::vector<uint8_t> Mutate(std::vector<uint8_t> data, std::mt19937& rng)
{
    const uint32_t extremes[] = {0, 1, 7, 8, 20, 21, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 65535};
    switch (rng() % 4)
    {
    case 0:
        for (int i = 0, n = 1 + rng() % 8; i < n && !data.empty(); ++i)
            data[rng() % data.size()] = (uint8_t)rng();
        break;
    case 1:
        if (data.size() >= 4)
        {
            // A word-aligned offset, written little-endian: with 10 bytes, size / 4 is 2, so the
            // word lands at 0 or 4 and bytes 8 and 9 stay.
            size_t at = (rng() % (data.size() / 4)) * 4;
            uint32_t v = extremes[rng() % (sizeof(extremes) / sizeof(extremes[0]))];
            for (int i = 0; i < 4; ++i)
                data[at + i] = (uint8_t)(v >> (8 * i));
        }
        break;
    case 2:
        // A length shorter than the input: 5 bytes become 0 to 4.
        data.resize(data.empty() ? 0 : rng() % data.size());
        break;
    default:
        // Grows by 1 to 300 copies of one random byte.
        data.insert(data.end(), 1 + rng() % 300, (uint8_t)rng());
        break;
    }
    return data;
}
} // namespace

TEST(CargoFuzzReplay, SeedsAreAcceptedAndMutationsAreSurvived)
{
    struct Target
    {
        const char* pszName;
        FuzzBody pfnBody;
    } targets[] = {
        {"picture_db", FuzzPictureDatabase}, {"piece_block", FuzzPieceBlock},       {"grid_block", FuzzGridBlock},
        {"picture_block", FuzzPictureBlock}, {"progress_block", FuzzProgressBlock},
    };
    // One fixed seed, shared by every target in order, so runs repeat; a seed added earlier shifts
    // every later mutant.
    std::mt19937 rng(1402);
    for (const Target& target : targets)
    {
        std::vector<std::vector<uint8_t>> seeds = ReadCorpus(target.pszName);
        ASSERT_FALSE(seeds.empty()) << target.pszName << ": no seeds";
        for (const std::vector<uint8_t>& seed : seeds)
        {
            EXPECT_TRUE(target.pfnBody(seed.data(), seed.size())) << target.pszName << ": a seed is refused";
            for (int i = 0; i < kMutations; ++i)
            {
                std::vector<uint8_t> mutant = Mutate(seed, rng);
                // Only a crash or a sanitizer report fails a mutant.
                target.pfnBody(mutant.data(), mutant.size());
            }
        }
    }
}
