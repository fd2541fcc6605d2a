// The Zim decoder at start-up: the puzzle layer's registration hands the shell its creator,
// start-up registers the decoder with the engine, and it runs real scripts over the game's
// own archives.
#include "tests/game/shell/ShellHarness.h"

#include "game/puzzles/PuzzleRegistration.h"
#include "game/puzzles/zim/CZorZimDirectSurfCustomImageDecoder.h"
#include "lib/ImageKit/CKitImage.h"
#include "orv32/libs/DDrawMgr/CDirectSurfCustomImageDecoderBase.h"

#include <string>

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
    std::string empty = "ZIM 1.0\n# nothing\n";
    CKitImage none;
    EXPECT_FALSE(pDecoder->Decode(&none, (const BYTE*)empty.data(), (DWORD)empty.size()));

    // Shutdown deletes the decoder and the engine keeps no pointer to it.
    m_mgr.Term();
    EXPECT_EQ(nullptr, g_pCustomImageDecoder);
}

TEST_F(ZimStartupTest, WithoutARegistrationNoDecoderIsRegistered)
{
    g_pCustomImageDecoder = nullptr;
    ASSERT_TRUE(Start());
    EXPECT_EQ(nullptr, g_pCustomImageDecoder);
}
} // namespace
