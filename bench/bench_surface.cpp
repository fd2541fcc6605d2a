// Drawing-surface blits beside SDL's own software blitter (as its users set it up: colour
// keys with run-length acceleration), pixman (premultiplied alpha, its own format) and one
// memcpy, on surfaces of the same sizes: an 800 x 600 page copy, 1,000 64 x 64 sprites onto
// a page (colour-keyed, with anti-aliased alpha edges, and translucent in every pixel), a
// full-page fill. The keyed sprites are checked pixel for pixel against SDL's page. After
// the run one line per pair gives our time over the peer's (below 1 is faster). Without
// repetitions on the command line it runs medians of five interleaved repetitions. Needs no
// display.
#include "BenchSdl.h"

#include <pixman.h>

#include <cstring>

using namespace bench;

namespace
{
const DWORD kKey = 0xFFFF00FF;

// Sprites show the key outside a disc, so about a fifth of each sprite is skipped.
DWORD SpritePixel(int x, int y)
{
    int dx = x - kSprite / 2, dy = y - kSprite / 2;
    if (dx * dx + dy * dy > (kSprite / 2) * (kSprite / 2))
        return kKey;
    return 0xFF000000 | (DWORD)(x << 16) | (DWORD)(y << 8) | 0x40;
}

// The same disc with a soft edge and alpha 0 outside.
DWORD EdgeSpritePixel(int x, int y)
{
    return ((DWORD)DiscAlpha(x, y) << 24) | (DWORD)(x << 16) | (DWORD)(y << 8) | 0x40;
}

// Every pixel half transparent.
DWORD HalfSpritePixel(int x, int y)
{
    return 0x80000000 | (DWORD)(x << 16) | (DWORD)(y << 8) | 0x40;
}

// ---- Ours ---------------------------------------------------------------------------

struct PageWorld : OurWorld
{
    COffscreenSurf *page, *source, *sprite;

