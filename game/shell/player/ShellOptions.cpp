// The option settings: their globals and the game manager's load and save of them.
#include "game/shell/player/ShellOptions.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "game/shell/boxes/WriteFailureNotice.h"
#include "game/shell/core/CBuildParams.h"
#include "game/shell/core/CGameMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellGlobals.h"
#include "game/shell/core/ShellHighScores.h"
#include "game/shell/core/ShellContentUpdate.h"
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
const int kModes = 2;
// The longest stored text remembered as it is; a longer one counts as changed at the save.
const int kStoredTextSize = 2048;

const char* TrueFalse(bool b)
{
    return b ? "true" : "false";
}

// The store's key of a section and key, or of a key of its own (pszSection null).
CString StoreKey(const char* pszSection, const char* pszKey)
{
    CString strKey;
    if (pszSection)
    {
        strKey = pszSection;
        strKey += ":";
    }
    strKey += pszKey;
    return strKey;
}

// Reads the option keys, remembering the text each one held ("" when absent), so that the
// shutdown save can tell what this run changed.
class COptionReader
{
public:
    explicit COptionReader(CMapStringToString& stored) : m_stored(stored) { m_stored.RemoveAll(); }

    void Remember(const char* pszSection, const char* pszKey)
    {
        char szText[kStoredTextSize];
        if (pszSection)
            GetPrivateProfileString(pszSection, pszKey, "", szText, sizeof(szText), g_szSettingsFile);
        else
            GetPreferenceString(pszKey, "", szText, sizeof(szText));
        m_stored.SetAt(StoreKey(pszSection, pszKey), CString(szText));
    }
    int Int(const char* pszSection, const char* pszKey, int nDefault)
    {
        Remember(pszSection, pszKey);
        return GetPrivateProfileInt(pszSection, pszKey, nDefault, g_szSettingsFile);
    }
    bool Flag(const char* pszSection, const char* pszKey, bool bDefault)
    {
        return Int(pszSection, pszKey, bDefault ? 1 : 0) != 0;
    }
    void Text(const char* pszSection, const char* pszKey, char* pszBuffer, int nSize)
    {
        Remember(pszSection, pszKey);
        GetPrivateProfileString(pszSection, pszKey, "", pszBuffer, (DWORD)nSize, g_szSettingsFile);
    }
    int64_t Int64(const char* pszKey, int64_t nDefault, bool* pbFound)
    {
        Remember(nullptr, pszKey);
        return ReadPreferenceInt64(pszKey, nDefault, pbFound);
    }

private:
    CMapStringToString& m_stored;
};

// Writes the option keys whose text differs from what the store held when the options were
// loaded: a value this run did not change is left to whatever another running copy of the
// game wrote meanwhile. A failed write is logged with its key.
class COptionWriter
{
public:
    explicit COptionWriter(const CMapStringToString& stored) : m_stored(stored) {}

    void Text(const char* pszSection, const char* pszKey, const char* pszText)
    {
        CString strWas;
        if (m_stored.Lookup(StoreKey(pszSection, pszKey), strWas) && strWas == pszText)
            return;
        if (pszSection)
            WriteProfileText(pszSection, pszKey, pszText, g_szSettingsFile);
        else if (!WritePreferenceString(pszKey, pszText))
            LogPrintf("Could not write %s\n", pszKey);
    }
    void Int(const char* pszSection, const char* pszKey, int nValue)
    {
        char szText[16];
        snprintf(szText, sizeof(szText), "%i", nValue);
        Text(pszSection, pszKey, szText);
    }
    void Int64(const char* pszKey, int64_t nValue)
    {
        char szText[32];
        snprintf(szText, sizeof(szText), "%" PRId64, nValue);
        Text(nullptr, pszKey, szText);
    }

private:
    const CMapStringToString& m_stored;
};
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

