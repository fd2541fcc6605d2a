// The start-up options dialog: Shift at start opens it in its own window, its controls
// show the stored values, OK writes the nine keys in their order, Cancel writes nothing and
// ends the program, and a screenshot of a fresh store's dialog.
#include "tests/game/shell/ShellHarness.h"

#include "framework/CZorDialogRenderer.h"
#include "game/shell/core/StartupOptions.h"
#include "orv32/libs/DDrawMgr/CDirectSurf.h"
#include "platform/CDialogEventSource.h"
#include "platform/CDialogTemplates.h"
#include "platform/WinDialogs.h"
#include "platform/WinKeys.h"
#include "platform/WinProfile.h"

#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Clicks controls by id at the middle of their template rectangle, then presses a key.
class ClickScript : public CDialogEventSource
{
public:
    bool NextEvent(DIALOGEVENT* p) override
    {
        if (m_events.empty())
            return false;
        *p = m_events.front();
        m_events.pop_front();
        return true;
    }
    void Click(int nId)
    {
        const DIALOGTEMPLATE* pTemplate = GetDialogTemplates()->Find("STARTUP_OPTIONS");
        ASSERT_NE(nullptr, pTemplate);
        for (int i = 0; i < pTemplate->nControls; ++i)
        {
            const RECT& rc = pTemplate->aControls[i].rc;
            if (pTemplate->aControls[i].nId != nId)
                continue;
            DIALOGEVENT e = {};
            e.x = (rc.left + rc.right) / 2;
            e.y = (rc.top + rc.bottom) / 2 + CZorDialogRenderer::kTitleHeight;
            e.eKind = DLGEV_MOUSEDOWN;
            m_events.push_back(e);
            e.eKind = DLGEV_MOUSEUP;
            m_events.push_back(e);
            return;
        }
        ADD_FAILURE() << "no control " << nId;
    }
    void Key(int nKey)
    {
        DIALOGEVENT e = {};
        e.eKind = DLGEV_KEY;
        e.nKey = nKey;
        m_events.push_back(e);
    }
    std::deque<DIALOGEVENT> m_events;
};

std::vector<std::string> g_writes;

BOOL RecordWrite(LPCTSTR pszSection, LPCTSTR pszKey, LPCTSTR pszValue, LPCTSTR pszFile)
{
    g_writes.push_back(std::string(pszKey) + "=" + pszValue);
    return WritePrivateProfileString(pszSection, pszKey, pszValue, pszFile);
}

class StartupOptionsTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The clicks find the controls in the same templates the dialog is built from.
        ASSERT_TRUE(GetDialogTemplates()->LoadFile(
            (std::string(QUORVEL_BUILT_RESOURCES) + "/dialogs.txt").c_str(), nullptr));
        SetPreferencesPath((m_prefs.Path() + "/fresh").c_str());
        g_writes.clear();
        SetStartupOptionsEventSource(&m_script);
        SetStartupOptionsWriter(RecordWrite);
        SetStartupOptionsShownHook(OnShown, this);
    }
    void TearDown() override
    {
        SetStartupOptionsEventSource(nullptr);
        SetStartupOptionsWriter(nullptr);
        SetStartupOptionsShownHook(nullptr, nullptr);
        SetKeyboardMapOverride(nullptr);
        ShellTest::TearDown();
    }
    void HoldShift(bool bHeld)
    {
        BYTE abMap[KEYBOARD_MAP_BYTES] = {};
        if (bHeld)
            abMap[kStartupOptionsKey >> 3] |= (BYTE)(1 << (kStartupOptionsKey & 7));
        SetKeyboardMapOverride(abMap);
    }
    // The first picture the window showed.
    static void OnShown(void* pPage, void* pContext)
    {
        StartupOptionsTest* pSelf = static_cast<StartupOptionsTest*>(pContext);
        pSelf->m_nShown++;
        CDirectSurf* pSurf = static_cast<CDirectSurf*>(pPage);
        if (!pSelf->m_first.empty() || !pSurf)
            return;
        pSelf->m_nWidth = pSurf->GetWidth();
        pSelf->m_nHeight = pSurf->GetHeight();
        BYTE* pBits = (BYTE*)pSurf->Lock(nullptr);
        if (!pBits)
            return;
        pSelf->m_first.resize((size_t)pSelf->m_nWidth * pSelf->m_nHeight);
        for (int y = 0; y < pSelf->m_nHeight; ++y)
            memcpy(&pSelf->m_first[(size_t)y * pSelf->m_nWidth], pBits + (size_t)y * pSurf->GetPitch(),
                   (size_t)pSelf->m_nWidth * 4);
        pSurf->Unlock();
    }
    int Stored(const char* pszSection, const char* pszKey) { return GetPrivateProfileInt(pszSection, pszKey, -1, nullptr); }
    // Pixels of the control's check box or radio mark (left 14 x 14 of its row).
    std::vector<DWORD> Mark(int nId)
    {
        std::vector<DWORD> mark;
        const DIALOGTEMPLATE* pTemplate = GetDialogTemplates()->Find("STARTUP_OPTIONS");
        for (int i = 0; pTemplate && i < pTemplate->nControls; ++i)
            if (pTemplate->aControls[i].nId == nId)
            {
                const RECT& rc = pTemplate->aControls[i].rc;
                int nMid = (rc.top + rc.bottom) / 2 + CZorDialogRenderer::kTitleHeight;
                for (int y = nMid - 7; y < nMid + 7; ++y)
                    for (int x = rc.left; x < rc.left + 14; ++x)
                        mark.push_back(m_first[(size_t)y * m_nWidth + x] & 0xFFFFFF);
            }
        return mark;
    }

    ClickScript m_script;
    int m_nShown = 0;
    int m_nWidth = 0, m_nHeight = 0;
    std::vector<DWORD> m_first;
};

