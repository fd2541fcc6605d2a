// The keyboard as the code above the portability layer sees it: the virtual key codes and
// character codes that key events carry, and queries of what is held right now. The host
// keys are mapped onto these codes in one table in the host folder; nothing else sees the
// host's own key numbers. Main thread.
#pragma once

#include "platform/WinTypes.h"

// Virtual key codes: the second argument of a key-down handler and the bit numbers of the
// keyboard map.
enum
{
    VKEY_A = 0,
    VKEY_S = 1,
    VKEY_D = 2,
    VKEY_F = 3,
    VKEY_H = 4,
    VKEY_G = 5,
    VKEY_Z = 6,
    VKEY_X = 7,
    VKEY_C = 8,
    VKEY_V = 9,
    VKEY_B = 11,
    VKEY_Q = 12,
    VKEY_W = 13,
    VKEY_E = 14,
    VKEY_R = 15,
    VKEY_Y = 16,
    VKEY_T = 17,
    VKEY_1 = 18,
    VKEY_2 = 19,
    VKEY_3 = 20,
    VKEY_4 = 21,
    VKEY_6 = 22,
    VKEY_5 = 23,
    VKEY_EQUAL = 24,
    VKEY_9 = 25,
    VKEY_7 = 26,
    VKEY_MINUS = 27,
    VKEY_8 = 28,
    VKEY_0 = 29,
    VKEY_RIGHTBRACKET = 30,
    VKEY_O = 31,
    VKEY_U = 32,
    VKEY_LEFTBRACKET = 33,
    VKEY_I = 34,
    VKEY_P = 35,
    VKEY_RETURN = 36,
    VKEY_L = 37,
    VKEY_J = 38,
    VKEY_QUOTE = 39,
    VKEY_K = 40,
    VKEY_SEMICOLON = 41,
    VKEY_BACKSLASH = 42,
    VKEY_COMMA = 43,
    VKEY_SLASH = 44,
    VKEY_N = 45,
    VKEY_M = 46,
    VKEY_PERIOD = 47,
    VKEY_TAB = 48,
    VKEY_SPACE = 49,
    VKEY_GRAVE = 50,
    VKEY_BACKSPACE = 51,
    VKEY_ESCAPE = 53,
    VKEY_COMMAND = 55,
    VKEY_SHIFT = 56,
    VKEY_CAPSLOCK = 57,
    VKEY_OPTION = 58,
    VKEY_CONTROL = 59,
    VKEY_RIGHTSHIFT = 60,
    VKEY_RIGHTOPTION = 61,
    VKEY_RIGHTCONTROL = 62,
    VKEY_PAD_DECIMAL = 65,
    VKEY_PAD_MULTIPLY = 67,
    VKEY_PAD_PLUS = 69,
    VKEY_PAD_CLEAR = 71,
    VKEY_PAD_DIVIDE = 75,
    VKEY_PAD_ENTER = 76,
    VKEY_PAD_MINUS = 78,
    VKEY_PAD_EQUALS = 81,
    VKEY_PAD_0 = 82,
    VKEY_PAD_1 = 83,
    VKEY_PAD_2 = 84,
    VKEY_PAD_3 = 85,
    VKEY_PAD_4 = 86,
    VKEY_PAD_5 = 87,
    VKEY_PAD_6 = 88,
    VKEY_PAD_7 = 89,
    VKEY_PAD_8 = 91,
    VKEY_PAD_9 = 92,
    VKEY_F5 = 96,
    VKEY_F6 = 97,
    VKEY_F7 = 98,
    VKEY_F3 = 99,
    VKEY_F8 = 100,
    VKEY_F9 = 101,
    VKEY_F11 = 103,
    VKEY_F13 = 105,
    VKEY_F14 = 107,
    VKEY_F10 = 109,
    VKEY_F12 = 111,
    VKEY_F15 = 113,
    VKEY_HELP = 114,
    VKEY_HOME = 115,
    VKEY_PAGEUP = 116,
    VKEY_DELETE = 117,
    VKEY_F4 = 118,
    VKEY_END = 119,
    VKEY_F2 = 120,
    VKEY_PAGEDOWN = 121,
    VKEY_F1 = 122,
    VKEY_LEFT = 123,
    VKEY_RIGHT = 124,
    VKEY_DOWN = 125,
    VKEY_UP = 126,
};

// Character codes of the keys that type no printable character (the first argument of a
// key-down handler and of OnChar). Printable keys carry their ASCII character, letters in
// upper case only while Shift (or Caps Lock) is in effect.
enum
{
    KEYCHAR_NONE = 0,
    KEYCHAR_HOME = 1,
    KEYCHAR_ENTER = 3, // the keypad's Enter
    KEYCHAR_END = 4,
    KEYCHAR_HELP = 5,
    KEYCHAR_BACKSPACE = 8,
    KEYCHAR_TAB = 9,
    KEYCHAR_PAGEUP = 11,
    KEYCHAR_PAGEDOWN = 12,
    KEYCHAR_RETURN = 13,
    KEYCHAR_FUNCTION = 16, // every function key
    KEYCHAR_ESCAPE = 27,
    KEYCHAR_LEFT = 28,
    KEYCHAR_RIGHT = 29,
    KEYCHAR_UP = 30,
    KEYCHAR_DOWN = 31,
    KEYCHAR_SPACE = 32,
    KEYCHAR_DELETE = 127, // forward delete
};

// Bytes of the keyboard map: bit (k & 7) of byte (k >> 3) is set while virtual key k is held.
#define KEYBOARD_MAP_BYTES 16

// Fills the map of held keys from the host's current keyboard state. Before the window
// system is started only Shift can be read, and only on an X11 desktop; every other key,
// and Shift elsewhere, reads as up.
void GetKeyboardMap(BYTE abMap[KEYBOARD_MAP_BYTES]);
// Makes GetKeyboardMap give a copy of pMap (KEYBOARD_MAP_BYTES bytes) instead of the
// host's state (tests); null restores the host's.
void SetKeyboardMapOverride(const BYTE* pMap);

// Windows-style codes of the held-state query: the mouse buttons and the two modifiers.
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11

// The high bit (0x8000) is set while the key or button is held; any other code gives 0.
short GetAsyncKeyState(int nVirtKey);
// Makes GetAsyncKeyState ask the function instead of the host (tests); null restores the
// host's state.
typedef short (*ASYNCKEYSTATEPROC)(int nVirtKey);
void SetAsyncKeyStateOverride(ASYNCKEYSTATEPROC pfnState);

// Milliseconds within which a second press counts as a double click: the host's setting,
// else the usual 500.
UINT GetDoubleClickTime();
