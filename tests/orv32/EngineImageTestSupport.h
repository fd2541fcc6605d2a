// Shared fixture of the engine tests: an engine on the memory display (800 x 600, 32 bits,
// windowed, no sound) over a hidden window, small pictures encoded in the test, folder
// archives written to a temporary folder, and page pixels read back.
#pragma once

#include "lib/ImageKit/CKitImage.h"
#include "orv32/CDynamicMgr.h"
#include "orv32/CFixedMgr.h"
#include "orv32/CImage.h"
#include "orv32/CImageMgr.h"
#include "orv32/CImageSet.h"
#include "orv32/CLogic.h"
#include "orv32/CLogicMgr.h"
#include "orv32/COrv.h"
#include "orv32/CPageMgr.h"
#include "orv32/CVirtPage.h"
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"
#include "orv32/libs/DDrawMgr/IDirectDraw.h"
#include "platform/WinWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

const int kPageWidth = 800;
const int kPageHeight = 600;

// A picture of 0x00RRGGBB colours, row by row from the top.
struct TestPicture
{
    int nWidth;
    int nHeight;
    std::vector<DWORD> colours;

    DWORD At(int x, int y) const { return colours[(size_t)y * nWidth + x]; }
};

// Every pixel a colour of its own: red from x, green from y, blue fixed.
inline TestPicture GradientPicture(int w, int h)
{
    TestPicture pic{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pic.colours.push_back((DWORD)((x * 8 + 7) << 16 | (y * 8 + 7) << 8 | 0x40));
    return pic;
}

inline TestPicture SolidPicture(int w, int h, DWORD dwColour)
{
    return TestPicture{w, h, std::vector<DWORD>((size_t)w * h, dwColour)};
}

inline std::vector<BYTE> ToVector(const CArray<BYTE>& bytes)
{
    std::vector<BYTE> v((size_t)bytes.GetSize());
    for (int n = 0; n < bytes.GetSize(); ++n)
        v[(size_t)n] = bytes.GetAt(n);
    return v;
}

// The picture as a 24-bit PNG (bJpeg: a JPEG of quality 100).
inline std::vector<BYTE> EncodePicture(const TestPicture& pic, bool bJpeg = false)
{
    CKitImage kit;
    EXPECT_TRUE(kit.Create((DWORD)pic.nWidth, (DWORD)pic.nHeight, 24));
    for (int y = 0; y < pic.nHeight; ++y)
    {
        BYTE* pRow = kit.GetBits((DWORD)(pic.nHeight - 1 - y));
        for (int x = 0; x < pic.nWidth; ++x)
        {
            DWORD c = pic.At(x, y);
            pRow[x * 3] = (BYTE)c;
            pRow[x * 3 + 1] = (BYTE)(c >> 8);
            pRow[x * 3 + 2] = (BYTE)(c >> 16);
        }
    }
    CArray<BYTE> out;
    EXPECT_TRUE(bJpeg ? kit.EncodeJpeg(out, 100) : kit.EncodePng(out));
    return ToVector(out);
}

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DDHostMode display = {kPageWidth, kPageHeight, 60};
        IDirectDraw::SetMemoryDisplay(&display);
        m_hWnd = CreateHostWindow("engine test", WINDOWPOS_HOST_CHOICE, WINDOWPOS_HOST_CHOICE, kPageWidth,
                                  kPageHeight);
        ASSERT_NE(nullptr, m_hWnd);
        StartEngine(0);
        m_dir = std::filesystem::path(::testing::TempDir()) /
                ("orv32-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }

    void TearDown() override
    {
        m_pScratch = nullptr; // the display device deletes it
        m_orv.Term();
        DestroyWindow(m_hWnd);
        IDirectDraw::SetMemoryDisplay(nullptr);
        CImage::SetColorKey(0);
        ResetEngineFrameTime();
        std::filesystem::remove_all(m_dir);
    }

    // (Re)starts the engine with these flags besides windowed and without sound.
    void StartEngine(DWORD dwFlags)
    {
        m_pScratch = nullptr;
        ASSERT_EQ(1, m_orv.Init(m_hWnd, kPageWidth, kPageHeight, 32, ORVF_WINDOWED | ORVF_NOSOUND | dwFlags));
    }

    CImageMgr* Images() { return m_orv.GetImageMgr(); }
    CVirtPage* Page1() { return m_orv.GetPageMgr()->GetVirtPage1(); }
    CVirtPage* Page2() { return m_orv.GetPageMgr()->GetVirtPage2(); }

    // A frame of the set from a PNG of the picture.
    CImage* AddPicture(const char* pszSet, int nFrame, const TestPicture& pic)
    {
        std::vector<BYTE> png = EncodePicture(pic);
        return Images()->AddFrameFromMemory(png.data(), IMAGE_CODE_PNG, pszSet, nFrame, (DWORD)png.size());
    }

    // The page pixel's red, green and blue, copied out first: the saved background is a
    // render target, whose lock hands out an empty overlay instead of its pixels.
    DWORD Pixel(CVirtPage* pPage, int x, int y)
    {
        if (!m_pScratch)
            m_pScratch = m_orv.GetDirectDrawMgr()->CreateOffscreenSurface(1, 1, 32, 0, IMAGE_NO_COLORKEY);
        RECT rc = {x, y, x + 1, y + 1};
        EXPECT_EQ(0, m_pScratch->BltFast(0, 0, pPage->GetSurface(), &rc, DDBLTFAST_WAIT));
        DWORD* pBits = (DWORD*)m_pScratch->Lock(nullptr);
        EXPECT_NE(nullptr, pBits);
        if (!pBits)
            return 0xDEADBEEF;
        DWORD v = pBits[0] & 0x00FFFFFF;
        m_pScratch->Unlock();
        return v;
    }

    // Writes a file under the test's folder, creating folders on the way.
    void WriteFile(const std::string& relPath, const std::vector<BYTE>& bytes)
    {
        std::filesystem::path path = m_dir / relPath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    }

    HWND m_hWnd = nullptr;
    CDirectSurf* m_pScratch = nullptr;
    COrv m_orv;
    std::filesystem::path m_dir;
};
