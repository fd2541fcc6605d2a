// The play frame with the water on and no train at the station, headless through the play
// screen's harness (memory display, silent sound): the first level with its train held
// where it stopped but waiting (state 0), so the whole map steps and the whole view is
// rendered and copied, and the hulls and wake of the first car are pressed in. Frames of
// 25 ms game time step the water every second frame: the step frame and the plain frame
// are timed apart. Then the water's own update alone: a step with render and copy, and a
// render and copy without a step, and the whole frame with the water off. All against one
// plain page copy (memcpy of 800 x 600 x 4 bytes) timed in the same run.
#include "BenchPlayWorld.h"
#include "tests/game/play/trains/VehicleTestAccess.h"

#include "framework/ZorWaterMgr.h"
#include "game/play/water/GameWater.h"
#include "game/play/screen/PlayGlobals.h"
#include "lib/ZorStd/ZorAverageTimeKeeper.h"
#include "orv32/libs/DDrawMgr/IDirectDraw.h"
#include "game/shell/player/ShellOptions.h"

#include "BenchTimes.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace
{
class WaterFrameWorld : public bench::PlayWorld
{
public:
    bool Start()
    {
        SetUp();
        if (!StartLoading())
            return false;
        g_PieceBelts[kMainBelt].Fill();
        // The train stays in sight but leaves the station's states: the whole sea runs.
        CVehicleTestAccess::ForceState(*m_pVehicle, kVehicleWaiting);
        g_bDisableWaterEffects = false;
        return !g_TrainMgr.IsVehicleAtStation();
    }
};

WaterFrameWorld* s_pWorld = nullptr;

// A sample of the cells the render reads: a step changes it, a plain frame does not.
long CellSum()
{
    long nSum = 0;
    for (int x = 2; x < kWaterCellsX - 2; x += 7)
        nSum += GetGameWaterMgr().GetReadCell(x, kWaterCellsY / 2) * (long)(x + 1);
    return nSum;
}

// Frames of 25 ms step the water every second frame: runs frames until the next one steps.
void AlignToStep()
{
    for (int i = 0; i < 4; ++i)
    {
        const long nBefore = CellSum();
        s_pWorld->OneFrame();
        if (CellSum() != nBefore)
        {
            s_pWorld->OneFrame();
            return;
        }
    }
}

// One pair of 25 ms frames per iteration; only the step frame (bStep) or the plain frame is
// timed.
template <bool bStep> void WaterFramePair(benchmark::State& state)
{
    g_bDisableWaterEffects = false;
    AlignToStep();
    for (auto _ : state)
    {
        if (!bStep)
        {
            state.PauseTiming();
            s_pWorld->OneFrame();
            state.ResumeTiming();
            s_pWorld->OneFrame();
        }
        else
        {
            s_pWorld->OneFrame();
            state.PauseTiming();
            s_pWorld->OneFrame();
            state.ResumeTiming();
        }
    }
}

void BM_PlayFrameWater_Step(benchmark::State& state)
{
    WaterFramePair<true>(state);
}

void BM_PlayFrameWater_Plain(benchmark::State& state)
{
    WaterFramePair<false>(state);
}

void BM_PlayFrameWater_Average(benchmark::State& state)
{
    g_bDisableWaterEffects = false;
    for (auto _ : state)
        s_pWorld->OneFrame();
}

void BM_PlayFrameWaterOff(benchmark::State& state)
{
    g_bDisableWaterEffects = true;
    for (auto _ : state)
        s_pWorld->OneFrame();
    g_bDisableWaterEffects = false;
}

// The water's update alone on the frame's back page: with a step (50 ms on), and without.
void BM_WaterUpdate_Step(benchmark::State& state)
{
    g_bDisableWaterEffects = false;
    for (auto _ : state)
    {
        g_dwGameClock += 50;
        UpdateGameWater();
    }
}

void BM_WaterUpdate_RenderCopy(benchmark::State& state)
{
    g_bDisableWaterEffects = false;
    g_dwGameClock += 50;
    UpdateGameWater();
    for (auto _ : state)
        UpdateGameWater();
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The memory display: the flip copies the back page into a memory page, as the game's
    // own frame does, without a host driver's present.
    DDHostMode display = {800, 600, 60};
    IDirectDraw::SetMemoryDisplay(&display);
    WaterFrameWorld world;
    s_pWorld = &world;
    if (!world.Start())
    {
        fprintf(stderr, "the play screen did not reach a train outside the station\n");
        world.Stop();
        IDirectDraw::SetMemoryDisplay(nullptr);
        return 1;
    }
    bench::TimeReporter reporter;
    benchmark::RegisterBenchmark("BM_PageMemcpy", bench::PageMemcpy);
    benchmark::RegisterBenchmark("BM_PlayFrameWater_Average", BM_PlayFrameWater_Average)->Iterations(200);
    benchmark::RegisterBenchmark("BM_PlayFrameWater_Step", BM_PlayFrameWater_Step)->Iterations(100);
    benchmark::RegisterBenchmark("BM_PlayFrameWater_Plain", BM_PlayFrameWater_Plain)->Iterations(100);
    benchmark::RegisterBenchmark("BM_PlayFrameWaterOff", BM_PlayFrameWaterOff)->Iterations(200);
    benchmark::RegisterBenchmark("BM_WaterUpdate_Step", BM_WaterUpdate_Step);
    benchmark::RegisterBenchmark("BM_WaterUpdate_RenderCopy", BM_WaterUpdate_RenderCopy);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double copy = reporter.Time("BM_PageMemcpy");
    if (copy > 0)
    {
        auto line = [&](const char* pszWhat, const char* pszName) {
            const double t = reporter.Time(pszName);
            printf("%-34s %7.3f ms = %6.2f page copies\n", pszWhat, t * 1e3, t / copy);
        };
        printf("page copy:                         %7.3f ms\n", copy * 1e3);
        line("play frame, water on (average):", "BM_PlayFrameWater_Average");
        printf("  goal: at most 25 page copies per frame\n");
        line("play frame, water on, step frame:", "BM_PlayFrameWater_Step");
        line("play frame, water on, plain frame:", "BM_PlayFrameWater_Plain");
        line("play frame, water off:", "BM_PlayFrameWaterOff");
        line("water update, step+render+copy:", "BM_WaterUpdate_Step");
        line("water update, render+copy:", "BM_WaterUpdate_RenderCopy");
        const double step = reporter.Time("BM_WaterUpdate_Step") - reporter.Time("BM_WaterUpdate_RenderCopy");
        printf("%-34s %7.3f ms = %6.2f page copies\n", "water step alone (difference):", step * 1e3, step / copy);
    }
    // Where the water's own time goes: its phase keepers over 200 updates at 25 ms steps
    // of the game clock (a step every second update).
    for (int i = 0; i < kWaterPhaseCount; ++i)
        GetGameWaterKeeper((GameWaterPhase)i).Reset();
    g_bDisableWaterEffects = false;
    g_bDebugOverlay = true;
    {
        // The host's fine clock for the phase keepers, the harness's back afterwards.
        bench::CaseSources sources(&world);
        world.UseHostClock();
        for (int i = 0; i < 200; ++i)
        {
            g_dwGameClock += 25;
            UpdateGameWater();
        }
    }
    g_bDebugOverlay = false;
    const char* const apszPhases[] = {"step (u1)", "render (drw)", "copy to the page (blt)", "unlock (cpy)",
                                      "whole update (all)"};
    for (int i = 0; i < kWaterPhaseCount; ++i)
        printf("water phase %-24s %8.1f us on average\n", apszPhases[i],
               GetGameWaterKeeper((GameWaterPhase)i).GetAverage() / 10.0);
    world.Stop();
    IDirectDraw::SetMemoryDisplay(nullptr);
    benchmark::Shutdown();
    return 0;
}
