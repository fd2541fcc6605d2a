// Shared fixture of the drawing-surface tests: a display manager over a device of its
// own (no window), off-screen surfaces made directly, pixel read and write through locks,
// and a recorder of reported device failures.
#pragma once

#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"
#include "orv32/libs/DDrawMgr/DDReportError.h"
#include "orv32/libs/DDrawMgr/DDSimd.h"
#include "orv32/libs/DDrawMgr/IDirectDraw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

class SurfTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_mgr.UseDirectDraw(&m_dd);
        DDSetReportCallback(&SurfTest::OnReport, this);
        CDirectSurf::ScriptSurfaceLost(0);
        CDirectDrawMgr::SetRestoreHandler(nullptr);
    }

    void TearDown() override
    {
        DDSetReportCallback(nullptr, nullptr);
        CDirectSurf::ScriptSurfaceLost(0);
        CDirectDrawMgr::SetRestoreHandler(nullptr);
        m_surfaces.clear(); // before the device goes
    }

    // An off-screen surface of the display's depth without a colour key, owned here.
    COffscreenSurf* Make(int w, int h, DWORD dwKey = 0xFFFFFFFF)
    {
        COffscreenSurf* p = new COffscreenSurf;
        m_surfaces.emplace_back(p);
        EXPECT_EQ(1, p->Create(&m_mgr, w, h, 0, 0, dwKey));
        return p;
    }

    // A plain memory surface of another depth (8, 16 or 24 bits) with the given masks:
    // the back end keeps such surfaces for the converters and the 16-bit blends.
    COffscreenSurf* MakeDepth(int w, int h, int nBits, DWORD dwRed = 0, DWORD dwGreen = 0, DWORD dwBlue = 0)
    {
        DDSURFACEDESC desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.dwWidth = (DWORD)w;
        desc.dwHeight = (DWORD)h;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        desc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
        desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
        desc.ddpfPixelFormat.dwRGBBitCount = (DWORD)nBits;
        desc.ddpfPixelFormat.dwRBitMask = dwRed;
        desc.ddpfPixelFormat.dwGBitMask = dwGreen;
        desc.ddpfPixelFormat.dwBBitMask = dwBlue;
        COffscreenSurf* p = new COffscreenSurf;
        m_surfaces.emplace_back(p);
        EXPECT_EQ(1, p->CreateFromDesc(&m_mgr, &desc));
        EXPECT_EQ(nBits, p->GetBitsPerPixel());
        return p;
    }

    // The bytes of row y (GetRowLength bytes) of any surface.
    static std::vector<BYTE> RowBytes(CDirectSurf* p, int y)
    {
        std::vector<BYTE> row;
        BYTE* pBits = (BYTE*)p->Lock(nullptr);
        EXPECT_NE(nullptr, pBits);
        if (pBits)
        {
            BYTE* r = pBits + (ptrdiff_t)y * p->GetPitch();
            row.assign(r, r + p->GetRowLength());
            p->Unlock();
        }
        return row;
    }

    // Overwrites row y of any surface with the given bytes.
    static void SetRowBytes(CDirectSurf* p, int y, const std::vector<BYTE>& bytes)
    {
        BYTE* pBits = (BYTE*)p->Lock(nullptr);
        ASSERT_NE(nullptr, pBits);
        memcpy(pBits + (ptrdiff_t)y * p->GetPitch(), bytes.data(), bytes.size());
        p->Unlock();
    }

    static DWORD At(CDirectSurf* p, int x, int y)
    {
        DWORD* pBits = (DWORD*)p->Lock(nullptr);
        EXPECT_NE(nullptr, pBits);
        if (!pBits)
            return 0xDEADBEEF;
        DWORD v = pBits[y * (p->GetPitch() / 4) + x];
        p->Unlock();
        return v;
    }

    static void Poke(CDirectSurf* p, int x, int y, DWORD v)
    {
        DWORD* pBits = (DWORD*)p->Lock(nullptr);
        ASSERT_NE(nullptr, pBits);
        pBits[y * (p->GetPitch() / 4) + x] = v;
        p->Unlock();
    }

    // Every pixel := fn(x, y).
    template <typename Fn>
    static void Paint(CDirectSurf* p, Fn fn)
    {
        DWORD* pBits = (DWORD*)p->Lock(nullptr);
        ASSERT_NE(nullptr, pBits);
        for (int y = 0; y < p->GetHeight(); ++y)
            for (int x = 0; x < p->GetWidth(); ++x)
                pBits[y * (p->GetPitch() / 4) + x] = fn(x, y);
        p->Unlock();
    }

    static RECT Rc(int l, int t, int r, int b)
    {
        RECT rc = {l, t, r, b};
        return rc;
    }

    static void OnReport(void* pUser, const char*, int, HRESULT hr) { ((SurfTest*)pUser)->m_reports.push_back(hr); }

    IDirectDraw m_dd;
    CDirectDrawMgr m_mgr;
    std::vector<std::unique_ptr<CDirectSurf>> m_surfaces;
    std::vector<HRESULT> m_reports;
};

// The surface tests run once per row-kernel level, the test's parameter; the widest level
// is back in place after each.
class SurfSimdTest : public SurfTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        SurfTest::SetUp();
        DDSetSimdLevel(GetParam());
    }
    void TearDown() override
    {
        DDSetSimdLevel(kSimdAvx2);
        SurfTest::TearDown();
    }
};

// Names a SurfSimdTest instance by its level.
inline std::string SimdLevelName(const ::testing::TestParamInfo<int>& info)
{
    return info.param == kSimdAvx2 ? "Wide" : info.param == kSimdSse2 ? "Sse2" : "Portable";
}
