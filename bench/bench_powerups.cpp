// The spawn check of the power-ups in its worst case: the newest belt piece's type reaches
// no empty cell of the loading car (a checkerboard of single holes), so every one of the 99
// probes is tried in four rotations at every position of the grid. Timed with the grid's own
// cover test (no copy) and with a placement on a copy of the grid at every position (the
// way the search used to work), against one plain page copy (800 x 600 x 4 bytes).
#include "game/play/cargo/CCarGrid.h"
#include "game/play/cargo/CNextPiece.h"
#include "game/play/cargo/CPiece.h"
#include "game/play/powerups/CPowerupMgr.h"
#include "lib/ZorStd/ZorRand.h"

#include "BenchTimes.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace
{
const int kCell = 26, kColumns = 16, kRows = 12;
const DWORD kSeed = 4711;

// A horizontal car's grid whose empty cells are all single holes.
const CCarGrid& CheckerGrid()
{
    static CCarGrid s_grid;
    static bool s_bMade = false;
    if (!s_bMade)
    {
        CCarGridDesc desc = {kCell, kCell, kRows, kColumns, 0, 0, 0, 0, kCell * kColumns, kCell * kRows};
        s_grid.Init(&desc, kCellEmpty);
        for (int x = 0; x < kColumns; ++x)
            for (int y = 0; y < kRows; ++y)
                if ((x + y) % 2)
                    s_grid.SetCell(x, y, PIECE_BLOCKER);
        g_NextPiece.Init();
        s_bMade = true;
    }
    return s_grid;
}

// Whether a placement covers the cell, each position tried on a copy of the grid.
bool CanCoverCellByCopy(const CCarGrid& grid, CPiece* pPiece, int x, int y)
{
    static CCarGrid s_copy;
    for (int py = 0; py < grid.GetPixelHeight(); py += grid.GetPitchY())
        for (int px = 0; px < grid.GetPixelWidth(); px += grid.GetPitchX())
        {
            s_copy.CopyFrom(grid);
            if (!s_copy.CanPlacePiece(pPiece, px, py))
                continue;
            s_copy.PlacePiece(pPiece, px, py, -1);
            if (s_copy.GetCell(x, y) == (DWORD)pPiece->GetType() && grid.GetCell(x, y) == kCellEmpty)
                return true;
        }
    return false;
}

// The search as it used to run: the same probes and rotations over copies.
bool FindSpawnCellByCopy(const CCarGrid& grid, int* pColumn, int* pRow)
{
    CPiece* pPiece = CreatePieceRotated(g_NextPiece.GetType(), g_NextPiece.GetRotation());
    bool bFound = false;
    for (int nTry = 0; pPiece && nTry < 99 && !bFound; ++nTry)
    {
        int x, y;
        if (!grid.FindRandomEmptyCell(&x, &y))
            break;
        for (int r = 0; r < kPieceRotations && !bFound; ++r)
        {
            if (CanCoverCellByCopy(grid, pPiece, x, y))
            {
                *pColumn = x;
                *pRow = y;
                bFound = true;
            }
            else
                pPiece->Rotate();
        }
    }
    DestroyPiece(pPiece);
    return bFound;
}

int Answer(bool bFound, int nColumn, int nRow)
{
    return bFound ? nColumn * 100 + nRow : -1;
}

void BM_SpawnSearch_NoCopy(benchmark::State& state)
{
    const CCarGrid& grid = CheckerGrid();
    for (auto _ : state)
    {
        ZorRandSeed(kSeed);
        int c = -1, r = -1;
        benchmark::DoNotOptimize(g_PowerupMgr.FindSpawnCell(grid, &c, &r));
    }
}

void BM_SpawnSearch_GridCopies(benchmark::State& state)
{
    const CCarGrid& grid = CheckerGrid();
    for (auto _ : state)
    {
        ZorRandSeed(kSeed);
        int c = -1, r = -1;
        benchmark::DoNotOptimize(FindSpawnCellByCopy(grid, &c, &r));
    }
}

const auto* const kPageCopy = benchmark::RegisterBenchmark("BM_PageMemcpy", bench::PageMemcpy);
BENCHMARK(BM_SpawnSearch_NoCopy);
BENCHMARK(BM_SpawnSearch_GridCopies);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double copy = reporter.Time("BM_PageMemcpy");
    const double ours = reporter.Time("BM_SpawnSearch_NoCopy");
    const double before = reporter.Time("BM_SpawnSearch_GridCopies");
    // The same answers and the same draws: both runs from one seed, then one more draw each.
    const CCarGrid& grid = CheckerGrid();
    int c1 = -1, r1 = -1, c2 = -1, r2 = -1;
    ZorRandSeed(kSeed);
    const int nOurs = Answer(g_PowerupMgr.FindSpawnCell(grid, &c1, &r1), c1, r1);
    const INT nNextOurs = ZorRand();
    ZorRandSeed(kSeed);
    const int nBefore = Answer(FindSpawnCellByCopy(grid, &c2, &r2), c2, r2);
    const INT nNextBefore = ZorRand();
    if (copy > 0)
    {
        printf("worst-case spawn search, no copy:   %.3f ms = %.2f page copies (goal: at most 6)\n", ours * 1e3,
               ours / copy);
        printf("worst-case spawn search, copies:    %.3f ms = %.2f page copies\n", before * 1e3, before / copy);
        printf("same answers and draws: %s\n", nOurs == nBefore && nNextOurs == nNextBefore ? "yes" : "NO");
    }
    benchmark::Shutdown();
    return 0;
}
