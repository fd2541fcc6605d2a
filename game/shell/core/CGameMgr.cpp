// The game manager's start-up and shutdown.
#include "game/shell/core/CGameMgr.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "data/CZorInfo.h"
#include "framework/CZorFont.h"
#include "framework/CZorGameWnd.h"
#include "framework/CZorLog.h"
#include "framework/CZorText.h"
#include "game/shell/boxes/CMessageBoxDrawer.h"
#include "game/shell/boxes/WriteFailureNotice.h"
#include "game/shell/core/CBaseState.h"
#include "game/shell/core/CBuildParams.h"
#include "game/shell/core/CPictureDbBase.h"
#include "game/shell/core/CPlayStateBase.h"
#include "game/shell/core/CStateMgr.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellGlobals.h"
#include "game/shell/core/ShellHighScores.h"
#include "game/shell/core/ShellServerPost.h"
#include "game/shell/draw/GameDraw.h"
#include "game/shell/player/CUserList.h"
#include "game/shell/player/SaveGameFile.h"
#include "game/shell/player/ShellOptions.h"
#include "game/shell/sound/CMusicLoader.h"
#include "game/shell/sound/GameSounds.h"
#include "game/shell/core/ShellContentUpdate.h"
#include "game/shell/util/GameDialogs.h"
#include "game/shell/util/GameUtil.h"
#include "online/CZorLeaderboardClient.h"
#include "online/CZorHttpPostTransport.h"
#include "online/CZorServiceSettings.h"
#include "orv32/CAniMgr.h"
#include "orv32/CImageMgr.h"
#include "orv32/COrv.h"
#include "orv32/CSound.h"
#include "orv32/CSoundMgr.h"
#include "orv32/libs/DDrawMgr/CDirectSurfCustomImageDecoderBase.h"
#include "orv32/libs/DSndMgr/CDirectSoundMgr.h"
#include "orv32/libs/DSndMgr/CZorOggVorbisDecoderOrv32.h"
#include "orv32/libs/DSndMgr/IDirectSoundBuffer.h"
#include "platform/FileMgrUtil.h"
#include "platform/PathUtil.h"
#include "platform/StrFuncs.h"
#include "platform/WinClock.h"
#include "platform/WinMessageBox.h"
#include "platform/WinMessages.h"
#include "platform/WinProfile.h"
#include "platform/WinWindow.h"
#include "rez/CRezMgr.h"
#include "rez/CZorRezWrapRezMgr.h"

// Set by Init before anything else, and left set even when start-up fails; the destructor clears
// it only when it still points to that manager.
CGameMgr* g_pGameMgr = nullptr;

namespace
{
// The custom image decoder's creator, registered by the layer above that owns the decoder.
IMAGEDECODERCREATEPROC s_pfnCreateImageDecoder = nullptr;

// The instance value that archive opening needs to be non-zero.
const HINSTANCE kInstance = (HINSTANCE)(uintptr_t)0xDEADBEEF;
// Each optional archive is added when present; a missing one is only logged and start-up goes on.
const char* const kOptionalArchives[] = {"PARTNER", "LOCALIZE", "EXTRA"};
// Loaded in this order, each from the executable's folder first, then from the archive's info
// folder; a missing file is skipped without a message.
const char* const kInfoFiles[] = {"game.zif", "build.zif", "config.zif"};
const char* const kWindowedQuestion =
    "Your desktop resolution needs to be in 1024x768 or higher to run the game in windowed mode.  "
    "Would you like to continue running the game in full screen mode?";
// Replay intervals of two global sounds.
const DWORD kBeltStopInterval = 333;
// Applied in LogPrimaryFormat to the belt-stop and explosion sounds, once the global sounds have
// loaded.
const DWORD kExplodeInterval = 15;

// A null text becomes an empty one; StrCopyN bounds the copy by nSize.
void CopyText(char* pszDest, int nSize, const char* pszText)
{
    StrCopyN(pszDest, pszText ? pszText : "", nSize);
}

// Opening for reading is the whole test; the file is closed at once.
bool FileReadable(const char* pszPath)
{
    FILE* pFile = fopen(pszPath, "rb");
    if (!pFile)
        return false;
    fclose(pFile);
    return true;
}

// Converts in two steps, path to spec and spec to reference. Either step failing returns false,
// and CopyIntoDataFolder then skips the copy without a message.
bool RefFromPath(const char* pszPath, FSRef* pRef)
{
    FSSpec spec;
    if (SpecFromPosixPath(pszPath, &spec, nullptr) != 0)
        return false;
    return RefFromParts(spec.nVolume, spec.szFolder, spec.szName, pRef) == 0;
}

// Copies the shipped database into the data folder; an existing copy is kept.
void CopyIntoDataFolder(const char* pszSource, const char* pszDest, const char* pszFolder)
{
    // An existing copy is never overwritten, so the player's database survives later starts.
    if (FileReadable(pszDest))
        return;
    char szFolder[kShellPathSize];
    CopyText(szFolder, sizeof(szFolder), pszFolder);
    size_t nLen = strlen(szFolder);
    // Strips one trailing slash unless the path is just "/": "/data/" becomes "/data", while "/"
    // stays as it is.
    if (nLen > 1 && szFolder[nLen - 1] == '/')
        szFolder[nLen - 1] = 0;
    FSRef source, folder;
    if (RefFromPath(pszSource, &source) && RefFromPath(szFolder, &folder))
        CopyFileToFolder(&source, &folder, 0, nullptr, 0, nullptr);
}

// The gameplay layer's logic registration (SetGameLogicsRegistrar) and the release of its
// water (SetGameWaterReleaser).
GAMELOGICSPROC s_pfnGameLogics = nullptr;
// Both hooks stay null until the gameplay layer registers them; Init and Term skip a null hook.
GAMEWATERRELEASEPROC s_pfnReleaseWater = nullptr;
} // namespace

