// The Zim decoder at start-up: the puzzle layer's registration hands the shell its creator,
// start-up registers the decoder with the engine, it runs real scripts over the game's own
// archives, Zim items load through the engine's image loaders, and the logo screen shows
// the backdrop its script builds (so the logo's own screen test lives here, with the puzzle
// layer registered).
#include "tests/game/shell/ShellHarness.h"

#include "game/puzzles/PuzzleRegistration.h"
#include "game/puzzles/zim/CZorZimDirectSurfCustomImageDecoder.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/screens/CLogoState.h"
#include "game/shell/screens/LogoLogics.h"
#include "lib/ImageKit/CKitImage.h"
#include "orv32/CImage.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "orv32/libs/DDrawMgr/CDirectSurfCustomImageDecoderBase.h"
#include "rez/CRezMgr.h"
#include "tools/rezpack/CRezWriter.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
class ZimStartupTest : public ShellTest
{
protected:
    void TearDown() override
    {
        ShellTest::TearDown();
        CGameMgr::RegisterImageDecoderCreator(nullptr);
    }
};

TEST_F(ZimStartupTest, TheRegisteredDecoderRunsScriptsOverTheArchives)
{
    RegisterPuzzleContent();
    ASSERT_TRUE(Start());
    auto* pDecoder = dynamic_cast<CZorZimDirectSurfCustomImageDecoder*>(g_pCustomImageDecoder);
    ASSERT_NE(nullptr, pDecoder);
    EXPECT_STREQ(".ZIM", pDecoder->GetExtension());

    // A script that starts from the loading screen's picture in the main archive.
    std::string script = "ZIM 1.0\nstartimage LOADING/SCREENS/LOAD*.*\nresamplepercent 500 500\n";
    CKitImage image;
    ASSERT_TRUE(pDecoder->Decode(&image, (const BYTE*)script.data(), (DWORD)script.size()));
    EXPECT_EQ(400u, image.GetWidth());
    EXPECT_EQ(300u, image.GetHeight());
    EXPECT_EQ(24u, image.GetBpp());

    // A script without pixels, or one that fails, gives the loaders nothing.
    for (std::string empty : {"ZIM 1.0\n# nothing\n", "ZIM 1.0\nstartsize 0 0\n", "ZIM 1.0\nfill 1 2 3\n"})
    {
        CKitImage none;
        EXPECT_FALSE(pDecoder->Decode(&none, (const BYTE*)empty.data(), (DWORD)empty.size())) << empty;
    }

    // Shutdown deletes the decoder and the engine keeps no pointer to it.
    m_mgr.Term();
    EXPECT_EQ(nullptr, g_pCustomImageDecoder);
}

// An archive item of type "ZIM" becomes an engine image like any other picture item; the
// decoder refuses scripts that make no picture.
TEST_F(ZimStartupTest, ZimItemsLoadThroughTheImageLoaders)
{
    RegisterPuzzleContent();
    ASSERT_TRUE(Start());
    CRezWriter writer;
    const std::string kItems[][2] = {{"PICTURE.ZIM", "ZIM 1.0\nstartsize 3 2\nfill 10 200 30\nfill 1 2 3 2 1 2 1\n"},
                                     {"COMMENTS.ZIM", "ZIM 1.0\n# a comment\n# and another\n"},
                                     {"NOPIXELS.ZIM", "ZIM 1.0\nstartsize 0 0\n"}};
    for (const auto& item : kItems)
        ASSERT_TRUE(writer.AddFile("ZIM", item[0].c_str(), item[1].data(), item[1].size()));
    std::vector<BYTE> bytes;
    std::string strError;
    ASSERT_TRUE(writer.Write(bytes, strError)) << strError;
    CRezMgr archive;
    ASSERT_TRUE(archive.OpenFromMemory(bytes.data(), (DWORD)bytes.size()));

    CImage picture(g_pOrv, 1, 0);
    ASSERT_EQ(1, picture.LoadFromRezItem(archive.GetItemFromPath("ZIM/PICTURE.ZIM"), FALSE));
    ASSERT_EQ(3, picture.GetWidth());
    ASSERT_EQ(2, picture.GetHeight());
    CDirectSurf* pSurf = picture.GetSurface();
    ASSERT_NE(nullptr, pSurf);
    const BYTE* pBits = (const BYTE*)pSurf->Lock(nullptr);
    ASSERT_NE(nullptr, pBits);
    auto pixel = [&](int x, int y) { return ((const DWORD*)(pBits + (size_t)y * pSurf->GetPitch()))[x] & 0xFFFFFF; };
    EXPECT_EQ(0x0AC81Eu, pixel(0, 0));
    EXPECT_EQ(0x010203u, pixel(2, 1));
    pSurf->Unlock();

    for (const char* pszName : {"ZIM/COMMENTS.ZIM", "ZIM/NOPIXELS.ZIM"})
    {
        CImage refused(g_pOrv, 2, 0);
        EXPECT_EQ(0, refused.LoadFromRezItem(archive.GetItemFromPath(pszName), FALSE)) << pszName;
    }
}

