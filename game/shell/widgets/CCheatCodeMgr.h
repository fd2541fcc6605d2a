// Code words typed during play: the typed characters are compared with a table of codes
// and a match posts the code's command to the main window; cheat codes also mark the
// running game as cheated, a flag that travels with the saved game. One global, fed by the
// play screen. Main thread only.
#pragma once

#include "platform/WinTypes.h"

// Capacities: code names (terminator included), the table, the typed text.
const int kCheatNameSize = 32;
const int kMaxCheatCodes = 32;
const int kCheatTypedSize = 256;
// A longer pause than this between two keys discards what was typed.
const DWORD kCheatKeyPauseMs = 1500;
// A typed text longer than this is discarded before the next key.
const int kCheatMaxTyped = 200;
// The shortest text looked up.
const int kCheatMinLength = 5;
// Code flag: the code does not mark the game as cheated.
#define CHEATF_DEBUG 0x1
// The saved form: the cheated flag as one word in the machine's byte order.
const int kCheatRecordSize = 4;

struct CheatCodeEntry
{
    char szName[kCheatNameSize];
    int nCommand;
    DWORD dwFlags;
};

class CCheatCodeMgr
{
public:
    CCheatCodeMgr() { Clear(); }

    // No window, no codes, nothing typed, not cheated.
    void Clear();
    // Clear, the window, then the game's codes. True.
    bool Init(HWND hWnd);
    // Appended while fewer than kMaxCheatCodes are stored (the name cut to 31
    // characters); refused otherwise. False when refused.
    bool AddCode(const char* pszName, int nCommand, DWORD dwFlags = CHEATF_DEBUG);
    void AddAllCodes();
    // The first code whose name equals the text exactly, or null.
    const CheatCodeEntry* FindCode(const char* pszText) const;
    // The character code of a key-down.
    void OnKey(UINT nKey);
    bool IsCheated() const { return m_nCheated != 0; }

    // The cheated flag as one word into the nAvailable bytes at pBuffer; the byte after it,
    // null for a null or short buffer.
    BYTE* Save(BYTE* pBuffer, size_t nAvailable) const;
    // Cheated when the word is not 0; the byte after it, null for a null or short buffer.
    const BYTE* Load(const BYTE* pBuffer, size_t nAvailable);

    int GetCodeCount() const { return m_nCount; }
    const char* GetTyped() const { return m_szTyped; }

private:
    void ResetTyped();

    HWND m_hWnd;
    CheatCodeEntry m_aCodes[kMaxCheatCodes];
    char m_szTyped[kCheatTypedSize];
    int m_nLength;
    DWORD m_dwLastKeyTime;
    int m_nCheated;
    int m_nCount;
};

extern CCheatCodeMgr g_CheatCodeMgr;