void SetGameLogicsRegistrar(GAMELOGICSPROC pfnRegister)
{
    // Takes effect for the next Init, which is where the registrar is called with the new engine.
    s_pfnGameLogics = pfnRegister;
}

void SetGameWaterReleaser(GAMEWATERRELEASEPROC pfnRelease)
{
    s_pfnReleaseWater = pfnRelease;
}

void CGameMgr::RegisterImageDecoderCreator(IMAGEDECODERCREATEPROC pfnCreate)
{
    // Read once in Init; a null creator leaves the game without the custom decoder.
    s_pfnCreateImageDecoder = pfnCreate;
}

CGameMgr::CGameMgr()
    : m_bFullScreen(1), m_nNumRuns(0), m_nNumScoreSubmits(0), m_bMuteSound(false), m_nDesktopWidth(0), m_nDesktopHeight(0), m_nDesktopOverrideW(0), m_nDesktopOverrideH(0),
      m_bTermDone(false), m_bStartupDone(false), m_bOptionsLoaded(false), m_pOrv(nullptr), m_pOggDecoder(nullptr), m_pZimDecoder(nullptr)
{
    // The error text is emptied here because Reset does not touch it.
    m_szStartupError[0] = 0;
    // Reset also clears the base manager, so the object starts in the same state a new run would.
    Reset();
}

CGameMgr::~CGameMgr()
{
    if (g_pGameMgr == this)
        g_pGameMgr = nullptr;
}

void CGameMgr::Reset()
{
    // Per-run values only: the desktop overrides, the engine and decoder pointers, m_bTermDone and
    // the start-up error are left as they are.
    m_bFullScreen = 1;
    for (int nMode = 0; nMode < 2; ++nMode)
    {
        // Two modes, each starting at kDefaultLevel for both the last and the highest level
        // reached.
        m_nLastLevel[nMode] = kDefaultLevel;
        m_nMaxLevel[nMode] = kDefaultLevel;
        m_nNumModeRuns[nMode] = 0;
    }
    m_nNumRuns = 0;
    m_nNumScoreSubmits = 0;
    m_bMuteSound = false;
    m_nDesktopWidth = 0;
    m_nDesktopHeight = 0;
    m_bStartupDone = false;
    m_bOptionsLoaded = false;
    m_storedOptions.RemoveAll();
    CZorGameMgr::Clear();
}

COrv* CGameMgr::NewEngine()
{
    return new COrv;
}

DWORD CGameMgr::ComputeEngineFlags(bool bFullScreen, bool bDisableSysMemToVid, bool bPreLoadAllImages)
{
    // Full screen gives SysMemToVid and a window gives Windowed|SysMemToVid. The disable option
    // then clears SysMemToVid in either case, so a windowed start with it set keeps only Windowed,
    // plus the CapDelay and Always bits that every result carries.
    DWORD dwFlags = bFullScreen ? kOrvFlagSysMemToVid : (kOrvFlagWindowed | kOrvFlagSysMemToVid);
    if (bDisableSysMemToVid)
        dwFlags &= ~kOrvFlagSysMemToVid;
    if (bPreLoadAllImages)
        dwFlags |= kOrvFlagPreLoadAll;
    return dwFlags | kOrvFlagCapDelay | kOrvFlagAlways;
}

// The suffix "abc" gives "v1.0.abc"; a null or empty suffix gives "v1.0".
void CGameMgr::BuildVersion(const char* pszSuffix, char* pszOut, int nSize)
{
    if (pszSuffix && *pszSuffix)
        snprintf(pszOut, (size_t)nSize, "v1.0.%s", pszSuffix);
    else
        snprintf(pszOut, (size_t)nSize, "v1.0");
}

// Always returns false so callers can return it directly. The reason stays in m_szStartupError,
// cut to its size, and is always logged; the player's box appears only with bTellPlayer and a
// window.
bool CGameMgr::FailStartup(bool bTellPlayer, const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(m_szStartupError, sizeof(m_szStartupError), pszFormat, args);
    va_end(args);
    LogPrintf("Start-up failed: %s\n", m_szStartupError);
    if (bTellPlayer && GetGameWnd())
    {
        char szText[kStartupErrorSize + 64];
        snprintf(szText, sizeof(szText), "Quorvel could not start: %s", m_szStartupError);
        // The box blocks until the player dismisses it, so start-up resumes its return path only
        // afterwards.
        MessageBox(GetGameWnd()->GetWindowRef(), szText, "Quorvel", MB_ICONSTOP);
    }
    return false;
}

