// Image decoding into 32-bit surfaces beside SDL2_image on the same files: 100 PNG and 100
// JPEG images of 256 x 256 decoded from memory. Ours goes through the surface loaders
// (kit decode, then the conversion into the surface); theirs through IMG_Load_RW and a
// conversion to ARGB8888. PNG runs twice: opaque pictures, and pictures with alpha kept
// (as the game keeps it). After the run one line per pair gives our time as a ratio of
// theirs (below 1 is faster). Needs no display.
#include "lib/ImageKit/CKitImage.h"
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/CDirectSurfCustomImageDecoderBase.h"
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"
#include "orv32/libs/DDrawMgr/IDirectDraw.h"

#include "BenchTimes.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
const int kSide = 256, kImages = 100, kJpegQuality = 90;

typedef std::vector<BYTE> Bytes;

// Picture n: smooth gradients with some noise, like drawn artwork; alpha fades to the edge.
void PaintPicture(CKitImage& image, int n, bool bAlpha)
{
    image.Create(kSide, kSide, 24);
    if (bAlpha)
        image.AlphaCreate();
    DWORD seed = 977u * (DWORD)(n + 1);
    for (int y = 0; y < kSide; ++y)
    {
        BYTE* p = image.GetBits(y);
        for (int x = 0; x < kSide; ++x, p += 3)
        {
            seed = seed * 1103515245u + 12345u;
            int noise = (int)((seed >> 16) & 15);
            p[0] = (BYTE)(x + n * 3 + noise);
            p[1] = (BYTE)(y * 2 + noise);
            p[2] = (BYTE)((x ^ y) + n);
            if (bAlpha)
            {
                int dx = x - kSide / 2, dy = y - kSide / 2;
                int d = dx * dx + dy * dy;
                image.AlphaSet(x, y, d > 120 * 120 ? 0 : d > 100 * 100 ? 128 : 255);
            }
        }
    }
}

Bytes Encode(int n, bool bPng, bool bAlpha)
{
    CKitImage image;
    PaintPicture(image, n, bAlpha);
    CArray<BYTE> out;
    if (bPng)
        image.EncodePng(out);
    else
        image.EncodeJpeg(out, kJpegQuality);
    Bytes v(out.GetSize());
    if (!v.empty())
        memcpy(v.data(), &out[0], v.size());
    return v;
}

const std::vector<Bytes>& Files(int nKind)
{
    static std::vector<Bytes> files[3];
    if (files[nKind].empty())
        for (int i = 0; i < kImages; ++i)
            files[nKind].push_back(Encode(i, nKind != 2, nKind == 1));
    return files[nKind];
}

enum Kind
{
    kPngOpaque = 0,
    kPngAlpha = 1,
    kJpeg = 2,
};

void Ours(benchmark::State& state, int nKind)
{
    const std::vector<Bytes>& files = Files(nKind);
    IDirectDraw dd;
    CDirectDrawMgr mgr;
    mgr.UseDirectDraw(&dd);
    g_bPngAlpha = nKind == kPngAlpha;
    int nType = nKind == kJpeg ? DIRSURF_IMAGE_JPG : DIRSURF_IMAGE_PNG;
    for (auto _ : state)
    {
        for (const Bytes& f : files)
        {
            COffscreenSurf* p = mgr.CreateOffscreenSurfaceFromMemory(f.data(), nType, (DWORD)f.size(), 0, 0xFFFFFFFF);
            if (!p)
            {
                state.SkipWithError("decode failed");
                return;
            }
            mgr.DeleteSurface(p);
        }
    }
    g_bPngAlpha = false;
}

void Theirs(benchmark::State& state, int nKind)
{
    const std::vector<Bytes>& files = Files(nKind);
    for (auto _ : state)
    {
        for (const Bytes& f : files)
        {
            SDL_Surface* p = IMG_Load_RW(SDL_RWFromConstMem(f.data(), (int)f.size()), 1);
            SDL_Surface* q = p ? SDL_ConvertSurfaceFormat(p, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
            if (!q)
            {
                state.SkipWithError(IMG_GetError());
                return;
            }
            SDL_FreeSurface(q);
            SDL_FreeSurface(p);
        }
    }
}

void BM_PngOpaque_Ours(benchmark::State& s) { Ours(s, kPngOpaque); }
void BM_PngOpaque_SDLImage(benchmark::State& s) { Theirs(s, kPngOpaque); }
void BM_PngAlpha_Ours(benchmark::State& s) { Ours(s, kPngAlpha); }
void BM_PngAlpha_SDLImage(benchmark::State& s) { Theirs(s, kPngAlpha); }
void BM_Jpeg_Ours(benchmark::State& s) { Ours(s, kJpeg); }
void BM_Jpeg_SDLImage(benchmark::State& s) { Theirs(s, kJpeg); }
BENCHMARK(BM_PngOpaque_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngOpaque_SDLImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngAlpha_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngAlpha_SDLImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Jpeg_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Jpeg_SDLImage)->Unit(benchmark::kMillisecond);

// Our decoding time over SDL2_image's for each picture.
void PrintRatios(const bench::TimeReporter& reporter)
{
    for (const char* pszPair : {"PngOpaque", "PngAlpha", "Jpeg"})
    {
        const std::map<std::string, double>& times = reporter.Times();
        auto ours = times.find(std::string("BM_") + pszPair + "_Ours");
        auto theirs = times.find(std::string("BM_") + pszPair + "_SDLImage");
        if (ours == times.end() || theirs == times.end() || theirs->second <= 0)
            continue;
        printf("ratio %-10s ours / SDL2_image = %.2f\n", pszPair, ours->second / theirs->second);
    }
}
} // namespace

int main(int argc, char** argv)
{
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    int nResult = bench::RunAndReport(argc, argv, PrintRatios);
    IMG_Quit();
    return nResult;
}
