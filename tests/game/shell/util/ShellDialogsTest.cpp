// The alerts by text id and string resource, and the number, string, simple and web-link
// dialogs run on the game's own templates with scripted input.
#include "data/CZorInfo.h"
#include "game/shell/core/GameEngine.h"
#include "game/shell/core/ShellGlobals.h"
#include "game/shell/util/GameDialogs.h"
#include "game/shell/util/GameUtil.h"
#include "orv32/COrv.h"
#include "platform/CDialog.h"
#include "platform/CDialogEventSource.h"
#include "platform/CDialogRenderer.h"
#include "platform/CDialogTemplates.h"
#include "platform/WinMessages.h"
#include "platform/WinStringTable.h"

#include "tests/TestTempDir.h"
#include "tests/game/shell/ShellHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// Keys, typed text and commands in order; the dialog ends when they run out.
class ScriptedInput : public CDialogEventSource
{
public:
    // Hands out the scripted events in order. Returning false once they run out is what ends a
    // dialog that no key closed.
    bool NextEvent(DIALOGEVENT* pEvent) override
    {
        if (m_events.empty())
            return false;
        *pEvent = m_events.front();
        m_events.pop_front();
        return true;
    }
    // At most 31 characters.
    void Type(const char* psz)
    {
        // Make zeroes the event, and strncpy copies at most one byte less than the buffer, so a
        // terminator remains even after longer text is cut.
        DIALOGEVENT e = Make(DLGEV_TEXT);
        strncpy(e.szText, psz, sizeof(e.szText) - 1);
        m_events.push_back(e);
    }
    void Key(int nKey)
    {
        DIALOGEVENT e = Make(DLGEV_KEY);
        e.nKey = nKey;
        m_events.push_back(e);
    }
    void Mouse(EDialogEventKind eKind, int x, int y)
    {
        DIALOGEVENT e = Make(eKind);
        e.x = x;
        e.y = y;
        m_events.push_back(e);
    }
    // Public so that tests can check how many events a dialog left unread.
    std::deque<DIALOGEVENT> m_events;

private:
    // Every field the caller does not set starts at zero.
    static DIALOGEVENT Make(EDialogEventKind eKind)
    {
        DIALOGEVENT e;
        memset(&e, 0, sizeof(e));
        e.eKind = eKind;
        return e;
    }
};

// Keeps the dialog's title, prompt and fields as the procedure left them at initialisation.
class SeeingRenderer : public CDialogRenderer
{
public:
    // The procedure has already initialised the dialog when Open runs, so these are the texts it
    // set. Control 1001 is read as the prompt. Controls 1002 and 1021 are joined, so one string
    // covers whichever field the template has, and a missing control adds nothing.
    void Open(CDialog* pDialog) override
    {
        m_strTitle = (const char*)pDialog->GetTitle();
        m_strPrompt = Text(pDialog, 1001);
        m_strField = Text(pDialog, 1002) + Text(pDialog, 1021);
    }
    void Draw(CDialog*) override {}
    void Close(CDialog*) override {}
    static std::string Text(CDialog* pDialog, int nId)
    {
        CDialogControl* pControl = pDialog->LookupControl(nId);
        return pControl ? std::string((const char*)pControl->m_strText) : std::string();
    }
    std::string m_strTitle, m_strPrompt, m_strField;
};

// CountingProc adds one here for every message it receives, so a test can show that a refused
// dialog never called it.
int s_nCalls;
int CountingProc(HWND hDlg, UINT uMsg, DWORD wParam, DWORD)
{
    s_nCalls++;
    // Command 1 ends the dialog with 77, so a 77 from RunDialog shows that the procedure's own
    // code came back.
    if (uMsg == WM_COMMAND && wParam == 1)
    {
        EndDialog(hDlg, 77);
        return 1;
    }
    return 0;
}

class ShellDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The templates are loaded from the source tree the environment variable names. On a parse
        // failure, nLine holds the line reported with the assertion.
        const char* pszSource = getenv("QUORVEL_TEST_SOURCE");
        ASSERT_NE(nullptr, pszSource);
        int nLine = 0;
        ASSERT_TRUE(GetDialogTemplates()->LoadFile((std::string(pszSource) + "/assets/dialogs.txt").c_str(), &nLine))
            << nLine;
        // Scripted input, the recording renderer and the box answerer stand in for every dialog
        // and alert in the test; TearDown removes them again.
        SetDialogEventSource(&m_input);
        SetDialogRenderer(&m_renderer);
        SetMessageBoxAnswerer(&m_boxes);
        g_ZorInfo.Clear();
        std::string strPath = m_dir.Path() + "/texts.zif";
        // A one-entry text file, so the text-id alerts have a known string.
        std::ofstream(strPath) << "[string]\nid=ERROR_CANTINITORV\nval=No engine\n";
        ASSERT_TRUE(g_ZorInfo.Load(strPath.c_str(), nullptr));
        // Resources 500 and 501 exist; 999 is left unset and serves as the missing one.
        SetStringResource(500, "How many?");
        SetStringResource(501, "Count");
    }
    void TearDown() override
    {
        SetDialogEventSource(nullptr);
        SetDialogRenderer(nullptr);
        SetMessageBoxAnswerer(nullptr);
        GetDialogTemplates()->Clear();
        ClearStringResources();
        g_ZorInfo.Clear();
    }
    // The address of a member gives a non-null owner, for the calls that refuse a null owner.
    HWND Owner() { return (HWND)&m_nOwner; }

    int m_nOwner = 0;
    ScriptedInput m_input;
    SeeingRenderer m_renderer;
    CScriptedBoxes m_boxes;
    TestTempDir m_dir{"shell-dialogs"};
};

TEST_F(ShellDialogsTest, TextIdAlertsFallBackToTheGameNameAsCaption)
{
    // Answers are handed out in order, one per box shown.
    m_boxes.m_answers = {1, 2};
    EXPECT_EQ(1, MessageBoxByTextIds("ERROR_CANTINITORV", "GAME_TITLE", Owner(), 16));
    // A null caption id takes the same fallback as an unknown one, and the second answer comes
    // back as IDCANCEL.
    EXPECT_EQ(IDCANCEL, MessageBoxByTextIds("ERROR_CANTINITORV", nullptr, Owner(), 1)); // OK / Cancel
    ASSERT_EQ(2u, m_boxes.m_boxes.size());
    EXPECT_EQ("No engine", m_boxes.m_boxes[0].strText);
    EXPECT_EQ("Quorvel", m_boxes.m_boxes[0].strCaption);
    EXPECT_EQ("Quorvel", m_boxes.m_boxes[1].strCaption);
    // The type reaches the box unchanged.
    EXPECT_EQ(16u, m_boxes.m_boxes[0].uType);
}

TEST_F(ShellDialogsTest, ResourceAlertsShowTheirTextsAndAnswerCancelForAMissingOne)
{
    m_boxes.m_answers = {1, 2};
    EXPECT_EQ(IDYES, MessageBoxYesNoRes2(500, 501, Owner()));
    EXPECT_EQ(IDOK, MessageBoxFlagsRes(500, "Caption", Owner(), 0)); // set 0: OK / Cancel
    // A missing text or caption resource shows no box and takes no answer, so both answers go to
    // the first two calls.
    EXPECT_EQ(kMessageBoxMissingText, MessageBoxFlagsRes(999, "Caption", Owner(), 0));
    EXPECT_EQ(kMessageBoxMissingText, MessageBoxYesNoRes2(500, 999, Owner()));
    ASSERT_EQ(2u, m_boxes.m_boxes.size()); // nothing shown for the missing ones
    EXPECT_EQ("How many?", m_boxes.m_boxes[0].strText);
    EXPECT_EQ("Count", m_boxes.m_boxes[0].strCaption);
    EXPECT_EQ(kMessageBoxYesNoFlags, m_boxes.m_boxes[0].uType);
}