void CGameMgr::LoadOptions()
{
    COptionReader read(m_storedOptions);
    char szKey[32];
    for (int nMode = 0; nMode < kModes; ++nMode)
    {
        snprintf(szKey, sizeof(szKey), "LastLevel%i", nMode);
        m_nLastLevel[nMode] = read.Int("Levels", szKey, kDefaultLevel);
        snprintf(szKey, sizeof(szKey), "MaxLevel%i", nMode);
        m_nMaxLevel[nMode] = read.Int("Levels", szKey, kDefaultLevel);
    }
    g_bAlwaysDownload = read.Flag("Content", "AlwaysDownload", false);
    g_bNeverDownload = read.Flag("Content", "NeverDownload", false);
    m_bMuteSound = read.Flag("Audio", "MuteSound", false);
    g_nMusicVolume = read.Int("Audio", "MusicVolume", 100);
    g_nMusicTrack = read.Int("Audio", "MusicTrack", 1);
    // Every run starts its play music with the first track, whatever was playing last.
    g_nMusicTrack = 1;
    g_nEffectsVolume = read.Int("Audio", "EffectsVolume", 100);
    g_bDisableAllAudio = read.Flag("Audio", "DisableAllAudio", false);
    g_bDisableLowMemDS = read.Flag("Audio", "DisableLowMemDS", g_bDisableLowMemDS);
    g_bDisableFreqControl = read.Flag("Audio", "DisableFreqControl", g_bDisableFreqControl);
    g_bForceAudioDS = read.Flag("Audio", "ForceAudioDS", g_bForceAudioDS);
    if (g_bForceAudioDS)
        g_bConvertSoundsTo8Bit = true;
    LogPrintf("g_bConvertSounds44to22 = %s\n", TrueFalse(g_bConvertSounds44to22));
    LogPrintf("g_bConvertSoundsTo8Bit = %s\n", TrueFalse(g_bConvertSoundsTo8Bit));
    LogPrintf("g_bDisableFreqControl = %s\n", TrueFalse(g_bDisableFreqControl));

    m_bFullScreen = read.Flag("Display", "FullScreen", true) ? 1 : 0;
    g_bDisableSysMemToVid = read.Flag("Display", "DisableSysMemToVid", false);
    g_bFullScreen32Bit = read.Flag("Display", "FullScreen32Bit", g_bFullScreen32Bit);
    g_bPreLoadAllImages = read.Flag("Internal", "PreLoadAllImages", false);
    g_bDisableOptiBlits = read.Flag("Display", "DisableOptiBlits", g_bDisableOptiBlits);
    g_bDidSlowFps = read.Flag("Display", "DidSlowFps", g_bDidSlowFps);
    // The player's choice in the options box (or the start-up options) holds across runs;
    // without one, the water effects start off.
    g_bDisableWaterEffects = read.Flag("Display", "DisableWaterEffects", g_bDisableWaterEffects);
    if (g_bDisableOptiBlits)
    {
        LogPrintf("Disabling optimized blits\n");
        CDirectSurf::SelectLowFuncs(0);
    }

    g_bAlwaysConnected = read.Flag("Net", "AlwaysConnected", false);
    m_nNumRuns = read.Int("Misc", "NumRuns", 0) + 1;
    for (int nMode = 0; nMode < kModes; ++nMode)
    {
        snprintf(szKey, sizeof(szKey), "NumModeRuns%i", nMode);
        m_nNumModeRuns[nMode] = read.Int("Misc", szKey, 0);
    }
    m_nNumScoreSubmits = read.Int("Misc", "NumScoreSubmits", 0);

    LoadLocalHighScoreBoards();

    g_bDisableWorldRecords = read.Flag("Misc", "DisableWorldRecords", false);
    if (g_BuildParams.m_bDoEmailCapture)
    {
        g_bEmailPosted = read.Flag("Misc", "EmailPosted", false);
        g_bDidEmailDlg = read.Flag("Misc", "DidEmailDlg", false);
        read.Text("Misc", "Email", g_szEmail, kEmailSize);
    }

    g_szAppGuid[0] = 0;
    read.Text("Misc", "AppGuid", g_szAppGuid, kAppGuidReadSize);
    // A new installation GUID is kept in memory until the shutdown save.
    if (!g_szAppGuid[0] && !MakeGuidString(g_szAppGuid, true))
        g_szAppGuid[0] = 0;

    bool bFound = false;
    int64_t nValue = read.Int64(kLastGetContentTimeKey, 0, &bFound);
    if (bFound)
        g_nLastGetContentTime = nValue;
    nValue = read.Int64(kLastGetUpdatesTimeKey, 0, &bFound);
    if (bFound)
        g_ContentUpdater.SetLastGetUpdatesTime(nValue);
    // Every run asks the update server afresh.
    g_ContentUpdater.SetLastGetUpdatesTime(0);
    g_ContentUpdater.SetLastUpdateProcessed(read.Int64(kLastUpdateProcessedKey, kDefaultLastUpdateProcessed, nullptr));

    // Keys that only the save writes, remembered so that an unchanged one is not written.
    const char* pszFolder = g_BuildParams.m_szRegistryFolder;
    for (const char* pszKey : {"Version", "VersionMajor", "VersionMinor", "ExePath"})
        read.Remember(pszFolder, pszKey);
    read.Remember("Info", "Game");
    read.Remember("Info", "Version");
    m_bOptionsLoaded = true;
}

