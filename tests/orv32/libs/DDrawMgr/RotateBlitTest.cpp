// Rotated, scaled and stretched 16-bit blits and thick lines, pixel by pixel: coverage,
// the 18.14 texture steps, keys, refusals and clipping.
#include "SurfTestSupport.h"

#include <cmath>
#include <limits>

namespace
{
const WORD kBack = 0xFFFF;

class RotateBlit : public SurfTest
{
protected:
    COffscreenSurf* Make16(int w, int h, WORD fill = kBack)
    {
        COffscreenSurf* p = MakeDepth(w, h, 16, 0x7C00, 0x3E0, 0x1F);
        Paint16(p, [fill](int, int) { return fill; });
        return p;
    }

    template <typename Fn>
    static void Paint16(CDirectSurf* p, Fn fn)
    {
        BYTE* pBits = (BYTE*)p->Lock(nullptr);
        ASSERT_NE(nullptr, pBits);
        for (int y = 0; y < p->GetHeight(); ++y)
            for (int x = 0; x < p->GetWidth(); ++x)
                ((WORD*)(pBits + y * p->GetPitch()))[x] = (WORD)fn(x, y);
        p->Unlock();
    }

    static std::vector<WORD> All16(CDirectSurf* p)
    {
        std::vector<WORD> v;
        BYTE* pBits = (BYTE*)p->Lock(nullptr);
        EXPECT_NE(nullptr, pBits);
        for (int y = 0; pBits && y < p->GetHeight(); ++y)
            for (int x = 0; x < p->GetWidth(); ++x)
                v.push_back(((WORD*)(pBits + y * p->GetPitch()))[x]);
        if (pBits)
            p->Unlock();
        return v;
    }

    // Source pixel (x, y) of a 64 x 64 source: x + 64 y.
    COffscreenSurf* Source64()
    {
        COffscreenSurf* p = Make16(64, 64);
        Paint16(p, [](int x, int y) { return x + 64 * y; });
        return p;
    }

    // Checks every pixel of pDst: fn(x, y) gives the expected pixel.
    template <typename Fn>
    static void ExpectPixels(CDirectSurf* pDst, Fn fn)
    {
        std::vector<WORD> all = All16(pDst);
        int nBad = 0;
        for (int y = 0; y < pDst->GetHeight(); ++y)
        {
            for (int x = 0; x < pDst->GetWidth(); ++x)
            {
                WORD want = (WORD)fn(x, y), got = all[(size_t)y * pDst->GetWidth() + x];
                if (want != got && ++nBad <= 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << "): want " << want << ", got " << got;
            }
        }
        EXPECT_EQ(0, nBad);
    }
};

// The quad spans 64 pixels with texture coordinates 0 to 63: each pixel steps 63/64 of a
// source pixel, (63 << 14) / 64 in 18.14.
const int kStep63of64 = (63 << 14) / 64;
int Along(int k)
{
    return (k * kStep63of64) >> 14;
}
int Back(int k)
{
    return ((63 << 14) - k * kStep63of64) >> 14;
}

TEST_F(RotateBlit, SixtyFourSquareAtZeroAndNinetyDegrees)
{
    COffscreenSurf* src = Source64();
    COffscreenSurf* dst = Make16(200, 200);
    EXPECT_EQ(1, dst->BltRotated(src, nullptr, 100, 100, 0.0f, FALSE, 0));
    // Rows and columns 68 to 131.
    ExpectPixels(dst, [](int x, int y) {
        bool bIn = x >= 68 && x <= 131 && y >= 68 && y <= 131;
        return bIn ? Along(x - 68) + 64 * Along(y - 68) : kBack;
    });

    // A quarter turn clockwise: the source's top row runs down the right column, its left
    // column along the bottom row.
    dst = Make16(200, 200);
    EXPECT_EQ(1, dst->BltRotated(src, nullptr, 100, 100, 90.0f, FALSE, 0));
    ExpectPixels(dst, [](int x, int y) {
        bool bIn = x >= 68 && x <= 131 && y >= 68 && y <= 131;
        return bIn ? Along(y - 68) + 64 * Back(x - 68) : kBack;
    });
    // At a scale of 1 the scaled form draws the same as the plain turn.
    COffscreenSurf* same = Make16(200, 200);
    EXPECT_EQ(1, same->BltRotatedScaled(src, nullptr, 100, 100, 90.0f, 1.0f, FALSE, 0));
    EXPECT_EQ(All16(dst), All16(same));
}

TEST_F(RotateBlit, ScaledStretchedAndKeyed)
{
    COffscreenSurf* src = Source64();
    // Half size: 32 x 32 about (20, 20), each pixel two source pixels on.
    COffscreenSurf* dst = Make16(40, 40);
    EXPECT_EQ(1, dst->BltScaled(src, nullptr, 20, 20, 0.5f, FALSE, 0));
    const int kHalfStep = (63 << 14) / 32;
    ExpectPixels(dst, [&](int x, int y) {
        bool bIn = x >= 4 && x < 36 && y >= 4 && y < 36;
        return bIn ? ((x - 4) * kHalfStep >> 14) + 64 * ((y - 4) * kHalfStep >> 14) : kBack;
    });

    // Source columns 0 to 3 of rows 0 to 1 stretched over 8 x 4 pixels at (10, 10).
    dst = Make16(30, 20);
    RECT rcSrc = Rc(0, 0, 3, 1);
    EXPECT_EQ(1, dst->BltStretched(src, &rcSrc, 10, 10, 18, 14, FALSE, 0));
    ExpectPixels(dst, [](int x, int y) {
        bool bIn = x >= 10 && x < 18 && y >= 10 && y < 14;
        int u = (x - 10) * ((3 << 14) / 8) >> 14, v = (y - 10) * ((1 << 14) / 4) >> 14;
        return bIn ? u + 64 * v : kBack;
    });

    // Keyed: source pixels of value 0 leave the destination as it was.
    dst = Make16(200, 200);
    EXPECT_EQ(1, dst->BltRotated(src, nullptr, 100, 100, 0.0f, TRUE, 0));
    EXPECT_EQ(kBack, All16(dst)[68 * 200 + 68]);
    EXPECT_EQ(1, All16(dst)[68 * 200 + 70]); // Along(2) = 1
}

TEST_F(RotateBlit, RefusedAndClippedDrawsStayInside)
{
    COffscreenSurf* src = Source64();
    COffscreenSurf* odd = Make16(100, 8, 5);
    COffscreenSurf* wide = Make(64, 64);
    COffscreenSurf* dst = Make16(50, 40);
    const std::vector<WORD> clean = All16(dst);
    RECT outside = Rc(0, 0, 64, 10);
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float kInf = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* name;
        CDirectSurf* pSrc;
        const RECT* pSrcRect;
        int cx, cy;
        float fAngle, fScale;
    } nothing[] = {
        {"source 100 wide", odd, nullptr, 25, 20, 0, 1},
        {"32-bit source", wide, nullptr, 25, 20, 0, 1},
        {"left of the destination", src, nullptr, -40, 20, 0, 1},
        {"below the destination", src, nullptr, 25, 200, 30, 1},
        {"source rectangle outside the source", src, &outside, 25, 20, 0, 1},
        {"angle not a number", src, nullptr, 25, 20, kNaN, 1},
        {"infinite scale", src, nullptr, 25, 20, 0, kInf},
        {"onto itself", dst, nullptr, 25, 20, 0, 1},
    };
    for (const auto& c : nothing)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(1, dst->BltRotatedScaled(c.pSrc, c.pSrcRect, c.cx, c.cy, c.fAngle, c.fScale, FALSE, 0));
        EXPECT_EQ(clean, All16(dst));
    }
    // A 32-bit destination is not drawn on.
    COffscreenSurf* page32 = Make(64, 64);
    EXPECT_EQ(1, page32->BltRotated(src, nullptr, 32, 32, 0, FALSE, 0));
    EXPECT_EQ(0u, At(page32, 32, 32));