TEST_F(StartupOptionsTest, OkWritesTheNineKeysInOrderFromTheControls)
{
    // One dialog per process: the GL driver keeps a little memory per window it presents.
    // "Window" unchecks "Full screen"; the 16-bit box writes 32-bit colour off.
    HoldShift(true);
    for (int nId : {1010, 1004, 1009, 1012})
        m_script.Click(nId);
    m_script.Key(DLGKEY_RETURN);
    EXPECT_TRUE(RunStartupOptions());
    EXPECT_EQ(0, Stored("Display", "FullScreen"));
    EXPECT_EQ(0, Stored("Display", "FullScreen32Bit"));
    EXPECT_EQ(1, Stored("Audio", "DisableAllAudio"));
    EXPECT_EQ(1, Stored("Audio", "ForceAudioDS"));
    EXPECT_EQ(0, Stored("Internal", "EnableLogging"));
    std::vector<std::string> expected = {"DisableAllAudio=1", "FullScreen=0",     "FullScreen32Bit=0",
                                         "EnableLogging=0",   "DisableOptiBlits=0", "DisableWaterEffects=0",
                                         "DisableLowMemDS=0", "DisableFreqControl=0", "ForceAudioDS=1"};
    EXPECT_EQ(expected, g_writes);
}

TEST_F(StartupOptionsTest, OkOnAFreshStoreWritesFullScreenAndThirtyTwoBitColour)
{
    // No stored "FullScreen32Bit": the 16-bit box starts unticked, so OK writes 32-bit on.
    HoldShift(true);
    m_script.Key(DLGKEY_RETURN);
    EXPECT_TRUE(RunStartupOptions());
    EXPECT_EQ(1, Stored("Display", "FullScreen"));
    EXPECT_EQ(1, Stored("Display", "FullScreen32Bit"));
}

TEST_F(StartupOptionsTest, StoredValuesShowAndSurviveOk)
{
    SetPreference("Display", "FullScreen", "0");
    SetPreference("Display", "FullScreen32Bit", "0");
    SetPreference("Internal", "EnableLogging", "1");
    SetPreference("Audio", "DisableFreqControl", "1");
    HoldShift(true);
    m_script.Key(DLGKEY_RETURN);
    EXPECT_TRUE(RunStartupOptions());
    EXPECT_EQ(0, Stored("Display", "FullScreen"));
    EXPECT_EQ(0, Stored("Display", "FullScreen32Bit"));
    EXPECT_EQ(1, Stored("Internal", "EnableLogging"));
    EXPECT_EQ(1, Stored("Audio", "DisableFreqControl"));
    EXPECT_EQ(0, Stored("Audio", "ForceAudioDS"));
}

TEST_F(StartupOptionsTest, CancelWritesNothingAndEndsTheProgramWithoutShiftNoDialog)
{
    HoldShift(true);
    m_script.Click(1004);
    m_script.Key(DLGKEY_ESCAPE);
    EXPECT_FALSE(RunStartupOptions());
    EXPECT_TRUE(g_writes.empty());
    EXPECT_EQ(-1, Stored("Display", "FullScreen"));
    EXPECT_GT(m_nShown, 0);

    m_nShown = 0;
    HoldShift(false);
    EXPECT_TRUE(RunStartupOptions());
    EXPECT_EQ(0, m_nShown) << "no dialog without Shift";
    EXPECT_FALSE(IsKeyMapKeyDown(kStartupOptionsKey));
}

TEST_F(StartupOptionsTest, KeyMapQueryTakesMapCodesNotHeldStateCodes)
{
    HoldShift(true);
    EXPECT_TRUE(IsKeyMapKeyDown(kStartupOptionsKey));
    // The held-state code of Shift is another key of the map.
    EXPECT_FALSE(IsKeyMapKeyDown(VK_SHIFT));
    EXPECT_FALSE(IsKeyMapKeyDown(-1));
    EXPECT_FALSE(IsKeyMapKeyDown(KEYBOARD_MAP_BYTES * 8));
}

TEST_F(StartupOptionsTest, DialogOfAFreshStoreScreenshot)
{
    HoldShift(true);
    m_script.Key(DLGKEY_ESCAPE);
    EXPECT_FALSE(RunStartupOptions());
    ASSERT_FALSE(m_first.empty());
    WriteScreenshot(m_first.data(), m_nWidth, m_nHeight);
    // "Full screen" is selected, "Window" not; "16-bit colour" is not ticked, like an
    // unticked box of a flag that is off.
    EXPECT_NE(Mark(1002), Mark(1004));
    EXPECT_EQ(Mark(1010), Mark(1014));
    for (const char* pszLabel : {"Full screen", "Window", "16-bit colour", "Disable all audio", "Enable logging",
                                 "Disable water effects", "Disable optimised blits", "Disable low-memory sound",
                                 "Disable frequency control", "Force audio device", "OK", "Cancel"})
    {
        bool bFound = false;
        for (const TextDraw& text : m_texts)
            bFound = bFound || text.strText == pszLabel;
        EXPECT_TRUE(bFound) << pszLabel;
    }
}
} // namespace