void CGameMgr::PostClose()
{
    // PostMessage only queues WM_CLOSE, so the window closes after Init has returned its failure;
    // without a window nothing is posted.
    if (GetGameWnd())
        PostMessage(GetGameWnd()->GetWindowRef(), WM_CLOSE, 0, 0);
}

bool CGameMgr::InitFoldersAndLog()
{
    // Logging starts off; only the EnableLogging key read below turns it on.
    g_bLoggingOn = false;
    g_bZimStartup = true;
    // The path is read with 24 bytes to spare, and on failure it is emptied, so the ini and dat
    // files are then named relative to the current folder.
    if (!GetDataFolderPath(g_szDataFolder, kShellPathSize - 24))
        g_szDataFolder[0] = 0;
    // %.1000s caps the folder part, so the file name that follows still fits in kShellPathSize.
    snprintf(g_szSettingsFile, kShellPathSize, "%.1000sQuorvel.ini", g_szDataFolder);
    snprintf(g_szPictureDbPath, kShellPathSize, "%.1000sQuorvel.dat", g_szDataFolder);
    // EnableLogging under [Internal] in the settings file; any non-zero value turns logging on.
    if (GetPrivateProfileInt("Internal", "EnableLogging", 0, g_szSettingsFile))
    {
        // The log goes to the data folder: a desktop start's current folder may be anywhere.
        char szLog[kShellPathSize + 16];
        snprintf(szLog, sizeof(szLog), "%s%s.log", g_szDataFolder, "QUORVEL");
        g_bLoggingOn = true;
        // A log that is already open is kept, not reopened.
        if (!g_GameLog.IsOpen())
            g_GameLog.Open(szLog, true);
        LogPrintf("Application started.\n");
    }
    return true;
}

bool CGameMgr::OpenArchives()
{
    LogPrintf("Initializing RezMgr by opening the main rez file...\n");
    // With MAIN missing, the failure is narrowed down: no resources folder at all, then MAIN.REZ
    // unreadable (errno as fopen left it), else the file exists but the archive manager rejected
    // it.
    if (!g_RezMgr.OpenResourceArchive(kInstance, "MAIN"))
    {
        // Nothing else of the game can be read: say which file the game looked for.
        char szPath[kShellPathSize];
        if (!GetResourcePath(nullptr, szPath, kShellPathSize - 16))
        {
            char szExe[kShellPathSize];
            if (!GetExecutableFolderPath(szExe, kShellPathSize))
                szExe[0] = 0;
            // Each reason is shown to the player, since without MAIN nothing else can be read.
            return FailStartup(true, "the game's resources folder (resources/ beside %s) is missing", szExe);
        }
        StrCatN(szPath, "MAIN.REZ", sizeof(szPath));
        if (!FileReadable(szPath))
            return FailStartup(true, "the game's archive %s cannot be opened (%s)", szPath, strerror(errno));
        return FailStartup(true, "the game's archive %s is damaged", szPath);
    }
    LogPrintf("Added MAIN rez file\n");
    for (const char* pszName : kOptionalArchives)
    {
        LogPrintf("Attempting to add optional %s rez file...\n", pszName);
        // The TRUE flag is passed for every optional archive; a failed add is only logged and
        // never fails start-up.
        if (g_RezMgr.AddResourceArchive(kInstance, pszName, TRUE))
            LogPrintf("Added %s rez file\n", pszName);
        else
            LogPrintf("%s rez file not found\n", pszName);
    }
    return true;
}

// *pbFromExe is cleared first, so it only reflects this call. The archive copy under info is tried
// only when the executable folder has no loadable file.
bool CGameMgr::LoadInfoOverride(const char* pszName, bool* pbFromExe)
{
    // Overrides come from the executable's own folder only, never from the current one.
    char szPath[kShellPathSize + 64];
    *pbFromExe = false;
    if (GetExecutableFolderPath(szPath, kShellPathSize))
    {
        StrCatN(szPath, pszName, sizeof(szPath));
        if (g_ZorInfo.Load(szPath, nullptr))
        {
            *pbFromExe = true;
            return true;
        }
    }
    // Names are short (the language name is checked); a longer one is cut, not overrun.
    snprintf(szPath, sizeof(szPath), "info\\%.*s", (int)sizeof(szPath) - 6, pszName);
    return g_ZorInfo.Load(szPath, &g_InfoRezSource);
}

void CGameMgr::LoadInfoFiles()
{
    LogPrintf("Loading zif files...\n");
    g_ZorInfo.SetLog(g_bLoggingOn ? &g_GameLog : nullptr);
    bool bFromExe = false;
    // The results for the general files are ignored; only the language files are logged.
    for (const char* pszName : kInfoFiles)
        LoadInfoOverride(pszName, &bFromExe);
    if (LoadInfoOverride("language.zif", &bFromExe))
        LogPrintf(bFromExe ? "loaded info\\language.zif from file in exe directory\n" : "loaded info\\language.zif\n");
    else
        LogPrintf("failed to load info\\language.zif\n");

    // The language defaults to english and is checked before it becomes part of a file name.
    CopyInfoString(g_szLanguage, kLanguageSize, "language", "default", "english");
    if (!IsValidLanguageName(g_szLanguage))
    {
        LogPrintf("Language name not usable in a file name, using english\n");
        CopyText(g_szLanguage, kLanguageSize, "english");
    }
    char szName[1088];
    // For the language "english" this names "lang-english.zif", looked up like the other
    // overrides.
    snprintf(szName, sizeof(szName), "lang-%s.zif", g_szLanguage);
    if (LoadInfoOverride(szName, &bFromExe))
        LogPrintf(bFromExe ? "loaded %s from file in exe directory\n" : "loaded %s\n", szName);
    else
        LogPrintf("failed to load %s\n", szName);
    if (g_bLoggingOn)
        g_ZorInfo.DumpToLog();
    // The dialogs run from here on, for the game's life.
    InstallGameDialogs();
}