bool CGameMgr::SaveOptions()
{
    // Options that were never loaded (a start-up that failed before) would only put the
    // defaults over the player's settings.
    if (!m_bOptionsLoaded)
        return false;
    COptionWriter write(m_storedOptions);
    // One locked replacement of the preference file for the whole save: all old or all new,
    // merged with what another copy of the game wrote meanwhile.
    BeginProfileBatch();
    const char* pszFolder = g_BuildParams.m_szRegistryFolder;
    write.Text(pszFolder, "Version", g_szFullVersion);
    int nMajor = 0, nMinor = 0;
    ParseVersion(g_szVersion, &nMajor, &nMinor);
    write.Int(pszFolder, "VersionMajor", nMajor);
    write.Int(pszFolder, "VersionMinor", nMinor);
    write.Text(pszFolder, "ExePath", g_szDataFolder);

    char szKey[32];
    for (int nMode = 0; nMode < kModes; ++nMode)
    {
        snprintf(szKey, sizeof(szKey), "LastLevel%i", nMode);
        write.Int("Levels", szKey, m_nLastLevel[nMode]);
        snprintf(szKey, sizeof(szKey), "MaxLevel%i", nMode);
        write.Int("Levels", szKey, m_nMaxLevel[nMode]);
    }
    write.Text("Info", "Game", "Quorvel");
    write.Text("Info", "Version", g_szVersion);
    write.Int("Content", "AlwaysDownload", g_bAlwaysDownload);
    write.Int("Content", "NeverDownload", g_bNeverDownload);
    // The engine-dependent keys keep their stored values when the engine never started.
    bool bEngine = IsEngineValid();
    if (bEngine)
    {
        write.Int("Audio", "MuteSound", CSoundMgr::IsSoundEnabled() ? 0 : 1);
        write.Int("Audio", "EffectsVolume", CSoundMgr::GetVolume());
    }
    write.Int("Audio", "MusicVolume", g_nMusicVolume);
    write.Int("Audio", "MusicTrack", g_nMusicTrack);
    if (bEngine)
        write.Int("Display", "FullScreen", g_pOrv->IsFullScreen() ? 1 : 0);
    write.Int("Display", "DisableWaterEffects", g_bDisableWaterEffects);
    write.Int("Display", "DidSlowFps", g_bDidSlowFps);
    write.Int("Net", "AlwaysConnected", g_bAlwaysConnected);
    write.Int("Misc", "NumRuns", m_nNumRuns);
    for (int nMode = 0; nMode < kModes; ++nMode)
    {
        snprintf(szKey, sizeof(szKey), "NumModeRuns%i", nMode);
        write.Int("Misc", szKey, m_nNumModeRuns[nMode]);
    }
    write.Int("Misc", "NumScoreSubmits", m_nNumScoreSubmits);
    SaveLocalHighScoreBoards();
    write.Int("Misc", "DisableWorldRecords", g_bDisableWorldRecords);
    if (g_BuildParams.m_bDoEmailCapture)
    {
        write.Int("Misc", "EmailPosted", g_bEmailPosted);
        write.Int("Misc", "DidEmailDlg", g_bDidEmailDlg);
        write.Text("Misc", "Email", g_szEmail);
    }
    write.Text("Misc", "AppGuid", g_szAppGuid);
    write.Int64(kLastGetContentTimeKey, g_nLastGetContentTime);
    write.Int64(kLastGetUpdatesTimeKey, g_ContentUpdater.GetLastGetUpdatesTime());
    write.Int64(kLastUpdateProcessedKey, g_ContentUpdater.GetLastUpdateProcessed());
    if (CommitProfileBatch())
        return true;
    LogPrintf("Could not write the option settings: the preference file keeps its previous contents\n");
    NoteWriteFailure(kWriteFailureSettings);
    return false;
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
