// SDL events become dialog events: keys, typed text (a blank is the space key), the left
// mouse button, and a quit request ends the dialog's input.
#include "platform/host/CHostDialogEventSource.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

TEST(HostDialogEvents, SdlEventsBecomeDialogEvents)
{
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_EVENTS));
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_TAB;
    e.key.keysym.mod = KMOD_LSHIFT;
    SDL_PushEvent(&e);
    e.key.keysym.sym = SDLK_F5; // not a dialog key
    SDL_PushEvent(&e);
    SDL_zero(e);
    e.type = SDL_TEXTINPUT;
    strcpy(e.text.text, "\xC3\xA9");
    SDL_PushEvent(&e);
    strcpy(e.text.text, " ");
    SDL_PushEvent(&e);
    SDL_zero(e);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 12;
    e.button.y = 34;
    SDL_PushEvent(&e);
    SDL_zero(e);
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);

    CHostDialogEventSource source;
    DIALOGEVENT ev;
    ASSERT_TRUE(source.NextEvent(&ev));
    EXPECT_EQ(DLGEV_KEY, ev.eKind);
    EXPECT_EQ(DLGKEY_TAB, ev.nKey);
    EXPECT_EQ((DWORD)DLGFLAG_SHIFT, ev.dwFlags);
    ASSERT_TRUE(source.NextEvent(&ev));
    EXPECT_EQ(DLGEV_TEXT, ev.eKind);
    EXPECT_STREQ("\xC3\xA9", ev.szText);
    ASSERT_TRUE(source.NextEvent(&ev));
    EXPECT_EQ(DLGKEY_SPACE, ev.nKey);
    ASSERT_TRUE(source.NextEvent(&ev));
    EXPECT_EQ(DLGEV_MOUSEDOWN, ev.eKind);
    EXPECT_EQ(12, ev.x); // no window: window and playfield coordinates are the same
    EXPECT_EQ(34, ev.y);
    EXPECT_FALSE(source.NextEvent(&ev));
    // The quit request is left for the game's own loop.
    ASSERT_EQ(1, SDL_PollEvent(&e));
    EXPECT_EQ((Uint32)SDL_QUIT, e.type);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