void CGameMgr::LoadChannelAndVersion()
{
    LogPrintf("Loading build parameter overrides...\n");
    // Build parameters load first because the channel id, the registry folder and the version
    // suffix below come from them.
    g_BuildParams.Load();
    CopyText(g_szChannelId, kChannelIdSize, g_BuildParams.m_szChannelId);
    LogPrintf("Looking for a custom channel id...\n");
    if (CustomChannelIdLookup())
        LogPrintf("Custom channel id found: %s\n", g_szChannelId);
    else
        LogPrintf("Custom channel id not found\n");
    LogPrintf("Loading build parameter overrides from the registry...\n");
    char szChannel[kChannelIdSize];
    // The registry value is read from the folder named by the build parameters. It wins over the
    // earlier steps only when it is read and non-empty; an empty value keeps their channel id.
    if (ReadRegistryString("ChannelID", g_BuildParams.m_szRegistryFolder, szChannel, kChannelIdSize) && szChannel[0])
        CopyText(g_szChannelId, kChannelIdSize, szChannel);

    // The version suffix comes from VERSION_SUFFIX or its default.
    BuildVersion(g_BuildParams.m_szVersionSuffix, g_szVersion, kVersionTextSize);
    // %.1080s caps the version text; the result is the version followed by the time of day the
    // file was built, in parentheses.
    snprintf(g_szFullVersion, kVersionTextSize, "%.1080s (%s)", g_szVersion, __TIME__);
    LogPrintf("Version string is %s...\n", g_szVersion);
    LogPrintf("Version string with time stamp is %s\n", g_szFullVersion);
    if (g_szChannelId[0])
        LogPrintf("Channel ID is %s\n", g_szChannelId);
    else
        LogPrintf("Channel ID is empty\n");
}

// Three sources in order: the data folder's copy, the shipped file in the resources folder, then
// the CONTENT/ZORDB archive item exported to the data-folder path. A read counts only when
// ReadMain returns more than 0.
bool CGameMgr::LoadPictureDatabase()
{
    LogPrintf("Loading picture database...\n");
    // The main database: the data folder's copy, else (the first run) the shipped one,
    // which is then copied into the data folder.
    CPictureDbBase* pDatabases = GetPictureDatabases();
    if (pDatabases)
    {
        // InitMain runs once before any read; the later attempts reuse the same databases object.
        pDatabases->InitMain();
        if (pDatabases->ReadMain(g_szPictureDbPath) > 0)
            return true;
        char szShipped[kShellPathSize];
        if (GetResourcePath("Quorvel.dat", szShipped, kShellPathSize))
        {
            // The resource path of an item ends in "/"; the file's own path does not.
            size_t nLen = strlen(szShipped);
            if (nLen > 0 && szShipped[nLen - 1] == '/')
                szShipped[nLen - 1] = 0;
            if (pDatabases->ReadMain(szShipped) > 0)
            {
                // The copy is made only after the shipped file has read well, and never over an
                // existing file.
                CopyIntoDataFolder(szShipped, g_szPictureDbPath, g_szDataFolder);
                return true;
            }
        }
        // The export's result is not checked; the read that follows decides.
        ExportResourceToFile(nullptr, "CONTENT", "ZORDB", g_szPictureDbPath);
        if (pDatabases->ReadMain(g_szPictureDbPath) > 0)
            return true;
    }
    else
        LogPrintf("No picture databases are registered\n");
    // No second attempt under a drive-letter name: that would be a stray file in the
    // current folder, and shutdown would later write the database there.
    char szText[256];
    CopyText(szText, sizeof(szText),
             GetInfoTextById("string", "ERROR_ACCESS_PICTURE_DATABASE", "val",
                             "ERROR - Unable to access the picture database file!"));
    // The player is told here, so FailStartup below is called without a second box, after the
    // close has been posted.
    MessageBox(GetGameWnd() ? GetGameWnd()->GetWindowRef() : nullptr, szText, "Quorvel", MB_ICONEXCLAMATION);
    PostClose();
    return FailStartup(false, "the picture database %s cannot be read, nor the one shipped in the resources folder",
                       g_szPictureDbPath);
}

bool CGameMgr::CheckWindowMode()
{
    LogPrintf("Checking for valid window mode settings...\n");
    // Only a windowed start on a desktop lower than kMinWindowedDesktopHeight asks; the width is
    // not checked. Yes switches to full screen, and any other answer closes the game.
    if (m_bFullScreen || m_nDesktopHeight >= kMinWindowedDesktopHeight)
        return true;
    int nAnswer = MessageBox(GetGameWnd() ? GetGameWnd()->GetWindowRef() : nullptr, kWindowedQuestion, "Quorvel",
                             MB_YESNO | MB_ICONQUESTION);
    if (nAnswer == IDYES)
    {
        m_bFullScreen = 1;
        return true;
    }
    PostClose();
    return FailStartup(false, "the desktop (%i x %i) is too small for a window, and full screen was declined",
                       m_nDesktopWidth, m_nDesktopHeight);
}

