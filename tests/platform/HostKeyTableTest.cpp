/*
 * Tests the host key table, which maps SDL keycodes to the game's key codes and typed characters.
 * It also covers the keyboard bit map built from SDL's scancode state, the held-key query,
 * conversion of SDL events, and the double-click time. Find looks a key up by keycode and falls
 * back to its scancode, and CharOf applies Shift and Caps Lock. FillKeyboardMap sets one bit per
 * held key code. The held-key and double-click tests change SDL's global modifier state and hints,
 * then put them back so later tests start clean.
 */
#include "platform/WinKeys.h"
#include "platform/host/CHostInput.h"
#include "platform/host/CHostKeyTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(HostKeyTable, KeysTheGameNames)
{
    // The modifiers only affect the character from CharOf; the key code depends on the key alone.
    struct Case
    {
        SDL_Keycode key;
        Uint16 uModifiers;
        int nKeyCode;
        int chChar;
    } cases[] = {
        {SDLK_ESCAPE, 0, 53, 27},
        {SDLK_F1, 0, 122, KEYCHAR_FUNCTION},
        {SDLK_LSHIFT, KMOD_LSHIFT, 56, 0},
        {SDLK_LCTRL, KMOD_LCTRL, 59, 0},
        {SDLK_LEFT, 0, VKEY_LEFT, 28},
        {SDLK_RIGHT, 0, VKEY_RIGHT, 29},
        {SDLK_UP, 0, VKEY_UP, 30},
        {SDLK_DOWN, 0, VKEY_DOWN, 31},
        {SDLK_SPACE, 0, VKEY_SPACE, 32},
        {SDLK_RETURN, 0, VKEY_RETURN, 13},
        {SDLK_KP_ENTER, 0, VKEY_PAD_ENTER, 3},
        {SDLK_BACKSPACE, 0, VKEY_BACKSPACE, 8},
        {SDLK_TAB, 0, VKEY_TAB, 9},
        // Letters type upper case with Shift or Caps Lock, not both.
        {SDLK_s, 0, VKEY_S, 's'},
        {SDLK_s, KMOD_LSHIFT, VKEY_S, 'S'},
        {SDLK_s, KMOD_CAPS, VKEY_S, 'S'},
        {SDLK_s, KMOD_CAPS | KMOD_RSHIFT, VKEY_S, 's'},
        {SDLK_x, 0, VKEY_X, 'x'},
        {SDLK_w, 0, VKEY_W, 'w'},
        {SDLK_y, KMOD_SHIFT, VKEY_Y, 'Y'},
        {SDLK_n, 0, VKEY_N, 'n'},
        // Caps Lock does not shift digits.
        {SDLK_1, KMOD_CAPS, VKEY_1, '1'},
        {SDLK_1, KMOD_LSHIFT, VKEY_1, '!'},
    };
    // Find must know every listed key before its code and character are compared, hence ASSERT and
    // not EXPECT.
    for (const Case& c : cases)
    {
        const HostKey* pKey = CHostKeyTable::Find(c.key);
        ASSERT_NE(nullptr, pKey) << c.key;
        EXPECT_EQ(c.nKeyCode, pKey->nKeyCode) << c.key;
        EXPECT_EQ(c.chChar, CHostKeyTable::CharOf(*pKey, c.uModifiers)) << c.key;
    }
    // A keycode the table lacks and no scancode to fall back on gives null.
    EXPECT_EQ(nullptr, CHostKeyTable::Find(SDLK_AUDIOPLAY));
    // A key of another layout that the table lacks is known by where it sits.
    const HostKey* pKey = CHostKeyTable::Find((SDL_Keycode)0xE9, SDL_SCANCODE_2);
    // The keycode is one the table lacks, so the lookup falls back to the scancode, which is the 2
    // key's place.
    ASSERT_NE(nullptr, pKey);
    EXPECT_EQ(VKEY_2, pKey->nKeyCode);
}

TEST(HostKeyTable, OneEntryPerKeyAndCodesFitTheMap)
{
    // Each keycode and scancode may appear only once, so a lookup by either one has a single
    // answer. Each key code must be below KEYBOARD_MAP_BYTES * 8 so its bit lands inside the map.
    std::set<SDL_Keycode> keys;
    std::set<SDL_Scancode> places;
    for (const HostKey* p = CHostKeyTable::Begin(); p != CHostKeyTable::End(); p++)
    {
        EXPECT_TRUE(keys.insert(p->key).second) << "twice: " << p->key;
        EXPECT_TRUE(places.insert(p->scancode).second) << "twice: " << p->scancode;
        EXPECT_LT(p->nKeyCode, KEYBOARD_MAP_BYTES * 8) << p->key;
    }
}

