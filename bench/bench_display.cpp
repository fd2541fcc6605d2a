// The cost of showing a frame: flipping an 800 x 600 page to the window beside the bare
// OpenGL work it needs on a context of the same kind (one texture upload of the page, the
// texture blitted onto the window through a framebuffer object, as our presenter shows it,
// a swap), and copying a full page in memory. After the run one line gives the flip over
// the bare work. Runs on the offscreen video driver when no display is available.
#include "orv32/libs/DDrawMgr/CGLPresenter.h"
#include "orv32/libs/DDrawMgr/IDirectDraw.h"
#include "orv32/libs/DDrawMgr/IDirectDrawSurface.h"
#include "platform/host/CHostWindow.h"

#include "BenchSupport.h"

#include <SDL.h>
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

void BM_Flip_Ours(benchmark::State& state)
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
            state.SetLabel(dd.GetPresenter().BlitsPage() ? "by the blit" : "by the quad");
        }
    }
    delete wnd;
}
BENCHMARK(BM_Flip_Ours)->Unit(benchmark::kMillisecond);

// The same frame with nothing of ours: a context on a window of the same size, a texture
// of the page's format read through a framebuffer object, and per frame the upload, the
// blit of the texture onto the window (rows turned upright, as ours does) and the swap.
void BM_Flip_BareGL(benchmark::State& state)
{
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* wnd = SDL_CreateWindow("bare", 0, 0, 800, 600, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext ctx = wnd ? SDL_GL_CreateContext(wnd) : nullptr;
    if (!ctx)
    {
        if (wnd)
            SDL_DestroyWindow(wnd);
        state.SkipWithError("no OpenGL context");
        return;
    }
    SDL_GL_MakeCurrent(wnd, ctx);
    SDL_GL_SetSwapInterval(0);
    std::vector<DWORD> page(800 * 600);
    for (size_t i = 0; i < page.size(); ++i)
        page[i] = 0xFF000000 | ((DWORD)i * 2654435761u + 1) >> 8;
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 800, 600, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    auto pfnGen = (PFNGLGENFRAMEBUFFERSPROC)SDL_GL_GetProcAddress("glGenFramebuffers");
    auto pfnDelete = (PFNGLDELETEFRAMEBUFFERSPROC)SDL_GL_GetProcAddress("glDeleteFramebuffers");
    auto pfnBind = (PFNGLBINDFRAMEBUFFERPROC)SDL_GL_GetProcAddress("glBindFramebuffer");
    auto pfnTexture2D = (PFNGLFRAMEBUFFERTEXTURE2DPROC)SDL_GL_GetProcAddress("glFramebufferTexture2D");
    auto pfnBlit = (PFNGLBLITFRAMEBUFFERPROC)SDL_GL_GetProcAddress("glBlitFramebuffer");
    GLuint fbo = 0;
    if (pfnGen && pfnDelete && pfnBind && pfnTexture2D && pfnBlit)
    {
        pfnGen(1, &fbo);
        pfnBind(GL_READ_FRAMEBUFFER, fbo);
        pfnTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
        pfnBind(GL_READ_FRAMEBUFFER, 0);
    }
    if (!fbo || glGetError() != GL_NO_ERROR)
        state.SkipWithError("no framebuffer objects");
    else
    {
        for (auto _ : state)
        {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 800, 600, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, page.data());
            pfnBind(GL_READ_FRAMEBUFFER, fbo);
            pfnBlit(0, 0, 800, 600, 0, 600, 800, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            pfnBind(GL_READ_FRAMEBUFFER, 0);
            SDL_GL_SwapWindow(wnd);
            glFinish();
        }
        state.SetBytesProcessed(state.iterations() * 800LL * 600 * 4);
    }
    if (fbo)
        pfnDelete(1, &fbo);
    glDeleteTextures(1, &tex);
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(wnd);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_Flip_BareGL)->Unit(benchmark::kMillisecond);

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
    return bench::RunWithRatios(argc, argv);
}