bool CGameMgr::StartEngine()
{
    // m_bFullScreen is final by now, since CheckWindowMode ran before.
    DWORD dwFlags = ComputeEngineFlags(m_bFullScreen != 0, g_bDisableSysMemToVid, g_bPreLoadAllImages);
    int nDepth = g_bFullScreen32Bit ? 32 : 16;
    LogPrintf("Initializing ORV with Flags value = %i\n", (int)dwFlags);
    LogPrintf("StartFullScreen = %s\n", m_bFullScreen ? "true" : "false");
    HWND hWnd = GetGameWnd() ? GetGameWnd()->GetWindowRef() : nullptr;
    m_pOrv = NewEngine();
    // The global points to the engine before Init is tried, and stays set even when every attempt
    // fails; Term deletes it and clears both pointers.
    g_pOrv = m_pOrv;
    bool bOk = m_pOrv->Init(hWnd, kGameWidth, kGameHeight, nDepth, dwFlags) != 0;
    // Fallbacks follow only a failed full-screen 32-bit start: 16-bit full screen, then 16-bit in
    // a window. A windowed start, or a full-screen start already at 16 bits, gets one attempt.
    if (!bOk && m_bFullScreen && nDepth != 16)
    {
        LogPrintf("Trying to initialize ORV again but in full-screen 16-bit color this time...\n");
        bOk = m_pOrv->Init(hWnd, kGameWidth, kGameHeight, 16, dwFlags) != 0;
        if (!bOk)
            bOk = m_pOrv->Init(hWnd, kGameWidth, kGameHeight, 16, dwFlags | kOrvFlagWindowed) != 0;
    }
    if (bOk)
        return true;
    // ReportNoDisplay tells the player, so FailStartup is called without a second box.
    ReportNoDisplay();
    return FailStartup(false, "the display could not start at %i x %i in %i or 16 bits (%s)", kGameWidth, kGameHeight,
                       nDepth, m_bFullScreen ? "full screen, then in a window" : "in a window");
}

void CGameMgr::ReportNoDisplay()
{
    LogPrintf("ERROR - Can't initialize ORV32!\n");
    MessageBoxByTextIds("ERROR_CANTINITORV", "GAME_TITLE", GetGameWnd() ? GetGameWnd()->GetWindowRef() : nullptr,
                        MB_ICONSTOP);
}

void CGameMgr::StartAudio()
{
    // With all audio disabled, no device is queried and frequency control is left alone.
    if (g_bDisableAllAudio)
    {
        LogPrintf("All audio is disabled.\n");
        CSoundMgr::DisableSound();
        return;
    }
    CDirectSoundMgr* pDevice = m_pOrv->GetSoundDevice();
    if (!pDevice)
        return;
    const char* pszName = pDevice->GetDeviceName();
    if (pszName && *pszName)
        LogPrintf("Sound Device Name is %s\n", pszName);
    else
        LogPrintf("Sound Device Name is NULL\n");
    // The device name is compared without case to one driver file name; that device and the
    // player's option both turn frequency changes off.
    bool bNoFreqDevice = pszName && strcasecmp(pszName, "Emu10k1m.sys") == 0;
    if (g_bDisableFreqControl || bNoFreqDevice)
    {
        LogPrintf("Frequency control is disabled.\n");
        pDevice->SetNoFrequencyChange(TRUE);
    }
}

void CGameMgr::LoadGlobalResources()
{
    LogPrintf("Loading global images...\n");
    // The pictures are only named here, each set decoded when a screen first asks for it
    // (the play screen asks for them all as it starts): the title comes up without waiting
    // for the game's pictures, and holds only its own. A player who asked for every
    // picture at start gets them all decoded now.
    if (CRezDir* pDir = g_RezMgr.GetDirFromPath(kGlobalImagesDir))
    {
        // The preload flag decodes every global picture now; otherwise the pictures are only named
        // for later decoding.
        if (m_pOrv->TestFlags(kOrvFlagPreLoadAll))
            m_pOrv->GetImageMgr()->LoadFromRezDir(pDir, kGlobalPrefix, kGlobalSeparator);
        else
            m_pOrv->GetImageMgr()->DeferFromRezDir(pDir, kGlobalPrefix, kGlobalSeparator);
    }
    LogPrintf("Loading global sounds...\n");
    if (CRezDir* pDir = g_RezMgr.GetDirFromPath(kGlobalSoundsDir))
        if (m_pOrv->GetSoundMgr())
            m_pOrv->GetSoundMgr()->LoadFromRezDir(pDir, kGlobalPrefix, kGlobalSeparator);
    LogPrintf("Loading global animations...\n");
    if (CRezDir* pDir = g_RezMgr.GetDirFromPath(kGlobalAnisDir))
        if (m_pOrv->GetAniMgr())
            m_pOrv->GetAniMgr()->LoadFromRezDir(pDir, kGlobalPrefix, kGlobalSeparator);
}