TEST_F(ShellDialogsTest, NumberDialogGivesTheNumberOnOkAndZeroOnCancel)
{
    struct Case
    {
        const char* pszTyped;
        int nKey;
        int nExpected;
    } cases[] = {
        {"42", DLGKEY_RETURN, 42},
        {"-1234", DLGKEY_RETURN, -1234}, // the code of a dialog ended without a result
        {"-1", DLGKEY_RETURN, -1},       // the code of a dialog that did not run
        {"42", DLGKEY_ESCAPE, 0},
        {"42", 0, 0}, // the input ends before OK
    };
    for (const Case& c : cases)
    {
        // Each case types its text and then presses its key, unless nKey is 0. Escape, or input
        // that runs out, gives 0.
        m_input.Type(c.pszTyped);
        if (c.nKey)
            m_input.Key(c.nKey);
        EXPECT_EQ(c.nExpected, GetNumberDialog(nullptr, Owner(), "How many?", "Count")) << c.pszTyped << c.nKey;
    }
    // The renderer keeps what the last dialog opened with.
    EXPECT_EQ("Count", m_renderer.m_strTitle);
    EXPECT_EQ("How many?", m_renderer.m_strPrompt);
    m_input.Type("7");
    m_input.Key(DLGKEY_RETURN);
    EXPECT_EQ(7, GetNumberDialogRes2(nullptr, Owner(), 500, 501));
    m_input.Key(DLGKEY_RETURN);
    // An empty prompt and a null title leave the template's own texts in place, and an empty field
    // reads as 0.
    EXPECT_EQ(0, GetNumberDialog(nullptr, Owner(), "", nullptr)); // template texts kept
    EXPECT_EQ("Quorvel", m_renderer.m_strTitle);
    EXPECT_EQ("", m_renderer.m_strPrompt);
    // A missing resource gives 0 without running the dialog.
    EXPECT_EQ(0, GetNumberDialogRes(nullptr, Owner(), 999));
    EXPECT_EQ(2, GetNumberDialogRes2(nullptr, Owner(), 500, 999));
}

TEST_F(ShellDialogsTest, StringDialogGivesAtMost255CharactersOrNull)
{
    // Each character is a separate text event; the field stops at 255 of the 300.
    for (int i = 0; i < 300; ++i)
        m_input.Type("x");
    m_input.Key(DLGKEY_RETURN);
    const char* psz = GetStringDialog(nullptr, Owner(), "Name?", "Player", "");
    ASSERT_NE(nullptr, psz);
    EXPECT_EQ(std::string(255, 'x'), psz);

    // The initial text is in the field; typing appends to it.
    m_input.Type("b");
    m_input.Key(DLGKEY_RETURN);
    // Typing appends to the initial text a, so the result is ab, while the renderer saw only a
    // when the dialog opened.
    psz = GetStringDialogRes2(nullptr, Owner(), 500, 501, "a");
    EXPECT_EQ("a", m_renderer.m_strField);
    EXPECT_EQ("Count", m_renderer.m_strTitle);
    ASSERT_NE(nullptr, psz);
    EXPECT_STREQ("ab", psz);

    // The last answer passed back as the initial text.
    m_input.Key(DLGKEY_RETURN);
    // The returned pointer is passed straight back as the initial text, and the same text comes
    // out.
    EXPECT_STREQ("ab", GetStringDialog(nullptr, Owner(), nullptr, nullptr, psz));

    m_input.Type("zzz");
    m_input.Key(DLGKEY_ESCAPE);
    // Escape discards the typed text and gives null; missing resources give null too.
    EXPECT_EQ(nullptr, GetStringDialog(nullptr, Owner(), "Name?", "Player", "a"));
    EXPECT_EQ(nullptr, GetStringDialogRes(nullptr, Owner(), 999, "a"));
    EXPECT_EQ(nullptr, GetStringDialogRes2(nullptr, Owner(), 500, 999, "a"));
}

