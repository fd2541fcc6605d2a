// Run-length PID pictures: loaded as such from header flag 0x20 when the view is 16 bits,
// drawn on a 16-bit page with the same placement, clipping and mirroring as surface
// pictures.

#include "ImageEngineTestSupport.h"

#include "orv32/CViewPage.h"
#include "orv32/CVisual.h"
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"
#include "orv32/libs/DDrawMgr/CPidImage.h"
#include "orv32/libs/DDrawMgr/PidFormat.h"

namespace
{
// The picture is 16 by 6. The visual is placed at the picture's centre, so a draw at (100 + kW /
// 2, 100 + kH / 2) = (108, 103) puts the top-left pixel at (100, 100), and the check at (100 + x,
// 100 + y) lines up with it.
const int kW = 16, kH = 6;

class RunLengthImageTest : public ImageEngineTest
{
protected:
    void SetUp() override
    {
        ImageEngineTest::SetUp();
        // The view page is made 16 bits deep before any test body loads a picture. The PID loads
        // in the tests come after SetUp, so they see this depth.
        ASSERT_EQ(1, m_orv.GetPageMgr()->GetViewPage()->Resize(kPageWidth, kPageHeight, 16));
        DDSURFACEDESC desc = {};
        desc.dwSize = sizeof(desc);
        // This is a plain offscreen surface with an explicit 5-6-5 RGB format. Draws land on
        // memory the test can lock and read back as 16-bit words.
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.dwWidth = kPageWidth;
        desc.dwHeight = kPageHeight;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        desc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
        desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
        desc.ddpfPixelFormat.dwRGBBitCount = 16;
        desc.ddpfPixelFormat.dwRBitMask = 0xF800;
        desc.ddpfPixelFormat.dwGBitMask = 0x07E0;
        desc.ddpfPixelFormat.dwBBitMask = 0x001F;
        m_pSurface16 = m_orv.GetDirectDrawMgr()->CreateOffscreenSurfaceFromDesc(&desc);
        ASSERT_NE(nullptr, m_pSurface16);
        // Attach returns 1 on success. After this, every draw to m_page16 writes into
        // m_pSurface16.
        ASSERT_EQ(1, m_page16.Attach(m_pSurface16));
    }

    // A kW x kH picture of palette indexes 1.. with a palette, offsets and extra flags.
    static std::vector<BYTE> MakePid(LONG nXOffset, LONG nYOffset, DWORD dwExtraFlags)
    {
        // Each pixel holds its own palette index, from 1 up to 96, so neighbouring pixels never
        // share an index.
        BYTE aPixels[kW * kH];
        for (int n = 0; n < kW * kH; ++n)
            aPixels[n] = (BYTE)(n + 1);
        BYTE aPalette[768];
        for (int n = 0; n < 256; ++n)
        {
            // The three components move differently with the index. For example, index 1 gives (2,
            // 254, 5) and index 2 gives (4, 253, 10). In 5-6-5 these differ in blue (0 against 1),
            // which keeps neighbours distinct after conversion.
            aPalette[n * 3] = (BYTE)(n * 2);
            aPalette[n * 3 + 1] = (BYTE)(255 - n);
            aPalette[n * 3 + 2] = (BYTE)(n * 5);
        }
        CArray<BYTE> coded, file;
        // Both helpers' failures are recorded as test failures, but the function still returns
        // whatever bytes it has.
        EXPECT_TRUE(PidEncodeRuns(aPixels, kW, kH, -1, coded));
        std::vector<BYTE> runs = ToVector(coded);
        EXPECT_TRUE(PidBuildFile(true, kW, kH, nXOffset, nYOffset, -1, runs.data(), (DWORD)runs.size(), aPalette, file));
        std::vector<BYTE> pid = ToVector(file);
        // Extra flags are ORed into the built header afterwards. Only the low byte of dwExtraFlags
        // survives the cast, so only flags that fit the byte at IMAGE_HEADER_FLAGS_OFFSET can be
        // added this way.
        pid[IMAGE_HEADER_FLAGS_OFFSET] |= (BYTE)dwExtraFlags;
        return pid;
    }

    WORD Pixel16(int x, int y)
    {
        // The surface is locked once per pixel read. The row stride comes from GetPitch in bytes,
        // halved for WORD indexing, so padding at the end of a row is skipped. 0xDEAD is returned
        // only after the failed lock is already recorded.
        WORD* pBits = (WORD*)m_pSurface16->Lock(nullptr);
        EXPECT_NE(nullptr, pBits);
        if (!pBits)
            return 0xDEAD;
        WORD v = pBits[(size_t)y * (m_pSurface16->GetPitch() / 2) + x];
        m_pSurface16->Unlock();
        return v;
    }

