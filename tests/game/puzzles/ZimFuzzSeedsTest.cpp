// Replays the image script's fuzz seeds, and seeded mutations of them, through the fuzz
// target (the sanitizers watch every run).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize);

namespace
{
typedef std::vector<uint8_t> Bytes;

// Mutations per seed.
const int kMutations = 40;

std::vector<Bytes> Seeds()
{
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(QUORVEL_ZIM_CORPUS))
        paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::vector<Bytes> seeds;
    for (const auto& path : paths)
    {
        std::ifstream in(path, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return seeds;
}

// A fixed xorshift, so that every run tries the same mutations.
struct Rand
{
    uint32_t n = 2463534242u;
    uint32_t Next()
    {
        n ^= n << 13;
        n ^= n >> 17;
        n ^= n << 5;
        return n;
    }
    size_t Below(size_t m) { return m ? Next() % m : 0; }
};

// One to four edits: a byte changed, a byte put in, a stretch cut out, a stretch repeated.
Bytes Mutate(Bytes v, Rand& rand)
{
    static const uint8_t kBytes[] = {' ', '\n', '\r', 0, '#', '\\', '"', '-', '9', '0', 'x', 0xFF};
    int nEdits = 1 + (int)rand.Below(4);
    for (int i = 0; i < nEdits; ++i)
    {
        size_t at = rand.Below(v.size() + 1);
        switch (rand.Below(4))
        {
        case 0:
            if (at < v.size())
                v[at] = kBytes[rand.Below(sizeof(kBytes))];
            break;
        case 1:
            v.insert(v.begin() + at, kBytes[rand.Below(sizeof(kBytes))]);
            break;
        case 2:
            v.erase(v.begin() + at, v.begin() + std::min(v.size(), at + rand.Below(12)));
            break;
        default:
        {
            size_t n = std::min(v.size() - std::min(at, v.size()), rand.Below(40));
            Bytes part(v.begin() + at, v.begin() + at + n);
            v.insert(v.begin() + rand.Below(v.size() + 1), part.begin(), part.end());
            break;
        }
        }
    }
    return v;
}

TEST(ZimFuzzSeeds, SeedsAndMutationsRunCleanly)
{
    std::vector<Bytes> seeds = Seeds();
    ASSERT_GE(seeds.size(), 30u);
    Rand rand;
    for (const Bytes& seed : seeds)
    {
        EXPECT_EQ(0, LLVMFuzzerTestOneInput(seed.data(), seed.size()));
        for (int i = 0; i < kMutations; ++i)
        {
            Bytes m = Mutate(seed, rand);
            LLVMFuzzerTestOneInput(m.data(), m.size());
        }
    }
}
} // namespace
