// The cost of showing a frame: presenting an 800 x 600 page in the window (copy into the
// primary surface, texture upload, one quad, swap) and copying a full page in memory.
// Runs on the offscreen video driver when no display is available.
#include "orv32/libs/DDrawMgr/IDirectDraw.h"
#include "orv32/libs/DDrawMgr/IDirectDrawSurface.h"
#include "platform/host/CHostWindow.h"

#include <SDL_opengl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

namespace
{
IDirectDrawSurface* MakeSurface(IDirectDraw& dd, DWORD caps, int w, int h)
{
    DDSURFACEDESC desc;
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwWidth = (DWORD)w;
    desc.dwHeight = (DWORD)h;
    desc.ddsCaps.dwCaps = caps;
    IDirectDrawSurface* p = nullptr;
    return dd.CreateSurface(&desc, &p, nullptr) == DD_OK ? p : nullptr;
}

// Fills a page with an opaque pattern so that nothing takes a shortcut.
void Pattern(IDirectDrawSurface* p, DWORD seed)
{
    DDSURFACEDESC lock;
    lock.dwSize = sizeof(lock);
    if (p->Lock(nullptr, &lock, DDLOCK_WAIT, nullptr) != DD_OK)
        return;
    DWORD* d = (DWORD*)lock.lpSurface;
    for (int i = 0; i < p->GetWidth() * p->GetHeight(); ++i)
        d[i] = 0xFF000000 | ((DWORD)i * 2654435761u + seed) >> 8;
    p->Unlock(nullptr);
}

void BM_PresentFlip800x600(benchmark::State& state)
{
    CHostWindow* wnd = CHostWindow::Create("bench", 800, 600, false);
    if (!wnd)
    {
        state.SkipWithError("no window");
        return;
    }
    {
        IDirectDraw dd;
        IDirectDrawSurface* primary =
            MakeSurface(dd, DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX, 0, 0);
        IDirectDrawSurface* back = nullptr;
        if (!primary || primary->GetAttachedSurface(nullptr, &back) != DD_OK)
        {
            state.SkipWithError("no OpenGL context");
        }
        else
        {
            Pattern(back, 1);
            for (auto _ : state)
            {
                primary->Flip(nullptr, DDFLIP_WAIT);
                glFinish(); // count the upload and the draw, not just their queuing
            }
            state.SetBytesProcessed(state.iterations() * 800LL * 600 * 4);
        }
    }
    delete wnd;
}
BENCHMARK(BM_PresentFlip800x600)->Unit(benchmark::kMillisecond);

void BM_CopyFullPage800x600(benchmark::State& state)
{
    IDirectDraw dd;
    DWORD dstCaps = state.range(0) ? (DWORD)DDSCAPS_BACKBUFFER : (DWORD)DDSCAPS_OFFSCREENPLAIN;
    IDirectDrawSurface* src = MakeSurface(dd, DDSCAPS_OFFSCREENPLAIN, 800, 600);
    IDirectDrawSurface* dst = MakeSurface(dd, dstCaps, 800, 600);
    if (!src || !dst)
    {
        state.SkipWithError("no surfaces");
        return;
    }
    Pattern(src, 7);
    for (auto _ : state)
    {
        dst->Blt(nullptr, src, nullptr, DDBLT_WAIT, nullptr);
        benchmark::DoNotOptimize(dst->GetPage()[0]);
    }
    state.SetBytesProcessed(state.iterations() * 800LL * 600 * 4);
    state.SetLabel(state.range(0) ? "onto the back buffer (alpha composite)" : "onto a memory surface");
}
BENCHMARK(BM_CopyFullPage800x600)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
