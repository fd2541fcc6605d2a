// Code words typed during play and the commands they post.
#include "game/shell/widgets/CCheatCodeMgr.h"

#include "platform/WinClock.h"
#include "platform/WinMessages.h"

#include <cstdio>
#include <cstring>

namespace
{
// One row of the built-in table. AddAllCodes copies each row into the manager's fixed-size
// entries.
struct CodeDef
{
    const char* pszName;
    int nCommand;
    DWORD dwFlags;
};

// The game's codes, in lookup order.
const CodeDef kCodes[] = {
    {"WEXAMTU", 40001, CHEATF_DEBUG},     {"BODRANE", 40001, CHEATF_DEBUG},   {"TULVEK", 44094, CHEATF_DEBUG},
    {"MARQIN", 45021, CHEATF_DEBUG},      {"DESKOVARUMP", 44095, CHEATF_DEBUG}, {"GRAVEDO0", 44096, CHEATF_DEBUG},
    {"GRAVEDO1", 44097, CHEATF_DEBUG},    {"GRAVEDO3", 44098, CHEATF_DEBUG},  {"GRAVEDO4", 44099, CHEATF_DEBUG},
    {"NUSKAWETRO", 42039, 0},             {"FOLPRANEK", 44056, 0},            {"MIRTAVOSU", 44060, 0},
    {"KELDORUNA", 44204, 0},              {"VASOMIRAL", 44205, 0},            {"TRONEKA", 44201, 0},
    {"PELUDRA", 44202, 0},                {"SORVANIK", 44203, 0},             {"QUENTARO", 42192, 0},
};
} // namespace

void CCheatCodeMgr::Clear()
{
    m_hWnd = nullptr;
    // Zeroing leaves every unused name empty, and m_nCount limits lookups to the filled entries.
    memset(m_aCodes, 0, sizeof(m_aCodes));
    ResetTyped();
    m_dwLastKeyTime = 0;
    m_nCheated = 0;
    m_nCount = 0;
}

void CCheatCodeMgr::ResetTyped()
{
    m_szTyped[0] = '\0';
    m_nLength = 0;
}

bool CCheatCodeMgr::Init(HWND hWnd)
{
    // Clear runs first, so a second Init starts from an empty table rather than appending the 18
    // codes again. The 18 codes fit the 32 slots, so AddCode refuses none.
    Clear();
    m_hWnd = hWnd;
    AddAllCodes();
    return true;
}

bool CCheatCodeMgr::AddCode(const char* pszName, int nCommand, DWORD dwFlags)
{
    if (m_nCount >= kMaxCheatCodes || !pszName)
        return false;
    CheatCodeEntry& entry = m_aCodes[m_nCount++];
    // snprintf cuts a longer name to 31 characters and always terminates it.
    snprintf(entry.szName, sizeof(entry.szName), "%s", pszName);
    entry.nCommand = nCommand;
    entry.dwFlags = dwFlags;
    return true;
}

void CCheatCodeMgr::AddAllCodes()
{
    for (const CodeDef& code : kCodes)
        AddCode(code.pszName, code.nCommand, code.dwFlags);
}

const CheatCodeEntry* CCheatCodeMgr::FindCode(const char* pszText) const
{
    if (!pszText)
        return nullptr;
    // The first match wins, so when two names are equal only the earlier entry is ever returned.
    for (int i = 0; i < m_nCount; ++i)
        if (strcmp(m_aCodes[i].szName, pszText) == 0)
            return &m_aCodes[i];
    return nullptr;
}

void CCheatCodeMgr::OnKey(UINT nKey)
{
    // For the pause check below: a last key at 0xFFFFFF00 and now at 0x00000100 give a difference
    // of 512 ms, under the 1500 ms limit, so the text is kept.
    const DWORD dwNow = timeGetTime();
    // Only '0'..'9', 'A'..'Z' and the few signs between them take part.
    if (nKey < '0' || nKey > 'Z')
    {
        ResetTyped();
        return;
    }
    // An unsigned difference, so that the clock's wrap is no pause.
    if (dwNow - m_dwLastKeyTime > kCheatKeyPauseMs || m_nLength > kCheatMaxTyped)
        ResetTyped();
    m_dwLastKeyTime = dwNow;
    // m_nLength is at most kCheatMaxTyped before this append, so the character and its terminator
    // stay inside the 256-byte buffer.
    m_szTyped[m_nLength++] = (char)nKey;
    m_szTyped[m_nLength] = '\0';
    if (m_nLength < kCheatMinLength)
        return;
    // The whole typed text must equal a name, so a code fires only when it is typed right after a
    // reset: a pause, a key outside the range, or a previous match.
    const CheatCodeEntry* pEntry = FindCode(m_szTyped);
    if (!pEntry || pEntry->nCommand <= 0)
        return;
    PostMessage(m_hWnd, WM_COMMAND, (WPARAM)pEntry->nCommand, 0);
    // Codes flagged CHEATF_DEBUG post their command without marking the game as cheated.
    if (!(pEntry->dwFlags & CHEATF_DEBUG))
        m_nCheated = 1;
    ResetTyped();
}

BYTE* CCheatCodeMgr::Save(BYTE* pBuffer, size_t nAvailable) const
{
    if (!pBuffer || nAvailable < (size_t)kCheatRecordSize)
        return nullptr;
    // The flag is stored as 0 or 1, copied as an int in the machine's byte order.
    const int nWord = m_nCheated ? 1 : 0;
    memcpy(pBuffer, &nWord, sizeof(nWord));
    return pBuffer + kCheatRecordSize;
}

const BYTE* CCheatCodeMgr::Load(const BYTE* pBuffer, size_t nAvailable)
{
    if (!pBuffer || nAvailable < (size_t)kCheatRecordSize)
        return nullptr;
    int nWord = 0;
    memcpy(&nWord, pBuffer, sizeof(nWord));
    // Any non-zero word loads as cheated.
    m_nCheated = nWord != 0 ? 1 : 0;
    return pBuffer + kCheatRecordSize;
}
