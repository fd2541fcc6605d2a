// An editable line of text with a maximum length and a blinking "_" cursor. The owning
// screen feeds it keys, draws GetDisplayText where GetX/GetY say, and clears the dirty flag
// after drawing. Lives inside its screen; main thread only.
#pragma once

#include "platform/WinTypes.h"

// Room for the text and for the text with its cursor, terminator included.
const int kTextEntryBufferSize = 512;
// The typed characters that edit a line: Backspace, and the printable range that is added.
const UINT kTextEntryBackspaceKey = 8;
const UINT kTextEntryFirstPrintable = 32;
const UINT kTextEntryLastPrintable = 126;

class CTextEntry
{
public:
    CTextEntry();
    ~CTextEntry();

    // Empties the text and marks the field dirty. A maximum length beyond the buffer is
    // held to kTextEntryBufferSize - 1, one below 0 to 0. Always true.
    bool Init(int nId, int x, int y, int nMaxLength, int nBlinkPeriodMs);

    // False, text unchanged, when the text already has the maximum length.
    bool AddChar(char ch);
    // False when the text is empty.
    bool Backspace();
    // A typed character: Backspace removes the last character, a printable one is added;
    // any other is ignored. True when the text changed.
    bool Type(UINT nChar);

    const char* GetText() const { return m_szText; }
    // The text followed by "_" while the cursor is enabled and on, else the text. The result
    // stays valid until the next call on this field.
    const char* GetDisplayText();
    int GetLength() const;

    void SetCursorEnabled(bool bEnabled);
    // Shows the cursor now and starts a new blink period.
    void RestartBlink();
    void ToggleCursor();
    // Called every frame: flips the cursor once the millisecond clock reaches the next blink.
    void UpdateBlink();
    void SetDirty(bool bDirty) { m_bDirty = bDirty; }

    int GetId() const { return m_nId; }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetMaxLength() const { return m_nMaxLength; }
    bool IsCursorOn() const { return m_bCursorOn; }
    bool IsCursorEnabled() const { return m_bCursorEnabled; }
    bool IsDirty() const { return m_bDirty; }

private:
    void Clear();

    int m_nId;
    int m_x, m_y;
    int m_nMaxLength;
    int m_nBlinkPeriodMs;
    char m_szText[kTextEntryBufferSize];
    char m_szDisplay[kTextEntryBufferSize + 1];
    DWORD m_dwNextBlink;
    bool m_bCursorOn;
    bool m_bCursorEnabled;
    bool m_bDirty;
};
