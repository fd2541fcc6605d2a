// The animation writer of the content build: reads a small text description of an
// animation and writes it as an ANI item. Build-time tool code; single-threaded.
//
// Description: one statement a line; blank lines and lines starting with '#' are skipped.
//   name WALK                 the name stored in the item (optional)
//   flags 0x10                the animation flags (optional, default 0)
//   frame <word>...           one frame; words in any order:
//     image=none|next|prev|set|first|last|advance|rewind|<n>   (default none)
//     flow=next|if-frame|if-first|if-last|if-second|if-before-last|repeat|goto1|restart|stop|<n>
//                                                              (default next)
//     pos=none|offset|move|place|<n>                           (default none)
//     arg=<n> x=<n> y=<n> code=<n>     signed 16-bit values (default 0)
//     ms=<n> | updates=<n>             the duration, 0..32767 (default ms=0)
//     sound=<name>                     one more sound of the frame's list (repeatable)
//     at-x                             pan the sound by the sprite's x
//     if-drawn                         no sound when the sprite was not drawn
//     spare=<n>                        the record's unused word, 0..65535
// Numbers are decimal or 0x hexadecimal.
#pragma once

#include "platform/WinTypes.h"

#include <string>
#include <vector>

class CAniWriter
{
public:
    struct Frame
    {
        WORD wFlags = 0; // ANIFRAME_* bits; ANIFRAME_SOUNDS is set exactly when sounds are listed
        int nImage = 0;
        int nFlow = 0;
        int nPos = 0;
        int nArg = 0;
        int nDuration = 0;
        int nCode = 0;
        int nX = 0;
        int nY = 0;
        WORD wSpare = 0;
        std::vector<std::string> sounds;
    };

    struct Program
    {
        std::string strName;
        DWORD dwFlags = 0;
        std::vector<Frame> frames;
    };

    // Reads a description. False with "line N: why" in strError on the first bad line.
    static bool ParseDescription(const std::string& strText, Program& program, std::string& strError);
    // Lays the program out as an ANI item. False with a message for a field out of its
    // range or a sound name the item cannot carry (empty, over the length limit, or with a
    // byte that separates names).
    static bool Write(const Program& program, std::vector<BYTE>& out, std::string& strError);
    // Description file in, ANI file out.
    static bool CompileFile(const char* pszDescription, const char* pszOutput, std::string& strError);
};
