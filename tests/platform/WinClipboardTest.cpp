// The text clipboard over the host's video subsystem.
#include "platform/WinClipboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{
// The clipboard needs the video subsystem running. An 8-byte buffer takes 7 characters and the
// terminator, a size of zero or null text is refused, and once video is shut down, reads fail.
TEST(ClipboardTest, TextRoundTripsAndIsCutToTheBufferWithItsTerminator)
{
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
    ASSERT_TRUE(SetClipboardText("clipboard text"));
    char sz[8];
    memset(sz, 'x', sizeof(sz));
    ASSERT_TRUE(GetClipboardText(sz, sizeof(sz)));
    EXPECT_STREQ("clipboa", sz);
    char szAll[32];
    ASSERT_TRUE(GetClipboardText(szAll, sizeof(szAll)));
    EXPECT_STREQ("clipboard text", szAll);
    EXPECT_FALSE(GetClipboardText(szAll, 0));
    EXPECT_FALSE(SetClipboardText(nullptr));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_FALSE(GetClipboardText(szAll, sizeof(szAll))); // no clipboard without video
}
} // namespace
