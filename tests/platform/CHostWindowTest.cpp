#include "platform/host/CHostWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

// The press that brings the window to the front reaches the game: SDL is told, before the
// window is made, to keep a press that closely follows the focus.
TEST(HostWindow, AWindowIsMadeWithThePressThatFocusesItKept)
{
    const char* pszBefore = SDL_GetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH);
    const std::string strBefore = pszBefore ? pszBefore : "";
    SDL_ResetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH);
    CHostWindow* pWnd = CHostWindow::Create("clickthrough", 64, 48, false, true);
    ASSERT_NE(nullptr, pWnd) << CHostWindow::GetCreateError();
    const char* pszSet = SDL_GetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH);
    EXPECT_STREQ("1", pszSet ? pszSet : "(unset)");
    delete pWnd;
    SDL_ResetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH);
    if (pszBefore)
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, strBefore.c_str());
}
