// The start-up options dialog and the key test that opens it.
#include "game/shell/core/StartupOptions.h"

#include <cstdio>
#include <cstring>

#include "data/CZorInfo.h"
#include "framework/CZorDialogRenderer.h"
#include "framework/CZorText.h"
#include "game/shell/draw/GameDraw.h"
#include "game/shell/util/GameDialogs.h"
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"
#include "orv32/libs/DDrawMgr/CPrimarySurf.h"
#include "orv32/libs/DDrawMgr/DDrawTypes.h"
#include "platform/CDialogTemplates.h"
#include "platform/PathUtil.h"
#include "platform/WinDialogs.h"
#include "platform/WinKeys.h"
#include "platform/WinProfile.h"
#include "platform/WinWindow.h"
#include "rez/CZorRez.h"

namespace
{
// The template name is loaded, looked up and handed to DialogBox, so all three must name the same
// template.
const char kTemplate[] = "STARTUP_OPTIONS";
const char kSettingsName[] = "Quorvel.ini";
// The full-screen and window buttons act as a pair: the dialog procedure unchecks one when the
// other is clicked.
const int kIdFullScreen = 1002;
const int kIdWindow = 1004;
const int kId16Bit = 1010;

// The check boxes that show a stored flag as it is, in the order they are written.
struct FlagControl
{
    int nId;
    const char* pszSection;
    const char* pszKey;
};
// Each entry's place is its place in StartupValues::anFlags; the keys are written in
// SaveStartupOptions' order, not this one.
const FlagControl kFlagControls[] = {
    {1009, "Audio", "DisableAllAudio"},     {1008, "Internal", "EnableLogging"},
    {1006, "Display", "DisableOptiBlits"},  {1014, "Display", "DisableWaterEffects"},
    {1011, "Audio", "DisableLowMemDS"},     {1013, "Audio", "DisableFreqControl"},
    {1012, "Audio", "ForceAudioDS"},
};

// The values the dialog shows and writes.
struct StartupValues
{
    int nFullScreen;
    int nFullScreen32Bit;
    int anFlags[sizeof(kFlagControls) / sizeof(kFlagControls[0])];
};
const int kFlagCount = (int)(sizeof(kFlagControls) / sizeof(kFlagControls[0]));

StartupValues g_values;
// A file-local path, a different object from the shell's global of the same name; set by
// ShowStartupOptionsDialog before the first load, and used by the load and every write.
char g_szSettingsFile[1100];
CDialogEventSource* g_pTestEvents = nullptr;
// Test hooks: a null writer falls back to WritePrivateProfileString, and the shown hook is called
// after each presented page.
STARTUPOPTIONSWRITEPROC g_pfnWrite = nullptr;
STARTUPOPTIONSSHOWNPROC g_pfnShown = nullptr;
void* g_pShownContext = nullptr;

// Turns any stored or control value into 0 or 1, so a stored 5 reads as 1.
int Flag(int nValue)
{
    return nValue != 0 ? 1 : 0;
}

void LoadStartupOptions()
{
    // A missing key reads as full screen with 32-bit colour on, and as 0 for each flag.
    g_values.nFullScreen = Flag(GetPrivateProfileInt("Display", "FullScreen", 1, g_szSettingsFile));
    g_values.nFullScreen32Bit = Flag(GetPrivateProfileInt("Display", "FullScreen32Bit", 1, g_szSettingsFile));
    for (int i = 0; i < kFlagCount; ++i)
        g_values.anFlags[i] =
            Flag(GetPrivateProfileInt(kFlagControls[i].pszSection, kFlagControls[i].pszKey, 0, g_szSettingsFile));
}

// -1 for a key outside the table; SaveStartupOptions only asks for keys that are in it.
int FlagIndex(const char* pszKey)
{
    for (int i = 0; i < kFlagCount; ++i)
        if (strcmp(kFlagControls[i].pszKey, pszKey) == 0)
            return i;
    return -1;
}

void WriteFlag(const char* pszSection, const char* pszKey, int nValue)
{
    char szValue[16];
    // The value is written as decimal text, through the test writer when one is set.
    snprintf(szValue, sizeof(szValue), "%i", nValue);
    (g_pfnWrite ? g_pfnWrite : WritePrivateProfileString)(pszSection, pszKey, szValue, g_szSettingsFile);
}

void SaveStartupOptions()
{
    // The order the keys are written in.
    WriteFlag("Audio", "DisableAllAudio", g_values.anFlags[FlagIndex("DisableAllAudio")]);
    // The display's two values follow the first audio flag, then the remaining flags go in
    // apszRest's order.
    WriteFlag("Display", "FullScreen", g_values.nFullScreen);
    WriteFlag("Display", "FullScreen32Bit", g_values.nFullScreen32Bit);
    const char* const apszRest[] = {"EnableLogging", "DisableOptiBlits", "DisableWaterEffects",
                                    "DisableLowMemDS", "DisableFreqControl", "ForceAudioDS"};
    for (const char* pszKey : apszRest)
    {
        int i = FlagIndex(pszKey);
        WriteFlag(kFlagControls[i].pszSection, pszKey, g_values.anFlags[i]);
    }
}

// One file from memory: the font description the dialog's text renderer needs.
class CFontInfoSource : public CZorRez
{
public:
    // Serves only dialog.zif, and only into an empty data pointer; the buffer comes from new[]
    // with the terminator copied too, while the size reported leaves it out and is the text's
    // length.
    bool ReadFile(const char* pszPath, void** ppData, DWORD* pSize, char**, DWORD*) override
    {
        static const char kInfo[] = "[font]\nname=Sans\nfile=DejaVuSans.ttf\nsystem=true\ndefault=true\n";
        if (strcmp(pszPath, "dialog.zif") != 0 || !ppData || *ppData || !pSize)
            return false;
        DWORD dwSize = (DWORD)(sizeof(kInfo) - 1);
        BYTE* p = new BYTE[dwSize + 1];
        memcpy(p, kInfo, dwSize + 1);
        *ppData = p;
        *pSize = dwSize;
        return true;
    }
};

// The dialog renderer of the window: shows the page in the window after each change, and
// hands every text it draws to the shell's draw log.
class CStartupRenderer : public CLoggedDialogRenderer
{
public:
    CStartupRenderer() : CLoggedDialogRenderer("Sans") {}
    CPrimarySurf* m_pPrimary = nullptr;
    COffscreenSurf* m_pPage = nullptr;

