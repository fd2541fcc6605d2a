// One engine frame with 1,000 moving 64 x 64 colour-keyed sprites on an 800 x 600 page:
// the logic pass, drawing the objects into page 1, and the present (page 1 to the display,
// page 2 back over page 1), beside one plain page copy (memcpy of 800 x 600 x 4 bytes).
// The frame's parts run alone as well, to show where the time goes. After the run one
// line gives each as a ratio of the page copy. Runs on the display in memory; no window.
#include "orv32/CDynamicMgr.h"
#include "orv32/CLogicMgr.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CVirtPage.h"
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"
#include "orv32/libs/DDrawMgr/IDirectDraw.h"
#include "orv32/libs/DSndMgr/IDirectSound.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
const int kPageW = 800, kPageH = 600, kSprite = 64, kSprites = 1000;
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

struct Engine
{
    COrv orv;
    COffscreenSurf* pPicture = nullptr;
    bool bReady = false;

    Engine()
    {
        DDHostMode display = {kPageW, kPageH, 60};
        IDirectDraw::SetMemoryDisplay(&display);
        // No host audio: the engine opens its sound device before dropping it.
        IDirectSound::SetPulledOutput(22050);
        static int s_nWindow;
        if (!orv.Init((HWND)&s_nWindow, kPageW, kPageH, 32, ORVF_WINDOWED | ORVF_NOSOUND | ORVF_CAPDELAYSTEP))
            return;
        pPicture = orv.GetDirectDrawMgr()->CreateOffscreenSurface(kSprite, kSprite, 0, 0, kKey);
        DWORD* pBits = pPicture ? (DWORD*)pPicture->Lock(nullptr) : nullptr;
        if (!pBits)
            return;
        for (int y = 0; y < kSprite; ++y)
            for (int x = 0; x < kSprite; ++x)
            {
                int dx = x - kSprite / 2, dy = y - kSprite / 2;
                bool bOutside = dx * dx + dy * dy > (kSprite / 2) * (kSprite / 2);
                pBits[y * (pPicture->GetPitch() / 4) + x] =
                    bOutside ? kKey : 0xFF000000 | (DWORD)(x << 16) | (DWORD)(y << 8);
            }
        pPicture->Unlock();
        orv.GetPageMgr()->GetVirtPage2()->Fill(0xFF203040);
        orv.GetLogicMgr()->AddLogic(MoveLogic, "Move", 0);
        DWORD seed = 12345;
        for (int i = 0; i < kSprites; ++i)
        {
            seed = seed * 1103515245u + 12345u;
            int x = (int)((seed >> 8) % (DWORD)(kPageW - kSprite + 1));
            seed = seed * 1103515245u + 12345u;
            int y = (int)((seed >> 8) % (DWORD)(kPageH - kSprite + 1));
            BenchSprite* p = new BenchSprite(&orv, pPicture);
            if (!orv.GetDynamicMgr()->InitAndAdd(p, x, y, i % 16, "Move", 0))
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
        IDirectDraw::SetMemoryDisplay(nullptr);
        IDirectSound::SetPulledOutput(0);
    }
};

void BM_Frame(benchmark::State& state)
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
        benchmark::ClobberMemory();
    }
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
        benchmark::ClobberMemory();
    }
}

void BM_PageMemcpy(benchmark::State& state)
{
    std::vector<DWORD> from((size_t)kPageW * kPageH, 0xFF102030), to((size_t)kPageW * kPageH);
    for (auto _ : state)
    {
        memcpy(to.data(), from.data(), to.size() * sizeof(DWORD));
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_PageMemcpy);
BENCHMARK(BM_Frame);
BENCHMARK(BM_LogicPass);
BENCHMARK(BM_DrawSprites);
BENCHMARK(BM_Present);

// Keeps each run's time per iteration for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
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
        auto copy = m_times.find("BM_PageMemcpy");
        if (copy == m_times.end() || copy->second <= 0)
            return;
        for (const char* pszName : {"BM_Frame", "BM_LogicPass", "BM_DrawSprites", "BM_Present"})
        {
            auto it = m_times.find(pszName);
            if (it != m_times.end())
                printf("ratio %-15s / page memcpy = %.2f\n", pszName + 3, it->second / copy->second);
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
