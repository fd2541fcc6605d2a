// Drawing-surface blits beside SDL's own software blitter on surfaces of the same sizes:
// an 800 x 600 page copy, 1,000 colour-keyed 64 x 64 sprites onto a page, a full-page
// fill. After the run one line per pair gives our time as a ratio of SDL's (below 1 is
// faster). Needs no display.
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"
#include "orv32/libs/DDrawMgr/IDirectDraw.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
const int kPageW = 800, kPageH = 600, kSprite = 64, kSprites = 1000;
const DWORD kKey = 0xFFFF00FF;

// Pixel (x, y) of the test pictures: an opaque pattern; sprites show the key outside a
// disc, so about a fifth of each sprite is skipped.
DWORD PagePixel(int x, int y)
{
    return 0xFF000000 | (((DWORD)(x * 7 + y * 13) * 2654435761u) >> 8);
}

DWORD SpritePixel(int x, int y)
{
    int dx = x - kSprite / 2, dy = y - kSprite / 2;
    if (dx * dx + dy * dy > (kSprite / 2) * (kSprite / 2))
        return kKey;
    return 0xFF000000 | (DWORD)(x << 16) | (DWORD)(y << 8) | 0x40;
}

// Deterministic sprite positions inside the page.
std::vector<SDL_Point> SpritePositions()
{
    std::vector<SDL_Point> pos;
    DWORD seed = 12345;
    for (int i = 0; i < kSprites; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        int x = (int)((seed >> 8) % (DWORD)(kPageW - kSprite + 1));
        seed = seed * 1103515245u + 12345u;
        int y = (int)((seed >> 8) % (DWORD)(kPageH - kSprite + 1));
        pos.push_back({x, y});
    }
    return pos;
}

// ---- Ours ---------------------------------------------------------------------------

struct OurWorld
{
    IDirectDraw dd;
    CDirectDrawMgr mgr;
    std::unique_ptr<COffscreenSurf> page, source, sprite;

    OurWorld()
    {
        mgr.UseDirectDraw(&dd);
        page.reset(Make(kPageW, kPageH, 0xFFFFFFFF, PagePixel));
        source.reset(Make(kPageW, kPageH, 0xFFFFFFFF, [](int x, int y) { return PagePixel(y, x); }));
        sprite.reset(Make(kSprite, kSprite, kKey, SpritePixel));
    }
    ~OurWorld()
    {
        page.reset();
        source.reset();
        sprite.reset();
    }

    template <typename Fn>
    COffscreenSurf* Make(int w, int h, DWORD key, Fn fn)
    {
        COffscreenSurf* p = new COffscreenSurf;
        if (!p->Create(&mgr, w, h, 0, 0, key))
            return p;
        DWORD* bits = (DWORD*)p->Lock(nullptr);
        if (bits)
        {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    bits[y * (p->GetPitch() / 4) + x] = fn(x, y);
            p->Unlock();
        }
        return p;
    }
};

void BM_Copy800x600_Ours(benchmark::State& state)
{
    OurWorld w;
    for (auto _ : state)
    {
        w.page->BltFast(0, 0, w.source.get(), nullptr, DDBLTFAST_WAIT);
        benchmark::ClobberMemory();
    }
}

void BM_KeyedSprites_Ours(benchmark::State& state)
{
    OurWorld w;
    std::vector<SDL_Point> pos = SpritePositions();
    for (auto _ : state)
    {
        for (const SDL_Point& p : pos)
            w.page->BltFast(p.x, p.y, w.sprite.get(), nullptr, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
        benchmark::ClobberMemory();
    }
}

void BM_Fill800x600_Ours(benchmark::State& state)
{
    OurWorld w;
    DWORD colour = 0xFF203040;
    for (auto _ : state)
    {
        w.page->Fill(colour++);
        benchmark::ClobberMemory();
    }
}

// ---- SDL ----------------------------------------------------------------------------

SDL_Surface* MakeSdl(int w, int h, DWORD (*fn)(int, int))
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s)
        return nullptr;
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ((Uint32*)((Uint8*)s->pixels + y * s->pitch))[x] = fn(x, y);
    SDL_UnlockSurface(s);
    return s;
}

DWORD SwappedPagePixel(int x, int y)
{
    return PagePixel(y, x);
}

void BM_Copy800x600_SDL(benchmark::State& state)
{
    SDL_Surface* page = MakeSdl(kPageW, kPageH, PagePixel);
    SDL_Surface* source = MakeSdl(kPageW, kPageH, SwappedPagePixel);
    for (auto _ : state)
    {
        SDL_BlitSurface(source, nullptr, page, nullptr);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(source);
    SDL_FreeSurface(page);
}

void BM_KeyedSprites_SDL(benchmark::State& state)
{
    SDL_Surface* page = MakeSdl(kPageW, kPageH, PagePixel);
    SDL_Surface* sprite = MakeSdl(kSprite, kSprite, SpritePixel);
    SDL_SetColorKey(sprite, SDL_TRUE, kKey);
    std::vector<SDL_Point> pos = SpritePositions();
    for (auto _ : state)
    {
        for (const SDL_Point& p : pos)
        {
            SDL_Rect dst = {p.x, p.y, kSprite, kSprite};
            SDL_BlitSurface(sprite, nullptr, page, &dst);
        }
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(sprite);
    SDL_FreeSurface(page);
}

void BM_Fill800x600_SDL(benchmark::State& state)
{
    SDL_Surface* page = MakeSdl(kPageW, kPageH, PagePixel);
    Uint32 colour = 0xFF203040;
    for (auto _ : state)
    {
        SDL_FillRect(page, nullptr, colour++);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(page);
}

BENCHMARK(BM_Copy800x600_Ours);
BENCHMARK(BM_Copy800x600_SDL);
BENCHMARK(BM_KeyedSprites_Ours);
BENCHMARK(BM_KeyedSprites_SDL);
BENCHMARK(BM_Fill800x600_Ours);
BENCHMARK(BM_Fill800x600_SDL);

// Keeps each run's time per iteration so that the pairs can be compared at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With repetitions the median stands for the benchmark.
        for (const Run& run : runs)
        {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !m_medians.count(run.run_name.function_name))
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            {
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
                m_medians[run.run_name.function_name] = true;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const
    {
        for (const char* pszPair : {"Copy800x600", "KeyedSprites", "Fill800x600"})
        {
            auto ours = m_times.find(std::string("BM_") + pszPair + "_Ours");
            auto sdl = m_times.find(std::string("BM_") + pszPair + "_SDL");
            if (ours == m_times.end() || sdl == m_times.end() || sdl->second <= 0)
                continue;
            printf("ratio %-13s ours / SDL = %.2f\n", pszPair, ours->second / sdl->second);
        }
    }

private:
    std::map<std::string, double> m_times;
    std::map<std::string, bool> m_medians;
};
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