TEST_F(ShellDialogsTest, AMissingNameOrOwnerGivesZeroAndRunsNothing)
{
    m_input.Type("5");
    m_input.Key(DLGKEY_RETURN);
    // The event count is taken here so the end of the test can show that no refused call read any
    // input.
    size_t nEvents = m_input.m_events.size();
    s_nCalls = 0;
    // An unknown template name, a null owner, and a null or empty dialog name each return 0 or
    // null before any procedure call or event read.
    EXPECT_EQ(0, GetNumberDialog(nullptr, Owner(), "p", "t", "NO_SUCH_DIALOG"));
    EXPECT_EQ(0, GetNumberDialog(nullptr, nullptr, "p", "t"));
    EXPECT_EQ(nullptr, GetStringDialog(nullptr, Owner(), "p", "t", "", "NO_SUCH_DIALOG"));
    EXPECT_EQ(0, RunSimpleDialog(nullptr, nullptr, Owner()));
    EXPECT_EQ(0, RunWebLinkDialog(nullptr, "", Owner()));
    EXPECT_EQ(0, RunDialog(nullptr, "GET_NUMBER", nullptr, CountingProc));
    EXPECT_EQ(0, RunDialog(nullptr, nullptr, Owner(), CountingProc));
    EXPECT_EQ(0, s_nCalls);
    EXPECT_EQ(nEvents, m_input.m_events.size());
}

TEST_F(ShellDialogsTest, SimpleWebLinkAndOwnDialogsEndOnOk)
{
    // The web-link dialog reads the mouse move and the first Return, then stops, leaving one
    // Return for the simple dialog.
    m_input.Mouse(DLGEV_MOUSEMOVE, 10, 10);
    m_input.Key(DLGKEY_RETURN);
    m_input.Key(DLGKEY_RETURN); // left for the next dialog
    EXPECT_EQ(0, RunWebLinkDialog(nullptr, "CONFIRM", Owner()));
    EXPECT_EQ(1u, m_input.m_events.size());
    EXPECT_EQ(0, RunSimpleDialog(nullptr, "CONFIRM", Owner()));
    EXPECT_TRUE(m_input.m_events.empty());
    m_input.Key(DLGKEY_RETURN);
    s_nCalls = 0;
    // The procedure's 77 is returned, and it saw exactly three messages.
    EXPECT_EQ(77, RunDialog(nullptr, "CONFIRM", Owner(), CountingProc));
    EXPECT_EQ(3, s_nCalls); // initialisation, OK, destruction
}
} // namespace

// ---- The dialogs in the running game: the real start-up installs them ----

namespace
{
// Runs dialogs inside the started game. Keys travel through the platform event queue to the game's
// window, and the game's own drawing is recorded.
class GameDialogsTest : public ShellTest
{
protected:
    HWND Window() { return m_wnd.GetWindowRef(); }
    void Press(SDL_Keycode key, SDL_Scancode scancode)
    {
        // SDL_PushEvent returns 1 when the event was queued.
        SDL_Event event = KeyEvent(key, scancode, KMOD_NONE);
        ASSERT_EQ(1, SDL_PushEvent(&event));
    }
    // Looks for an exact match among the texts the game drew.
    bool Drawn(const char* pszText) const
    {
        for (const TextDraw& t : m_texts)
            if (t.strText == pszText)
                return true;
        return false;
    }
};

// Equality lets a whole recorded sequence be compared in one expectation.
struct DialogMessage
{
    UINT uMsg;
    DWORD wParam, lParam;
    bool operator==(const DialogMessage& o) const { return uMsg == o.uMsg && wParam == o.wParam && lParam == o.lParam; }
};
std::vector<DialogMessage> g_seen;

int RecordingProc(HWND hDlg, UINT uMsg, DWORD wParam, DWORD lParam)
{
    g_seen.push_back({uMsg, wParam, lParam});
    // Only an OK command with a nonzero lParam, as the button sends, ends the dialog with 5.
    // Posted commands arrive with lParam 0 and are only recorded.
    if (uMsg == WM_COMMAND && wParam == (DWORD)kDlgItemOk && lParam != 0)
    {
        EndDialog(hDlg, 5);
        return 1;
    }
    return 0;
}
} // namespace

