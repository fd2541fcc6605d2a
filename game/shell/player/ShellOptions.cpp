// The option settings: their globals and the game manager's load and save of them.
#include "game/shell/player/ShellOptions.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/shell/core/CBuildParams.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellGlobals.h"
#include "game/shell/standins/OnlineStandIns.h"
#include "game/shell/util/GameGuid.h"
#include "game/shell/util/GameUtil.h"
#include "orv32/COrv.h"
#include "orv32/CSoundMgr.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "platform/WinProfile.h"

// The option globals are defined with the shell's other globals (ShellGlobals.cpp).

void ResetShellOptions()
{
    g_nMusicVolume = 100;
    g_nEffectsVolume = 100;
    g_nMusicTrack = 1;
    g_bDisableAllAudio = false;
    g_bDisableLowMemDS = false;
    g_bDisableFreqControl = false;
    g_bForceAudioDS = false;
    g_bConvertSoundsTo8Bit = false;
    g_bConvertSounds44to22 = false;
    g_bDisableSysMemToVid = false;
    g_bFullScreen32Bit = true;
    g_bPreLoadAllImages = false;
    g_bDisableOptiBlits = false;
    g_bDidSlowFps = false;
    g_bDisableWaterEffects = true;
    g_bAlwaysConnected = false;
    g_bAlwaysDownload = false;
    g_bNeverDownload = false;
    g_bDisableWorldRecords = false;
    g_bEmailPosted = false;
    g_bDidEmailDlg = false;
    g_szEmail[0] = 0;
    g_szAppGuid[0] = 0;
    g_nLastGetContentTime = 0;
}

namespace
{
const char kLastGetContentTimeKey[] = "Misc,LastGetContentTime";
const char kLastGetUpdatesTimeKey[] = "Misc,LastGetUpdatesTime";
const char kLastUpdateProcessedKey[] = "Misc,LastUpdateProcessed";
// Local boards: index in g_HighScores, name, mode flag.
const struct
{
    int nIndex;
    const char* pszName;
    int nModeFlag;
} kLocalBoards[] = {{0, "expert", 0}, {1, "easy", 1}};
const int kModes = 2;

int ReadInt(const char* pszSection, const char* pszKey, int nDefault)
{
    return GetPrivateProfileInt(pszSection, pszKey, nDefault, g_szSettingsFile);
}

bool ReadFlag(const char* pszSection, const char* pszKey, bool bDefault)
{
    return ReadInt(pszSection, pszKey, bDefault ? 1 : 0) != 0;
}

void WriteInt(const char* pszSection, const char* pszKey, int nValue)
{
    WritePrivateProfileInt(pszSection, pszKey, nValue, g_szSettingsFile);
}

void WriteText(const char* pszSection, const char* pszKey, const char* pszText)
{
    WriteProfileText(pszSection, pszKey, pszText, g_szSettingsFile);
}

const char* TrueFalse(bool b)
{
    return b ? "true" : "false";
}
} // namespace

int64_t ReadPreferenceInt64(const char* pszKey, int64_t nDefault, bool* pbFound)
{
    char szText[32];
    GetPreferenceString(pszKey, "", szText, sizeof(szText));
    const char* p = szText;
    if (*p == '-' || *p == '+')
        p++;
    bool bDigits = *p >= '0' && *p <= '9';
    for (; bDigits && *p; p++)
        bDigits = *p >= '0' && *p <= '9';
    errno = 0;
    char* pEnd = nullptr;
    long long llValue = bDigits ? strtoll(szText, &pEnd, 10) : 0;
    bool bFound = bDigits && errno == 0 && pEnd && *pEnd == 0;
    if (pbFound)
        *pbFound = bFound;
    return bFound ? (int64_t)llValue : nDefault;
}

bool WritePreferenceInt64(const char* pszKey, int64_t nValue)
{
    char szText[32];
    snprintf(szText, sizeof(szText), "%" PRId64, nValue);
    if (WritePreferenceString(pszKey, szText))
        return true;
    LogPrintf("Could not write %s\n", pszKey);
    return false;
}