void CGameMgr::LogPrimaryFormat()
{
    CSoundMgr* pSounds = m_pOrv->GetSoundMgr();
    // The primary buffer takes the format of the loaded sounds, so this has to run after the
    // global sounds are in.
    if (pSounds && pSounds->SetPrimaryFormatFromSounds(FALSE, TRUE))
        LogPrintf("Successfully set primary audio buffer format to first sound's settings\n");
    else
        LogPrintf("WARNING - Unable to set the primary buffer format for the sounds!\n");
    CDirectSoundMgr* pDevice = pSounds ? pSounds->GetDevice() : nullptr;
    if (!pSounds)
        LogPrintf("WARNING - Unable to get sound mgr to check primary buffer format!\n");
    else if (!pDevice || !pDevice->GetPrimaryBuffer())
        LogPrintf("WARNING - Unable to get primary buffer to check format!\n");
    else
    {
        WAVEFORMATEX format;
        memset(&format, 0, sizeof(format));
        DWORD dwWritten = 0;
        // A non-zero answer from GetFormat is a failure; the zeroed structure is then not logged.
        if (pDevice->GetPrimaryBuffer()->GetFormat(&format, sizeof(format), &dwWritten) != 0)
            LogPrintf("WARNING - Unable to get format of primary buffer!\n");
        else
        {
            LogPrintf("Primary Buffer Format:\n");
            LogPrintf("           cbsize = %u\n", (unsigned)format.cbSize);
            LogPrintf("  nAvgBytesPerSec = %u\n", (unsigned)format.nAvgBytesPerSec);
            LogPrintf("      nBlockAlign = %u\n", (unsigned)format.nBlockAlign);
            LogPrintf("        nChannels = %u\n", (unsigned)format.nChannels);
            LogPrintf("   nSamplesPerSec = %u\n", (unsigned)format.nSamplesPerSec);
            LogPrintf("   wBitsPerSample = %u\n", (unsigned)format.wBitsPerSample);
            LogPrintf("       wFormatTag = %u\n", (unsigned)format.wFormatTag);
        }
    }
    if (pSounds)
    {
        // The sounds are looked up by name; a missing one is skipped.
        if (CSound* pSound = pSounds->FindSound("GAME_PIECEBELTSTOP"))
            pSound->SetMinInterval(kBeltStopInterval);
        if (CSound* pSound = pSounds->FindSound("GAME_PIECEEXPLODE"))
            pSound->SetMinInterval(kExplodeInterval);
    }
}