    PageWorld()
    {
        page = Make(kPageW, kPageH, 0xFFFFFFFF, PagePixel);
        source = Make(kPageW, kPageH, 0xFFFFFFFF, [](int x, int y) { return PagePixel(y, x); });
        sprite = Make(kSprite, kSprite, kKey, SpritePixel);
    }
};

void BM_Copy800x600_Ours(benchmark::State& state)
{
    PageWorld w;
    for (auto _ : state)
    {
        w.page->BltFast(0, 0, w.source, nullptr, DDBLTFAST_WAIT);
        benchmark::ClobberMemory();
    }
}

SDL_Surface* KeyedSdlSprite();

// Pixels of our page that differ from SDL's page after the same keyed sprites (each pass
// draws the same opaque pixels, so one pass of SDL's stands for any number of ours).
int PixelsUnlikeSdl(COffscreenSurf* pPage)
{
    SDL_Surface* page = MakeSdl(kPageW, kPageH, PagePixel);
    SDL_Surface* sprite = KeyedSdlSprite();
    for (const Point& p : SpritePositions())
    {
        SDL_Rect dst = {p.x, p.y, kSprite, kSprite};
        SDL_BlitSurface(sprite, nullptr, page, &dst);
    }
    const DWORD* ours = (const DWORD*)pPage->Lock(nullptr);
    int nWrong = ours ? 0 : kPageW * kPageH;
    for (int y = 0; ours && y < kPageH; ++y)
        for (int x = 0; x < kPageW; ++x)
            nWrong += ours[y * (pPage->GetPitch() / 4) + x] != ((const Uint32*)((const Uint8*)page->pixels + y * page->pitch))[x];
    if (ours)
        pPage->Unlock();
    SDL_FreeSurface(sprite);
    SDL_FreeSurface(page);
    return nWrong;
}

void BM_KeyedSprites_Ours(benchmark::State& state)
{
    PageWorld w;
    std::vector<Point> pos = SpritePositions();
    for (auto _ : state)
    {
        for (const Point& p : pos)
            w.page->BltFast(p.x, p.y, w.sprite, nullptr, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
        benchmark::ClobberMemory();
    }
    if (PixelsUnlikeSdl(w.page) != 0)
        state.SkipWithError("the page differs from SDL's");
}

// Keyed copies of sprites whose pixels carry alpha (the keyed copy blends by it).
void RunOurAlphaSprites(benchmark::State& state, DWORD (*fn)(int, int))
{
    PageWorld w;
    COffscreenSurf* sprite = w.Make(kSprite, kSprite, kKey, fn);
    std::vector<Point> pos = SpritePositions();
    for (auto _ : state)
    {
        for (const Point& p : pos)
            w.page->BltFast(p.x, p.y, sprite, nullptr, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
        benchmark::ClobberMemory();
    }
}

void BM_EdgeAlphaSprites_Ours(benchmark::State& state)
{
    RunOurAlphaSprites(state, EdgeSpritePixel);
}

void BM_HalfAlphaSprites_Ours(benchmark::State& state)
{
    RunOurAlphaSprites(state, HalfSpritePixel);
}

void BM_Fill800x600_Ours(benchmark::State& state)
{
    PageWorld w;
    DWORD colour = 0xFF203040;
    for (auto _ : state)
    {
        w.page->Fill(colour++);
        benchmark::ClobberMemory();
    }
}

// ---- SDL ----------------------------------------------------------------------------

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

void BM_Copy800x600_Memcpy(benchmark::State& state)
{
    std::vector<DWORD> from((size_t)kPageW * kPageH), to((size_t)kPageW * kPageH);
    for (int y = 0; y < kPageH; ++y)
        for (int x = 0; x < kPageW; ++x)
        {
            from[(size_t)y * kPageW + x] = SwappedPagePixel(x, y);
            to[(size_t)y * kPageW + x] = PagePixel(x, y);
        }
    for (auto _ : state)
    {
        memcpy(to.data(), from.data(), to.size() * sizeof(DWORD));
        benchmark::ClobberMemory();
    }
}

// A colour key with run-length acceleration, as SDL's users set it.
SDL_Surface* KeyedSdlSprite()
{
    SDL_Surface* sprite = MakeSdl(kSprite, kSprite, SpritePixel);
    SDL_SetColorKey(sprite, SDL_TRUE | SDL_RLEACCEL, kKey);
    return sprite;
}

void BM_KeyedSprites_SDLRle(benchmark::State& state)
{
    RunSdlSprites(state, KeyedSdlSprite());
}

SDL_Surface* SdlAlphaSprite(DWORD (*fn)(int, int), bool bRle)
{
    SDL_Surface* sprite = MakeSdl(kSprite, kSprite, fn);
    SDL_SetSurfaceBlendMode(sprite, SDL_BLENDMODE_BLEND);
    if (bRle)
        SDL_SetSurfaceRLE(sprite, 1);
    return sprite;
}

void BM_EdgeAlphaSprites_SDL(benchmark::State& state)
{
    RunSdlSprites(state, SdlAlphaSprite(EdgeSpritePixel, false));
}

void BM_EdgeAlphaSprites_SDLRle(benchmark::State& state)
{
    RunSdlSprites(state, SdlAlphaSprite(EdgeSpritePixel, true));
}

void BM_HalfAlphaSprites_SDL(benchmark::State& state)
{
    RunSdlSprites(state, SdlAlphaSprite(HalfSpritePixel, false));
}

void BM_HalfAlphaSprites_SDLRle(benchmark::State& state)
{
    RunSdlSprites(state, SdlAlphaSprite(HalfSpritePixel, true));
}

// ---- pixman -------------------------------------------------------------------------

// OVER of the premultiplied sprite stands in for the blend (a keyed sprite has alpha 0
// where the key is).
void RunPixmanSprites(benchmark::State& state, DWORD (*fn)(int, int))
{
    std::vector<uint32_t> pageBits((size_t)kPageW * kPageH), spriteBits((size_t)kSprite * kSprite);
    for (int y = 0; y < kPageH; ++y)
        for (int x = 0; x < kPageW; ++x)
            pageBits[(size_t)y * kPageW + x] = PagePixel(x, y);
    for (int y = 0; y < kSprite; ++y)
        for (int x = 0; x < kSprite; ++x)
        {
            DWORD p = fn(x, y);
            spriteBits[(size_t)y * kSprite + x] = p == kKey ? 0 : Premultiplied(p);
        }
    pixman_image_t* page = pixman_image_create_bits(PIXMAN_a8r8g8b8, kPageW, kPageH, pageBits.data(), kPageW * 4);
    pixman_image_t* sprite = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSprite, kSprite, spriteBits.data(), kSprite * 4);
    std::vector<Point> pos = SpritePositions();
    for (auto _ : state)
    {
        for (const Point& p : pos)
            pixman_image_composite32(PIXMAN_OP_OVER, sprite, nullptr, page, 0, 0, 0, 0, p.x, p.y, kSprite, kSprite);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(sprite);
    pixman_image_unref(page);
}

void BM_KeyedSprites_Pixman(benchmark::State& state)
{
    RunPixmanSprites(state, SpritePixel);
}

void BM_EdgeAlphaSprites_Pixman(benchmark::State& state)
{
    RunPixmanSprites(state, EdgeSpritePixel);
}

void BM_HalfAlphaSprites_Pixman(benchmark::State& state)
{
    RunPixmanSprites(state, HalfSpritePixel);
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

} // namespace

BENCHMARK(BM_Copy800x600_Ours);
BENCHMARK(BM_Copy800x600_SDL);
BENCHMARK(BM_Copy800x600_Memcpy);
BENCHMARK(BM_KeyedSprites_Ours);
BENCHMARK(BM_KeyedSprites_SDLRle);
BENCHMARK(BM_KeyedSprites_Pixman);
BENCHMARK(BM_EdgeAlphaSprites_Ours);
BENCHMARK(BM_EdgeAlphaSprites_SDL);
BENCHMARK(BM_EdgeAlphaSprites_SDLRle);
BENCHMARK(BM_EdgeAlphaSprites_Pixman);
BENCHMARK(BM_HalfAlphaSprites_Ours);
BENCHMARK(BM_HalfAlphaSprites_SDL);
BENCHMARK(BM_HalfAlphaSprites_SDLRle);
BENCHMARK(BM_HalfAlphaSprites_Pixman);
BENCHMARK(BM_Fill800x600_Ours);
BENCHMARK(BM_Fill800x600_SDL);

int main(int argc, char** argv)
{
    // Medians of interleaved repetitions unless the command line asks for repetitions.
    std::vector<char*> args(argv, argv + argc);
    bool bRepetitions = false;
    for (char* pszArg : args)
        bRepetitions = bRepetitions || strncmp(pszArg, "--benchmark_repetitions", 23) == 0;
    static char szRepetitions[] = "--benchmark_repetitions=5";
    static char szInterleave[] = "--benchmark_enable_random_interleaving=true";
    static char szAggregates[] = "--benchmark_report_aggregates_only=true";
    if (!bRepetitions)
        args.insert(args.begin() + 1, {szRepetitions, szInterleave, szAggregates});
    int nArgs = (int)args.size();
    args.push_back(nullptr);
    return RunWithRatios(nArgs, args.data());
}