    // Turned and enlarged past every edge: the whole surface is covered, nothing beyond.
    EXPECT_EQ(1, dst->BltRotatedScaled(src, nullptr, 25, 20, 30.0f, 4.0f, FALSE, 0));
    std::vector<WORD> all = All16(dst);
    for (WORD w : all)
        EXPECT_LT(w, 4096);

    // Rows from 4096 on are never drawn.
    COffscreenSurf* tall = Make16(2, 4100);
    EXPECT_EQ(1, tall->BltStretched(src, nullptr, 0, 0, 2, 4100, FALSE, 0));
    std::vector<WORD> column = All16(tall);
    EXPECT_NE(kBack, column[4095 * 2]);
    EXPECT_EQ(kBack, column[4096 * 2]);
}

TEST_F(RotateBlit, ThickLines)
{
    const WORD kInk = 0x1234;
    const struct
    {
        const char* name;
        int x1, y1, x2, y2, t;
        RECT clip;
        RECT filled; // right and bottom exclusive; empty: nothing
    } cases[] = {
        {"down", 10, 10, 10, 50, 4, Rc(0, 0, 64, 64), Rc(8, 10, 12, 50)},
        {"clipped left part", 10, 10, 10, 50, 4, Rc(0, 0, 10, 64), Rc(8, 10, 10, 50)},
        {"clipped rows", 10, 10, 10, 50, 4, Rc(0, 20, 64, 30), Rc(8, 20, 12, 30)},
        {"clip beyond the surface", 10, -20, 10, 100, 4, Rc(-100, -100, 1000, 1000), Rc(8, 0, 12, 64)},
        {"clipped away", 10, 10, 10, 50, 4, Rc(20, 0, 64, 64), Rc(0, 0, 0, 0)},
        {"no length", 10, 10, 10, 10, 4, Rc(0, 0, 64, 64), Rc(0, 0, 0, 0)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        COffscreenSurf* dst = Make16(64, 64);
        EXPECT_EQ(1, dst->DrawThickLine(c.x1, c.y1, c.x2, c.y2, c.t, kInk, c.clip.left, c.clip.top, c.clip.right,
                                        c.clip.bottom));
        ExpectPixels(dst, [&](int x, int y) {
            bool bIn = x >= c.filled.left && x < c.filled.right && y >= c.filled.top && y < c.filled.bottom;
            return bIn ? kInk : kBack;
        });
    }
    // A diagonal line stays a band of the given width around its axis.
    COffscreenSurf* dst = Make16(64, 64);
    dst->DrawThickLine(5, 5, 55, 55, 6, kInk, 0, 0, 64, 64);
    std::vector<WORD> all = All16(dst);
    EXPECT_EQ(kInk, all[30 * 64 + 30]);
    EXPECT_EQ(kBack, all[10 * 64 + 30]);
    EXPECT_EQ(kBack, all[2 * 64 + 2]);
}
} // namespace
