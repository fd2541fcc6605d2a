// Translucent drawing beside pixman and SDL's blender on the same pictures, each peer used
// as its users use it (pixman premultiplied; SDL with an opaque picture in XRGB8888 and a
// surface alpha, its fast path, where the picture is opaque): 1,000 translucent 64 x 64
// sprites, the same with sprites that carry alpha (a soft-edged disc), 1,000 alpha-plane
// 64 x 64 sprites onto an 800 x 600 page, and a fade of the whole page to half its
// brightness. After the run one line per pair gives our time over the peer's (below 1 is
// faster). Needs no display.
#include "BenchSdl.h"

#include <pixman.h>

#include <cstdlib>
#include <cstring>

using namespace bench;

namespace
{
const BYTE kHalf = 128; // transparency of the translucent sprites and the fade's alpha

DWORD SpriteColour(int x, int y)
{
    return 0xFF000000 | (DWORD)(x << 18) | (DWORD)(y << 10) | 0x40;
}

// ---- Ours ---------------------------------------------------------------------------

// 1,000 translucent sprites of fn's picture; with bAlpha the picture carries alpha and
// the level is scaled by each pixel's.
void RunOurTranslucent(benchmark::State& state, DWORD (*fn)(int, int), bool bAlpha)
{
    OurWorld w;
    COffscreenSurf* page = w.Make(kPageW, kPageH, 0xFFFFFFFF, PagePixel);
    COffscreenSurf* sprite = w.Make(kSprite, kSprite, 0xFFFFFFFF, fn);
    sprite->SetAlphaChannel(bAlpha);
    std::vector<Point> pos = SpritePositions();
    RECT rs = {0, 0, kSprite, kSprite};
    for (auto _ : state)
    {
        for (const Point& p : pos)
        {
            RECT rd = {p.x, p.y, p.x + kSprite, p.y + kSprite};
            page->BltTranslucent(&rd, sprite, &rs, kHalf);
        }
        benchmark::ClobberMemory();
    }
}

// A picture that carries alpha: a soft-edged disc.
DWORD DiscSpritePixel(int x, int y)
{
    return (SpriteColour(x, y) & 0xFFFFFF) | ((DWORD)DiscAlpha(x, y) << 24);
}

void BM_TranslucentSprites_Ours(benchmark::State& state)
{
    RunOurTranslucent(state, SpriteColour, false);
}

void BM_TranslucentAlphaSprites_Ours(benchmark::State& state)
{
    RunOurTranslucent(state, DiscSpritePixel, true);
}

void BM_AlphaPlaneSprites_Ours(benchmark::State& state)
{
    OurWorld w;
    COffscreenSurf* page = w.Make(kPageW, kPageH, 0xFFFFFFFF, PagePixel);
    COffscreenSurf* sprite = w.Make(kSprite, kSprite, 0xFFFFFFFF, SpriteColour);
    BYTE* plane = (BYTE*)malloc(kSprite * kSprite);
    for (int y = 0; y < kSprite; ++y)
        for (int x = 0; x < kSprite; ++x)
            plane[y * kSprite + x] = (BYTE)DiscAlpha(x, y);
    sprite->SetAlphaPlane(plane);
    std::vector<Point> pos = SpritePositions();
    RECT rs = {0, 0, kSprite, kSprite};
    for (auto _ : state)
    {
        for (const Point& p : pos)
        {
            RECT rd = {p.x, p.y, p.x + kSprite, p.y + kSprite};
            page->BltAlphaPlane(&rd, sprite, &rs, 0);
        }
        benchmark::ClobberMemory();
    }
}

void BM_PageFade_Ours(benchmark::State& state)
{
    OurWorld w;
    COffscreenSurf* page = w.Make(kPageW, kPageH, 0xFFFFFFFF, PagePixel);
    for (auto _ : state)
    {
        page->FadeToBlack(50, nullptr);
        benchmark::ClobberMemory();
    }
}

// ---- pixman -------------------------------------------------------------------------

struct PixmanPicture
{
    std::vector<uint32_t> bits;
    pixman_image_t* image = nullptr;

    template <typename Fn>
    PixmanPicture(pixman_format_code_t format, int w, int h, Fn fn) : bits((size_t)w * h)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bits[(size_t)y * w + x] = fn(x, y);
        image = pixman_image_create_bits(format, w, h, bits.data(), w * 4);
    }
    ~PixmanPicture() { pixman_image_unref(image); }
};

pixman_image_t* SolidAlpha(uint16_t alpha)
{
    pixman_color_t c = {0, 0, 0, alpha};
    return pixman_image_create_solid_fill(&c);
}

