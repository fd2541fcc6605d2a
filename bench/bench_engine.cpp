// One engine frame with 1,000 moving 64 x 64 colour-keyed sprites on an 800 x 600 page:
// the logic pass, drawing the objects into page 1, and the present (page 1 to the window
// through OpenGL, page 2 back over page 1), beside the same scene in SDL2 as its users
// write it (run-length colour key, SDL_BlitSurface of the background and the sprites, then
// SDL_UpdateTexture, SDL_RenderCopy and SDL_RenderPresent on its own renderer) and the
// SDL2 scene shown through our presenter, and one plain page copy (memcpy of 800 x 600 x 4
// bytes). The frame's parts run alone as well, to show where the time goes. After the run
// one line per peer gives our frame over theirs, and one per part its ratio to the page
// copy. Runs on the offscreen video driver when no display is available.
#include "orv32/CDynamicMgr.h"
#include "orv32/CLogicMgr.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CVirtPage.h"
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/CGLPresenter.h"
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"
#include "orv32/libs/DDrawMgr/IDirectDraw.h"
#include "orv32/libs/DSndMgr/IDirectSound.h"
#include "platform/WinWindow.h"
#include "platform/host/CHostWindow.h"

#include "BenchSdl.h"

#include <SDL_opengl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
using bench::kPageH;
using bench::kPageW;
using bench::kSprite;
using bench::kSprites;
const DWORD kKey = 0xFFFF00FF;

// A sprite as the frame needs one: it blits its picture at its position.
class BenchSprite : public CDynamic
{
public:
    BenchSprite(COrv* pRoot, CDirectSurf* pPicture) : CDynamic(pRoot, 1, 0), m_pPicture(pPicture) {}
    void Draw(CVirtPage* pPage) override
    {
        pPage->GetSurface()->BltFast(GetX(), GetY(), m_pPicture, nullptr, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY);
    }

private:
    CDirectSurf* m_pPicture;
};

// Moves the sprite by its velocity (general words 1 and 8), bouncing off the page's edges.
int MoveLogic(CDynamic* pObj)
{
    int dx = (int)pObj->GetWord(1), dy = (int)pObj->GetWord(8);
    int x = pObj->GetX() + dx, y = pObj->GetY() + dy;
    if (x < 0 || x > kPageW - kSprite)
    {
        dx = -dx;
        x = pObj->GetX() + dx;
    }
    if (y < 0 || y > kPageH - kSprite)
    {
        dy = -dy;
        y = pObj->GetY() + dy;
    }
    pObj->SetWord(1, dx);
    pObj->SetWord(8, dy);
    pObj->SetX(x);
    pObj->SetY(y);
    return 1;
}

// The sprite's picture: the key outside a disc.
DWORD SpritePixel(int x, int y)
{
    int dx = x - kSprite / 2, dy = y - kSprite / 2;
    bool bOutside = dx * dx + dy * dy > (kSprite / 2) * (kSprite / 2);
    return bOutside ? kKey : 0xFF000000 | (DWORD)(x << 16) | (DWORD)(y << 8);
}

const DWORD kBackground = 0xFF203040;

struct Engine
{
    COrv orv;
    HWND hWnd = nullptr;
    COffscreenSurf* pPicture = nullptr;
    bool bReady = false;

    Engine()
    {
        hWnd = CreateHostWindow("bench", WINDOWPOS_HOST_CHOICE, WINDOWPOS_HOST_CHOICE, kPageW, kPageH);
        // No host audio: the engine opens its sound device before dropping it.
        IDirectSound::SetPulledOutput(22050);
        if (!hWnd || !orv.Init(hWnd, kPageW, kPageH, 32, ORVF_WINDOWED | ORVF_NOSOUND | ORVF_CAPDELAYSTEP))
            return;
        pPicture = orv.GetDirectDrawMgr()->CreateOffscreenSurface(kSprite, kSprite, 0, 0, kKey);
        DWORD* pBits = pPicture ? (DWORD*)pPicture->Lock(nullptr) : nullptr;
        if (!pBits)
            return;
        for (int y = 0; y < kSprite; ++y)
            for (int x = 0; x < kSprite; ++x)
                pBits[y * (pPicture->GetPitch() / 4) + x] = SpritePixel(x, y);
        pPicture->Unlock();
        orv.GetPageMgr()->GetVirtPage2()->Fill(kBackground);
        orv.GetLogicMgr()->AddLogic(MoveLogic, "Move", 0);
        std::vector<bench::Point> pos = bench::SpritePositions();
        for (int i = 0; i < kSprites; ++i)
        {
            BenchSprite* p = new BenchSprite(&orv, pPicture);
            if (!orv.GetDynamicMgr()->InitAndAdd(p, pos[i].x, pos[i].y, i % 16, "Move", 0))
            {
                delete p;
                return;
            }
            p->SetWord(1, (LPARAM)(i % 7) - 3);
            p->SetWord(8, (LPARAM)(i % 5) - 2);
        }
        bReady = true;
    }
    ~Engine()
    {
        orv.Term();
        if (hWnd)
            DestroyWindow(hWnd);
        IDirectSound::SetPulledOutput(0);
    }
};

void BM_Frame_Ours(benchmark::State& state)
{
    Engine e;
    if (!e.bReady)
        return state.SkipWithError("engine did not start");
    for (auto _ : state)
    {
        e.orv.DoLogics(1);
        e.orv.DrawFixed();
        e.orv.DrawDynamics();
        e.orv.Flip();
        glFinish(); // count the upload and the draw, not just their queuing
    }
}

