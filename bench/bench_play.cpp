// The search behind the next-piece choice: in the worst case (no clean fit anywhere) the
// choice tries every enabled type in four rotations at every cell of the loading car and
// counts the single holes each legal placement would add. Timed with the grid's own trial
// (no copy) and with a placement on a copy of the grid (the way the trial used to work),
// against one plain page copy (800 x 600 x 4 bytes) in the same run.
#include "game/play/cargo/CCarGrid.h"
#include "game/play/cargo/CPiece.h"

#include "BenchTimes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
const int kCell = 26, kColumns = 16, kRows = 12;

// A horizontal car's grid, a third of its cells taken in a fixed scatter.
const CCarGrid& LoadingGrid()
{
    static CCarGrid s_grid;
    static bool s_bMade = false;
    if (!s_bMade)
    {
        CCarGridDesc desc = {kCell, kCell, kRows, kColumns, 0, 0, 0, 0, kCell * kColumns, kCell * kRows};
        s_grid.Init(&desc, kCellEmpty);
        DWORD seed = 99;
        for (int x = 0; x < kColumns; ++x)
            for (int y = 0; y < kRows; ++y)
            {
                seed = seed * 1103515245u + 12345u;
                if ((seed >> 16) % 3 == 0)
                    s_grid.SetCell(x, y, PIECE_BLOCKER);
            }
        s_bMade = true;
    }
    return s_grid;
}

// The holes a placement adds, placed on a copy of the grid.
int CountNewSingleHolesByCopy(const CCarGrid& grid, const CPiece* pPiece, int x, int y)
{
    static CCarGrid s_grid;
    static CPiece s_piece;
    s_grid.CopyFrom(grid);
    if (!s_piece.InitOfType(pPiece->GetType(), false))
        return 0;
    s_piece.SetRotation(pPiece->GetRotation());
    const int nBefore = s_grid.CountSingleHoles();
    s_grid.PlacePiece(&s_piece, x, y, -1);
    return s_grid.CountSingleHoles() - nBefore;
}

// Every type 1..26, four rotations, every top-left cell; the trial at every legal one.
template <class Trial> int SearchEveryPlacement(Trial trial)
{
    const CCarGrid& grid = LoadingGrid();
    int nSum = 0;
    CPiece piece;
    for (int nType = PIECE_BLOCKER; nType <= PIECE_ROCKET; ++nType)
    {
        if (!piece.InitOfType(nType, false))
            continue;
        for (int r = 0; r < kPieceRotations; ++r, piece.Rotate())
        {
            const CPieceRotation* pRotation = piece.GetCurrentRotation();
            for (int row = 0; row < kRows; ++row)
                for (int column = 0; column < kColumns; ++column)
                {
                    const int x = column * kCell + kCell * pRotation->m_nWidth / 2;
                    const int y = row * kCell + kCell * pRotation->m_nHeight / 2;
                    if (grid.CanPlacePiece(&piece, x, y))
                        nSum += trial(grid, &piece, x, y);
                }
        }
    }
    return nSum;
}

void BM_ChoiceSearch_NoCopy(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchEveryPlacement(
            [](const CCarGrid& grid, const CPiece* p, int x, int y) { return grid.CountNewSingleHoles(p, x, y); }));
}

void BM_ChoiceSearch_GridCopies(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchEveryPlacement(CountNewSingleHolesByCopy));
}

const auto* const kPageCopy = benchmark::RegisterBenchmark("BM_PageMemcpy", bench::PageMemcpy);
BENCHMARK(BM_ChoiceSearch_NoCopy);
BENCHMARK(BM_ChoiceSearch_GridCopies);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double copy = reporter.Time("BM_PageMemcpy");
    const double ours = reporter.Time("BM_ChoiceSearch_NoCopy");
    const double before = reporter.Time("BM_ChoiceSearch_GridCopies");
    const int nSame = SearchEveryPlacement(
                          [](const CCarGrid& g, const CPiece* p, int x, int y) { return g.CountNewSingleHoles(p, x, y); }) ==
                      SearchEveryPlacement(CountNewSingleHolesByCopy);
    if (copy > 0)
    {
        printf("worst-case choice search, no copy:   %.3f ms = %.2f page copies (goal: at most 12)\n", ours * 1e3,
               ours / copy);
        printf("worst-case choice search, copies:    %.3f ms = %.2f page copies\n", before * 1e3, before / copy);
        printf("same answers: %s\n", nSame ? "yes" : "NO");
    }
    benchmark::Shutdown();
    return 0;
}