// The logo screen's backdrop is the built-in Zim script: the night field, the brass rail
// drawn from its PNG, and the caption of the language file in its box.
TEST_F(ZimStartupTest, TheLogoShowsTheBackdropItsScriptBuilds)
{
    const DWORD kNight = 0x1E2A44, kBrass = 0xE0A526;
    const BYTE kCaption[3] = {201, 211, 224};
    RegisterPuzzleContent();
    ASSERT_TRUE(Start());
    ASSERT_EQ(STATE_LOGO, CurrentStateId());
    Step();
    Capture();
    EXPECT_EQ(kNight, Pixel(20, 20));
    EXPECT_EQ(kNight, Pixel(780, 580));
    EXPECT_TRUE(RectIs(170, 371, 630, 375, kBrass));
    EXPECT_TRUE(RectIs(0, 380, 800, 490, kNight));
    // The caption: ink only inside its box, some of it in the caption's colour.
    int nInk = 0, nCaptionColour = 0, nOutside = 0;
    for (int y = 380; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
        {
            DWORD p = Pixel(x, y);
            if (p == kNight)
                continue;
            bool bInBox = x >= 100 && x <= 699 && y >= 496 && y <= 533;
            (bInBox ? nInk : nOutside)++;
            const BYTE rgb[3] = {(BYTE)(p >> 16), (BYTE)(p >> 8), (BYTE)p};
            bool bCaption = true;
            for (int c = 0; c < 3; ++c)
                bCaption = bCaption && abs(rgb[c] - kCaption[c]) <= 2;
            nCaptionColour += bCaption;
        }
    EXPECT_GT(nInk, 300);
    EXPECT_EQ(0, nOutside);
    EXPECT_GT(nCaptionColour, 50);
}

// Over that backdrop the logo shows the ball, then the star; the ball's place shows the
// backdrop again once the ball is gone.
TEST_F(ZimStartupTest, TheLogoShowsTheBallThenTheStar)
{
    auto logo = [] { return static_cast<CLogoState*>(g_StateMgr.GetCurrentState()); };
    RegisterPuzzleContent();
    ASSERT_TRUE(Start());
    ASSERT_EQ(STATE_LOGO, CurrentStateId());
    Step();
    Capture();
    const DWORD dwBackground = Pixel(kLogoBallX, kLogoBallY);
    EXPECT_EQ(0x1E2A44u, dwBackground);
    EXPECT_EQ(0, InkAround(kLogoBallX, kLogoBallY, 30, dwBackground));
    while (logo()->GetStep() != 3)
        Step();
    Step();
    Capture();
    EXPECT_TRUE(SomeFrameDrawnAt("LOGO_BALL", kLogoBallFirstSpin, kLogoBallRestFrame, kLogoBallX, kLogoBallY));
    while (logo()->GetStep() != 5)
        Step();
    Step();
    Capture();
    EXPECT_TRUE(SomeFrameDrawnAt("LOGO_STAR", 0, 3, kLogoStarX, kLogoStarY));
    EXPECT_EQ(0, InkAround(kLogoBallX, kLogoBallY, 30, dwBackground)) << "the ball is gone";
}

TEST_F(ZimStartupTest, WithoutARegistrationNoDecoderIsRegistered)
{
    g_pCustomImageDecoder = nullptr;
    ASSERT_TRUE(Start());
    EXPECT_EQ(nullptr, g_pCustomImageDecoder);
}
} // namespace
