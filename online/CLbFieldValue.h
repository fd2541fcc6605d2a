// The text form of a typed leaderboard field value: a number in decimal or "true"/"false",
// as both leaderboard clients put it into their queries. A short-lived value on the
// caller's stack; any thread.
#pragma once

#include <cinttypes>
#include <cstdio>

#include "platform/WinTypes.h"

class CLbFieldValue
{
public:
    explicit CLbFieldValue(int nValue) { snprintf(m_szText, sizeof(m_szText), "%i", nValue); }
    explicit CLbFieldValue(int64_t nValue) { snprintf(m_szText, sizeof(m_szText), "%" PRId64, nValue); }
    explicit CLbFieldValue(bool bValue) { snprintf(m_szText, sizeof(m_szText), "%s", bValue ? "true" : "false"); }

    const char* GetText() const { return m_szText; }

private:
    // Room for the longest 64-bit number with its sign.
    char m_szText[24];
};