void CGameMgr::LoadOptions()
{
    char szKey[32];
    for (int nMode = 0; nMode < kModes; ++nMode)
    {
        snprintf(szKey, sizeof(szKey), "LastLevel%i", nMode);
        m_nLastLevel[nMode] = ReadInt("Levels", szKey, kDefaultLevel);
        snprintf(szKey, sizeof(szKey), "MaxLevel%i", nMode);
        m_nMaxLevel[nMode] = ReadInt("Levels", szKey, kDefaultLevel);
    }
    g_bAlwaysDownload = ReadFlag("Content", "AlwaysDownload", false);
    g_bNeverDownload = ReadFlag("Content", "NeverDownload", false);
    m_bMuteSound = ReadFlag("Audio", "MuteSound", false);
    g_nMusicVolume = ReadInt("Audio", "MusicVolume", 100);
    g_nMusicTrack = ReadInt("Audio", "MusicTrack", 1);
    // Every run starts its play music with the first track, whatever was playing last.
    g_nMusicTrack = 1;
    g_nEffectsVolume = ReadInt("Audio", "EffectsVolume", 100);
    g_bDisableAllAudio = ReadFlag("Audio", "DisableAllAudio", false);
    g_bDisableLowMemDS = ReadFlag("Audio", "DisableLowMemDS", g_bDisableLowMemDS);
    g_bDisableFreqControl = ReadFlag("Audio", "DisableFreqControl", g_bDisableFreqControl);
    g_bForceAudioDS = ReadFlag("Audio", "ForceAudioDS", g_bForceAudioDS);
    if (g_bForceAudioDS)
        g_bConvertSoundsTo8Bit = true;
    LogPrintf("g_bConvertSounds44to22 = %s\n", TrueFalse(g_bConvertSounds44to22));
    LogPrintf("g_bConvertSoundsTo8Bit = %s\n", TrueFalse(g_bConvertSoundsTo8Bit));
    LogPrintf("g_bDisableFreqControl = %s\n", TrueFalse(g_bDisableFreqControl));

    m_bFullScreen = ReadFlag("Display", "FullScreen", true) ? 1 : 0;
    g_bDisableSysMemToVid = ReadFlag("Display", "DisableSysMemToVid", false);
    g_bFullScreen32Bit = ReadFlag("Display", "FullScreen32Bit", g_bFullScreen32Bit);
    g_bPreLoadAllImages = ReadFlag("Internal", "PreLoadAllImages", false);
    g_bDisableOptiBlits = ReadFlag("Display", "DisableOptiBlits", g_bDisableOptiBlits);
    g_bDidSlowFps = ReadFlag("Display", "DidSlowFps", g_bDidSlowFps);
    if (g_bDisableOptiBlits)
    {
        LogPrintf("Disabling optimized blits\n");
        CDirectSurf::SelectLowFuncs(0);
    }

    g_bAlwaysConnected = ReadFlag("Net", "AlwaysConnected", false);
    m_nNumRuns = ReadInt("Misc", "NumRuns", 0) + 1;
    for (int nMode = 0; nMode < kModes; ++nMode)
    {
        snprintf(szKey, sizeof(szKey), "NumModeRuns%i", nMode);
        m_nNumModeRuns[nMode] = ReadInt("Misc", szKey, 0);
    }
    m_nNumScoreSubmits = ReadInt("Misc", "NumScoreSubmits", 0);

    for (const auto& board : kLocalBoards)
    {
        g_HighScores[board.nIndex].Init(board.pszName, board.nModeFlag, kLocalBoardCapacity);
        g_HighScores[board.nIndex].Load();
    }

    g_bDisableWorldRecords = ReadFlag("Misc", "DisableWorldRecords", false);
    if (g_BuildParams.m_bDoEmailCapture)
    {
        g_bEmailPosted = ReadFlag("Misc", "EmailPosted", false);
        g_bDidEmailDlg = ReadFlag("Misc", "DidEmailDlg", false);
        GetPrivateProfileString("Misc", "Email", "", g_szEmail, kEmailSize, g_szSettingsFile);
    }

    g_szAppGuid[0] = 0;
    GetPrivateProfileString("Misc", "AppGuid", "", g_szAppGuid, kAppGuidReadSize, g_szSettingsFile);
    // A new installation GUID is kept in memory until the shutdown save.
    if (!g_szAppGuid[0] && !MakeGuidString(g_szAppGuid, true))
        g_szAppGuid[0] = 0;

    bool bFound = false;
    int64_t nValue = ReadPreferenceInt64(kLastGetContentTimeKey, 0, &bFound);
    if (bFound)
        g_nLastGetContentTime = nValue;
    nValue = ReadPreferenceInt64(kLastGetUpdatesTimeKey, 0, &bFound);
    if (bFound)
        g_ContentUpdater.SetLastGetUpdatesTime(nValue);
    // Every run asks the update server afresh.
    g_ContentUpdater.SetLastGetUpdatesTime(0);
    g_ContentUpdater.SetLastUpdateProcessed(
        ReadPreferenceInt64(kLastUpdateProcessedKey, kDefaultLastUpdateProcessed, nullptr));
}

