// A dialog shown on a page by the framework's renderer: the panel appears while the dialog
// runs, typed text reaches the field, and the page is given back as it was.
#include "data/CZorInfo.h"
#include "framework/CZorDialogRenderer.h"
#include "framework/CZorText.h"
#include "orv32/libs/DDrawMgr/CDirectDrawMgr.h"
#include "orv32/libs/DDrawMgr/COffscreenSurf.h"
#include "orv32/libs/DDrawMgr/IDirectDraw.h"
#include "platform/CDialogEventSource.h"
#include "platform/CDialogTemplates.h"
#include "platform/WinDialogs.h"
#include "tests/framework/FontTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

namespace
{
// Supplies the renderer with queued dialog events in the order the test added them; NextEvent
// returns false once the queue is empty.
class Script : public CDialogEventSource
{
public:
    bool NextEvent(DIALOGEVENT* p) override
    {
        if (events.empty())
            return false;
        *p = events.front();
        events.pop_front();
        return true;
    }
    void Text(const char* psz)
    {
        DIALOGEVENT e = {};
        e.eKind = DLGEV_TEXT;
        // Copying at most size - 1 bytes into the zeroed event keeps the last byte 0, so overlong
        // text is cut but stays terminated.
        strncpy(e.szText, psz, sizeof(e.szText) - 1);
        events.push_back(e);
    }
    void Key(int nKey)
    {
        DIALOGEVENT e = {};
        e.eKind = DLGEV_KEY;
        e.nKey = nKey;
        events.push_back(e);
    }
    std::deque<DIALOGEVENT> events;
};

DWORD Pattern(int x, int y)
{
    // Opaque colours that change with position, so drawing almost anywhere on the page shows up as
    // a difference; for example (1, 0) gives 0xFF00001F.
    return 0xFF000000 | (DWORD)((x * 31 + y * 17) & 0xFFFFFF);
}

struct Seen
{
    CDirectSurf* pPage = nullptr;
    int nChangedWhileOpen = 0;
    std::string strTyped;
    int nPresents = 0;
} g_seen;

int CountChanged(CDirectSurf* pPage)
{
    // The pitch is in bytes, so dividing by 4 gives the DWORDs per row for 32-bit pixels.
    DWORD* p = (DWORD*)pPage->Lock(nullptr);
    int n = 0;
    for (int y = 0; y < pPage->GetHeight(); ++y)
        for (int x = 0; x < pPage->GetWidth(); ++x)
            n += p[y * (pPage->GetPitch() / 4) + x] != Pattern(x, y);
    pPage->Unlock();
    return n;
}

// Sets the prompt when the dialog opens. On command id 1, which the queued Return leads to, it
// reads field 1021 and counts changed pixels while the panel is still drawn. It then ends the
// dialog with 1, the value DialogBox must return.
int AskName(HWND hDlg, UINT uMsg, DWORD wParam, DWORD)
{
    if (uMsg == WM_INITDIALOG)
        SetDlgItemText(hDlg, 1001, "Your name?");
    if (uMsg == WM_COMMAND && wParam == 1)
    {
        char sz[64];
        GetDlgItemText(hDlg, 1021, sz, sizeof(sz));
        g_seen.strTyped = sz;
        g_seen.nChangedWhileOpen = CountChanged(g_seen.pPage);
        EndDialog(hDlg, 1);
        return 1;
    }
    return 0;
}
} // namespace

TEST(ZorDialogRenderer, PanelShowsWhileOpenAndThePageComesBack)
{
    // The dialog templates come from the source tree named by this environment variable; without
    // it the test stops.
    const char* pszSource = getenv("QUORVEL_TEST_SOURCE");
    ASSERT_NE(nullptr, pszSource);
    int nLine = 0;
    ASSERT_TRUE(GetDialogTemplates()->LoadFile((std::string(pszSource) + "/assets/dialogs.txt").c_str(), &nLine));

    MemoryRez rez;
    // The font entry names DejaVuSans.ttf with system=true, and Init below is given the system
    // font folder, so dialog text uses that face.
    rez.items["f.zif"] = "[font]\nname=Sans\nfile=DejaVuSans.ttf\nsystem=true\n";
    CZorInfo info;
    ASSERT_TRUE(info.Load("f.zif", &rez));
    CZorText text;
    ASSERT_TRUE(text.Init(&info, nullptr, CZorText::kSystemFontFolder, true));

    IDirectDraw dd;
    CDirectDrawMgr mgr;
    mgr.UseDirectDraw(&dd);
    COffscreenSurf page;
    ASSERT_EQ(1, page.Create(&mgr, 800, 600, 0, 0, 0xFFFFFFFF));
    DWORD* p = (DWORD*)page.Lock(nullptr);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            p[y * (page.GetPitch() / 4) + x] = Pattern(x, y);
    page.Unlock();

    // The dialog procedures are plain functions and reach test state only through this global,
    // which both tests reuse, so it is reset first.
    g_seen = Seen();
    g_seen.pPage = &page;
    Script script;
    CZorDialogRenderer renderer;
    // The present callback counts how often the renderer shows the page.
    renderer.Init(&mgr, &page, &text, [](void*) { ++g_seen.nPresents; }, nullptr);
    renderer.Install(&script);
    // Queued before DialogBox runs: the renderer consumes "Zo", then "e", then Return during the
    // dialog, so the field ends as "Zoe".
    script.Text("Zo");
    script.Text("e");
    script.Key(DLGKEY_RETURN);
    EXPECT_EQ(1, DialogBox(nullptr, "GET_STRING", nullptr, AskName));
    renderer.Uninstall();
    GetDialogTemplates()->Clear();

    EXPECT_EQ("Zoe", g_seen.strTyped);
    // The panel (340 x 174 with its title bar) covered much of its area.
    EXPECT_GT(g_seen.nChangedWhileOpen, 340 * 150);
    EXPECT_EQ(0, CountChanged(&page));
    EXPECT_GE(g_seen.nPresents, 4); // open, three changes, close
    page.Release();
}