// Typed on the game's window: the number dialog reads it, shows its prompt on the game's
// page, and holds the game's frames only while it is open.
TEST_F(GameDialogsTest, TheNumberDialogRunsInTheGameOnTheWindowsInput)
{
    ASSERT_TRUE(Start());
    Pump(); // what start-up posted goes to the game first
    ASSERT_TRUE(g_pOrv->IsReady());
    // The keys are queued before the dialog runs, and the open dialog reads them from the window's
    // input.
    Press(SDLK_4, SDL_SCANCODE_4);
    Press(SDLK_2, SDL_SCANCODE_2);
    Press(SDLK_RETURN, SDL_SCANCODE_RETURN);
    // Draws made so far are dropped, so Drawn sees only what the dialog drew.
    m_texts.clear();
    EXPECT_EQ(42, GetNumberDialog(nullptr, Window(), "How many pieces?", "Count"));
    EXPECT_TRUE(Drawn("How many pieces?"));
    EXPECT_TRUE(Drawn("Count"));
    // The game is ready again after the dialog closes.
    EXPECT_TRUE(g_pOrv->IsReady());

    // X followed by Escape gives null. The lone Return after it keeps the initial text Ann.
    Press(SDLK_x, SDL_SCANCODE_X);
    Press(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(nullptr, GetStringDialog(nullptr, Window(), "Name?", nullptr, "Ann"));
    Press(SDLK_RETURN, SDL_SCANCODE_RETURN);
    const char* pszName = GetStringDialog(nullptr, Window(), "Name?", nullptr, "Ann");
    ASSERT_NE(nullptr, pszName);
    EXPECT_STREQ("Ann", pszName);
}

// A command posted to the game's window while a dialog waits reaches the dialog's
// procedure as (0x111, id, 0), and not the game; the dialog goes on until a control ends it.
TEST_F(GameDialogsTest, PostedCommandsReachTheRunningDialog)
{
    ASSERT_TRUE(Start());
    Pump(); // what start-up posted goes to the game first
    g_seen.clear();
    m_mgr.m_commands.clear();
    // Both commands are posted before the dialog opens, and neither ends it, since a posted OK has
    // lParam 0. The Return pressed after them sends OK from the button, which does end it.
    ASSERT_EQ(0, PostMessage(Window(), WM_COMMAND, 40123, 0));
    ASSERT_EQ(0, PostMessage(Window(), WM_COMMAND, kDlgItemOk, 0));
    Press(SDLK_RETURN, SDL_SCANCODE_RETURN);
    EXPECT_EQ(5, RunDialog(nullptr, "GET_NUMBER", Window(), RecordingProc));
    const std::vector<DialogMessage> want = {{WM_INITDIALOG, 0, 0},
                                             {WM_COMMAND, 40123, 0},
                                             {WM_COMMAND, (DWORD)kDlgItemOk, 0},
                                             {WM_COMMAND, (DWORD)kDlgItemOk, DLGPART_BUTTON},
                                             {WM_DESTROY, 0, 0}};
    EXPECT_EQ(want, g_seen);
    // m_mgr.m_commands stays empty, so the game received neither posted command.
    EXPECT_TRUE(m_mgr.m_commands.empty()) << "the game had a command the dialog took";
}
