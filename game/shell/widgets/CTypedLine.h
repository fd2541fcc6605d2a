// The line a box's player types a name or an address into. Its blinking "_" cursor is kept
// as the last character of the text while it is shown, so the text as drawn is the buffer
// itself and the typing limit counts the cursor. (CTextEntry keeps its cursor apart from the
// text.) The owning box feeds it typed characters and the game clock and redraws the line
// when a call reports a change. Lives inside its box; main thread only.
#pragma once

#include "platform/WinTypes.h"

// The largest room a line can be given: text, cursor and terminator.
const int kTypedLineBufferSize = 128;
const char kTypedLineCursor = '_';

class CTypedLine
{
public:
    CTypedLine();

    // Empties the text and hides the cursor; the blink clock is left as it was. nRoom is what
    // the text, its cursor and the terminator may take, held to 3..kTypedLineBufferSize. A
    // character is typed while the text, cursor included, is at most nTypeLimit long; the
    // limit is held to nRoom - 3, so that the cursor still fits after the last character.
    void Init(int nRoom, int nTypeLimit);
    // Replaces the text with pszText (null is empty), cut to leave room for the cursor; the
    // cursor is hidden.
    void SetText(const char* pszText);

    // Backspace (8) removes the last typed character, never the cursor; a printable character
    // (32..126) is added before the cursor while the limit allows. True when the text changed.
    bool Type(UINT nChar);
    // Shows or hides the cursor character and starts a new blink period at dwNow. A cursor
    // that does not fit stays hidden.
    void SetCursor(bool bShow, DWORD dwNow);
    // Flips the cursor when more than dwPeriodMs have passed on the game clock since the
    // last change of the cursor; true when it flipped.
    bool Blink(DWORD dwNow, DWORD dwPeriodMs);

    // The text as shown: the cursor character included while it is on.
    const char* GetText() const { return m_szText; }
    int GetLength() const;
    bool IsCursorOn() const { return m_bCursorOn; }

private:
    char m_szText[kTypedLineBufferSize];
    int m_nRoom;
    int m_nTypeLimit;
    bool m_bCursorOn;
    DWORD m_dwCursorTime;
};