// The same scene in SDL2: the sprites move as MoveLogic moves ours, the background is
// blitted over the page, then every sprite with its run-length colour key.
struct SdlScene
{
    SDL_Surface* pPage = nullptr;
    SDL_Surface* pBackground = nullptr;
    SDL_Surface* pSprite = nullptr;
    std::vector<bench::Point> pos;
    std::vector<bench::Point> vel;

    SdlScene()
    {
        pPage = bench::MakeSdl(kPageW, kPageH, [](int, int) { return kBackground; });
        pBackground = bench::MakeSdl(kPageW, kPageH, [](int, int) { return kBackground; });
        pSprite = bench::MakeSdl(kSprite, kSprite, SpritePixel);
        SDL_SetColorKey(pSprite, SDL_TRUE | SDL_RLEACCEL, kKey);
        pos = bench::SpritePositions();
        for (int i = 0; i < kSprites; ++i)
            vel.push_back({i % 7 - 3, i % 5 - 2});
    }
    ~SdlScene()
    {
        SDL_FreeSurface(pSprite);
        SDL_FreeSurface(pBackground);
        SDL_FreeSurface(pPage);
    }
    void Draw()
    {
        for (int i = 0; i < kSprites; ++i)
        {
            bench::Point& p = pos[i];
            bench::Point& v = vel[i];
            if (p.x + v.x < 0 || p.x + v.x > kPageW - kSprite)
                v.x = -v.x;
            if (p.y + v.y < 0 || p.y + v.y > kPageH - kSprite)
                v.y = -v.y;
            p.x += v.x;
            p.y += v.y;
        }
        SDL_BlitSurface(pBackground, nullptr, pPage, nullptr);
        for (const bench::Point& p : pos)
        {
            SDL_Rect rc = {p.x, p.y, kSprite, kSprite};
            SDL_BlitSurface(pSprite, nullptr, pPage, &rc);
        }
    }
};

void BM_Frame_SDLRenderer(benchmark::State& state)
{
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Window* pWnd = SDL_CreateWindow("sdl", 0, 0, kPageW, kPageH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* pRenderer = pWnd ? SDL_CreateRenderer(pWnd, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_Texture* pTexture = pRenderer ? SDL_CreateTexture(pRenderer, SDL_PIXELFORMAT_ARGB8888,
                                                          SDL_TEXTUREACCESS_STREAMING, kPageW, kPageH)
                                      : nullptr;
    if (pTexture)
    {
        SDL_RendererInfo info;
        SDL_GetRendererInfo(pRenderer, &info);
        state.SetLabel(info.name);
        SdlScene scene;
        for (auto _ : state)
        {
            scene.Draw();
            SDL_UpdateTexture(pTexture, nullptr, scene.pPage->pixels, scene.pPage->pitch);
            SDL_RenderCopy(pRenderer, pTexture, nullptr, nullptr);
            SDL_RenderPresent(pRenderer);
            glFinish();
        }
    }
    else
        state.SkipWithError("no SDL renderer");
    if (pTexture)
        SDL_DestroyTexture(pTexture);
    if (pRenderer)
        SDL_DestroyRenderer(pRenderer);
    if (pWnd)
        SDL_DestroyWindow(pWnd);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The SDL2 scene shown through our presenter: the drawing compared alone.
void BM_Frame_SDLOurPresenter(benchmark::State& state)
{
    CHostWindow* pWnd = CHostWindow::Create("presenter", kPageW, kPageH, false, true);
    CGLPresenter presenter;
    if (!pWnd || !presenter.Init(pWnd, kPageW, kPageH))
        state.SkipWithError("no OpenGL context");
    else
    {
        SdlScene scene;
        for (auto _ : state)
        {
            scene.Draw();
            presenter.Present((const DWORD*)scene.pPage->pixels, scene.pPage->pitch / 4, nullptr);
            glFinish();
        }
    }
    presenter.Term();
    delete pWnd;
}

void BM_LogicPass(benchmark::State& state)
{
    Engine e;
    if (!e.bReady)
        return state.SkipWithError("engine did not start");
    for (auto _ : state)
    {
        e.orv.DoLogics(1);
        benchmark::ClobberMemory();
    }
}

void BM_DrawSprites(benchmark::State& state)
{
    Engine e;
    if (!e.bReady)
        return state.SkipWithError("engine did not start");
    for (auto _ : state)
    {
        e.orv.DrawDynamics();
        benchmark::ClobberMemory();
    }
}

void BM_Present(benchmark::State& state)
{
    Engine e;
    if (!e.bReady)
        return state.SkipWithError("engine did not start");
    for (auto _ : state)
    {
        e.orv.Flip();
        glFinish();
    }
}

const auto* const kPageCopy = benchmark::RegisterBenchmark("BM_PageMemcpy", bench::PageMemcpy);
BENCHMARK(BM_Frame_Ours);
BENCHMARK(BM_Frame_SDLRenderer);
BENCHMARK(BM_Frame_SDLOurPresenter);
BENCHMARK(BM_LogicPass);
BENCHMARK(BM_DrawSprites);
BENCHMARK(BM_Present);

// Each stage's time over the time of copying a page with memcpy.
void PrintRatios(const bench::TimeReporter& reporter)
{
    bench::PrintRatios(reporter);
    double copy = reporter.Time("BM_PageMemcpy");
    if (copy <= 0)
        return;
    for (const char* pszName : {"BM_Frame_Ours", "BM_LogicPass", "BM_DrawSprites", "BM_Present"})
    {
        auto it = reporter.Times().find(pszName);
        if (it != reporter.Times().end())
            printf("ratio %-15s / page memcpy = %.2f\n", pszName + 3, it->second / copy);
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return bench::RunAndReport(argc, argv, PrintRatios);
}
