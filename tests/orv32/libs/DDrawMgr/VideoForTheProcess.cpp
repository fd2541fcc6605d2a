// The host's video system stays started for the whole test program, as it does for the
// whole run of the game. The tests that show pages in a window each make and end their own
// window; were the video system ended with each last window, the OpenGL driver would be
// unloaded and loaded again every time, and each unload of the software driver loses a few
// of its own allocations, which the leak checker reports at exit.
#include <SDL.h>
#include <gtest/gtest.h>

namespace
{
class VideoForTheProcess : public ::testing::Environment
{
public:
    void SetUp() override { m_bStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }
    void TearDown() override
    {
        if (m_bStarted)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

private:
    bool m_bStarted = false;
};

::testing::Environment* const s_pVideo = ::testing::AddGlobalTestEnvironment(new VideoForTheProcess);
} // namespace