namespace
{
// What the start-up options showed, read while the dialog is open.
struct ChoicePixels
{
    DWORD dwFullCorner, dwFullCentre, dwWindowCorner, dwWindowCentre, dwCheckCorner;
} g_choice;

int ReadChoices(HWND hDlg, UINT uMsg, DWORD wParam, DWORD)
{
    if (uMsg == WM_INITDIALOG)
    {
        // Sets one radio button and the check box before the panel is drawn; the readings expect
        // the first choice picked and the check box marked.
        CheckDlgButton(hDlg, 1002, 1);
        CheckDlgButton(hDlg, 1010, 1);
    }
    if (uMsg == WM_COMMAND && wParam == 1)
    {
        // The panel is centred on the page, its controls below the title bar.
        const int x = (800 - 360) / 2, y = (600 - 330 - CZorDialogRenderer::kTitleHeight) / 2 +
                                            CZorDialogRenderer::kTitleHeight;
        DWORD* p = (DWORD*)g_seen.pPage->Lock(nullptr);
        const int nPitch = g_seen.pPage->GetPitch() / 4;
        // The corner (30, y) of a 14-pixel box starting at x = 30 lies outside a round button but
        // inside a square one; (37, y + 7) is the box's centre.
        auto at = [&](int cx, int cy) { return p[(y + cy) * nPitch + x + cx]; };
        // Each control's 14-pixel box is centred on its row: rows 40-60, 64-84 and 88-108.
        g_choice = {at(30, 43), at(37, 50), at(30, 67), at(37, 74), at(30, 91)};
        g_seen.pPage->Unlock();
        EndDialog(hDlg, 1);
        return 1;
    }
    return 0;
}
} // namespace

// Full screen and Window are one choice: drawn round, the picked one with a dot, while a
// check box stays square.
TEST(ZorDialogRenderer, RadioButtonsAreRoundAndCheckBoxesSquare)
{
    const char* pszSource = getenv("QUORVEL_TEST_SOURCE");
    ASSERT_NE(nullptr, pszSource);
    ASSERT_TRUE(GetDialogTemplates()->LoadFile((std::string(pszSource) + "/assets/dialogs.txt").c_str(), nullptr));
    IDirectDraw dd;
    CDirectDrawMgr mgr;
    mgr.UseDirectDraw(&dd);
    COffscreenSurf page;
    ASSERT_EQ(1, page.Create(&mgr, 800, 600, 0, 0, 0xFFFFFFFF));
    g_seen = Seen();
    g_seen.pPage = &page;
    Script script;
    CZorDialogRenderer renderer;
    renderer.Init(&mgr, &page, nullptr, nullptr, nullptr);
    renderer.Install(&script);
    script.Key(DLGKEY_RETURN);
    EXPECT_EQ(1, DialogBox(nullptr, "STARTUP_OPTIONS", nullptr, ReadChoices));
    renderer.Uninstall();
    GetDialogTemplates()->Clear();
    page.Release();

    // A round button leaves its corner in panel colour, and its centre shows an ink dot when
    // picked or the field colour when not. The square check box draws over its corner.
    const DWORD kPanel = 0xFFE8E4DC, kInk = 0xFF202020, kField = 0xFFFFFFFF;
    EXPECT_EQ(kPanel, g_choice.dwFullCorner);
    EXPECT_EQ(kInk, g_choice.dwFullCentre);
    EXPECT_EQ(kPanel, g_choice.dwWindowCorner);
    EXPECT_EQ(kField, g_choice.dwWindowCentre);
    EXPECT_NE(kPanel, g_choice.dwCheckCorner);
}