    // Given to the renderer's Init with the renderer itself as the user pointer; the page is
    // blitted only when both surfaces exist, and the shown hook is called whether or not the blit
    // ran.
    static void Present(void* pUser)
    {
        CStartupRenderer* pSelf = static_cast<CStartupRenderer*>(pUser);
        if (pSelf->m_pPrimary && pSelf->m_pPage)
            pSelf->m_pPrimary->Blt(nullptr, pSelf->m_pPage, nullptr, DDBLT_WAIT, nullptr);
        if (g_pfnShown)
            g_pfnShown(pSelf->m_pPage, g_pShownContext);
    }
};
} // namespace

bool IsKeyMapKeyDown(int nVirtualKey)
{
    // Keys outside the map read as up.
    if (nVirtualKey < 0 || nVirtualKey >= KEYBOARD_MAP_BYTES * 8)
        return false;
    BYTE abMap[KEYBOARD_MAP_BYTES];
    // Cleared first, so the test never reads bytes the map call did not set.
    memset(abMap, 0, sizeof(abMap));
    GetKeyboardMap(abMap);
    // One bit per key, eight keys per byte: key 20 is bit 4 of byte 2.
    return (abMap[nVirtualKey >> 3] & (1 << (nVirtualKey & 7))) != 0;
}

void SetStartupOptionsEventSource(CDialogEventSource* pSource)
{
    g_pTestEvents = pSource;
}

void SetStartupOptionsWriter(STARTUPOPTIONSWRITEPROC pfnWrite)
{
    g_pfnWrite = pfnWrite;
}

void SetStartupOptionsShownHook(STARTUPOPTIONSSHOWNPROC pfnHook, void* pContext)
{
    g_pfnShown = pfnHook;
    g_pShownContext = pContext;
}