TEST(HostKeyTable, KeyboardMapSetsHeldKeysAndTheLeftHandModifier)
{
    // The state array is indexed by scancode, with 1 meaning held. Right Shift sets both its own
    // code and VKEY_SHIFT. Counting exactly 3 set bits proves the rest of the map is cleared.
    Uint8 state[SDL_NUM_SCANCODES] = {};
    state[SDL_SCANCODE_RSHIFT] = 1;
    state[SDL_SCANCODE_ESCAPE] = 1;
    BYTE map[KEYBOARD_MAP_BYTES];
    CHostKeyTable::FillKeyboardMap(state, SDL_NUM_SCANCODES, map, KEYBOARD_MAP_BYTES);
    // Bit k sits at bit k & 7 of byte k >> 3; for example, k = 56 reads bit 0 of byte 7.
    auto held = [&](int k) { return (map[k >> 3] >> (k & 7)) & 1; };
    EXPECT_EQ(1, held(VKEY_SHIFT));
    EXPECT_EQ(1, held(VKEY_RIGHTSHIFT));
    EXPECT_EQ(1, held(VKEY_ESCAPE));
    EXPECT_EQ(0, held(VKEY_CONTROL));
    int nSet = 0;
    for (int k = 0; k < KEYBOARD_MAP_BYTES * 8; k++)
        nSet += held(k);
    EXPECT_EQ(3, nSet);
}

// The held-state query speaks the mouse-button and modifier codes (VK_LBUTTON 1, VK_SHIFT
// 16, VK_CONTROL 17); the keyboard map's codes (Shift 56) mean nothing to it.
TEST(HostKeyTable, HeldStateQueryTakesItsOwnCodesNotTheKeyboardMaps)
{
    ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_EVENTS)) << SDL_GetError();
    // The held state is the short's high bit, 0x8000, so only that bit is compared.
    const short kHeld = (short)0x8000;
    SDL_SetModState(KMOD_LSHIFT);
    EXPECT_EQ(kHeld, GetAsyncKeyState(VK_SHIFT) & kHeld);
    EXPECT_EQ(0, GetAsyncKeyState(VK_CONTROL) & kHeld);
    // VKEY_SHIFT and VKEY_CONTROL passed to the query give a whole result of 0, not merely a clear
    // high bit.
    EXPECT_EQ(0, GetAsyncKeyState(VKEY_SHIFT));
    SDL_SetModState(KMOD_RCTRL);
    EXPECT_EQ(0, GetAsyncKeyState(VK_SHIFT) & kHeld);
    EXPECT_EQ(kHeld, GetAsyncKeyState(VK_CONTROL) & kHeld);
    EXPECT_EQ(0, GetAsyncKeyState(VKEY_CONTROL));
    // The modifier state is SDL-global, so it is cleared before the subsystem shuts down.
    SDL_SetModState(KMOD_NONE);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST(HostInput, ConvertsSDLEvents)
{
    SDL_Event key;
    SDL_zero(key);
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    key.key.keysym.mod = KMOD_LSHIFT;
    HostEvent event;
    // Shift held with the a key types 'A', while the key code stays VKEY_A.
    ASSERT_TRUE(CHostInput::Convert(key, 0, nullptr, &event));
    EXPECT_EQ(HOSTEVENT_KEYDOWN, event.nKind);
    EXPECT_EQ('A', event.chChar);
    EXPECT_EQ(VKEY_A, event.nKeyCode);
    EXPECT_EQ((DWORD)HOSTMOD_SHIFT, event.dwModifiers);
    // A held key gives one key down: repeats are dropped.
    key.key.repeat = 1;
    EXPECT_FALSE(CHostInput::Convert(key, 0, nullptr, &event));

    SDL_Event click;
    SDL_zero(click);
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_RIGHT;
    click.button.clicks = 2;
    click.button.x = 12;
    click.button.y = -3;
    // A mouse event's modifiers come from the mod state passed in (here left Control), not from
    // the event. A negative y passes through unchanged.
    ASSERT_TRUE(CHostInput::Convert(click, KMOD_LCTRL, nullptr, &event));
    EXPECT_EQ(HOSTEVENT_MOUSEDOWN, event.nKind);
    EXPECT_EQ(HOSTBUTTON_SECONDARY, event.nButton);
    EXPECT_EQ(2, event.nClicks);
    EXPECT_EQ(12, event.x);
    EXPECT_EQ(-3, event.y);
    EXPECT_EQ((DWORD)HOSTMOD_CONTROL, event.dwModifiers);

    SDL_Event quit;
    SDL_zero(quit);
    quit.type = SDL_QUIT;
    ASSERT_TRUE(CHostInput::Convert(quit, 0, nullptr, &event));
    EXPECT_EQ(HOSTEVENT_CLOSE, event.nKind);
}

// The double-click time is the one SDL counts double clicks by: its setting, else 500 ms.
TEST(HostKeyTable, DoubleClickTimeFollowsTheHostsSetting)
{
    // The hint's text is copied into a string so it can be put back after the loop changes the
    // hint.
    const char* pszBefore = SDL_GetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME);
    const std::string strBefore = pszBefore ? pszBefore : "";
    const struct
    {
        const char* pszHint;
        UINT uMs;
    } kCases[] = {{nullptr, 500}, {"", 500}, {"300", 300}, {"0", 0}};
    for (const auto& c : kCases)
    {
        // Each case starts from a reset hint, so the null case really is unset. Unset and empty
        // both give 500, while "0" is kept as 0 rather than replaced by the default.
        SDL_ResetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME);
        if (c.pszHint)
            SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, c.pszHint);
        EXPECT_EQ(c.uMs, GetDoubleClickTime()) << (c.pszHint ? c.pszHint : "unset");
    }
    SDL_ResetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME);
    // The hint is restored only if it had a value before; otherwise the reset above leaves it
    // unset.
    if (pszBefore)
        SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, strBefore.c_str());
}
