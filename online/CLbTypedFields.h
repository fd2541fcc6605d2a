// The typed forms of a leaderboard client's AddField, shared by both clients: a number in
// decimal, "true" or "false", handed to the client's own AddField (which escapes, checks
// and appends it). A base without data or virtual operations; the client's threading holds.
#pragma once

#include <cinttypes>
#include <cstdio>

#include "platform/WinTypes.h"

template <class TClient>
class CLbTypedFields
{
public:
    // What the client's AddField returns for the value's text.
    bool AddFieldInt(int nIndex, const char* pszName, int nValue)
    {
        char szText[kValueSize];
        snprintf(szText, sizeof(szText), "%i", nValue);
        return Client()->AddField(nIndex, pszName, szText);
    }
    bool AddFieldInt64(int nIndex, const char* pszName, int64_t nValue)
    {
        char szText[kValueSize];
        snprintf(szText, sizeof(szText), "%" PRId64, nValue);
        return Client()->AddField(nIndex, pszName, szText);
    }
    bool AddFieldBool(int nIndex, const char* pszName, bool bValue)
    {
        return Client()->AddField(nIndex, pszName, bValue ? "true" : "false");
    }

private:
    // Room for the longest 64-bit number with its sign.
    static const int kValueSize = 24;
    TClient* Client() { return static_cast<TClient*>(this); }
};