int StartupOptionsDlgProc(HWND hDlg, UINT uMsg, DWORD wParam, DWORD)
{
    // The controls are set from the values LoadStartupOptions read before DialogBox ran.
    if (uMsg == WM_INITDIALOG)
    {
        CheckDlgButton(hDlg, kIdFullScreen, g_values.nFullScreen == 1);
        CheckDlgButton(hDlg, kIdWindow, g_values.nFullScreen == 0);
        // The box stands for 16-bit colour: ticked when 32-bit colour is off.
        CheckDlgButton(hDlg, kId16Bit, !g_values.nFullScreen32Bit);
        for (int i = 0; i < kFlagCount; ++i)
            CheckDlgButton(hDlg, kFlagControls[i].nId, g_values.anFlags[i]);
        return 1;
    }
    if (uMsg != WM_COMMAND)
        return 0;
    switch (wParam)
    {
    case kStartupOptionsOk:
        // With neither display button checked, the loaded choice stays.
        if (IsDlgButtonChecked(hDlg, kIdFullScreen))
            g_values.nFullScreen = 1;
        else if (IsDlgButtonChecked(hDlg, kIdWindow))
            g_values.nFullScreen = 0;
        g_values.nFullScreen32Bit = IsDlgButtonChecked(hDlg, kId16Bit) ? 0 : 1;
        for (int i = 0; i < kFlagCount; ++i)
            g_values.anFlags[i] = Flag(IsDlgButtonChecked(hDlg, kFlagControls[i].nId));
        // Stored before the dialog ends; Cancel ends it without storing anything.
        SaveStartupOptions();
        EndDialog(hDlg, kStartupOptionsOk);
        return 1;
    case kStartupOptionsCancel:
        EndDialog(hDlg, kStartupOptionsCancel);
        return 1;
    // Clears the other display button so only one stays checked.
    case kIdFullScreen:
        CheckDlgButton(hDlg, kIdWindow, 0);
        return 0;
    case kIdWindow:
        CheckDlgButton(hDlg, kIdFullScreen, 0);
        return 0;
    default:
        return 0;
    }
}

int ShowStartupOptionsDialog()
{
    // The store ignores the name; it only travels with the calls.
    char szResources[1024];
    // Without a resource path the settings name stands alone.
    if (!GetResourcePath(nullptr, szResources, sizeof(szResources)))
        szResources[0] = 0;
    snprintf(g_szSettingsFile, sizeof(g_szSettingsFile), "%s%s", szResources, kSettingsName);
    LoadStartupOptions();

    if (!LoadDialogTemplates(kTemplate))
        return -1;
    const DIALOGTEMPLATE* pTemplate = GetDialogTemplates()->Find(kTemplate);

    // A window just large enough for the panel and its title bar.
    int nWidth = pTemplate->nWidth, nHeight = pTemplate->nHeight + CZorDialogRenderer::kTitleHeight;
    HWND hWnd = CreateHostWindow(pTemplate->szTitle, WINDOWPOS_HOST_CHOICE, WINDOWPOS_HOST_CHOICE, nWidth, nHeight);
    // -1 when the templates or the window cannot be made; past this point the display is shut down
    // and the window destroyed on every path.
    if (!hWnd)
        return -1;
    CDirectDrawMgr display;
    CStartupRenderer renderer;
    CZorInfo info;
    CZorText text;
    CFontInfoSource fonts;
    int nResult = -1;
    if (display.Init(hWnd, 0, 0, 0, 0, DDSCL_NORMAL))
    {
        renderer.m_pPrimary = display.CreatePrimarySurface(0, 0, 0);
        renderer.m_pPage = display.CreateOffscreenSurface(nWidth, nHeight, 32, 0, 0xFFFFFFFF);
    }
    // Without a display or a page the dialog is never shown and the result stays -1.
    if (renderer.m_pPage)
    {
        // When the font description or the text set-up fails, the renderer gets no text.
        bool bText = info.Load("dialog.zif", &fonts) && text.Init(&info, nullptr, CZorText::kSystemFontFolder, true);
        renderer.Init(&display, renderer.m_pPage, bText ? &text : nullptr, CStartupRenderer::Present, &renderer);
        // The event source set for tests is handed to the renderer; it is null when none was set.
        renderer.Install(g_pTestEvents);
        ShowWindow(hWnd, SW_SHOW);
        nResult = DialogBox(nullptr, kTemplate, nullptr, StartupOptionsDlgProc);
        renderer.Uninstall();
        if (nResult != kStartupOptionsOk && nResult != kStartupOptionsCancel && nResult != -1)
            nResult = kStartupOptionsCancel; // the window was closed: as Cancel
        if (bText)
            text.Term();
    }
    display.Shutdown(FALSE);
    DestroyWindow(hWnd);
    return nResult;
}

bool RunStartupOptions()
{
    // True without the key held; with it held, only Cancel stops the start, so a failed dialog
    // (-1) or OK both let it go on.
    return !IsKeyMapKeyDown(kStartupOptionsKey) || ShowStartupOptionsDialog() != kStartupOptionsCancel;
}