void CGameMgr::SaveOptions()
{
    // One replacement of the preference file for the whole save: all old or all new.
    BeginProfileBatch();
    const char* pszFolder = g_BuildParams.m_szRegistryFolder;
    WriteRegistryString("Version", pszFolder, g_szVersion);
    int nMajor = 0, nMinor = 0;
    ParseVersion(g_szVersion, &nMajor, &nMinor);
    WriteRegistryInt("VersionMajor", pszFolder, nMajor);
    WriteRegistryInt("VersionMinor", pszFolder, nMinor);
    WriteRegistryString("ExePath", pszFolder, g_szDataFolder);

    char szKey[32];
    for (int nMode = 0; nMode < kModes; ++nMode)
    {
        snprintf(szKey, sizeof(szKey), "LastLevel%i", nMode);
        WriteInt("Levels", szKey, m_nLastLevel[nMode]);
        snprintf(szKey, sizeof(szKey), "MaxLevel%i", nMode);
        WriteInt("Levels", szKey, m_nMaxLevel[nMode]);
    }
    WriteText("Info", "Game", "Quorvel");
    WriteText("Info", "Version", g_szVersion);
    WriteInt("Content", "AlwaysDownload", g_bAlwaysDownload);
    WriteInt("Content", "NeverDownload", g_bNeverDownload);
    // The engine-dependent keys keep their stored values when the engine never started.
    bool bEngine = IsEngineValid();
    if (bEngine)
    {
        WriteInt("Audio", "MuteSound", CSoundMgr::IsSoundEnabled() ? 0 : 1);
        WriteInt("Audio", "EffectsVolume", CSoundMgr::GetVolume());
    }
    WriteInt("Audio", "MusicVolume", g_nMusicVolume);
    WriteInt("Audio", "MusicTrack", g_nMusicTrack);
    if (bEngine)
        WriteInt("Display", "FullScreen", g_pOrv->IsFullScreen() ? 1 : 0);
    WriteInt("Display", "DisableWaterEffects", g_bDisableWaterEffects);
    WriteInt("Display", "DidSlowFps", g_bDidSlowFps);
    WriteInt("Net", "AlwaysConnected", g_bAlwaysConnected);
    WriteInt("Misc", "NumRuns", m_nNumRuns);
    for (int nMode = 0; nMode < kModes; ++nMode)
    {
        snprintf(szKey, sizeof(szKey), "NumModeRuns%i", nMode);
        WriteInt("Misc", szKey, m_nNumModeRuns[nMode]);
    }
    WriteInt("Misc", "NumScoreSubmits", m_nNumScoreSubmits);
    for (const auto& board : kLocalBoards)
    {
        g_HighScores[board.nIndex].Save();
        g_HighScores[board.nIndex].Term();
    }
    WriteInt("Misc", "DisableWorldRecords", g_bDisableWorldRecords);
    if (g_BuildParams.m_bDoEmailCapture)
    {
        WriteInt("Misc", "EmailPosted", g_bEmailPosted);
        WriteInt("Misc", "DidEmailDlg", g_bDidEmailDlg);
        WriteText("Misc", "Email", g_szEmail);
    }
    WriteText("Misc", "AppGuid", g_szAppGuid);
    WritePreferenceInt64(kLastGetContentTimeKey, g_nLastGetContentTime);
    WritePreferenceInt64(kLastGetUpdatesTimeKey, g_ContentUpdater.GetLastGetUpdatesTime());
    WritePreferenceInt64(kLastUpdateProcessedKey, g_ContentUpdater.GetLastUpdateProcessed());
    if (!CommitProfileBatch())
        LogPrintf("Could not write the option settings: the preference file keeps its previous contents\n");
}

void CGameMgr::SetVolumes(int nEffects, int nMusic)
{
    nEffects = nEffects < 0 ? 0 : (nEffects > 100 ? 100 : nEffects);
    nMusic = nMusic < 0 ? 0 : (nMusic > 100 ? 100 : nMusic);
    CSoundMgr::SetVolume(nEffects);
    g_nMusicVolume = nMusic;
    if (g_pOrv && g_pOrv->GetSoundMgr())
        g_pOrv->GetSoundMgr()->SetGroupVolume(kSoundGroupMusic, nMusic);
}

int CGameMgr::GetNumModeRuns(int nMode) const
{
    return nMode >= 0 && nMode < kModes ? m_nNumModeRuns[nMode] : 0;
}

void CGameMgr::SetLastLevel(int nLevel, int nMode)
{
    if (nMode >= 0 && nMode < kModes)
        m_nLastLevel[nMode] = nLevel;
}

void CGameMgr::RaiseMaxLevel(int nLevel, int nMode)
{
    if (nMode >= 0 && nMode < kModes && nLevel > m_nMaxLevel[nMode])
        m_nMaxLevel[nMode] = nLevel;
}
