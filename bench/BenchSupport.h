// Shared parts of the drawing benchmarks: the test pictures, deterministic sprite
// positions, surfaces of ours filled from a function, and a console reporter that prints
// our time over each peer's after the run (BM_<case>_Ours against BM_<case>_<peer>).
#pragma once

#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"
#include "orv32/libs/DDrawMgr/IDirectDraw.h"
#include "orv32/libs/DDrawMgr/IDirectDrawSurface.h"

#include "BenchTimes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bench
{
const int kPageW = 800, kPageH = 600, kSprite = 64, kSprites = 1000;

struct Point
{
    int x, y;
};

// An opaque pattern for pages.
inline DWORD PagePixel(int x, int y)
{
    return 0xFF000000 | (((DWORD)(x * 7 + y * 13) * 2654435761u) >> 8);
}

// Deterministic sprite positions inside the page.
inline std::vector<Point> SpritePositions()
{
    std::vector<Point> pos;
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

// Opacity of a sprite's disc with a soft edge two pixels wide: 255 inside, 0 outside.
inline int DiscAlpha(int x, int y)
{
    double dx = x + 0.5 - kSprite / 2.0, dy = y + 0.5 - kSprite / 2.0;
    double r = kSprite / 2.0 - 1.0, d = dx * dx + dy * dy;
    if (d <= (r - 2) * (r - 2))
        return 255;
    if (d >= r * r)
        return 0;
    double t = (r * r - d) / (r * r - (r - 2) * (r - 2));
    return 1 + (int)(t * 253.0);
}

// The pixel with its colour multiplied by its alpha, as pixman takes it.
inline DWORD Premultiplied(DWORD p)
{
    DWORD a = p >> 24;
    auto mul = [a](DWORD c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul((p >> 16) & 0xFF) << 16) | (mul((p >> 8) & 0xFF) << 8) | mul(p & 0xFF);
}

// A display manager over its own device, with surfaces of ours.
struct OurWorld
{
    IDirectDraw dd;
    CDirectDrawMgr mgr;
    std::vector<std::unique_ptr<COffscreenSurf>> surfaces;

    OurWorld() { mgr.UseDirectDraw(&dd); }
    ~OurWorld() { surfaces.clear(); }

    template <typename Fn>
    COffscreenSurf* Make(int w, int h, DWORD key, Fn fn)
    {
        COffscreenSurf* p = new COffscreenSurf;
        surfaces.emplace_back(p);
        if (!p->Create(&mgr, w, h, 0, 0, key))
            return p;
        DWORD* bits = (DWORD*)p->Lock(nullptr);
        if (bits)
        {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    bits[y * (p->GetPitch() / 4) + x] = fn(x, y);
            p->Unlock();
            // Filled as a loader fills a surface: it then knows whether it is opaque.
            p->GetSurface()->CheckOpaque();
        }
        return p;
    }
};

// Our time over each peer's, for every BM_<case>_Ours with a BM_<case>_<peer> beside it.
inline void PrintRatios(const TimeReporter& reporter)
{
    const std::map<std::string, double>& times = reporter.Times();
    const std::string kOurs = "_Ours";
    for (const auto& ours : times)
    {
        const std::string& name = ours.first;
        if (name.size() <= kOurs.size() || name.compare(name.size() - kOurs.size(), kOurs.size(), kOurs) != 0)
            continue;
        std::string stem = name.substr(0, name.size() - kOurs.size() + 1); // "BM_<case>_"
        for (const auto& peer : times)
        {
            if (peer.first == name || peer.first.compare(0, stem.size(), stem) != 0 || peer.second <= 0)
                continue;
            printf("ratio %-22s ours / %-7s = %.2f\n", stem.substr(3, stem.size() - 4).c_str(),
                   peer.first.substr(stem.size()).c_str(), ours.second / peer.second);
        }
    }
}

inline int RunWithRatios(int argc, char** argv)
{
    return RunAndReport(argc, argv, PrintRatios);
}
} // namespace bench
