// The one table that maps SDL keys onto the virtual key codes and character codes of
// platform/WinKeys.h. Stateless lookups over constant data; any thread.
#pragma once

#include "platform/WinTypes.h"

#include <SDL.h>

struct HostKey
{
    SDL_Keycode key;
    SDL_Scancode scancode; // where the key sits on a US keyboard
    BYTE nKeyCode;      // virtual key code
    BYTE chPlain;       // character code without Shift
    BYTE chShifted;     // character code with Shift
    BYTE nAlsoKeyCode;  // a right-hand modifier also holds its left-hand code in the map
};

// No second key code.
#define HOSTKEY_NO_CODE 0xFF

class CHostKeyTable
{
public:
    // The table entry of an SDL key, or null for a key the game does not know.
    static const HostKey* Find(SDL_Keycode key);
    // By the key, else by where it sits (a key of another layout that the table lacks).
    static const HostKey* Find(SDL_Keycode key, SDL_Scancode scancode);

    // The character code a key types with the given SDL modifiers: letters are upper case
    // while exactly one of Shift and Caps Lock is in effect, other keys take their shifted
    // character with Shift.
    static BYTE CharOf(const HostKey& entry, Uint16 uModifiers);

    // Sets the bits of every held key in a keyboard map (bit k & 7 of byte k >> 3); the
    // state is indexed by scancode, so the map follows where the keys sit.
    static void FillKeyboardMap(const Uint8* pScancodeState, int nScancodes, BYTE* pMap,
                                int nMapBytes);

    static const HostKey* Begin();
    static const HostKey* End();
};
