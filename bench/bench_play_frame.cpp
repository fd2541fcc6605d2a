// One whole play frame as a player runs it, through the play screen's test harness on the
// game's own devices (its window, shown through its OpenGL presenter, and the host's audio
// device; on a machine without a display SDL's offscreen video driver, SDL_VIDEODRIVER=
// offscreen, and then the window's swaps go nowhere but are still made), in a window as
// large as the playfield or, with --full-screen, full screen on a 1920 x 1080 desktop (the
// game's own default: the present then scales the page to the screen): the first level
// of a new game with a ten-car train (the barge raised before it comes in) and its first
// car loading, the belt filled as the first level fills it (pieces at rest up to the right
// edge) and then queued up to 20 pieces, and a held piece over the loading car; each
// iteration is one 25 ms frame of the game manager (the play state's update with the belt,
// next piece, tokens, power-ups, water and station, the logic pass, fixed and dynamic
// drawing, the present) waited out to the end of the driver's work. The window's swaps are
// counted: a run whose frames made none did not time a present, and fails. Then the
// frame's engine parts one by one on the same world, the present among them, to show where
// its time goes. Then `ChooseNext` with every type enabled on that loading car with a
// third of its free cells taken in a fixed scatter: with the game's seeded draws, and with
// every draw 0 (the roll passes and the cars' pick repeats, so it runs its ten tries). All
// against one plain page copy (memcpy of 800 x 600 x 4 bytes) timed in the same run.
#include "BenchPlayWorld.h"

#include "game/play/cargo/CNextPiece.h"
#include "orv32/CPageMgr.h"
#include "orv32/CViewPage.h"
#include "orv32/libs/DDrawMgr/CGLPresenter.h"
#include "rez/RezFormat.h"

#include "BenchTimes.h"

#include <SDL_opengl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// Barge level 9: the engine and nine grid cars.
const int kTenCarBarge = 9;

INT ZeroDraw()
{
    return 0;
}

// Seed of the generator at the start of each ChooseNext case, so that every repetition
// draws alike.
const DWORD kChooseSeed = 4711;

class PlayFrameWorld : public bench::PlayWorld
{
public:
    bool Start(bool bFullScreen)
    {
        SetUp();
        UseHostDevices();
        if (bFullScreen)
            SetPreference("Display", "FullScreen", "1");
        if (!StartLoading(kTenCarBarge))
            return false;
        EmptyBelt();
        if (!FillBelt(kBeltMaxPieces))
            return false;
        const CCarGrid& grid = Grid();
        if (!HoldPiece(PIECE_SQUARE, 0, PointX(grid.GetWidth() / 2), PointY(grid.GetHeight() / 2)))
            return false;
        return g_PieceBelts[kMainBelt].GetCount() > 0;
    }
    // The first level's filled belt, then more pieces queued behind the newest, right of
    // the screen, up to nPieces: the belt's own block is written, lengthened (each new piece
    // a copy of the newest, 80 px further right, up to where a crowded belt's pieces wait)
    // and read back.
    bool FillBelt(int nPieces)
    {
        CPieceBelt& belt = g_PieceBelts[kMainBelt];
        belt.Fill();
        const int nFilled = belt.GetCount();
        if (nFilled < 1 || nPieces < nFilled)
            return false;
        const size_t nPieceBytes = 4 * kBeltPieceWords;
        std::vector<BYTE> block(belt.GetSaveSize() + (size_t)(nPieces - nFilled) * nPieceBytes);
        BYTE* pNewest = belt.Save(block.data(), block.data() + block.size());
        if (!pNewest)
            return false;
        pNewest -= nPieceBytes;
        for (int i = nFilled; i < nPieces; ++i, pNewest += nPieceBytes)
        {
            memcpy(pNewest + nPieceBytes, pNewest, nPieceBytes);
            const int x = std::min((int)RezFormat::GetU32(pNewest + 4 * 2) + 80, kBeltEntryCrowdedX);
            RezFormat::PutU32(pNewest + nPieceBytes + 4 * 2, (DWORD)x);
        }
        RezFormat::PutU32(block.data() + 4 * 1, (DWORD)nPieces);
        EmptyBelt();
        return belt.Load(block.data(), block.data() + block.size()) == block.data() + block.size();
    }
    // A SINGLE in every third empty cell, in a fixed scatter.
    void Scatter()
    {
        DWORD seed = 99;
        for (int nRow = 0; nRow < Grid().GetHeight(); ++nRow)
            for (int nColumn = 0; nColumn < Grid().GetWidth(); ++nColumn)
            {
                seed = seed * 1103515245u + 12345u;
                if ((seed >> 16) % 3 != 0 || Grid().GetCell(nColumn, nRow) != kCellEmpty)
                    continue;
                CPiece* pSingle = CreatePiece(PIECE_SINGLE);
                if (!m_pCar->PlacePiece(pSingle, PointX(nColumn), PointY(nRow), true, false))
                    DestroyPiece(pSingle);
            }
    }
    int BeltCount() const { return g_PieceBelts[kMainBelt].GetCount(); }
    int CarCount() const { return m_pVehicle->GetCarCount(); }
    int PercentFull() const { return m_pCar->GetPercentFull(); }
};