bool CGameMgr::Init(CZorGameWnd* pWindow, const char* pszExtraText)
{
    // Set first, so the manager is reachable through the global from the very start of start-up.
    g_pGameMgr = this;
    m_bTermDone = false;
    m_bStartupDone = false;
    m_szStartupError[0] = 0;
    // A new run starts with no failure noted and nobody told.
    ResetWriteFailureNotices();
    InitFoldersAndLog();

    LogPrintf("CGameMgr::Init() - Enter\n");
    if (!CZorGameMgr::Init(pWindow, pszExtraText))
        return FailStartup(false, "the game manager could not start over its window");
    g_nProgramStartTime = (uint64_t)time(nullptr);

    // The override applies only when its height is above 0, and then its width is taken as it
    // stands.
    if (m_nDesktopOverrideH > 0)
    {
        m_nDesktopWidth = m_nDesktopOverrideW;
        m_nDesktopHeight = m_nDesktopOverrideH;
    }
    else
    {
        RECT rc;
        GetMainScreenRect(&rc);
        m_nDesktopWidth = rc.right - rc.left;
        m_nDesktopHeight = rc.bottom - rc.top;
    }

    // Sixty frames a second at most; rand is seeded from the millisecond clock.
    SetFpsLimit(60);
    srand(timeGetTime());

    // The archives open before the info files and texts, which are read from them.
    if (!OpenArchives())
        return false;

    LogPrintf("Initializing FreeType library...\n");
    CZorFont::InitFreeType();
    LoadInfoFiles();
    LoadChannelAndVersion();

    LogPrintf("Initializing ZorText...\n");
    // The archive source stays for the renderer's whole life: fonts may load later.
    g_ZorText.Init(&g_ZorInfo, &g_InfoRezSource, "c:\\windows\\fonts\\", true);
    LogPrintf("Performing version adjustments...\n");
    // The title is set after the info files load, so GetText finds the localized name.
    SetWindowTitle();

    // Without a picture database start-up ends here, with the close already posted.
    if (!LoadPictureDatabase())
        return false;

    LogPrintf("Initializing network communications...\n");
    // A build made for the loopback test server routes the services' hosts there.
    g_ServiceSettings.InstallTestRouting();
    // The queue talks HTTP unless a transport was installed before start-up (tests script theirs).
    if (!g_ServerPost.GetTransport())
        g_ServerPost.SetTransport(CZorHttpPostTransport::Get());
    // A post queue that cannot start is only logged; the game runs without posting.
    if (!g_ServerPost.Init())
        LogPrintf("The post queue could not start: nothing will be posted in this run.\n");
    SetUpHighScoreBoards();
    InitOnlineHighScoreBoards();
    LogPrintf("Initializing the Updater manager...\n");
    SetUpContentUpdater();
    g_ContentUpdater.Init();
    LogPrintf("Loading option settings...\n");
    // Options and users load before the window-mode check and the engine start.
    LoadOptions();
    LogPrintf("Initializing and loading the user manager...\n");
    g_UserList.Init();
    g_UserList.Load(g_szSettingsFile);
    // A current user exists from here on, so later code can read the user without a check.
    g_UserList.EnsureCurrentUser();
    // A player whose settings cannot be kept is told before playing, not after.
    if (!CanWritePreferences())
        NoteWriteFailure(kWriteFailureSettings);

    // The window mode is settled before the engine starts, since StartEngine reads m_bFullScreen.
    if (!CheckWindowMode())
        return false;
    if (!StartEngine())
        return false;

    InstallRestorationHandler();
    // RGB 255, 0, 255 is the colour the image manager treats as transparent.
    m_pOrv->GetImageMgr()->SetColorKeyRGB(255, 0, 255);
    // Our pictures carry their transparency in the PNG alpha channel.
    g_bPngAlpha = true;
    // The effects volume is set before StartAudio, whichever way audio turns out.
    CSoundMgr::SetVolume(g_nEffectsVolume);
    StartAudio();

    LogPrintf("ORV has been successfully initialized.\n");
    LogPrintf("Adding OggVorbis sound decoder...\n");
    // Owned by the manager and deleted in Term, after the engine is gone.
    m_pOggDecoder = new CZorOggVorbisDecoderOrv32;
    m_pOggDecoder->SetRateHalving(g_bConvertSounds44to22);
    m_pOggDecoder->SetEightBit(g_bConvertSoundsTo8Bit);
    if (m_pOrv->GetSoundMgr())
        m_pOrv->GetSoundMgr()->AddDecoder(m_pOggDecoder);
    LogPrintf("Adding Zim decoder...\n");
    // The custom decoder exists only when a creator was registered; Term clears the engine's
    // pointer before deleting it.
    m_pZimDecoder = s_pfnCreateImageDecoder ? s_pfnCreateImageDecoder() : nullptr;
    if (m_pZimDecoder)
        CImageMgr::SetCustomImageDecoder(m_pZimDecoder);

    LogPrintf("Adding logics...\n");
    // The gameplay logics are registered with the engine before any state starts.
    if (s_pfnGameLogics)
        s_pfnGameLogics(m_pOrv);

    LogPrintf("Initializing the State manager...\n");
    // A state manager that cannot start ends start-up with a box for the player.
    if (!g_StateMgr.Init(nullptr))
        return FailStartup(true, "the screens could not be set up");
    if (GetGameWnd())
        ShowWindow(GetGameWnd()->GetWindowRef(), SW_SHOW);
    // The loading screen is up before the global resources load.
    g_StateMgr.ChangeState(STATE_LOADING, 0, 0, 0);

    // The global resources load before LogPrimaryFormat, which reads the sounds' format and looks
    // up two sounds by name.
    LoadGlobalResources();
    // The three screen-sized surfaces that drawers may share are made by the first drawer
    // that asks for them (CMessageBoxDrawer::Init): a run whose boxes never do holds none.
    LogPrintf("Initializing message box draw statics...\n");
    LogPrimaryFormat();
    LogPrintf("Initializing the music loader...\n");
    g_MusicLoader.Init();
    ResetSoundCueTimers();

    // SKIP_LOGO_1 opens the title directly; otherwise the first logo comes first.
    int nFirst = g_BuildParams.m_bSkipLogo1 ? STATE_TITLE : STATE_LOGO;
    LogPrintf("Setting starting state (%i)...\n", nFirst);
    if (!g_StateMgr.ChangeState(nFirst, 0, 0, 0))
        return FailStartup(true, "the first screen (%s) could not open", CStateMgr::GetStateName(nFirst));
    LogPrintf("CGameMgr::Init() - Exit\n");
    // Set only when every step succeeded; Term writes options, users and databases only when it is
    // set.
    m_bStartupDone = true;
    return true;
}

