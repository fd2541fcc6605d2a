// Text drawing beside SDL2_ttf: a 2,000-character paragraph wrapped to a 780-pixel column
// and drawn onto an 800 x 600 32-bit page at 12, 18 and 28 points, with the same face.
// Ours measures, wraps and draws through the text renderer; SDL2_ttf renders the wrapped
// paragraph to a new surface (TTF_RenderUTF8_Blended_Wrapped) that is then blitted onto
// the page. After the run one line gives our time as a ratio of SDL2_ttf's (below 1 is
// faster). Needs no display.
#include "framework/CZorText.h"

#include "BenchTimes.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
const int kPageW = 800, kPageH = 600, kColumn = 780, kChars = 2000;
const int kSizes[] = {12, 18, 28};
const char* const kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Words of 2 to 9 letters from a fixed sequence, cut at kChars characters.
std::string Paragraph()
{
    std::string s;
    unsigned seed = 2024;
    while ((int)s.size() < kChars)
    {
        seed = seed * 1103515245u + 12345u;
        int n = 2 + (int)((seed >> 16) % 8);
        for (int i = 0; i < n; ++i)
        {
            seed = seed * 1103515245u + 12345u;
            s += (char)((i == 0 && (seed >> 20) % 5 == 0 ? 'A' : 'a') + (seed >> 16) % 26);
        }
        s += (seed >> 12) % 9 == 0 ? ". " : " ";
    }
    s.resize(kChars);
    return s;
}

struct Ours
{
    Ours() : page((size_t)kPageW * kPageH, 0xFF000000)
    {
        text.Init(nullptr, nullptr, nullptr, false);
        text.AddFont(kFace, "Sans", false, 0, true, false, 3000);
        image = {page.data(), kPageW, kPageH, kPageW, false};
    }
    CZorText text;
    std::vector<DWORD> page;
    ZorImage32 image;
};

void BM_Paragraph_Ours(benchmark::State& state)
{
    Ours ours;
    std::string para = Paragraph();
    for (auto _ : state)
    {
        for (int nSize : kSizes)
        {
            int l = 10, t = 10, r = 10 + kColumn, b = kPageH - 10;
            bool bOk = ours.text.Draw(&ours.image, para.c_str(), l, t, r, b, "Sans", 0, nSize * 64, 0xFFFFFF, 255, 0,
                                      0, 0, 0, 0, CZorText::kStyleTop | CZorText::kStyleLeft, 0);
            if (!bOk)
                state.SkipWithError("draw failed");
        }
        benchmark::DoNotOptimize(ours.page.data());
    }
}

void BM_Paragraph_SDL(benchmark::State& state)
{
    if (TTF_Init() != 0)
    {
        state.SkipWithError("TTF_Init failed");
        return;
    }
    std::vector<TTF_Font*> fonts;
    for (int nSize : kSizes)
        fonts.push_back(TTF_OpenFont(kFace, nSize));
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, kPageW, kPageH, 32, SDL_PIXELFORMAT_ARGB8888);
    std::string para = Paragraph();
    const SDL_Color white = {255, 255, 255, 255};
    for (auto _ : state)
    {
        for (TTF_Font* font : fonts)
        {
            SDL_Surface* text = font ? TTF_RenderUTF8_Blended_Wrapped(font, para.c_str(), white, kColumn) : nullptr;
            if (!text)
            {
                state.SkipWithError("render failed");
                break;
            }
            SDL_Rect at = {10, 10, 0, 0};
            SDL_BlitSurface(text, nullptr, page, &at);
            SDL_FreeSurface(text);
        }
        benchmark::DoNotOptimize(page->pixels);
    }
    SDL_FreeSurface(page);
    for (TTF_Font* font : fonts)
        if (font)
            TTF_CloseFont(font);
    TTF_Quit();
}

BENCHMARK(BM_Paragraph_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paragraph_SDL)->Unit(benchmark::kMillisecond);

// Our time over SDL2_ttf's for the paragraph.
void PrintRatio(const bench::TimeReporter& reporter)
{
    auto ours = reporter.Times().find("BM_Paragraph_Ours");
    double sdl = reporter.Time("BM_Paragraph_SDL");
    if (ours != reporter.Times().end() && sdl > 0)
        printf("ratio %-13s ours / SDL2_ttf = %.2f\n", "Paragraph", ours->second / sdl);
}
} // namespace

int main(int argc, char** argv)
{
    return bench::RunAndReport(argc, argv, PrintRatio);
}