// Composites the sprite through the mask at every sprite position onto a page; unrefs the mask.
void RunPixmanSprites(benchmark::State& state, const PixmanPicture& sprite, pixman_image_t* mask)
{
    PixmanPicture page(PIXMAN_a8r8g8b8, kPageW, kPageH, PagePixel);
    std::vector<Point> pos = SpritePositions();
    for (auto _ : state)
    {
        for (const Point& p : pos)
            pixman_image_composite32(PIXMAN_OP_OVER, sprite.image, mask, page.image, 0, 0, 0, 0, p.x, p.y, kSprite,
                                     kSprite);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(mask);
}

void BM_TranslucentSprites_Pixman(benchmark::State& state)
{
    PixmanPicture sprite(PIXMAN_a8r8g8b8, kSprite, kSprite, SpriteColour);
    RunPixmanSprites(state, sprite, SolidAlpha(0x7F7F));
}

void BM_TranslucentAlphaSprites_Pixman(benchmark::State& state)
{
    PixmanPicture sprite(PIXMAN_a8r8g8b8, kSprite, kSprite, [](int x, int y) { return Premultiplied(DiscSpritePixel(x, y)); });
    RunPixmanSprites(state, sprite, SolidAlpha(0x7F7F));
}

void BM_AlphaPlaneSprites_Pixman(benchmark::State& state)
{
    PixmanPicture sprite(PIXMAN_x8r8g8b8, kSprite, kSprite, SpriteColour);
    std::vector<uint8_t> plane(kSprite * kSprite);
    for (int y = 0; y < kSprite; ++y)
        for (int x = 0; x < kSprite; ++x)
            plane[y * kSprite + x] = (uint8_t)DiscAlpha(x, y);
    RunPixmanSprites(state, sprite,
                     pixman_image_create_bits(PIXMAN_a8, kSprite, kSprite, (uint32_t*)plane.data(), kSprite));
}

void BM_PageFade_Pixman(benchmark::State& state)
{
    PixmanPicture page(PIXMAN_a8r8g8b8, kPageW, kPageH, PagePixel);
    pixman_image_t* black = SolidAlpha(0x8000);
    for (auto _ : state)
    {
        pixman_image_composite32(PIXMAN_OP_OVER, black, nullptr, page.image, 0, 0, 0, 0, 0, 0, kPageW, kPageH);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(black);
}

// ---- SDL ----------------------------------------------------------------------------

// The opaque picture without an alpha channel: SDL's own fast path for a surface alpha.
void BM_TranslucentSprites_SDL(benchmark::State& state)
{
    SDL_Surface* sprite = MakeSdl(kSprite, kSprite, SpriteColour, SDL_PIXELFORMAT_XRGB8888);
    SDL_SetSurfaceBlendMode(sprite, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(sprite, 255 - kHalf);
    RunSdlSprites(state, sprite);
}

// Per-pixel alpha and a surface alpha together.
void BM_TranslucentAlphaSprites_SDL(benchmark::State& state)
{
    SDL_Surface* sprite = MakeSdl(kSprite, kSprite, DiscSpritePixel);
    SDL_SetSurfaceBlendMode(sprite, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(sprite, 255 - kHalf);
    RunSdlSprites(state, sprite);
}

void BM_AlphaPlaneSprites_SDL(benchmark::State& state)
{
    SDL_Surface* sprite =
        MakeSdl(kSprite, kSprite, [](int x, int y) { return (SpriteColour(x, y) & 0xFFFFFF) | ((DWORD)DiscAlpha(x, y) << 24); });
    SDL_SetSurfaceBlendMode(sprite, SDL_BLENDMODE_BLEND);
    RunSdlSprites(state, sprite);
}

void BM_PageFade_SDL(benchmark::State& state)
{
    SDL_Surface* page = MakeSdl(kPageW, kPageH, PagePixel);
    SDL_Surface* black = MakeSdl(kPageW, kPageH, [](int, int) { return (DWORD)0xFF000000; }, SDL_PIXELFORMAT_XRGB8888);
    SDL_SetSurfaceBlendMode(black, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(black, kHalf);
    for (auto _ : state)
    {
        SDL_BlitSurface(black, nullptr, page, nullptr);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(black);
    SDL_FreeSurface(page);
}
} // namespace

BENCHMARK(BM_TranslucentSprites_Ours);
BENCHMARK(BM_TranslucentSprites_Pixman);
BENCHMARK(BM_TranslucentSprites_SDL);
BENCHMARK(BM_TranslucentAlphaSprites_Ours);
BENCHMARK(BM_TranslucentAlphaSprites_Pixman);
BENCHMARK(BM_TranslucentAlphaSprites_SDL);
BENCHMARK(BM_AlphaPlaneSprites_Ours);
BENCHMARK(BM_AlphaPlaneSprites_Pixman);
BENCHMARK(BM_AlphaPlaneSprites_SDL);
BENCHMARK(BM_PageFade_Ours);
BENCHMARK(BM_PageFade_Pixman);
BENCHMARK(BM_PageFade_SDL);

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv);
}