void CGameMgr::Term()
{
    // Term runs once; a second call only logs and returns.
    if (m_bTermDone)
    {
        LogPrintf("CGameMgr::Term() - Exit (one-shot early return)\n");
        return;
    }
    m_bTermDone = true;
    LogPrintf("CGameMgr::Term() - Enter\n");
    // The play screen ends first: its end writes the levels reached, the profile's counts
    // and the saved game, which the saves below keep.
    EndPlayState();
    // Options and users go to the one preference file: one outer batch replaces it once,
    // so a failure leaves the whole previous file. A run that never started changed
    // nothing the player chose: it writes nothing.
    if (m_bStartupDone)
    {
        // One batch holds the options and the users, so the preference file is replaced once or
        // not at all.
        BeginProfileBatch();
        LogPrintf("Saving options...\n");
        SaveOptions();
        LogPrintf("Saving users...\n");
        g_UserList.StoreCurrentUser();
        g_UserList.SaveUsersFile();
        // A failed commit is noted so that the alerts just below tell the player.
        if (!CommitProfileBatch())
        {
            LogPrintf("CGameMgr::Term() - the options and users could not be written\n");
            NoteWriteFailure(kWriteFailureSettings);
        }
    }
    else
        LogPrintf("Start-up did not go through: options and users are not written\n");
    // No screen is left to tell the player: the platform's box does, and the run's notices end.
    ShowWriteFailureAlerts(GetGameWnd() ? GetGameWnd()->GetWindowRef() : nullptr);
    // The notices are cleared after the alerts, so a later Init starts with none.
    ResetWriteFailureNotices();
    // The picture databases likewise are written back only after a start that went through.
    if (CPictureDbBase* pDatabases = GetPictureDatabases())
    {
        // Without a full start-up the databases are closed without being written back.
        if (m_bStartupDone)
            pDatabases->SaveAndTerm(g_szPictureDbPath);
        else
            pDatabases->Term();
    }

    // The states end after every save, so none of them is still running while the writes happen.
    g_StateMgr.Term();
    LogPrintf("Terminating the Water-Effects manager...\n");
    // The gameplay layer's water is released only when it registered a releaser.
    if (s_pfnReleaseWater)
        s_pfnReleaseWater();
    LogPrintf("Terminating the Update manager...\n");
    g_ContentUpdater.Term();
    LogPrintf("Terminating the User manager...\n");
    g_UserList.Term();
    LogPrintf("Terminating the HighScores manager...\n");
    LogPrintf("Terminating the music loader...\n");
    g_MusicLoader.Term();
    LogPrintf("Terminating ORV...\n");
    if (m_pOrv)
    {
        // The message-box surfaces are freed while the engine still exists, before its Term and
        // delete.
        CMessageBoxDrawer::FreeStatics(m_pOrv);
        m_pOrv->Term();
        delete m_pOrv;
        m_pOrv = nullptr;
    }
    // The global is cleared even when no engine was ever made.
    g_pOrv = nullptr;
    FreeSaveGameBuffers();
    LogPrintf("Closing RezMgr...\n");
    if (g_RezMgr.IsOpen())
        g_RezMgr.Close();
    LogPrintf("Terminating ZorText...\n");
    // The dialogs are removed before the text renderer ends.
    RemoveGameDialogs();
    g_ZorText.Term();
    LogPrintf("Terminating the FreeType library...\n");
    CZorFont::DoneFreeType();
    if (m_pOggDecoder)
    {
        LogPrintf("Deleting the OggVorbis decoder...\n");
        delete m_pOggDecoder;
        m_pOggDecoder = nullptr;
    }
    if (m_pZimDecoder)
    {
        LogPrintf("Deleting the Zim decoder...\n");
        // The engine keeps no pointer to a deleted decoder.
        if (g_pCustomImageDecoder == m_pZimDecoder)
            g_pCustomImageDecoder = nullptr;
        // The decoder is deleted only after the engine's global pointer to it has been cleared.
        delete m_pZimDecoder;
        m_pZimDecoder = nullptr;
    }
    LogPrintf("Terminating the leaderboards...\n");
    // Every board ends, then the server rotator, before the post queue.
    for (CHighScoreMgr& board : g_HighScores)
        board.Term();
    g_ServerNameRotator.Term();
    LogPrintf("Terminating the network communications...\n");
    g_ServerPost.Term();
    LogPrintf("Terminating the base class...\n");
    // The base manager ends after everything the game layer started.
    CZorGameMgr::Term();
    g_ZorInfo.SetLog(nullptr);
    g_ZorInfo.Clear();
    // The build parameters go back to their defaults, so a later Init loads onto clean values.
    g_BuildParams.SetDefaults();
    LogPrintf("Terminating the log system - END\n");
    if (g_bLoggingOn)
        g_GameLog.Close();
    // Logging is off after Term, whether or not the log was open.
    g_bLoggingOn = false;
}

void CGameMgr::EndPlayState()
{
    // The play screen is ended here only when the state manager holds it as the current or the
    // pushed state.
    CPlayStateBase* pPlay = g_pPlayState;
    // Only a play screen the state manager holds is ended (and deleted) here.
    if (!pPlay || (g_StateMgr.GetCurrentState() != pPlay && g_StateMgr.GetPushedState() != pPlay))
        return;
    LogPrintf("Terminating the play state...\n");
    g_StateMgr.DeleteState(pPlay);
    // The global is cleared only when it still points to the deleted screen.
    if (g_pPlayState == pPlay)
        g_pPlayState = nullptr;
}

void CGameMgr::SetWindowTitle()
{
    char szTitle[100];
    GetText("GAME_TITLE", szTitle, sizeof(szTitle), "Quorvel");
    if (GetGameWnd())
        SetWindowText(GetGameWnd()->GetWindowRef(), szTitle);
    // When the title is current, a posted command asks for it to be entered again after the title
    // text has changed.
    if (g_StateMgr.GetCurrentStateId() == STATE_TITLE && GetGameWnd())
        PostMessage(GetGameWnd()->GetWindowRef(), WM_COMMAND, kCmdReenterTitle, 0);
}

const char* CGameMgr::GetScoreName()
{
    // A current user is ensured before each read or write of the score name.
    g_UserList.EnsureCurrentUser();
    return g_CurrentUser.GetScoreName();
}

void CGameMgr::SetScoreName(const char* pszName)
{
    g_UserList.EnsureCurrentUser();
    g_CurrentUser.SetScoreName(pszName);
}