PlayFrameWorld* s_pWorld = nullptr;

// The window's swaps, counted just before each; the timed frames and the swaps they made;
// the swaps of the timed presents.
long s_nSwaps = 0;
long s_nFrames = 0;
long s_nFrameSwaps = 0;
long s_nPresentSwaps = 0;

void CountSwap(void*, int, int)
{
    s_nSwaps++;
}

// 200 frames are 5 s of game time: the car keeps loading throughout. Each frame waits for
// the driver to finish its upload and draw, so that the present is counted whole.
void BM_PlayFrame(benchmark::State& state)
{
    const long nSwapsBefore = s_nSwaps;
    for (auto _ : state)
    {
        s_pWorld->OneFrame();
        glFinish();
    }
    state.counters["belt"] = s_pWorld->BeltCount();
    s_nFrames += (long)state.iterations();
    s_nFrameSwaps += s_nSwaps - nSwapsBefore;
    state.counters["presents"] = (double)(s_nSwaps - nSwapsBefore);
}

// The frame's engine parts, each alone on the world the frames left: the logic pass, the
// fixed layer, the dynamic objects, the present (the view page's flip, which shows the
// back page in the window), and the back page's restore from the background page that
// ends a flip.
void BM_Part_Logics(benchmark::State& state)
{
    for (auto _ : state)
        g_pOrv->DoLogics(1);
}

void BM_Part_Fixed(benchmark::State& state)
{
    for (auto _ : state)
        g_pOrv->DrawFixed();
}

void BM_Part_Dynamics(benchmark::State& state)
{
    for (auto _ : state)
        g_pOrv->DrawDynamics();
}

void BM_Part_Present(benchmark::State& state)
{
    const long nSwapsBefore = s_nSwaps;
    for (auto _ : state)
    {
        g_pOrv->GetPageMgr()->GetViewPage()->Flip();
        glFinish();
    }
    s_nPresentSwaps += s_nSwaps - nSwapsBefore;
}

void BM_Part_Restore(benchmark::State& state)
{
    for (auto _ : state)
        g_pOrv->GetPageMgr()->RestorePage1FromPage2();
}

template <bool bZeroDraws> void ChooseNextOnCar(benchmark::State& state)
{
    static bool s_bScattered = false;
    if (!s_bScattered)
        s_pWorld->Scatter();
    s_bScattered = true;
    CNextPiece next;
    next.Clear();
    for (int nType = PIECE_BLOCKER; nType <= PIECE_ROCKET; ++nType)
        next.EnableType(nType);
    bench::CaseSources sources(s_pWorld);
    ZorRandSeed(kChooseSeed);
    if (bZeroDraws)
        ZorSetRandSource(ZeroDraw);
    for (auto _ : state)
    {
        next.ChooseNext();
        benchmark::DoNotOptimize(next.GetType());
    }
    state.counters["fill%"] = s_pWorld->PercentFull();
}

void BM_ChooseNext_Seeded(benchmark::State& state)
{
    ChooseNextOnCar<false>(state);
}

