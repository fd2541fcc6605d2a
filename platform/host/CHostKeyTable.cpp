/*
 * Holds the constant key table and answers lookups over it by linear scan: by SDL keycode, by
 * scancode as a fallback, and by scancode again when turning SDL's scancode state array into a
 * keyboard bitmap. CharOf chooses a row's plain or shifted character, with Caps Lock inverting
 * Shift for letter rows only. Begin and End expose the rows in table order. Nothing is cached and
 * the rows are never written, so calls need no ordering.
 */
#include "platform/host/CHostKeyTable.h"

#include "platform/WinKeys.h"

namespace
{
// Marks a row with no second key code; FillKeyboardMap skips the second bit for such rows.
const BYTE kNone = HOSTKEY_NO_CODE;

// Every key the game names, and the rest of a full keyboard so that typing works: SDL key,
// the physical key it sits on in the US layout, virtual key code, character without and
// with Shift (US layout for the shifted symbols), second key code.
const HostKey kRows[] = {
    {SDLK_a, SDL_SCANCODE_A, VKEY_A, 'a', 'A', kNone},
    {SDLK_b, SDL_SCANCODE_B, VKEY_B, 'b', 'B', kNone},
    {SDLK_c, SDL_SCANCODE_C, VKEY_C, 'c', 'C', kNone},
    {SDLK_d, SDL_SCANCODE_D, VKEY_D, 'd', 'D', kNone},
    {SDLK_e, SDL_SCANCODE_E, VKEY_E, 'e', 'E', kNone},
    {SDLK_f, SDL_SCANCODE_F, VKEY_F, 'f', 'F', kNone},
    {SDLK_g, SDL_SCANCODE_G, VKEY_G, 'g', 'G', kNone},
    {SDLK_h, SDL_SCANCODE_H, VKEY_H, 'h', 'H', kNone},
    {SDLK_i, SDL_SCANCODE_I, VKEY_I, 'i', 'I', kNone},
    {SDLK_j, SDL_SCANCODE_J, VKEY_J, 'j', 'J', kNone},
    {SDLK_k, SDL_SCANCODE_K, VKEY_K, 'k', 'K', kNone},
    {SDLK_l, SDL_SCANCODE_L, VKEY_L, 'l', 'L', kNone},
    {SDLK_m, SDL_SCANCODE_M, VKEY_M, 'm', 'M', kNone},
    {SDLK_n, SDL_SCANCODE_N, VKEY_N, 'n', 'N', kNone},
    {SDLK_o, SDL_SCANCODE_O, VKEY_O, 'o', 'O', kNone},
    {SDLK_p, SDL_SCANCODE_P, VKEY_P, 'p', 'P', kNone},
    {SDLK_q, SDL_SCANCODE_Q, VKEY_Q, 'q', 'Q', kNone},
    {SDLK_r, SDL_SCANCODE_R, VKEY_R, 'r', 'R', kNone},
    {SDLK_s, SDL_SCANCODE_S, VKEY_S, 's', 'S', kNone},
    {SDLK_t, SDL_SCANCODE_T, VKEY_T, 't', 'T', kNone},
    {SDLK_u, SDL_SCANCODE_U, VKEY_U, 'u', 'U', kNone},
    {SDLK_v, SDL_SCANCODE_V, VKEY_V, 'v', 'V', kNone},
    {SDLK_w, SDL_SCANCODE_W, VKEY_W, 'w', 'W', kNone},
    {SDLK_x, SDL_SCANCODE_X, VKEY_X, 'x', 'X', kNone},
    {SDLK_y, SDL_SCANCODE_Y, VKEY_Y, 'y', 'Y', kNone},
    {SDLK_z, SDL_SCANCODE_Z, VKEY_Z, 'z', 'Z', kNone},
    {SDLK_1, SDL_SCANCODE_1, VKEY_1, '1', '!', kNone},
    {SDLK_2, SDL_SCANCODE_2, VKEY_2, '2', '@', kNone},
    {SDLK_3, SDL_SCANCODE_3, VKEY_3, '3', '#', kNone},
    {SDLK_4, SDL_SCANCODE_4, VKEY_4, '4', '$', kNone},
    {SDLK_5, SDL_SCANCODE_5, VKEY_5, '5', '%', kNone},
    {SDLK_6, SDL_SCANCODE_6, VKEY_6, '6', '^', kNone},
    {SDLK_7, SDL_SCANCODE_7, VKEY_7, '7', '&', kNone},
    {SDLK_8, SDL_SCANCODE_8, VKEY_8, '8', '*', kNone},
    {SDLK_9, SDL_SCANCODE_9, VKEY_9, '9', '(', kNone},
    {SDLK_0, SDL_SCANCODE_0, VKEY_0, '0', ')', kNone},
    {SDLK_MINUS, SDL_SCANCODE_MINUS, VKEY_MINUS, '-', '_', kNone},
    {SDLK_EQUALS, SDL_SCANCODE_EQUALS, VKEY_EQUAL, '=', '+', kNone},
    {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, VKEY_LEFTBRACKET, '[', '{', kNone},
    {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, VKEY_RIGHTBRACKET, ']', '}', kNone},
    {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, VKEY_BACKSLASH, '\\', '|', kNone},
    {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, VKEY_SEMICOLON, ';', ':', kNone},
    {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, VKEY_QUOTE, '\'', '"', kNone},
    {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, VKEY_GRAVE, '`', '~', kNone},
    {SDLK_COMMA, SDL_SCANCODE_COMMA, VKEY_COMMA, ',', '<', kNone},
    {SDLK_PERIOD, SDL_SCANCODE_PERIOD, VKEY_PERIOD, '.', '>', kNone},
    {SDLK_SLASH, SDL_SCANCODE_SLASH, VKEY_SLASH, '/', '?', kNone},
    {SDLK_RETURN, SDL_SCANCODE_RETURN, VKEY_RETURN, KEYCHAR_RETURN, KEYCHAR_RETURN, kNone},
    {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VKEY_PAD_ENTER, KEYCHAR_ENTER, KEYCHAR_ENTER, kNone},
    {SDLK_TAB, SDL_SCANCODE_TAB, VKEY_TAB, KEYCHAR_TAB, KEYCHAR_TAB, kNone},
    {SDLK_SPACE, SDL_SCANCODE_SPACE, VKEY_SPACE, KEYCHAR_SPACE, KEYCHAR_SPACE, kNone},
    {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, VKEY_BACKSPACE, KEYCHAR_BACKSPACE, KEYCHAR_BACKSPACE, kNone},
    {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VKEY_ESCAPE, KEYCHAR_ESCAPE, KEYCHAR_ESCAPE, kNone},
    {SDLK_DELETE, SDL_SCANCODE_DELETE, VKEY_DELETE, KEYCHAR_DELETE, KEYCHAR_DELETE, kNone},
    {SDLK_HOME, SDL_SCANCODE_HOME, VKEY_HOME, KEYCHAR_HOME, KEYCHAR_HOME, kNone},
    {SDLK_END, SDL_SCANCODE_END, VKEY_END, KEYCHAR_END, KEYCHAR_END, kNone},
    {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, VKEY_PAGEUP, KEYCHAR_PAGEUP, KEYCHAR_PAGEUP, kNone},
    {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, VKEY_PAGEDOWN, KEYCHAR_PAGEDOWN, KEYCHAR_PAGEDOWN, kNone},
    {SDLK_HELP, SDL_SCANCODE_HELP, VKEY_HELP, KEYCHAR_HELP, KEYCHAR_HELP, kNone},
    {SDLK_INSERT, SDL_SCANCODE_INSERT, VKEY_HELP, KEYCHAR_HELP, KEYCHAR_HELP, kNone},
    {SDLK_LEFT, SDL_SCANCODE_LEFT, VKEY_LEFT, KEYCHAR_LEFT, KEYCHAR_LEFT, kNone},
    {SDLK_RIGHT, SDL_SCANCODE_RIGHT, VKEY_RIGHT, KEYCHAR_RIGHT, KEYCHAR_RIGHT, kNone},
    {SDLK_UP, SDL_SCANCODE_UP, VKEY_UP, KEYCHAR_UP, KEYCHAR_UP, kNone},
    {SDLK_DOWN, SDL_SCANCODE_DOWN, VKEY_DOWN, KEYCHAR_DOWN, KEYCHAR_DOWN, kNone},
    {SDLK_F1, SDL_SCANCODE_F1, VKEY_F1, KEYCHAR_FUNCTION, KEYCHAR_FUNCTION, kNone},
    {SDLK_F2, SDL_SCANCODE_F2, VKEY_F2, KEYCHAR_FUNCTION, KEYCHAR_FUNCTION, kNone},
    {SDLK_F3, SDL_SCANCODE_F3, VKEY_F3, KEYCHAR_FUNCTION, KEYCHAR_FUNCTION, kNone},
    {SDLK_F4, SDL_SCANCODE_F4, VKEY_F4, KEYCHAR_FUNCTION, KEYCHAR_FUNCTION, kNone},
    {SDLK_F5, SDL_SCANCODE_F5, VKEY_F5, KEYCHAR_FUNCTION, KEYCHAR_FUNCTION, kNone},
    {SDLK_F6, SDL_SCANCODE_F6, VKEY_F6, KEYCHAR_FUNCTION, KEYCHAR_FUNCTION, kNone},
    {SDLK_F7, SDL_SCANCODE_F7, VKEY_F7, KEYCHAR_FUNCTION, KEYCHAR_FUNCTION, kNone},
    {SDLK_F8, SDL_SCANCODE_F8, VKEY_F8, KEYCHAR_FUNCTION, KEYCHAR_FUNCTION, kNone},
    {SDLK_F9, SDL_SCANCODE_F9, VKEY_F9, KEYCHAR_FUNCTION, KEYCHAR_FUNCTION, kNone},
    {SDLK_F10, SDL_SCANCODE_F10, VKEY_F10, KEYCHAR_FUNCTION, KEYCHAR_FUNCTION, kNone},
    {SDLK_F11, SDL_SCANCODE_F11, VKEY_F11, KEYCHAR_FUNCTION, KEYCHAR_FUNCTION, kNone},
    {SDLK_F12, SDL_SCANCODE_F12, VKEY_F12, KEYCHAR_FUNCTION, KEYCHAR_FUNCTION, kNone},
    {SDLK_F13, SDL_SCANCODE_F13, VKEY_F13, KEYCHAR_FUNCTION, KEYCHAR_FUNCTION, kNone},
    {SDLK_F14, SDL_SCANCODE_F14, VKEY_F14, KEYCHAR_FUNCTION, KEYCHAR_FUNCTION, kNone},
    {SDLK_F15, SDL_SCANCODE_F15, VKEY_F15, KEYCHAR_FUNCTION, KEYCHAR_FUNCTION, kNone},
    {SDLK_KP_0, SDL_SCANCODE_KP_0, VKEY_PAD_0, '0', '0', kNone},
    {SDLK_KP_1, SDL_SCANCODE_KP_1, VKEY_PAD_1, '1', '1', kNone},
    {SDLK_KP_2, SDL_SCANCODE_KP_2, VKEY_PAD_2, '2', '2', kNone},
    {SDLK_KP_3, SDL_SCANCODE_KP_3, VKEY_PAD_3, '3', '3', kNone},
    {SDLK_KP_4, SDL_SCANCODE_KP_4, VKEY_PAD_4, '4', '4', kNone},
    {SDLK_KP_5, SDL_SCANCODE_KP_5, VKEY_PAD_5, '5', '5', kNone},
    {SDLK_KP_6, SDL_SCANCODE_KP_6, VKEY_PAD_6, '6', '6', kNone},
    {SDLK_KP_7, SDL_SCANCODE_KP_7, VKEY_PAD_7, '7', '7', kNone},
    {SDLK_KP_8, SDL_SCANCODE_KP_8, VKEY_PAD_8, '8', '8', kNone},
    {SDLK_KP_9, SDL_SCANCODE_KP_9, VKEY_PAD_9, '9', '9', kNone},
    {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, VKEY_PAD_DECIMAL, '.', '.', kNone},
    {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, VKEY_PAD_MULTIPLY, '*', '*', kNone},
    {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, VKEY_PAD_PLUS, '+', '+', kNone},
    {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, VKEY_PAD_MINUS, '-', '-', kNone},
    {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, VKEY_PAD_DIVIDE, '/', '/', kNone},
    {SDLK_KP_EQUALS, SDL_SCANCODE_KP_EQUALS, VKEY_PAD_EQUALS, '=', '=', kNone},
    {SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, VKEY_PAD_CLEAR, 27, 27, kNone},
    {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, VKEY_SHIFT, KEYCHAR_NONE, KEYCHAR_NONE, kNone},
    {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, VKEY_RIGHTSHIFT, KEYCHAR_NONE, KEYCHAR_NONE, VKEY_SHIFT},
    {SDLK_LCTRL, SDL_SCANCODE_LCTRL, VKEY_CONTROL, KEYCHAR_NONE, KEYCHAR_NONE, kNone},
    {SDLK_RCTRL, SDL_SCANCODE_RCTRL, VKEY_RIGHTCONTROL, KEYCHAR_NONE, KEYCHAR_NONE, VKEY_CONTROL},
    {SDLK_LALT, SDL_SCANCODE_LALT, VKEY_OPTION, KEYCHAR_NONE, KEYCHAR_NONE, kNone},
    {SDLK_RALT, SDL_SCANCODE_RALT, VKEY_RIGHTOPTION, KEYCHAR_NONE, KEYCHAR_NONE, VKEY_OPTION},
    {SDLK_LGUI, SDL_SCANCODE_LGUI, VKEY_COMMAND, KEYCHAR_NONE, KEYCHAR_NONE, kNone},
    {SDLK_RGUI, SDL_SCANCODE_RGUI, VKEY_COMMAND, KEYCHAR_NONE, KEYCHAR_NONE, kNone},
    {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, VKEY_CAPSLOCK, KEYCHAR_NONE, KEYCHAR_NONE, kNone},
};

// Derived from the array itself, so adding a row needs no other change; every lookup and End use
// it.
const int kRowCount = (int)(sizeof(kRows) / sizeof(kRows[0]));

// Scans in table order and returns the first row whose keycode matches, or null.
const HostKey* FindRow(SDL_Keycode key)
{
    for (int i = 0; i < kRowCount; i++)
    {
        if (kRows[i].key == key)
            return &kRows[i];
    }
    return nullptr;
}

// The same scan by physical position; since the scancode column holds US positions, a key that SDL
// reports under a keycode the table lacks still finds the row of the key at that position.
const HostKey* FindScancode(SDL_Scancode scancode)
{
    for (int i = 0; i < kRowCount; i++)
    {
        if (kRows[i].scancode == scancode)
            return &kRows[i];
    }
    return nullptr;
}

// Bit nCode & 7 of byte nCode >> 3: code 65 sets bit 1 of byte 8. Negative codes and codes past
// the end of the map are skipped, so a short map simply loses the high codes.
void SetBit(BYTE* pMap, int nMapBytes, int nCode)
{
    if (nCode >= 0 && (nCode >> 3) < nMapBytes)
        pMap[nCode >> 3] |= (BYTE)(1 << (nCode & 7));
}
}

