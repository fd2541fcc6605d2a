// The typed line of a box, its cursor kept in the text.
#include "game/shell/widgets/CTypedLine.h"

#include "game/shell/widgets/CTextEntry.h"
#include "platform/StrFuncs.h"

#include <cstring>

namespace
{
// The text, its cursor and the terminator need at least this much room.
const int kMinimumRoom = 3;
} // namespace

CTypedLine::CTypedLine() : m_szText(), m_nRoom(0), m_nTypeLimit(0), m_bCursorOn(false), m_dwCursorTime(0)
{
    Init(kTypedLineBufferSize, kTypedLineBufferSize);
}

void CTypedLine::Init(int nRoom, int nTypeLimit)
{
    if (nRoom < kMinimumRoom)
        nRoom = kMinimumRoom;
    if (nRoom > kTypedLineBufferSize)
        nRoom = kTypedLineBufferSize;
    m_nRoom = nRoom;
    m_nTypeLimit = nTypeLimit < nRoom - kMinimumRoom ? nTypeLimit : nRoom - kMinimumRoom;
    m_szText[0] = 0;
    m_bCursorOn = false;
}

void CTypedLine::SetText(const char* pszText)
{
    StrCopyN(m_szText, pszText, m_nRoom - 1);
    m_bCursorOn = false;
}

int CTypedLine::GetLength() const
{
    return (int)strlen(m_szText);
}

void CTypedLine::SetCursor(bool bShow, DWORD dwNow)
{
    int n = GetLength();
    if (bShow && !m_bCursorOn && n + 1 < m_nRoom)
    {
        m_szText[n] = kTypedLineCursor;
        m_szText[n + 1] = 0;
        m_bCursorOn = true;
    }
    else if (!bShow && m_bCursorOn)
    {
        // The cursor is the last character whenever it is on.
        if (n > 0)
            m_szText[n - 1] = 0;
        m_bCursorOn = false;
    }
    m_dwCursorTime = dwNow;
}

bool CTypedLine::Blink(DWORD dwNow, DWORD dwPeriodMs)
{
    if (dwNow - m_dwCursorTime <= dwPeriodMs)
        return false;
    SetCursor(!m_bCursorOn, dwNow);
    return true;
}

bool CTypedLine::Type(UINT nChar)
{
    int n = GetLength();
    if (nChar == kTextEntryBackspaceKey)
    {
        // A lone cursor is all there is: nothing to remove.
        if (n == 0 || (n == 1 && m_bCursorOn))
            return false;
        if (m_bCursorOn)
            m_szText[n - 2] = kTypedLineCursor;
        m_szText[n - 1] = 0;
        return true;
    }
    if (nChar < kTextEntryFirstPrintable || nChar > kTextEntryLastPrintable || n > m_nTypeLimit)
        return false;
    if (m_bCursorOn)
    {
        m_szText[n - 1] = (char)nChar;
        m_szText[n] = kTypedLineCursor;
    }
    else
        m_szText[n] = (char)nChar;
    m_szText[n + 1] = 0;
    return true;
}