    CDirectSurf* m_pSurface16 = nullptr;
    CVirtPage m_page16{&m_orv, 5, 0};
    CVisual m_visual;
};

TEST_F(RunLengthImageTest, HeaderFlagsGiveRunLengthPictureWithDrawModeAndOffsets)
{
    std::vector<BYTE> pid = MakePid(5, -3, IMAGE_PIDF_DRAWMODE2);
    CImage* pImage = Images()->AddFrameFromMemory(pid.data(), IMAGE_CODE_PID, "RL", 0, (DWORD)pid.size());
    ASSERT_NE(nullptr, pImage);
    EXPECT_TRUE(pImage->HasRunLengthImage());
    EXPECT_EQ(nullptr, pImage->GetSurface());
    EXPECT_EQ(PID_DRAW_LOOKUP, pImage->GetRunLengthDrawMode());
    EXPECT_EQ(5, pImage->GetOffsetX());
    EXPECT_EQ(-3, pImage->GetOffsetY());
    EXPECT_EQ((DWORD)IMAGE_FASTBLIT_KEYED, pImage->GetFastBlitFlags());

    // The draw mode's value: the table the table modes read; refused for none, and on a
    // picture that is no run-length one.
    static const BYTE s_abTable[256] = {};
    // SetRunLengthModeValue keeps the pointer itself: GetDrawTable hands back the same address.
    // That is why the table and its bytes are static and outlive the picture.
    const PidDrawTable table = {0, sizeof(s_abTable), s_abTable};
    EXPECT_EQ(0, pImage->SetRunLengthModeValue(nullptr));
    EXPECT_EQ(1, pImage->SetRunLengthModeValue(&table));
    EXPECT_EQ(&table, pImage->GetRunLengthImage()->GetDrawTable());
    CImage* pSurfacePicture = AddPicture("SURFACE", 0, SolidPicture(2, 2, 0x123456));
    ASSERT_NE(nullptr, pSurfacePicture);
    // A picture loaded as a surface has no run-length image, so there is nothing to take the
    // value.
    EXPECT_EQ(0, pSurfacePicture->SetRunLengthModeValue(&table));

    // Truncated after the header words: refused, nothing read past the end.
    for (size_t nSize : {(size_t)8, (size_t)22, pid.size() - 1})
    {
        // Each prefix of the good file is loaded as frame 1. The last size drops only the final
        // byte, so even a file one byte short must be refused.
        std::vector<BYTE> cut(pid.begin(), pid.begin() + (long)nSize);
        EXPECT_EQ(nullptr, Images()->AddFrameFromMemory(cut.data(), IMAGE_CODE_PID, "RL", 1, (DWORD)cut.size()))
            << nSize;
    }
}

TEST_F(RunLengthImageTest, ClipsAndMirrorsLikeSurfacePictures)
{
    std::vector<BYTE> pid = MakePid(0, 0, 0);
    CImage* pImage = Images()->AddFrameFromMemory(pid.data(), IMAGE_CODE_PID, "RL", 0, (DWORD)pid.size());
    ASSERT_NE(nullptr, pImage);
    ASSERT_TRUE(pImage->HasRunLengthImage());

    // The reference: the whole picture drawn plainly.
    m_pSurface16->Fill(0);
    // This reference draw uses no flags. Its pixels become the expected values for every clipped
    // and mirrored case below.
    m_visual.Setup(&m_orv, 0, 100 + kW / 2, 100 + kH / 2, 0, 0);
    pImage->Draw(&m_visual, &m_page16);
    // An nState of 0 means the picture was drawn. A value of -1 would mean nothing reached the
    // page.
    ASSERT_EQ(0, m_visual.GetDrawRecord().nState);
    std::vector<WORD> ref;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            ref.push_back(Pixel16(100 + x, 100 + y));
    // If the first two reference pixels matched, a mirrored draw could look identical to a plain
    // one, and the cases would prove nothing.
    ASSERT_NE(ref[0], ref[1]);

    struct Case
    {
        const char* pszWhat;
        int nLeft, nTop;
        DWORD dwFlags;
    };
    // Each case pushes part of the picture off one edge. For example, with "left edge mirrored" at
    // nLeft = -10, only page columns 0 to 5 show. Page column 0 must hold source column kW - 1 -
    // 10 = 5.
    const Case cases[] = {
        {"left edge", -10, 50, 0},
        {"left edge mirrored", -10, 50, DRAWF_MIRRORX},
        {"right edge mirrored", kPageWidth - 5, 50, DRAWF_MIRRORX},
        {"top edge flipped", 50, -4, DRAWF_MIRRORY},
        {"bottom edge mirrored and flipped", 50, kPageHeight - 2, DRAWF_MIRRORX | DRAWF_MIRRORY},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        m_pSurface16->Fill(0);
        m_visual.Setup(&m_orv, 0, c.nLeft + kW / 2, c.nTop + kH / 2, c.dwFlags, 0);
        pImage->Draw(&m_visual, &m_page16);
        EXPECT_EQ(0, m_visual.GetDrawRecord().nState);
        bool bMirrorX = (c.dwFlags & DRAWF_MIRRORX) != 0, bMirrorY = (c.dwFlags & DRAWF_MIRRORY) != 0;
        int nFailures = 0;
        // The scan covers a one-pixel border around the picture's rectangle. This checks that
        // nothing is drawn just outside it. Points off the page are skipped.
        for (int y = c.nTop - 1; y <= c.nTop + kH; ++y)
            for (int x = c.nLeft - 1; x <= c.nLeft + kW; ++x)
            {
                if (x < 0 || y < 0 || x >= kPageWidth || y >= kPageHeight)
                    continue;
                bool bInside = x >= c.nLeft && x < c.nLeft + kW && y >= c.nTop && y < c.nTop + kH;
                int sx = bMirrorX ? kW - 1 - (x - c.nLeft) : x - c.nLeft;
                int sy = bMirrorY ? kH - 1 - (y - c.nTop) : y - c.nTop;
                WORD wWant = bInside ? ref[(size_t)sy * kW + sx] : 0;
                WORD wGot = Pixel16(x, y);
                // Only the first five wrong pixels per case are reported, to keep the output
                // short. Every pixel is still compared.
                if (wGot != wWant && ++nFailures <= 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << wGot << ", wanted " << wWant;
            }
    }
}
} // namespace