// Keycode only: a key whose keycode is absent returns null even when its position is in the table.
const HostKey* CHostKeyTable::Find(SDL_Keycode key)
{
    return FindRow(key);
}

// The keycode wins when both could match; only when it is absent does the scancode decide, and
// then the virtual code and characters are those of the US key at that position.
const HostKey* CHostKeyTable::Find(SDL_Keycode key, SDL_Scancode scancode)
{
    const HostKey* pKey = FindRow(key);
    return pKey ? pKey : FindScancode(scancode);
}

// Example: the 'a' row with Shift and Caps Lock both on gives 'a', since Caps Lock turns Shift
// back off; the '1' row with only Caps Lock gives '1', because only rows whose plain character is
// a lower-case letter are affected.
BYTE CHostKeyTable::CharOf(const HostKey& entry, Uint16 uModifiers)
{
    bool bShift = (uModifiers & KMOD_SHIFT) != 0;
    bool bLetter = entry.chPlain >= 'a' && entry.chPlain <= 'z';
    if (bLetter && (uModifiers & KMOD_CAPS) != 0)
        bShift = !bShift;
    return bShift ? entry.chShifted : entry.chPlain;
}

void CHostKeyTable::FillKeyboardMap(const Uint8* pScancodeState, int nScancodes, BYTE* pMap,
                                    int nMapBytes)
{
    // The map is cleared first, so keys released since the last call read as up; a null state
    // array leaves every bit clear.
    for (int i = 0; i < nMapBytes; i++)
        pMap[i] = 0;
    if (!pScancodeState)
        return;
    // nScancodes bounds the reads from the state array; any index SDL reports as held but the
    // table lacks sets nothing.
    for (int nScan = 0; nScan < nScancodes; nScan++)
    {
        if (!pScancodeState[nScan])
            continue;
        const HostKey* pRow = FindScancode((SDL_Scancode)nScan);
        if (!pRow)
            continue;
        SetBit(pMap, nMapBytes, pRow->nKeyCode);
        // Example: holding right Shift sets both VKEY_RIGHTSHIFT and VKEY_SHIFT, so a test of the
        // plain Shift bit sees either hand's key.
        if (pRow->nAlsoKeyCode != HOSTKEY_NO_CODE)
            SetBit(pMap, nMapBytes, pRow->nAlsoKeyCode);
    }
}

// Begin and End form a half-open range over every row in table order.
const HostKey* CHostKeyTable::Begin()
{
    return kRows;
}

const HostKey* CHostKeyTable::End()
{
    return kRows + kRowCount;
}
