// SDL's software surfaces for the drawing benchmarks that compare with SDL's blitter:
// surfaces filled from a function, and the run of 1,000 sprites onto a page.
#pragma once

#include "BenchSupport.h"

#include <SDL.h>

namespace bench
{
// A surface (ARGB unless told) filled from fn(x, y); it copies without blending until
// told otherwise.
template <typename Fn>
SDL_Surface* MakeSdl(int w, int h, Fn fn, Uint32 format = SDL_PIXELFORMAT_ARGB8888)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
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

// Blits the sprite at every sprite position onto a page, each iteration; frees the sprite.
inline void RunSdlSprites(benchmark::State& state, SDL_Surface* sprite)
{
    SDL_Surface* page = MakeSdl(kPageW, kPageH, PagePixel);
    std::vector<Point> pos = SpritePositions();
    for (auto _ : state)
    {
        for (const Point& p : pos)
        {
            SDL_Rect dst = {p.x, p.y, kSprite, kSprite};
            SDL_BlitSurface(sprite, nullptr, page, &dst);
        }
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(sprite);
    SDL_FreeSurface(page);
}
} // namespace bench