void BM_ChooseNext_TenTries(benchmark::State& state)
{
    ChooseNextOnCar<true>(state);
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bool bFullScreen = false;
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "--full-screen") != 0)
        {
            fprintf(stderr, "usage: %s [benchmark options] [--full-screen]\n", argv[0]);
            return 2;
        }
        bFullScreen = true;
    }
    if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    PlayFrameWorld world;
    s_pWorld = &world;
    if (!world.Start(bFullScreen))
    {
        fprintf(stderr, "the play screen did not reach a loading car\n");
        world.Stop();
        return 1;
    }
    printf("train of %d cars, %d pieces on the belt, a held piece over the loading car; %s\n", world.CarCount(),
           world.BeltCount(), bFullScreen ? "full screen on a 1920 x 1080 desktop" : "in a window");
    CGLPresenter::SetSwapHook(CountSwap, nullptr);
    bench::TimeReporter reporter;
    benchmark::RegisterBenchmark("BM_PageMemcpy", bench::PageMemcpy);
    // The processor time of the whole process: the driver's threads draw too.
    benchmark::RegisterBenchmark("BM_PlayFrame", BM_PlayFrame)->Iterations(200)->MeasureProcessCPUTime();
    static const char* const kParts[] = {"BM_Part_Logics", "BM_Part_Fixed", "BM_Part_Dynamics", "BM_Part_Present",
                                         "BM_Part_Restore"};
    benchmark::RegisterBenchmark(kParts[0], BM_Part_Logics)->Iterations(200);
    benchmark::RegisterBenchmark(kParts[1], BM_Part_Fixed);
    benchmark::RegisterBenchmark(kParts[2], BM_Part_Dynamics);
    benchmark::RegisterBenchmark(kParts[3], BM_Part_Present)->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark(kParts[4], BM_Part_Restore);
    // After the frames: the scatter fills the car the frames load.
    benchmark::RegisterBenchmark("BM_ChooseNext_Seeded", BM_ChooseNext_Seeded);
    benchmark::RegisterBenchmark("BM_ChooseNext_TenTries", BM_ChooseNext_TenTries);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double copy = reporter.Time("BM_PageMemcpy");
    if (copy > 0)
    {
        const double frame = reporter.Time("BM_PlayFrame");
        const double seeded = reporter.Time("BM_ChooseNext_Seeded");
        const double tries = reporter.Time("BM_ChooseNext_TenTries");
        const double present = reporter.Time("BM_Part_Present");
        printf("page copy:                  %.3f ms\n", copy * 1e3);
        printf("whole play frame:           %.3f ms = %.2f page copies with the present (goal: at most 25); "
               "%ld window swaps in %ld frames\n",
               frame * 1e3, frame / copy, s_nFrameSwaps, s_nFrames);
        printf("  processor, whole process: %.3f ms = %.2f page copies\n", reporter.CpuTime("BM_PlayFrame") * 1e3,
               reporter.CpuTime("BM_PlayFrame") / copy);
        printf("  present alone:            %.3f ms = %.2f page copies (processor, whole process: %.3f ms); "
               "%ld window swaps\n",
               present * 1e3, present / copy, reporter.CpuTime("BM_Part_Present") * 1e3, s_nPresentSwaps);
        printf("  frame less the present:   %.3f ms = %.2f page copies\n", (frame - present) * 1e3,
               (frame - present) / copy);
        double parts = 0;
        for (const char* pszPart : kParts)
        {
            const double part = reporter.Time(pszPart);
            parts += part;
            printf("  %-24s  %.3f ms = %.2f page copies\n", pszPart + 8, part * 1e3, part / copy);
        }
        // The play state's own update: the frame less its parts, which ran apart from it, so
        // a rough figure only.
        printf("  %-24s  %.3f ms = %.2f page copies\n", "rest (frame less parts)", (frame - parts) * 1e3,
               (frame - parts) / copy);
        printf("ChooseNext, seeded draws:   %.3f ms = %.2f page copies (goal: at most 12)\n", seeded * 1e3,
               seeded / copy);
        printf("ChooseNext, ten tries:      %.3f ms = %.2f page copies\n", tries * 1e3, tries / copy);
    }
    CGLPresenter::SetSwapHook(nullptr, nullptr);
    world.Stop();
    benchmark::Shutdown();
    // Frames that showed nothing in the window timed no present: the figures above do not
    // stand for a frame as the player sees it.
    if ((reporter.Time("BM_PlayFrame") > 0 && s_nFrameSwaps == 0) ||
        (reporter.Time("BM_Part_Present") > 0 && s_nPresentSwaps == 0))
    {
        fprintf(stderr, "the frames or the presents made no window swap: nothing was shown\n");
        return 1;
    }
    return 0;
}
