// Stand-ins for the online services.
#include "game/shell/OnlineStandIns.h"

#include <cstring>

#include "game/shell/GameUtil.h"
#include "game/shell/ShellGlobals.h"
#include "platform/WinProfile.h"

namespace
{
// Section of the settings store that holds local boards; each board's text sits under a key equal
// to the board's name.
const char kScoresSection[] = "Scores";
}

// Clears the stored text and the loaded flag, so Save right after Init, with no Load, writes
// nothing. Always returns 1.
int CHighScoreMgr::Init(const char* pszBoard, int nModeFlag, int nCapacity)
{
    m_strName = pszBoard;
    m_nModeFlag = nModeFlag;
    m_nCapacity = nCapacity;
    m_strStored = "";
    m_bLoaded = false;
    return 1;
}

void CHighScoreMgr::Load()
{
    m_bLoaded = false;
    if (m_strName.IsEmpty())
        return;
    // A marker default tells an absent board from an empty one.
    static const char kAbsent[] = "\x01";
    // The buffer is kLocalBoardTextSize (64 KiB) on the heap, and GetPrivateProfileString cuts the
    // value to fit it.
    char* pszText = new char[kLocalBoardTextSize];
    GetPrivateProfileString(kScoresSection, m_strName, kAbsent, pszText, kLocalBoardTextSize, g_szSettingsFile);
    // Only a value other than the marker counts as loaded; an absent key leaves m_bLoaded false,
    // so Save later creates no key.
    if (strcmp(pszText, kAbsent) != 0)
    {
        m_strStored = pszText;
        m_bLoaded = true;
    }
    delete[] pszText;
}

bool CHighScoreMgr::Save()
{
    // When nothing was read there is nothing to write back, and that counts as success.
    if (!m_bLoaded)
        return true;
    return WriteProfileText(kScoresSection, m_strName, m_strStored, g_szSettingsFile);
}

void CHighScoreMgr::Term()
{
    // After Term a Save writes nothing until the next Load.
    m_strStored = "";
    m_bLoaded = false;
}
