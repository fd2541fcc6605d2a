// An editable line of text with a blinking cursor.
#include "game/shell/widgets/CTextEntry.h"

#include "platform/StrFuncs.h"
#include "platform/WinClock.h"

#include <cstdio>
#include <cstring>

CTextEntry::CTextEntry()
{
    Clear();
}

CTextEntry::~CTextEntry()
{
    Clear();
}

// The maximum length is 0 until Init, so AddChar refuses every character before then.
void CTextEntry::Clear()
{
    m_nId = 0;
    m_x = m_y = 0;
    m_nMaxLength = 0;
    m_nBlinkPeriodMs = 0;
    memset(m_szText, 0, sizeof(m_szText));
    memset(m_szDisplay, 0, sizeof(m_szDisplay));
    m_dwNextBlink = 0;
    m_bCursorOn = false;
    m_bCursorEnabled = false;
    m_bDirty = false;
}

bool CTextEntry::Init(int nId, int x, int y, int nMaxLength, int nBlinkPeriodMs)
{
    m_nId = nId;
    m_x = x;
    m_y = y;
    // Clamped to 0..511: 600 becomes 511, leaving the last of the 512 bytes for the terminator.
    if (nMaxLength < 0)
        nMaxLength = 0;
    if (nMaxLength > kTextEntryBufferSize - 1)
        nMaxLength = kTextEntryBufferSize - 1;
    m_nMaxLength = nMaxLength;
    m_nBlinkPeriodMs = nBlinkPeriodMs;
    // Cursor state and blink time are left as they were.
    m_szText[0] = '\0';
    m_bDirty = true;
    return true;
}

int CTextEntry::GetLength() const
{
    return (int)strlen(m_szText);
}

bool CTextEntry::AddChar(char ch)
{
    int nLength = GetLength();
    // nLength < m_nMaxLength <= 511, so the terminator written at nLength + 1 stays inside the
    // 512-byte buffer.
    if (nLength >= m_nMaxLength)
        return false;
    m_szText[nLength] = ch;
    m_szText[nLength + 1] = '\0';
    m_bDirty = true;
    return true;
}

bool CTextEntry::Backspace()
{
    int nLength = GetLength();
    if (nLength == 0)
        return false;
    m_szText[nLength - 1] = '\0';
    m_bDirty = true;
    return true;
}

bool CTextEntry::Type(UINT nChar)
{
    if (nChar == kTextEntryBackspaceKey)
        return Backspace();
    if (nChar < kTextEntryFirstPrintable || nChar > kTextEntryLastPrintable)
        return false;
    return AddChar((char)nChar);
}

const char* CTextEntry::GetDisplayText()
{
    // The display buffer is one byte larger, so 511 characters, "_" and the terminator all fit.
    if (m_bCursorEnabled && m_bCursorOn)
        snprintf(m_szDisplay, sizeof(m_szDisplay), "%s_", m_szText);
    else
        StrCopyN(m_szDisplay, m_szText, sizeof(m_szDisplay));
    return m_szDisplay;
}

void CTextEntry::SetCursorEnabled(bool bEnabled)
{
    m_bCursorEnabled = bEnabled;
    m_bDirty = true;
}

void CTextEntry::RestartBlink()
{
    m_bCursorOn = true;
    m_dwNextBlink = timeGetTime() + (DWORD)m_nBlinkPeriodMs;
    m_bDirty = true;
}

void CTextEntry::ToggleCursor()
{
    m_bCursorOn = !m_bCursorOn;
    m_bDirty = true;
}

void CTextEntry::UpdateBlink()
{
    DWORD dwNow = timeGetTime();
    // Signed difference so the 32-bit wrap of the clock does not stop the blink.
    if ((int32_t)(dwNow - m_dwNextBlink) >= 0)
    {
        // Across the wrap: next blink 0xFFFFFFF0, now 0x10; the difference is 0x20, 32, not
        // negative, so the cursor flips.
        ToggleCursor();
        // The next blink counts from now, not from the missed target, so a long stall gives one
        // flip, not several.
        m_dwNextBlink = dwNow + (DWORD)m_nBlinkPeriodMs;
    }
}
